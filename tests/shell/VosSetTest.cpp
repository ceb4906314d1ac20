// The sound settings window over the fake sound device; the presses of the player through
// the X server on the shown window.
#include "shell/VosSet.h"

#include "media/Sound.h"
#include "platform/Seams.h"
#include "support/FakeSound.h"

#include "app/Presses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cpq;

namespace {

// The program sits in <root>/game; the shared sound folders lie in <root>/common.
class GameFolder : public IProgramFolder {
public:
    // QTemporaryDir removes the whole root when the fixture is destroyed; the constructor creates
    // game first, so path() always names an existing folder.
    QTemporaryDir root;
    GameFolder() { QDir(root.path()).mkpath("game"); }
    QString path() override { return root.path() + "/game"; }
};

struct Seat {
    QString voiceSet;
    QString voiceSub;
    QString saved;
    int sex;
};

// SetUp runs once per test: it fixes the sound paths under the temporary folder, writes the music
// file, and only then opens the fake device.
struct VosSetFixture : ::testing::Test {
    GameFolder folder;
    test::FakeSound dev;
    SoundState s;
    // Seats 0 and 2 have sex 1 and seat 1 has sex 0; each seat's saved value starts equal to its
    // voiceSub.
    std::array<Seat, 3> seats{{{"27", "20", "20", 1}, {"27", "20", "20", 0}, {"27", "21", "21", 1}}};
    bool secondEdition = false;
    std::vector<bool> pluginTold;
    std::unique_ptr<VosSet> w;

    void SetUp() override
    {
        InitSoundFiles(s, folder);
        // The folder is created first because QFile cannot open a file for writing inside a
        // directory that does not exist.
        QDir().mkpath(QFileInfo(SoundFilePath(s, SoundMusic)).path());
        QFile f(SoundFilePath(s, SoundMusic));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // FakeSound::createBuffer only checks that the file exists, so these four bytes are enough
        // to get a buffer.
        f.write("RIFF");
        InitDirectSound(s, &dev);
    }

    // Each call builds a new window and destroys the previous one, so the new window reads s and
    // seats as they are at that moment. seatVoice hands the window pointers into seats, so its
    // edits land in the test's own seat records.
    VosSet& open()
    {
        VosSetHooks hooks;
        hooks.seatVoice = [this](int i) {
            // at() throws for any seat index outside 0..2.
            Seat& seat = seats.at(static_cast<std::size_t>(i));
            return SeatVoiceRef{&seat.voiceSet, &seat.voiceSub, seat.saved, seat.sex};
        };
        hooks.isSecondEdition = [this] { return secondEdition; };
        hooks.soundSwitched = [this](bool on) { pluginTold.push_back(on); };
        w = std::make_unique<VosSet>(s, &dev, folder, hooks);
        w->show();
        return *w;
    }

    // These are the picture ids of the music, system-sound, game-sound and voice toggles, in that
    // order, as the tests below use them.
    std::vector<int> togglePictures() const
    {
        std::vector<int> ids;
        for (int i = 0; i < 4; ++i)
            ids.push_back(w->Command2(i).pictureId());
        return ids;
    }
};

} // namespace

TEST_F(VosSetFixture, LoadLaysOutTheButtonsAndShowsTheCurrentSettings)
{
    VosSet& v = open();
    EXPECT_EQ(v.Command1(0).pictureId(), VosSet::PicOk);
    EXPECT_EQ(v.Command1(1).pictureId(), VosSet::PicCancel);
    EXPECT_EQ(v.Command1(1).geometry(), QRectF(119, 264, 65, 30));
    for (int i = 0; i < 4; ++i) {
        // The toggles are 56 units apart, so toggle 3 has its top at 43 + 168 = 211.
        EXPECT_EQ(v.Command2(i).geometry(), QRectF(127, 43 + 56 * i, 65, 30)) << i;
        EXPECT_TRUE(v.Command2(i).isVisible()) << i;
        EXPECT_TRUE(v.Command2(i).ownCursor()) << i;
        EXPECT_FALSE(v.isChanged(i));
    }
    EXPECT_EQ(togglePictures(), (std::vector<int>{134, 134, 134, 136}));

    // A window first opened after the device failed, the music was switched off and the
    // own voices are Mandarin shows those settings, not the start values.
    s.isSoundOn = false;
    s.isMusicOn = false;
    seats[0].voiceSet = "00";
    open();
    EXPECT_EQ(togglePictures(), (std::vector<int>{135, 134, 135, 137}));
}

TEST_F(VosSetFixture, GameSoundOffThenCancelSwitchesItBackAndTellsThePluginTwice)
{
    VosSet& v = open();
    // Click handlers are called directly here, so this test needs no screen.
    v.Command2_Click(2);
    EXPECT_FALSE(s.isSoundOn);
    EXPECT_EQ(v.Command2(2).pictureId(), VosSet::PicSwitchOn);
    EXPECT_TRUE(v.isChanged(2));

    v.Command1_Click(1);
    EXPECT_TRUE(s.isSoundOn);
    EXPECT_EQ(v.Command2(2).pictureId(), VosSet::PicSwitchOff);
    // The plugin is told twice: false when the toggle is clicked and true when Cancel restores the
    // sound.
    EXPECT_EQ(pluginTold, (std::vector<bool>{false, true}));
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(v.isChanged(2));
}

// The player's presses through the X server on the shown window.
struct OnScreenVosSet : VosSetFixture {
    // The presser sends real input; CPQ_NEEDS_SCREEN skips the test when there is no display.
    test::Presser hand;

    // Opens the window and waits until presses reach it.
    VosSet& shown()
    {
        VosSet& v = open();
        // Presses sent before the window is exposed would not reach it.
        EXPECT_TRUE(test::exposed(v.window()));
        return v;
    }
};

TEST_F(OnScreenVosSet, MusicPressedTwiceThenCancelChangesNothingMore)
{
    CPQ_NEEDS_SCREEN(hand.input);
    VosSet& v = shown();
    hand.press(v.Command2(0));
    EXPECT_FALSE(s.isMusicOn);
    hand.press(v.Command2(0));
    EXPECT_TRUE(s.isMusicOn);
    const int music = s.voiceBuffer;
    ASSERT_NE(music, 0);
    EXPECT_TRUE(dev.isPlaying(music));
    EXPECT_EQ(dev.volume(music), 0);
    // The two presses cancel each other out, so nothing is marked changed and Cancel has nothing
    // to undo; the music keeps playing and has been played only once.
    EXPECT_FALSE(v.isChanged(0));

    hand.press(v.Command1(1));
    EXPECT_FALSE(v.isVisible());
    EXPECT_TRUE(s.isMusicOn);
    EXPECT_EQ(s.voiceBuffer, music);
    EXPECT_TRUE(dev.isPlaying(music)) << "the music the second click started keeps playing";
    EXPECT_EQ(dev.played.size(), 1u);
}

TEST_F(VosSetFixture, VoiceToggleSwitchesEverySeatAndCancelRestoresThem)
{
    // seats is reset on each pass because the previous pass's toggle and Cancel changed it.
    for (bool second : {false, true}) {
        seats = {{{"27", "20", "20", 1}, {"27", "20", "20", 0}, {"27", "21", "21", 1}}};
        secondEdition = second;
        s.VoiceDir = VoiceFolderPath(folder, second ? VoiceFolder::DialectSecondEdition : VoiceFolder::Dialect);
        VosSet& v = open();

        v.Command2_Click(3);
        EXPECT_EQ(v.Command2(3).pictureId(), VosSet::PicMandarin);
        EXPECT_EQ(s.VoiceDir, VoiceFolderPath(folder, VoiceFolder::Mandarin));
        for (const Seat& seat : seats)
            EXPECT_EQ(seat.voiceSet, "00");
        // Only seat 0, with sex 1 and sub-code 20, changes its sub-code; seat 1 keeps 20 and seat
        // 2 keeps 21.
        EXPECT_EQ(seats[0].voiceSub, "30") << "a sex-1 speaker of sub-code 20";
        EXPECT_EQ(seats[1].voiceSub, "20");
        EXPECT_EQ(seats[2].voiceSub, "21");

        // Cancel restores voiceSub from saved, so seat 0 ends at 22 rather than its earlier 20.
        seats[0].saved = "22"; // what the server sent, kept apart from the live field
        v.Command1_Click(1);
        EXPECT_EQ(v.Command2(3).pictureId(), VosSet::PicDialect);
        EXPECT_EQ(s.VoiceDir, VoiceFolderPath(folder, second ? VoiceFolder::DialectSecondEdition
                                                              : VoiceFolder::Dialect));
        for (const Seat& seat : seats)
            EXPECT_EQ(seat.voiceSet, "27");
        EXPECT_EQ(seats[0].voiceSub, "22");
        EXPECT_EQ(seats[1].voiceSub, "20");
    }
}

TEST_F(VosSetFixture, OkKeepsTheChangesAndReopeningShowsThemAsLeft)
{
    VosSet& v = open();
    v.Command2_Click(1);
    v.Command2_Click(0);
    v.Command1_Click(0);
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(s.isSysSoundOn);
    EXPECT_FALSE(s.isMusicOn);

    v.show();
    EXPECT_EQ(togglePictures(), (std::vector<int>{135, 135, 134, 136}));
    // OK cleared the change marks, so this Cancel leaves the settings as OK left them.
    v.Command1_Click(1); // nothing is marked changed any more
    EXPECT_FALSE(s.isSysSoundOn);
    EXPECT_FALSE(s.isMusicOn);
}

TEST_F(OnScreenVosSet, PressesReachTheTogglesAndCancel)
{
    CPQ_NEEDS_SCREEN(hand.input);
    VosSet& v = shown();
    QWidget* w = v.window().surface();
    // (150, 160) falls inside toggle 2's rectangle, which spans x 127..192 and y 155..185; (130,
    // 275) falls inside Cancel's, which spans x 119..184 and y 264..294.
    hand.pressAt(w, {150, 160}); // the game-sound toggle
    EXPECT_FALSE(s.isSoundOn);
    EXPECT_EQ(v.Command2(2).pictureId(), VosSet::PicSwitchOn);
    hand.pressAt(w, {40, 60}); // a caption plate does nothing
    EXPECT_FALSE(s.isSoundOn);
    hand.pressAt(w, {130, 275}); // Cancel
    EXPECT_TRUE(s.isSoundOn);
    EXPECT_FALSE(v.isVisible());
}
