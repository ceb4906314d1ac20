// The main window's resize and unload handlers.
#include "StartupFixture.h"
#include "rewards/Bag.h"

#include "shell/Shell.h"

#include "connection/Lobby.h"
#include "shell/MainFormEvents.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// Starts each resize test with two speak boxes open, for seats 1 and 2, each showing a message at
// alpha 200, and with the exchange window toggled open, so the handlers meet both kinds of
// floating window.
struct OpenTable : TableFixture {
    OpenTable()
    {
        load(playerLine());
        for (int seat : {1, 2}) {
            SpeakBoxForm* b = CreateSpeakBox(c.chat, seat);
            showMe(c.chat, *b, seat, QStringLiteral("快点吧"), 210, 8, 4, 2000);
            SetWindowAlpha(*b, 200);
        }
        toggleExchangeFrm(c.rewards, QRectF(0, 0, 15360, 11520));
    }
};

TEST(ResizeTest, MinimisingHidesTheBubblesAndTheExchangeWindow)
{
    OpenTable t;
    // The minimise here goes through the wired form events; the restore test calls Form_Resize
    // itself after each window state change.
    WireMainFormEvents(t.c.shell);
    MinimizeMainWindow(t.f);
    // The size is asserted first so the visibility loop below cannot pass over an empty list.
    ASSERT_EQ(t.c.chat.windows.speakBoxes.size(), 2u);
    for (const auto& b : t.c.chat.windows.speakBoxes)
        EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(t.c.rewards.windows.exchangeFrm->isVisible());
    EXPECT_TRUE(t.lobby.minimized.empty()) << "minimising leaves the lobby alone";
}

TEST(ResizeTest, RestoringUndoesTheBossKeyAndPutsTheBubblesBack)
{
    // The first three fields are inputs and the last three the expected outcome; bubbles counts
    // only when the boss key was off.
    struct Case {
        bool bossKey;
        std::int16_t hands;
        std::int16_t propState;
        std::int16_t countdown; // after the restore
        bool bubbles;           // shown (transparent) again
        int fixBuffPos;
    };
    // The boss-key case starts the countdown at 0 and expects 8, with bubbles left hidden and no
    // FixBuffPos; the other starts at 5 and expects 5 kept, the bubbles back and one FixBuffPos
    // call.
    for (const Case& k : {Case{true, 0, 0, 8, false, 0}, Case{false, 2, 1, 5, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "boss key " << k.bossKey << ", hands " << k.hands);
        OpenTable t;
        int fixes = 0;
        t.c.plugin.state.PropState = k.propState;
        t.c.plugin.state.FixBuffPos = [&] { ++fixes; };
        t.c.connection.pump.CountdownStart = k.bossKey ? 0 : 5;
        t.c.shell.state.isBossKey = k.bossKey;
        // A nonzero count, so that the restore's reset to 0 can be seen.
        t.c.shell.state.TimeoutCount = 2;
        t.c.dispatcher.state.HandNumber = k.hands;
        // A resize while minimised comes first, so the checks below see only what the restore
        // changes.
        MinimizeMainWindow(t.f);
        Form_Resize(t.c.shell);
        // The bubbles are hidden by hand here, so a visible bubble afterwards can only come from
        // the restoring resize.
        for (const auto& b : t.c.chat.windows.speakBoxes)
            b->hide();
        t.f.surface()->showNormal();
        Form_Resize(t.c.shell);

        EXPECT_EQ(t.c.connection.pump.CountdownStart, k.countdown);
        EXPECT_FALSE(t.c.shell.state.isBossKey);
        EXPECT_EQ(t.c.shell.state.TimeoutCount, 0);
        // The lobby is minimised exactly once, and by its own window handle.
        EXPECT_EQ(t.lobby.minimized, std::vector<WindowHandle>{t.lobbyWindow});
        EXPECT_EQ(fixes, k.fixBuffPos);
        EXPECT_FALSE(t.c.rewards.windows.exchangeFrm->isVisible());
        ASSERT_EQ(t.c.chat.windows.speakBoxes.size(), 2u);
        for (const auto& b : t.c.chat.windows.speakBoxes) {
            EXPECT_EQ(b->isVisible(), k.bubbles);
            if (k.bubbles) {
                EXPECT_EQ(b->opacity(), 0);
                EXPECT_FALSE(b->tmrFadeIn.enabled()) << "a fading bubble does not go on fading";
                EXPECT_TRUE(b->isTopMost());
            }
        }
    }
}

TEST(ResizeTest, ShowingTheWindowAtStartUpMinimisesTheLobbyOnceStartUpHasFinished)
{
    // While the window is shown the lobby's title is still the line's title field; without
    // a title flag the default title replaces it afterwards. The show's resize leaves the
    // lobby alone, so a field that names another window or none does not end the start,
    // and the lobby the client goes by is minimised once start-up has finished.
    for (const QString title : {DefaultLobbyTitle, QStringLiteral("另一个大厅"), QStringLiteral("旧大厅")}) {
        SCOPED_TRACE(title.toStdString());
        TableFixture t;
        // Only this case adds a window under the title, so the field names an existing window that
        // is not the client's lobby.
        if (title == QStringLiteral("另一个大厅"))
            t.lobby.addWindow(title, 0x300);
        WireMainFormEvents(t.c.shell);
        QString line = t.playerLine();
        // Writes the title into the player line's empty field that follows "$0$".
        line.replace(QStringLiteral("$0$$$0$0$1$"), QStringLiteral("$0$") + title + QStringLiteral("$$0$0$1$"));
        t.load(line);
        // No end call: none of the three titles ends the start-up.
        EXPECT_EQ(t.fp.process.endCalls, 0);
        EXPECT_TRUE(t.f.isVisible());
        EXPECT_EQ(t.lobby.minimized, std::vector<WindowHandle>{t.lobbyWindow});
        EXPECT_EQ(t.c.connection.commandLine.LobbyTitle, DefaultLobbyTitle);
    }
}

// With no window under the default lobby title, the resize ends the process, which the fixture
// reports as a ProcessEnded exception.
TEST(ResizeTest, RestoringWithTheLobbyGoneEnds)
{
    OpenTable t;
    t.lobby.removeWindow(DefaultLobbyTitle);
    EXPECT_THROW(Form_Resize(t.c.shell), ProcessEnded);
}

TEST(ResizeTest, UnloadReleasesWhatIsHeldOutsideAndEnds)
{
    OpenTable t;
    std::vector<std::string> order;
    t.c.plugin.state.PropState = 2;
    // The hook records its code together with the link and voice state at the moment it is called,
    // which pins the order: the lobby link is already off while the music still plays.
    t.c.plugin.state.InitExit = [&](std::int16_t code) {
        order.push_back("InitExit " + std::to_string(code) + (t.c.shell.state.isLobbyLinkOn ? " link on" : " link off") +
                        (t.sound.isPlaying(t.c.sound.voiceBuffer) ? " voice on" : " voice off"));
    };
    ShowFrmRule(t.c.shell);
    ASSERT_TRUE(t.sound.isPlaying(t.c.sound.voiceBuffer)) << "the background music plays";
    // Posts counted now, so that neither the unload nor the query below may add any.
    const std::size_t posts = t.lobby.posts.size();

    EXPECT_THROW(Form_Unload(t.c.shell), ProcessEnded);
    EXPECT_EQ(order, std::vector<std::string>{"InitExit 1 link off voice on"});
    EXPECT_FALSE(t.sound.isPlaying(t.c.sound.voiceBuffer));
    EXPECT_EQ(t.c.plugin.state.PropState, 0);
    EXPECT_FALSE(t.c.plugin.state.InitExit) << "the plug-in object is released";
    EXPECT_FALSE(t.c.shell.frmRule);
    EXPECT_FALSE(t.c.rewards.windows.frmGoods);
    EXPECT_TRUE(t.socket.sent.empty());
    EXPECT_EQ(t.lobby.posts.size(), posts);
    t.lobby.send(WM_GAME_BUSY_QUERY, t.lobbyWindow);
    EXPECT_EQ(t.lobby.posts.size(), posts) << "the lobby is no longer heard";

    // Without the plug-in the empty reference is released all the same.
    OpenTable u;
    EXPECT_THROW(Form_Unload(u.c.shell), ProcessEnded);
}

} // namespace
} // namespace cpq::test
