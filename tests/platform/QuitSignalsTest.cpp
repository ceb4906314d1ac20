// Asked to end by a signal, the client ends as closing its window does, even after the
// sound device (SDL) has been opened.
#include "platform/QuitSignals.h"
#include "platform/SdlSound.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace cpq::test {
namespace {

TEST(QuitSignals, TermAndIntReachTheEventLoopAfterTheSoundDeviceOpened)
{
    int calls = 0;
    ASSERT_TRUE(RouteQuitSignals([&calls] { ++calls; }));
    SdlSound sound;
    sound.open(); // with or without a device: SDL must not take the signals over
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const int before = calls;
        ::raise(sig);
        QDeadlineTimer deadline(5000);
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
