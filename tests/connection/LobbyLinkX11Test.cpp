// The real X11 lobby link and the stub lobby exchange messages under Xvfb.
#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "platform/LobbyLinkX11.h"
#include "support/TransportFixture.h"
#include "support/FakePlatform.h"
#include "support/Xvfb.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace cpq::test {
namespace {

#ifdef CPQ_STUBLOBBY
// Path to the stub lobby program, fixed when the test is built. When it is not defined the path is
// empty, and SetUp then skips every test.
const char* const kStubLobby = CPQ_STUBLOBBY;
#else
const char* const kStubLobby = "";
#endif

// A title that mixes non-ASCII and ASCII text, so findWindow is checked on a name that is not
// plain ASCII.
const QString kTitle = QStringLiteral("测试大厅 lobby");
// The safety net of a wait for the stub lobby or the X server, long enough for a machine
// busy with other work.
constexpr int WaitMs = 60000;

// Waits for a line of the process's output that starts with `prefix`.
bool waitLine(QProcess& p, const QString& prefix, int ms, QString* line = nullptr)
{
    // Lines that are already buffered are read first, and then the function waits up to 50 ms for
    // more. Any line without the prefix is consumed and lost. Returns false once the deadline
    // passes.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        while (p.canReadLine()) {
            const QString l = QString::fromUtf8(p.readLine()).trimmed();
            if (l.startsWith(prefix)) {
                if (line)
                    *line = l;
                return true;
            }
        }
        p.waitForReadyRead(50);
    }
    return false;
}

// Starts Xvfb, then runs the stub lobby on that display with the title as its argument. The stub's
// window id is taken from its "ready" line.
class LobbyLinkX11Test : public ::testing::Test {
protected:
    Xvfb xvfb;
    QProcess stub;
    QString display;
    WindowHandle lobbyWindow = 0;

    void SetUp() override
    {
        // When the test is skipped, TearDown still runs, but it finds no stub running.
        if (!Xvfb::available() || QString(kStubLobby).isEmpty())
            GTEST_SKIP() << "Xvfb or the stub lobby is missing";
        ASSERT_TRUE(xvfb.start("640x480x24")) << "Xvfb did not come up";
        display = xvfb.display();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        stub.setProcessEnvironment(env);
        stub.start(kStubLobby, {kTitle});
        ASSERT_TRUE(stub.waitForStarted(WaitMs));
        QString ready;
        ASSERT_TRUE(waitLine(stub, "ready", WaitMs, &ready));
        bool ok = false;
        // The id is the second space-separated word, read as hex. For example, "ready 2a00001"
        // gives 0x2a00001.
        lobbyWindow = ready.section(' ', 1).toULongLong(&ok, 16);
        ASSERT_TRUE(ok);
    }

    // Asks the stub to exit through its input, waits up to 2 s, and kills it if it has not
    // finished. The stub is stopped before its X server.
    void TearDown() override
    {
        if (stub.state() != QProcess::NotRunning) {
            stub.write("exit\n");
            stub.waitForBytesWritten(1000);
            if (!stub.waitForFinished(2000))
                stub.kill();
        }
        xvfb.stop();
    }
};

TEST_F(LobbyLinkX11Test, TheLinkAndTheStubLobbyExchangeMessagesBothWays)
{
    X11LobbyLink link(display, false);
    ASSERT_TRUE(link.ok());
    EXPECT_EQ(link.findWindow(kTitle), lobbyWindow);
    // An unknown title and an empty title both give 0.
    EXPECT_EQ(link.findWindow("no such lobby"), 0u);
    EXPECT_EQ(link.findWindow(""), 0u);

    // Client to lobby, with our window as the sender.
    ASSERT_TRUE(link.post(lobbyWindow, 0x16));
    QString line;
    ASSERT_TRUE(waitLine(stub, "recv", WaitMs, &line));
    // The stub prints the number, the two parameters and the sender. The sender must be the link's
    // own window, written in hex.
    EXPECT_EQ(line, QString("recv 0x16 0 0 from 0x%1").arg(link.ownWindow(), 0, 16));

    // Lobby to client, answered through the client's handler.
    FakePlatform fp;
    // The platform is fake but the lobby link is real, so the reply travels over X.
    fp.platform.lobby = &link;
    RecordingHost host;
    Connection c(fp.platform, host);
    c.commandLine.LobbyTitle = kTitle;
    host.playing = true;
    InitTransport(c);
    std::vector<LobbyMessage> got;
    // Each message is recorded, then handed to MainWindowProc, which answers through the same
    // link.
    link.setReceiver([&](const LobbyMessage& m) {
        got.push_back(m);
        MainWindowProc(c, m);
    });
    stub.write("busy\n");
    stub.waitForBytesWritten(1000);
    QDeadlineTimer deadline(WaitMs);
    // Messages are dispatched only when pollEvents is called, so the test polls every 10 ms.
    while (got.empty() && !deadline.hasExpired()) {
        link.pollEvents();
        QThread::msleep(10);
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].number, WM_GAME_BUSY_QUERY);
    EXPECT_EQ(got[0].sender, lobbyWindow);
    // This is the stub's second recv line: the answer to the busy query, sent while host.playing
    // is true.
    ASSERT_TRUE(waitLine(stub, "recv", WaitMs, &line));
    EXPECT_TRUE(line.startsWith("recv 0x465 0 0")) << line.toStdString();
}

} // namespace
} // namespace cpq::test
