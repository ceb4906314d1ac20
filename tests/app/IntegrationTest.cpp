// The transport against real sockets on 127.0.0.1: the scripted table server, a scripted
// proxy and microsocks. Every wait is bounded.
#include "support/Names.h"
#include "connection/Encoder.h"
#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "connection/Reconnect.h"
#include "connection/Rings.h"
#include "connection/SocketError.h"
#include "connection/Socks5.h"
#include "app/Client.h"
#include "support/Microsocks.h"
#include "support/FakeLobbyLink.h"
#include "support/FakePlatform.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

using tableserver::TableServer;

// Parses the script into steps and starts the server. A parse error is a non-fatal failure, so the
// server is still built from whatever steps were parsed. Setting CPQ_TABLESERVER_LOG sends the
// server's log to stderr.
std::unique_ptr<TableServer> startServer(const QString& script)
{
    std::vector<tableserver::Step> steps;
    QString error;
    // The error text is streamed into the message and is printed only when parsing fails.
    EXPECT_TRUE(tableserver::parseScript(script, steps, error)) << error.toStdString();
    auto s = std::make_unique<TableServer>(std::move(steps));
    if (qEnvironmentVariableIsSet("CPQ_TABLESERVER_LOG"))
        s->setLog(stderr);
    EXPECT_TRUE(s->start());
    return s;
}


// Counts the blocks with command `cmd` that the server has logged. Each match adds the bool 1, so
// three logins count as 3.
int countOf(const TableServer& s, int cmd)
{
    int n = 0;
    for (int k : s.commands())
        n += k == cmd;
    return n;
}

// Wires one client to a fake platform whose socket is a QueuedSocket and whose lobby is a fake
// link. Every test drives time by hand: sock.step moves socket I/O and TimerBong_Timer runs one
// pump tick.
class IntegrationTest : public ::testing::Test {
protected:
    FakePlatform fp;
    QueuedSocket sock;
    FakeLobbyLink lobby;
    Client c{fp.platform};
    WindowHandle lobbyWin = 0;
    std::vector<Message> seen; // every message the dispatcher handled, in order

    IntegrationTest()
    {
        fp.platform.socket = &sock;
        fp.platform.lobby = &lobby;
        // The fake lobby window's title is the same string as LobbyTitle. The refused-connection
        // test expects lobbyWin to be the window that is minimised and then restored.
        lobbyWin = lobby.addWindow("栎舟山庄");
        c.connection.commandLine.LobbyTitle = "栎舟山庄";
        c.connection.commandLine.ServerHost = "127.0.0.1";
        c.connection.commandLine.ownName = nameOf(QuYou);
        c.connection.commandLine.loginTicket = "T1CKET";
        // Seat 1 here matches the seat that queue() stamps on each outgoing record.
        c.table.state.custom[0].seat = 1;
        c.dispatcher.hooks.seen = [this](const Message& m) { seen.push_back(m); };
        // Runs last, after the socket, lobby link, command line and seen hook are all in place.
        InitTransport(c.connection);
    }
    // Returns -1 while nothing has been dispatched. The direct-connection test also uses -1 as its
    // mark for a tick that decoded nothing.
    int lastCmd() const { return seen.empty() ? -1 : seen.back().info.cmd; }

    // One pump tick after up to `ioMs` of socket I/O.
    void tick(int ioMs = 20)
    {
        // Socket I/O comes first, so bytes that arrived during the step are there when the pump
        // tick reads.
        sock.step(ioMs);
        TimerBong_Timer(c.connection);
    }
    // The ticks wait for the socket only: 3000 of them are a minute's safety net for a
    // machine busy with other work.
    template <typename Pred>
    bool tickUntil(Pred done, int maxTicks = 3000)
    {
        // The predicate is checked before each tick and once more after the loop. A predicate that
        // is already true therefore costs no tick.
        for (int i = 0; i < maxTicks && !done(); ++i)
            tick();
        return done();
    }
    // The socket alone (the pump is not running during a proxy handshake).
    template <typename Pred>
    bool stepUntil(Pred done, int maxSteps = 200)
    {
        for (int i = 0; i < maxSteps && !done(); ++i)
            sock.step(20);
        return done();
    }
    // Encodes one record into the transport with Bianma. It reaches the server only on a later
    // pump tick: the direct test sends block 2 on the tick after queue(2).
    void queue(int cmd, std::array<std::int16_t, 4> values = {})
    {
        MsgRecord r;
        r.cmd = static_cast<std::int16_t>(cmd);
        r.seat = 1;
        r.Value = values;
        Bianma(c.connection.transport, r);
    }
};

TEST_F(IntegrationTest, DirectConnectionToTheScriptedServer)
{
    // The group makes the login reply and the settlement one write. Command 60 is then sent as a
    // 100-byte piece and the rest 80 ms later, so the client sees half a block first.
    auto server = startServer(R"(
        accept timeout=5000
        expect 18 timeout=5000
        group
        send 18 v=0,8,0,1 at=260:AB,CD     # login accepted, with an echo stamp
        send 9 at=260:AB,CD                # a settlement: heartbeat mode and the holds
        flush
        pause 500                          # the cut block comes apart from that arrival
        send 60 v=0,0,0,7 at=260:AB,CD split=100 splitpause=80  # dropped: no plug-in runs
        expect 2 timeout=10000
        expect 24 timeout=10000
        expect 45 timeout=10000
    )");
    c.connection.commandLine.ServerPort = server->port();
    ConnectAtStartup(c.connection);

    // The login block goes once, when the socket is connected.
    QByteArray login;
    // The server is asked with a wait of 0 on each tick, so the bound on this wait is tickUntil's
    // 3000 ticks.
    ASSERT_TRUE(tickUntil([&] { return server->waitForBlock(18, 0, &login); }));
    // The login block layout checked here: byte 14 is 1, the own name starts at 16 and ends in a
    // NUL, and the ticket starts at 32. The echo stamp at 260 is still zero because no reply has
    // come yet.
    EXPECT_EQ(login[14], 1);
    EXPECT_EQ(login.mid(16, 5), bytesOf(QuYou) + QByteArray(1, '\0'));
    EXPECT_EQ(login.mid(32, 7), QByteArray("T1CKET\0", 7));
    EXPECT_EQ(login.mid(260, 2), QByteArray(2, '\0'));
    // Before the login reply, every message posted to the lobby is WM_GAME_LOGIN.
    EXPECT_FALSE(lobby.postedNumbers().empty());
    for (int n : lobby.postedNumbers())
        EXPECT_EQ(n, WM_GAME_LOGIN);

    // The login reply and the settlement came in one arrival: one block per tick.
    std::vector<int> decoded;
    std::size_t last = seen.size();
    // Records each newly dispatched command once. A run of empty ticks adds a single -1. Example:
    // ticks that decode 18, 9, nothing, nothing, 60 give {18, 9, -1, 60}. So decoded[1] == 9
    // proves no empty tick came between the two blocks.
    ASSERT_TRUE(tickUntil([&] {
        if (seen.size() != last) {
            last = seen.size();
            decoded.push_back(lastCmd());
        } else if (!decoded.empty() && decoded.back() != -1) {
            decoded.push_back(-1); // a tick that decoded nothing
        }
        return lastCmd() == 60;
    }));
    ASSERT_GE(decoded.size(), 2u);
    EXPECT_EQ(decoded[0], 18);
    EXPECT_EQ(decoded[1], 9); // the very next tick
    EXPECT_TRUE(c.connection.pump.g_bCanRecon);
    EXPECT_TRUE(c.connection.pump.isHeartbeatMode);
    EXPECT_EQ(lobby.postedNumbers().back(), WM_GAME_LOGGED_IN);
    // The block cut 100 + 172 decodes whole.
    EXPECT_EQ(seen.back().info.Value[3], 7);
    // Reading ended on a block boundary, so no part of the split block was consumed early.
    EXPECT_EQ(c.connection.transport.RecvRing.readPos() % PacketSize, 0);
    EXPECT_EQ(c.connection.transport.EchoStamp[0], 0xAB);
    EXPECT_EQ(c.connection.transport.EchoStamp[1], 0xCD);

    // One block per tick, each with the server's echo stamp; the keep-alive is on.
    ASSERT_TRUE(c.connection.pump.TimerKeepAlive.enabled());
    // Queuing block 2 and firing the keep-alive in the same step shows the order. The first tick
    // sends only block 2, the server has no 24 after a further 100 ms of I/O, and the next tick
    // sends the keep-alive.
    queue(2);
    TimerKeepAlive_Timer(c.connection);
    tick();
    QByteArray two, keepAlive;
    ASSERT_TRUE(server->waitForBlock(2, 2000, &two));
    sock.step(100);
    EXPECT_EQ(countOf(*server, 24), 0);
    tick();
    ASSERT_TRUE(server->waitForBlock(24, 2000, &keepAlive));
    EXPECT_EQ(two.mid(260, 2), QByteArray("\xAB\xCD", 2));
    EXPECT_EQ(keepAlive.mid(260, 2), QByteArray("\xAB\xCD", 2));
    // Byte 6 of the keep-alive block is 1.
    EXPECT_EQ(keepAlive[6], 1);

    // After the settlement one cigarette block (kind &H81) is held; the next one goes.
    queue(45, {0x408, 0, 0, 0});
    tick();
    tick();
    queue(45, {0x408, 0, 0, 0});
    tick();
    ASSERT_TRUE(server->waitFinished(3000)) << server->failure().toStdString();
    EXPECT_TRUE(server->failure().isEmpty());
    EXPECT_EQ(countOf(*server, 45), 1);
    EXPECT_EQ(c.connection.pump.CigaretteHeld[3], 45);
    // The login block went exactly once over the whole run.
    EXPECT_EQ(countOf(*server, 18), 1);
}

// A server that keeps sending, as a busy table does: after the login reply `blocks`
// harmless blocks (command 76, numbered in values 3 and 4), `perSecond` a second, or all
// in one write when `perSecond` is 0. The pump ticks every 50 ms of wall-clock time (a late
// tick runs at once, so the tick count keeps up with the clock); lateness is counted in
// ticks from the tick a block became whole to the tick that decoded it.
struct StreamRun {
    std::vector<int> order;    // the numbers as decoded
    int worstTicks = 0;        // the longest wait of a block, in ticks
    long long worstMs = 0;     // the same in wall-clock time
    bool ended = false;        // the client ended (it must not)
};

// Declared ahead so the two stream tests can sit above its definition.
StreamRun runStream(Client& c, QueuedSocket& sock, int blocks, int perSecond);

TEST_F(IntegrationTest, ASteadyStreamOfFifteenBlocksASecondIsDecodedInOrderWithinASecond)
{
    // 1800 blocks at 15 a second is two minutes of stream. 20 ticks of 50 ms is the one-second
    // bound in the test's name.
    const StreamRun r = runStream(c, sock, 15 * 120, 15);
    EXPECT_FALSE(r.ended);
    ASSERT_EQ(r.order.size(), 1800u);
    for (int i = 0; i < 1800; ++i)
        ASSERT_EQ(r.order[std::size_t(i)], i);
    EXPECT_LE(r.worstTicks, 20) << "worst wait " << r.worstMs << " ms";
}

TEST_F(IntegrationTest, ABurstOfFourHundredBlocksIsDecodedInOrder)
{
    const StreamRun r = runStream(c, sock, 400, 0);
    EXPECT_FALSE(r.ended);
    ASSERT_EQ(r.order.size(), 400u);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(r.order[std::size_t(i)], i);
}

StreamRun runStream(Client& c, QueuedSocket& sock, int blocks, int perSecond)
{
    // The 300 ms pause separates the login reply from the stream of blocks.
    QString script = "accept timeout=5000\nexpect 18 timeout=5000\nsend 18 v=0,8,0,1\npause 300\n";
    if (perSecond == 0)
        script += "group\n";
    for (int i = 0; i < blocks; ++i) {
        // The block number is split across values 3 and 4. Example: i = 300 gives v=0,0,1,44, and
        // the hook reads it back as 1 * 256 + 44 = 300.
        script += QString("send 76 v=0,0,%1,%2\n").arg(i >> 8).arg(i & 0xFF);
        // With 15 a second the pauses run 66, 67, 67 ms, which sum to exactly 1000 for every 15
        // blocks.
        if (perSecond > 0) // the pauses add up to i / perSecond seconds exactly
            script += QString("pause %1\n").arg((i + 1) * 1000 / perSecond - i * 1000 / perSecond);
    }
    if (perSecond == 0)
        script += "flush\n";
    // Keeps the connection open past the run's time limit (at most 150 s here), so the client
    // never sees the server close.
    script += "pause 600000\n";
    auto server = startServer(script);
    c.connection.commandLine.ServerPort = server->port();

    StreamRun r;
    std::vector<int> arrivedAt, arrivedMs, decodedAt, decodedMs;
    QElapsedTimer clock;
    clock.start();
    // The replacement hook captures locals by reference. The fixture's own hook is restored before
    // those locals go away, and the fixture's seen list is not filled during the run.
    const auto previous = c.dispatcher.hooks.seen;
    c.dispatcher.hooks.seen = [&](const Message& m) {
        // Only the numbered blocks count; the login reply is skipped.
        if (m.info.cmd != 76)
            return;
        r.order.push_back((m.info.Value[2] & 0xFF) * 256 + (m.info.Value[3] & 0xFF));
        decodedAt.push_back(c.connection.transport.PumpTick);
        decodedMs.push_back(int(clock.elapsed()));
    };
    // Treats decoded blocks plus the entries waiting in RecvBlockTicks as the whole blocks
    // received. Each one not yet noted gets the current tick and time, so the arrival lists grow
    // in step with the decode lists.
    auto noteArrivals = [&] {
        const std::size_t whole = r.order.size() + c.connection.transport.RecvBlockTicks.size();
        while (arrivedAt.size() < whole) {
            arrivedAt.push_back(c.connection.transport.PumpTick);
            arrivedMs.push_back(int(clock.elapsed()));
        }
    };
    try {
        ConnectAtStartup(c.connection);
        // The limit is the stream's own length plus 30 s: 1800 / 15 gives 120000 + 30000 ms, and a
        // burst gets 30000 ms.
        const long long limitMs = (perSecond > 0 ? 1000LL * blocks / perSecond : 0) + 30000;
        // Ticks fall on a fixed 50 ms grid from the start. Between ticks the socket is stepped for
        // exactly the time left until the next one.
        long long nextTick = 50;
        while (int(r.order.size()) < blocks && clock.elapsed() < limitMs) {
            const long long now = clock.elapsed();
            if (now < nextTick) {
                sock.step(int(nextTick - now));
                noteArrivals();
                continue;
            }
            TimerBong_Timer(c.connection);
            nextTick += 50;
        }
    } catch (const ProcessEnded&) {
        r.ended = true;
    }
    c.dispatcher.hooks.seen = previous;
    // Pairs decode and arrival records by index, and only where both exist.
    for (std::size_t i = 0; i < r.order.size() && i < arrivedAt.size(); ++i) {
        r.worstTicks = std::max(r.worstTicks, decodedAt[i] - arrivedAt[i]);
        r.worstMs = std::max<long long>(r.worstMs, decodedMs[i] - arrivedMs[i]);
    }
    return r;
}

TEST_F(IntegrationTest, ARefusedConnectionShowsItsTextRestoresTheLobbyAndEnds)
{
    // RefusingPort yields a port on which the connection is refused. Port 0 means it could not get
    // one.
    const RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    c.connection.commandLine.ServerPort = refusing.port();
    ConnectAtStartup(c.connection);
    // The predicate is never true, so the only way out before 3000 ticks is the client ending with
    // ProcessEnded.
    EXPECT_THROW(tickUntil([] { return false; }), ProcessEnded);
    ASSERT_EQ(fp.messageBox.shown.size(), 1u);
    // The single message box carries the text for socket error 10061.
    EXPECT_EQ(fp.messageBox.shown[0].text, SocketErrorMessage(10061));
    EXPECT_EQ(lobby.minimized, std::vector<WindowHandle>{lobbyWin});
    EXPECT_EQ(lobby.restored, std::vector<WindowHandle>{lobbyWin});
}

TEST_F(IntegrationTest, LinkLossReconnectsThroughTheHiddenWindow)
{
    // The seating notice carries bytes C0 12 00 00 at 268. After the close, the script waits up to
    // 20 s for a second connection that must send 28.
    auto server = startServer(R"(
        accept timeout=5000
        expect 18 timeout=5000
        send 16 v=0,0,0,2 at=268:C0,12,00,00 at=260:AB,CD   # the seating notice: the reconnect id
        send 18 v=0,0,0,1 at=260:AB,CD            # login accepted: reconnecting allowed
        pause 300
        close
        accept timeout=20000
        expect 28 timeout=10000
        send 29 v=0,0,0,1
    )");
    c.connection.commandLine.ServerPort = server->port();
    ConnectAtStartup(c.connection);
    ASSERT_TRUE(tickUntil([&] { return c.connection.pump.g_bCanRecon; }));
    // The bytes C0 12, read low byte first, give 0x12C0.
    EXPECT_EQ(c.connection.transport.ReconnectId, 0x12C0);

    // After the server closes, the reconnect window is loaded but hidden, and the client is no
    // longer in a game.
    ASSERT_TRUE(tickUntil([&] { return c.connection.reconnect.isLoaded; }));
    EXPECT_FALSE(c.connection.reconnect.isVisible);
    EXPECT_FALSE(c.connection.pump.isInGame);

    // Fires the reconnect timers directly instead of waiting for their intervals.
    c.connection.reconnect.TimerReconnect.fire();
    c.connection.reconnect.TimerCount.fire();
    EXPECT_FALSE(c.connection.reconnect.isVisible);
    EXPECT_EQ(c.mainWindow.Sysmsg[0], QStringList{ReconnectingLine});
    QByteArray block;
    // The reconnect block repeats the echo stamp, the reconnect id bytes exactly as received at
    // 268, and the login's byte 14 and name.
    ASSERT_TRUE(tickUntil([&] { return server->waitForBlock(28, 0, &block); }));
    EXPECT_EQ(block.mid(260, 2), QByteArray("\xAB\xCD", 2));
    EXPECT_EQ(block.mid(268, 4), QByteArray("\xC0\x12\x00\x00", 4));
    EXPECT_EQ(block[14], 1);
    EXPECT_EQ(block.mid(16, 5), bytesOf(QuYou) + QByteArray(1, '\0'));

    // The server's 29 marks the client reconnected and back in game. One more count tick then
    // unloads the reconnect window.
    ASSERT_TRUE(tickUntil([&] { return c.dispatcher.state.isReconnected; }));
    EXPECT_TRUE(c.connection.pump.isInGame);
    c.connection.reconnect.TimerCount.fire();
    EXPECT_FALSE(c.connection.reconnect.isLoaded);
    EXPECT_TRUE(server->failure().isEmpty()) << server->failure().toStdString();
}

class ProxyIntegrationTest : public IntegrationTest {
protected:
    ProxyIntegrationTest()
    {
        // Proxy mode 5 with a user name and password. The handshake below includes an
        // authentication request.
        c.connection.commandLine.ProxyMode = 5;
        c.connection.commandLine.ProxyHost = "127.0.0.1";
        c.connection.commandLine.ProxyUser = "usr";
        c.connection.commandLine.ProxyPassword = "secret";
    }
    // Starts the client through the scripted proxy to the game server at 127.0.0.1:8000.
    void connectThrough(const TableServer& proxy)
    {
        c.connection.commandLine.ProxyPort = proxy.port();
        // Port 8000 is the target encoded in handshake()'s connect request. 1f40 is 0x1F40 = 8000,
        // and 7f000001 is 127.0.0.1.
        c.connection.commandLine.ServerPort = 8000;
        ConnectAtStartup(c.connection);
    }
    // The whole handshake the proxy gets for that connection.
    static QByteArray handshake()
    {
        // These are SOCKS5 messages: the 4-byte greeting, the 12-byte request (1 + 1 + 3 for "usr"
        // + 1 + 6 for "secret"), and the 10-byte connect request for an IPv4 address.
        return ProxyGreeting() + ProxyAuthRequest("usr", "secret") + QByteArray::fromHex("050100017f0000011f40");
    }
};

TEST_F(ProxyIntegrationTest, ScriptedProxyAnsweringByteByByte)
{
    // Each reply byte is sent alone, 40 ms apart. The connect reply and the first game block form
    // one group that is flushed in pieces of 1 to 9 bytes and then 110.
    auto server = startServer(R"(
        accept timeout=5000
        mode raw
        expectbytes 4 timeout=5000
        raw 05 02 split=1 splitpause=40
        expectbytes 12 timeout=5000
        raw 01 00 split=1 splitpause=40
        expectbytes 10 timeout=5000
        group
        raw 05 00 00 01 7F 00 00 01 1F 40
        send 18 v=0,0,0,1 at=260:AB,CD            # the game's first block right behind the reply
        flush split=1,2,3,4,5,6,7,8,9,110 splitpause=30
        mode blocks
        expect 18 timeout=5000
    )");
    connectThrough(*server);
    // Only the socket is stepped until the handshake is done. After that, ticks must decode the
    // block that arrived behind the reply.
    ASSERT_TRUE(stepUntil([&] { return c.connection.transport.isProxyDone; }));
    ASSERT_TRUE(server->waitFinished(5000)) << server->failure().toStdString();
    const QByteArray raw = server->rawReceived();
    EXPECT_EQ(raw, handshake());
    EXPECT_EQ(raw.size(), 4 + 12 + 10);
    EXPECT_EQ(countOf(*server, 18), 1);

    ASSERT_TRUE(tickUntil([&] { return lastCmd() == 18; }));
    EXPECT_EQ(seen.back().info.Value[3], 1);
    EXPECT_EQ(c.connection.transport.EchoStamp[0], 0xAB);
    // The bytes right after the proxy reply started a block at the ring's block boundary.
    EXPECT_EQ(c.connection.transport.RecvRing.readPos() % PacketSize, 0);
}

// A proxy that sends more than each reply: the bytes after the method and authentication
// replies belong to no reply and are dropped; the next reply is read as it comes.
TEST_F(ProxyIntegrationTest, BytesAfterTheMethodAndAuthenticationRepliesAreDropped)
{
    // The method reply carries one extra byte and the authentication reply two. The connect reply
    // then comes alone.
    auto server = startServer(R"(
        accept timeout=5000
        mode raw
        expectbytes 4 timeout=5000
        raw 05 02 00
        expectbytes 12 timeout=5000
        raw 01 00 05 05
        expectbytes 10 timeout=5000
        raw 05 00 00 01 7F 00 00 01 1F 40
        mode blocks
        expect 18 timeout=5000
    )");
    connectThrough(*server);
    ASSERT_TRUE(stepUntil([&] { return c.connection.transport.isProxyDone || !fp.messageBox.shown.empty(); }));
    // The streamed text is read only when the check fails, that is when a box was shown, so
    // indexing [0] is reached only when the list is not empty.
    EXPECT_TRUE(fp.messageBox.shown.empty()) << fp.messageBox.shown[0].text.toStdString();
    EXPECT_TRUE(c.connection.transport.isProxyDone);
    ASSERT_TRUE(server->waitFinished(5000)) << server->failure().toStdString();
    EXPECT_EQ(server->rawReceived(), handshake());
    EXPECT_EQ(countOf(*server, 18), 1) << "the login block";
}

TEST_F(ProxyIntegrationTest, AProxyThatNeverAnswers)
{
    auto server = startServer(R"(
        accept timeout=5000
        mode raw
        expectbytes 4 timeout=5000
        pause 60000
    )");
    c.connection.commandLine.ProxyPort = server->port();
    ConnectAtStartup(c.connection);
    // Waits until the proxy has the whole 4-byte greeting, then steps 50 ms more to show that no
    // answer completed the handshake.
    ASSERT_TRUE(stepUntil([&] { return server->rawReceived().size() == 4; }));
    sock.step(50);
    EXPECT_FALSE(c.connection.transport.isProxyDone);
    // Firing the proxy-answer timer directly ends the client, with the same 10061 text as a
    // refused connection.
    EXPECT_THROW(c.connection.proxy.TimerProxyAnswer.fire(), ProcessEnded); // 20 seconds later
    ASSERT_EQ(fp.messageBox.shown.size(), 1u);
    EXPECT_EQ(fp.messageBox.shown[0].text, SocketErrorMessage(10061));
}


TEST_F(ProxyIntegrationTest, ThroughMicrosocks)
{
    Microsocks proxy;
    // Needs the microsocks binary, and the test is skipped when it cannot start.
    if (!proxy.start("usr", "secret"))
        GTEST_SKIP() << "microsocks is not available";
    auto server = startServer(R"(
        accept timeout=5000
        expect 18 timeout=5000
        send 18 v=0,0,0,1 at=260:AB,CD
        expect 2 timeout=5000
    )");
    // Here the proxy is real and forwards to the scripted server's own port, so the game blocks
    // cross two real connections.
    c.connection.commandLine.ProxyPort = proxy.port();
    c.connection.commandLine.ServerPort = server->port();
    ConnectAtStartup(c.connection);
    ASSERT_TRUE(stepUntil([&] { return c.connection.transport.isProxyDone; }));
    ASSERT_TRUE(tickUntil([&] { return lastCmd() == 18; }));
    EXPECT_TRUE(c.connection.pump.g_bCanRecon);
    queue(2);
    QByteArray two;
    ASSERT_TRUE(tickUntil([&] { return server->waitForBlock(2, 0, &two); }));
    EXPECT_EQ(two.mid(260, 2), QByteArray("\xAB\xCD", 2));
}

TEST_F(ProxyIntegrationTest, MicrosocksRefusesAWrongPassword)
{
    Microsocks proxy;
    if (!proxy.start("usr", "secret"))
        GTEST_SKIP() << "microsocks is not available";
    c.connection.commandLine.ProxyPassword = "wrong!";
    c.connection.commandLine.ProxyPort = proxy.port();
    // Port 9 is never reached, because authentication fails first. The socket ends Closed and the
    // handshake never completes.
    c.connection.commandLine.ServerPort = 9;
    ConnectAtStartup(c.connection);
    ASSERT_TRUE(stepUntil([&] { return !fp.messageBox.shown.empty(); }));
    EXPECT_EQ(fp.messageBox.shown[0].text, ProxyAuthFailedText);
    EXPECT_EQ(sock.state(), sck::Closed);
    EXPECT_FALSE(c.connection.transport.isProxyDone);
}

} // namespace
} // namespace cpq::test
