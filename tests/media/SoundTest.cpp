// Sound playback over the real SDL2_mixer device (dummy audio driver in the tests) and,
// for device failures, over the fake device.
#include "media/Sound.h"
#include "platform/Error.h"
#include "platform/Seams.h"
#include "platform/SdlSound.h"
#include "support/FakeSound.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace cpq;

namespace {

// A WAV file of silence: 8-bit mono PCM at 8000 Hz.
void writeWav(const QString& path, int milliseconds)
{
    // 8000 one-byte samples per second make 8 bytes per millisecond, so 5000 ms gives 40,000
    // bytes.
    const quint32 samples = 8 * static_cast<quint32>(milliseconds);
    QByteArray d;
    auto u32 = [&d](quint32 v) { char b[4]; qToLittleEndian(v, b); d.append(b, 4); };
    auto u16 = [&d](quint16 v) { char b[2]; qToLittleEndian(v, b); d.append(b, 2); };
    d.append("RIFF");
    // The RIFF size counts everything after this field: 36 header bytes plus the samples.
    u32(36 + samples);
    d.append("WAVEfmt ");
    u32(16);
    u16(1);    // PCM
    u16(1);    // mono
    u32(8000); // sample rate
    u32(8000); // bytes per second
    u16(1);    // block align
    u16(8);    // bits per sample
    d.append("data");
    u32(samples);
    // 0x80 is the middle level of unsigned 8-bit PCM, which is silence.
    d.append(QByteArray(static_cast<int>(samples), char(0x80)));
    // The sound folders don't exist under the temporary root until they are created here.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
}

// The program sits in <root>/game, so the shared sound folders land in <root>/common.
class GameFolder : public IProgramFolder {
public:
    // Removed with everything under it when the fixture ends.
    QTemporaryDir root;
    GameFolder() { QDir(root.path()).mkpath("game"); }
    // The program folder is game, so ../common resolves inside root.
    QString path() override { return root.path() + "/game"; }
};

struct SoundFixture : ::testing::Test {
    GameFolder folder;
    SoundState s;
    // Derives the sound and voice paths from the program folder.
    void SetUp() override { InitSoundFiles(s, folder); }
    // Builds a voice file name with set "27", sub "20" and the numbers 1 and 3; only the code
    // varies.
    QString voice(const QString& code) { return VoiceFile(s, "27", "20", 1, 3, code); }
};

struct SdlFixture : SoundFixture {
    SdlSound dev;
    void SetUp() override
    {
        SoundFixture::SetUp();
        InitDirectSound(s, &dev);
        // The dummy driver opens, so the sound stays on.
        ASSERT_TRUE(s.isSoundOn) << "the dummy audio driver should open";
        // Long enough that nothing ends by itself while a test runs.
        writeWav(SoundFilePath(s, SoundMusic), 5000);
        writeWav(voice("02"), 5000);
    }
};

} // namespace

TEST_F(SoundFixture, FilesLieInTheSharedFolderBesideTheProgram)
{
    EXPECT_EQ(SoundFilePath(s, SoundMusic), folder.path() + "/../common/music/majiang.wav");
    EXPECT_EQ(SoundFilePath(s, SoundWarning), folder.path() + "/../common/music/tishi.wav");
    EXPECT_EQ(s.VoiceDir, folder.path() + "/../common/wqz/");
    EXPECT_EQ(VoiceFolderPath(folder, VoiceFolder::Mandarin), folder.path() + "/../common/mj/");
    EXPECT_EQ(VoiceFolderPath(folder, VoiceFolder::DialectSecondEdition),
              folder.path() + "/../common/blwqz/");
    // Sound numbers 0 and 7 are refused.
    EXPECT_THROW(SoundFilePath(s, 7), InternalError);
    EXPECT_THROW(SoundFilePath(s, 0), InternalError);
}

TEST_F(SoundFixture, VoiceFileNamesAcceptOnlyPlainVoiceFields)
{
    // The 5 of characters discarded by a dialect speaker.
    EXPECT_EQ(VoiceFile(s, "27", "20", 1, 3, TileSoundCode(0x45)), s.VoiceDir + "v2720138" "5.wav");
    // The first name is built as v + 27 + 20 + 1 + 3 + 85, with 85 the code for tile 0x45. Here
    // the numbers go in unpadded: v + 00 + 30 + 0 + 255 + 0903.
    EXPECT_EQ(VoiceFile(s, "00", "30", 0, 255, "0903"), s.VoiceDir + "v0030025" "50903.wav");

    struct Bad { const char* set; const char* sub; const char* code; };
    // A path, a slash, a space, non-ASCII characters, an empty code or a dot each give an empty
    // name.
    for (const Bad& b : {Bad{"../", "20", "01"}, Bad{"27", "2/0", "01"}, Bad{"27", "2 0", "01"},
                         Bad{"二七", "20", "01"}, Bad{"27", "20", ""}, Bad{"27", "20", "0.1"}})
        EXPECT_TRUE(VoiceFile(s, QString::fromUtf8(b.set), b.sub, 1, 3, b.code).isEmpty())
            << b.set << " " << b.sub << " " << b.code;
}

TEST(SoundCodes, TileCodesExchangeCharactersAndDots)
{
    struct Case { unsigned char tile; const char* code; };
    // A high digit of 4 becomes 8 and 8 becomes 4, and other high digits stay. 0x40, 0x4A, 0x35
    // and 0xC1 give empty codes.
    for (const Case& c : {Case{0x11, "11"}, Case{0x17, "17"}, Case{0x29, "29"}, Case{0x45, "85"},
                          Case{0x81, "41"}, Case{0x00, ""}, Case{0x40, ""}, Case{0x4A, ""},
                          Case{0x35, ""}, Case{0xC1, ""}})
        EXPECT_EQ(TileSoundCode(c.tile), QString(c.code)) << int(c.tile);
}

TEST_F(SdlFixture, AVoiceCutsOffTheLoopingMusicForGood)
{
    PlayVoice(s, &dev, SoundFilePath(s, SoundMusic), true);
    // 3000, the top of the range, maps to device volume 0.
    SetVoiceVolume(s, &dev, 3000);
    const int music = s.voiceBuffer;
    ASSERT_NE(music, 0);
    EXPECT_TRUE(dev.isPlaying(music));
    EXPECT_EQ(dev.volume(music), 0);

    // Starting a voice stops the music and loads a new buffer in its place.
    PlayVoice(s, &dev, voice("02"), false);
    EXPECT_FALSE(dev.isPlaying(music));
    EXPECT_NE(s.voiceBuffer, music);
    EXPECT_TRUE(dev.isPlaying(s.voiceBuffer));
    EXPECT_TRUE(s.isSoundOn);

    // Stopping leaves the buffer loaded.
    StopVoice(s, &dev);
    EXPECT_FALSE(dev.isPlaying(s.voiceBuffer));
    EXPECT_NE(s.voiceBuffer, 0) << "a stopped voice stays loaded";
    EXPECT_TRUE(s.isSoundOn);
}

TEST_F(SdlFixture, VolumeOutsideTheRangeIsIgnored)
{
    PlayVoice(s, &dev, SoundFilePath(s, SoundMusic), true);
    struct Case { long long volume; int expected; };
    // Volumes 0 to 3000 become v − 3000 on the device. 3001, −1, 100000 and −3000 fall outside and
    // keep the previous level; for example, 100000 keeps the −1500 set by 1500 before it.
    for (const Case& c : {Case{3000, 0}, Case{3001, 0}, Case{0, -3000}, Case{-1, -3000},
                          Case{1500, -1500}, Case{100000, -1500}, Case{-3000, -1500}}) {
        SetVoiceVolume(s, &dev, c.volume);
        EXPECT_EQ(dev.volume(s.voiceBuffer), c.expected) << c.volume;
    }
    EXPECT_TRUE(s.isSoundOn);
    // Device volume 0 is the mixer's full 128. At −3000, which is −30 dB, 128 scaled down is about
    // 4.05, so 4.
    EXPECT_EQ(SdlSound::mixerVolume(0), 128);
    EXPECT_EQ(SdlSound::mixerVolume(-3000), 4); // -30 dB
}

TEST_F(SdlFixture, MissingOrBrokenFilesPlayNothingAndKeepTheSoundOn)
{
    QFile junk(voice("07"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a sound");
    junk.close();

    // A missing file, a file that isn't a sound, and no path at all.
    for (const QString& file : {voice("01"), voice("07"), QString()}) {
        // The music is restarted each round, so every attempt has something to cut off.
        PlayVoice(s, &dev, SoundFilePath(s, SoundMusic), true);
        const int music = s.voiceBuffer;
        PlayVoice(s, &dev, file, false);
        SetVoiceVolume(s, &dev, 3000); // every caller does this next
        StopVoice(s, &dev);
        // Nothing was loaded, so the voice buffer is 0.
        EXPECT_EQ(s.voiceBuffer, 0) << file.toStdString();
        EXPECT_FALSE(dev.isPlaying(music)) << "the attempt still ends the music";
        EXPECT_TRUE(s.isSoundOn) << file.toStdString();

        // An effect of the same file leaves channel 1 empty.
        PlayEffect(s, &dev, file, 1);
        EXPECT_EQ(s.effectBuffers[1], 0);
        EXPECT_TRUE(s.isSoundOn);
    }
}

TEST_F(SdlFixture, EffectChannelsPlayTogetherAndEachCutsOffItsOwn)
{
    writeWav(voice("00101"), 5000);
    writeWav(voice("00102"), 5000);
    PlayVoice(s, &dev, SoundFilePath(s, SoundMusic), true);
    const int music = s.voiceBuffer;

    PlayEffect(s, &dev, voice("00101"), 1);
    PlayEffect(s, &dev, voice("00102"), 2);
    const int first = s.effectBuffers[1];
    EXPECT_TRUE(dev.isPlaying(first));
    EXPECT_TRUE(dev.isPlaying(s.effectBuffers[2]));
    // Effects play at device volume −800.
    EXPECT_EQ(dev.volume(first), -800);
    EXPECT_TRUE(dev.isPlaying(music)) << "effects leave the voice channel alone";

    // Channel 1 stops its previous sound for the new one, while channel 2 keeps playing.
    PlayEffect(s, &dev, voice("00102"), 1);
    EXPECT_FALSE(dev.isPlaying(first));
    EXPECT_TRUE(dev.isPlaying(s.effectBuffers[1]));
    EXPECT_TRUE(dev.isPlaying(s.effectBuffers[2]));

    const auto before = s.effectBuffers;
    // Channels 3 and −1 are out of range, and nothing changes.
    PlayEffect(s, &dev, voice("00101"), 3);
    PlayEffect(s, &dev, voice("00101"), -1);
    EXPECT_EQ(s.effectBuffers, before);
    EXPECT_TRUE(s.isSoundOn);
}

TEST_F(SoundFixture, WithoutADeviceTheClientGoesOnSilent)
{
    // Saved by value so it can be restored after setenv changes the variable.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    // An unknown driver makes opening the device fail.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlSound dev;
        InitDirectSound(s, &dev); // nothing starts before the first sound is read
        writeWav(SoundFilePath(s, SoundMusic), 100);
        PlayVoice(s, &dev, SoundFilePath(s, SoundMusic), true);
        // The failed open leaves nothing loaded and switches the sound off.
        EXPECT_EQ(s.voiceBuffer, 0);
        EXPECT_FALSE(s.isSoundOn);
        EXPECT_FALSE(dev.deviceRunning());
    }
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    SoundState none;
    // No device at all means the sound is off from the start.
    InitDirectSound(none, nullptr);
    EXPECT_FALSE(none.isSoundOn);
}

TEST_F(SoundFixture, ADeviceThatRefusesSwitchesTheSoundOff)
{
    writeWav(SoundFilePath(s, SoundMusic), 10);
    using Step = void (*)(SoundState&, ISound*);
    // Captureless lambdas convert to the plain function pointer Step.
    const Step steps[] = {
        [](SoundState& st, ISound* d) { PlayVoice(st, d, SoundFilePath(st, SoundMusic), false); },
        [](SoundState& st, ISound* d) { StopVoice(st, d); },
        [](SoundState& st, ISound* d) { SetVoiceVolume(st, d, 3000); },
    };
    for (Step step : steps) {
        // A fresh copy of the state for each step, so one step's failure doesn't carry into the
        // next.
        SoundState st = s;
        test::FakeSound dev;
        InitDirectSound(st, &dev);
        PlayVoice(st, &dev, SoundFilePath(st, SoundMusic), true);
        ASSERT_NE(st.voiceBuffer, 0);
        // From here on, every call on the fake device fails.
        dev.callsFail = true;
        step(st, &dev);
        // Each failing voice call switches the sound off.
        EXPECT_FALSE(st.isSoundOn);
    }

    // Effects never touch the setting.
    test::FakeSound dev;
    InitDirectSound(s, &dev);
    PlayEffect(s, &dev, SoundFilePath(s, SoundMusic), 0);
    dev.callsFail = true;
    // Effect failures, before and after the device breaks, leave the sound on.
    PlayEffect(s, &dev, SoundFilePath(s, SoundMusic), 0);
    EXPECT_TRUE(s.isSoundOn);
}

TEST_F(SoundFixture, TheDeviceRunsOnlyWhileSomethingPlays)
{
    SdlSound dev;
    InitDirectSound(s, &dev);
    // The music file isn't written yet, so the device is never opened.
    PlayVoice(s, &dev, SoundFilePath(s, SoundMusic), false); // no file: nothing is started
    EXPECT_FALSE(dev.deviceRunning());
    EXPECT_TRUE(s.isSoundOn);

    // 60 ms of sound, short enough to wait out.
    writeWav(SoundFilePath(s, SoundMusic), 60);
    for (int round = 0; round < 2; ++round) { // the second play opens the device again
        SCOPED_TRACE(round);
        PlayVoice(s, &dev, SoundFilePath(s, SoundMusic), false);
        ASSERT_NE(s.voiceBuffer, 0);
        EXPECT_TRUE(dev.deviceRunning());
        // The device only sleeps when nothing is playing.
        dev.sleepWhenQuiet(); // still playing: the device stays
        EXPECT_TRUE(dev.deviceRunning());
        QDeadlineTimer deadline(60000); // a safety net for a machine busy with other work
        // Poll every 10 ms until the sound ends.
        while (dev.isPlaying(s.voiceBuffer) && !deadline.hasExpired())
            QThread::msleep(10);
        dev.sleepWhenQuiet();
        // Once the device is quiet, it is closed.
        EXPECT_FALSE(dev.deviceRunning());
    }
    EXPECT_TRUE(s.isSoundOn);
}
