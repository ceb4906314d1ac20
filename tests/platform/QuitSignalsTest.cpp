// Asked to end by a signal, the client ends as closing its window does, even after the
// sound device (SDL) has been opened.
#include "platform/QuitSignals.h"
#include "platform/SdlSound.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace cpq::test {
namespace {

TEST(QuitSignals, TermAndIntReachTheEventLoopAfterTheSoundDeviceOpened)
{
    int calls = 0;
    ASSERT_TRUE(RouteQuitSignals([&calls] { ++calls; }));
    // SDL starts with the first sound read: give it one (a short WAV of silence).
    QTemporaryDir dir;
    QFile wav(dir.filePath("quiet.wav"));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    const char header[] = "RIFF\x2c\x01\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0data\x08\x01\0\0";
    wav.write(header, sizeof header - 1);
    wav.write(QByteArray(264, char(0x80)));
    wav.close();
    SdlSound sound;
    sound.open();
    sound.createBuffer(wav.fileName()); // with or without a device: SDL must not take the signals over
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const int before = calls;
        ::raise(sig);
        QDeadlineTimer deadline(60000); // a safety net: the signal comes at once
        while (calls == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(calls, before + 1);
    }
    RouteQuitSignals({});
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

} // namespace
} // namespace cpq::test
