// The lobby's messages to the client and the client's lookups of the lobby window.
#include "support/TransportFixture.h"

#include "connection/LinkLeave.h"

namespace cpq::test {
namespace {

using LobbyTest = TransportTest;

// The answer depends on host.playing: WM_GAME_BUSY while a hand is played, WM_GAME_QUIT otherwise.
// Replies are listed in the order they were posted.
TEST_F(LobbyTest, BusyQueryAnswersByWhetherAHandIsPlayed)
{
    host.playing = true;
    lobby.send(WM_GAME_BUSY_QUERY, lobbyWin);
    host.playing = false;
    lobby.send(WM_GAME_BUSY_QUERY, lobbyWin);
    EXPECT_EQ(lobby.postedNumbers(), (std::vector<int>{WM_GAME_BUSY, WM_GAME_QUIT}));
}

// An awaited login comes before playing. With both set, the reply is LOGIN_PENDING; with only
// playing set, it is BUSY. Neither case closes the socket.
TEST_F(LobbyTest, CloseQueryWhileTheLoginIsAwaitedOrAHandRunsStaysAtTheTable)
{
    c.pump.isLoginAwaited = true;
    host.playing = true;
    lobby.send(WM_GAME_CLOSE_QUERY, lobbyWin);
    c.pump.isLoginAwaited = false;
    lobby.send(WM_GAME_CLOSE_QUERY, lobbyWin);
    EXPECT_EQ(lobby.postedNumbers(), (std::vector<int>{WM_GAME_LOGIN_PENDING, WM_GAME_BUSY}));
    EXPECT_EQ(sock.closeCalls, 0);
}

// The host records true for the close query and false for the quit, and both are answered with
// WM_GAME_QUIT.
TEST_F(LobbyTest, CloseQueryAndQuitLeaveTheTableThroughTheHost)
{
    lobby.send(WM_GAME_CLOSE_QUERY, lobbyWin);
    lobby.send(WM_GAME_QUIT, lobbyWin);
    EXPECT_EQ(host.leaveRequests, (std::vector<bool>{true, false}));
    EXPECT_EQ(lobby.postedNumbers(), (std::vector<int>{WM_GAME_QUIT, WM_GAME_QUIT}));
}

// Runs once connected and once closed. The block is sent only when connected, but timers and link
// flags are cleared either way. The flags are set again at the top of each pass because the
// previous pass cleared them.
TEST_F(LobbyTest, LeaveBlockAndClosingTheLink)
{
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        sock.sent.clear();
        sock.st = connected ? sck::Connected : sck::Closed;
        c.pump.TimerBong.setEnabled(true);
        c.pump.TimerKeepAlive.setEnabled(true);
        c.pump.isLinkWatch = true;
        c.pump.g_bCanRecon = true;
        c.pump.isHeartbeatMode = true;
        SendLeaveBlock(c);
        if (connected) {
            ASSERT_EQ(sock.sent.size(), 1u);
            EXPECT_EQ(sock.sent[0][3], 16); // the leave block, with the own seat
            EXPECT_EQ(sock.sent[0][6], 1);
            // Byte 260 is where the echo stamp goes, and the stamp is still zero because this
            // fixture never sets it.
            EXPECT_EQ(sock.sent[0][260], 0);
        } else {
            EXPECT_TRUE(sock.sent.empty());
        }
        EXPECT_FALSE(c.pump.g_bCanRecon);
        EXPECT_FALSE(c.pump.TimerBong.enabled());
        EXPECT_FALSE(c.pump.TimerKeepAlive.enabled());
        EXPECT_FALSE(c.pump.isLinkWatch);
        CloseLink(c);
        EXPECT_EQ(sock.state(), sck::Closed);
        EXPECT_FALSE(c.pump.isHeartbeatMode);
        EXPECT_FALSE(c.pump.isLoginAwaited);
    }
}

// The wait inside SendLeaveBlock is measured by how far it advances the fake clock. On a match
// table the keep-alive timer stays enabled.
TEST_F(LobbyTest, LeaveWaitsLongerAfterAReconnectAndKeepsTheKeepAliveOnATournamentTable)
{
    sock.st = sck::Connected;
    host.matchTable = true;
    c.pump.TimerKeepAlive.setEnabled(true);
    qint64 before = fp.clock.ms;
    SendLeaveBlock(c);
    EXPECT_TRUE(c.pump.TimerKeepAlive.enabled());
    const qint64 plain = fp.clock.ms - before;
    host.reconnected = true;
    before = fp.clock.ms;
    SendLeaveBlock(c);
    const qint64 after = fp.clock.ms - before;
    EXPECT_GT(plain, 400);
    EXPECT_LT(plain, 500);
    EXPECT_GT(after, 800);
    EXPECT_LT(after, 900);
}

TEST_F(LobbyTest, ConnectStartsALoginInEitherModeOrNoneForOtherModes)
{
    // Direct, after a reconnect attempt left command 28 in the block.
    c.transport.LoginPacket[3] = 28;
    // Queues a block that the connect must discard, as the check on SendRing shows.
    queue(24);
    sock.st = sck::Connected;
    lobby.send(WM_GAME_CONNECT, lobbyWin);
    // The login packet's command byte is rewritten from 28 to 18.
    EXPECT_EQ(c.transport.LoginPacket[3], 18);
    EXPECT_EQ(c.transport.SendRing.waiting(), 0);
    EXPECT_EQ(sock.closeCalls, 1); // the old connection is dropped first
    EXPECT_EQ(sock.connectCalls, 1);
    EXPECT_TRUE(c.pump.TimerBong.enabled());
    EXPECT_TRUE(c.pump.isLoginPending);
    EXPECT_TRUE(c.pump.isLoginAwaited);
    EXPECT_EQ(host.connectingAgainCalls, 1);

    // SOCKS5: the handshake starts instead.
    c.commandLine.ProxyMode = 5;
    c.transport.LoginPacket[3] = 28;
    lobby.send(WM_GAME_CONNECT, lobbyWin);
    EXPECT_EQ(c.transport.LoginPacket[3], 18);
    EXPECT_FALSE(c.pump.isLoginPending);
    EXPECT_TRUE(c.proxy.isAttemptRunning);

    // Mode 3: nothing connects, but the login counts as awaited and the button unlocks.
    RecordingHost otherHost;
    Connection other(fp.platform, otherHost);
    other.commandLine.LobbyTitle = kLobbyTitle;
    other.commandLine.ProxyMode = 3;
    InitTransport(other);
    const int connects = sock.connectCalls;
    lobby.send(WM_GAME_CONNECT, lobbyWin);
    EXPECT_EQ(sock.connectCalls, connects);
    EXPECT_TRUE(other.pump.isLoginAwaited);
    EXPECT_FALSE(other.pump.TimerBong.enabled());
    EXPECT_EQ(otherHost.connectingAgainCalls, 1);
}

// Messages from a sender other than the lobby window, including sender 0, get no reply and cause
// no socket calls.
TEST_F(LobbyTest, MessagesFromAnyoneButTheLobbyWindowAreIgnored)
{
    host.playing = true;
    lobby.addWindow("elsewhere", 0x999);
    lobby.send(WM_GAME_BUSY_QUERY, 0x999);
    lobby.send(WM_GAME_QUIT, 0x999);
    lobby.send(WM_GAME_CONNECT, 0);
    EXPECT_TRUE(lobby.posts.empty());
    EXPECT_EQ(sock.connectCalls, 0);
    EXPECT_EQ(sock.closeCalls, 0);
}

TEST_F(LobbyTest, ABlankLobbyTitleFindsNoWindow)
{
    // A title of only spaces counts as blank, even though a window with exactly that title exists.
    c.commandLine.LobbyTitle = "  ";
    lobby.addWindow("  ", 0x300);
    PostToLobby(c, WM_GAME_LOGIN);
    RestoreLobbyWindow(c);
    MinimizeLobbyWindow(c);
    lobby.send(WM_GAME_BUSY_QUERY, 0x300);
    lobby.send(WM_GAME_CLOSE_QUERY, 0x300);
    EXPECT_TRUE(lobby.posts.empty());
    EXPECT_TRUE(lobby.restored.empty());
    EXPECT_TRUE(lobby.minimized.empty());
    EXPECT_EQ(fp.process.endCalls, 0);
}

TEST_F(LobbyTest, ALobbyThatIsGoneEndsTheProcessOnRestoreOrMinimise)
{
    // Restoring works while the lobby window exists. After it is removed, posting is skipped,
    // while restoring or minimising ends the process.
    RestoreLobbyWindow(c);
    EXPECT_EQ(lobby.restored, std::vector<WindowHandle>{lobbyWin});
    lobby.removeWindow(kLobbyTitle);
    PostToLobby(c, WM_GAME_LOGIN); // only skipped
    EXPECT_THROW(RestoreLobbyWindow(c), ProcessEnded);
    EXPECT_THROW(MinimizeLobbyWindow(c), ProcessEnded);
}

TEST_F(LobbyTest, StartupConnectionByProxyMode)
{
    // In mode 3 at start-up there is no connect and no pump timer. The ticket is copied into the
    // login packet from offset 32, and then cleared from the command line.
    c.commandLine.loginTicket = "T1CKET";
    c.commandLine.ProxyMode = 3;
    ConnectAtStartup(c);
    EXPECT_EQ(sock.connectCalls, 0);
    EXPECT_FALSE(c.pump.TimerBong.enabled());
    EXPECT_TRUE(c.transport.isProxyDone);
    EXPECT_EQ(c.transport.LoginPacket[3], 18);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&c.transport.LoginPacket[32]), 6), QByteArray("T1CKET"));
    EXPECT_TRUE(c.commandLine.loginTicket.isEmpty()); // the ticket is not kept
}

} // namespace
} // namespace cpq::test
