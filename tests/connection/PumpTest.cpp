// The pump's tick: login, sending, receiving, the heartbeat's holds, the link check, the
// keep-alive and the socket's events.
#include "PumpFixture.h"

#include "connection/SocketError.h"

namespace cpq::test {
namespace {

using PumpTest = TransportTest;

TEST_F(PumpTest, LoginIsDueEveryFourthTickUntilTheSocketConnectsThenTheBlockGoesOnce)
{
    ConnectAtStartup(c);
    ASSERT_EQ(sock.connectCalls, 1);
    EXPECT_TRUE(c.pump.TimerBong.enabled());
    c.transport.EchoStamp = {0x12, 0x34};

    std::vector<int> postTicks;
    for (int t = 1; t <= 12; ++t) {
        if (t == 10)
            sock.st = sck::Connected;
        const size_t before = lobby.posts.size();
        tick();
        if (lobby.posts.size() > before)
            postTicks.push_back(t);
    }
    EXPECT_EQ(postTicks, (std::vector<int>{4, 8, 12}));
    for (const auto& p : lobby.posts)
        EXPECT_EQ(p.number, WM_GAME_LOGIN);

    ASSERT_EQ(sock.sent.size(), 1u);
    const QByteArray login = sock.sent[0];
    EXPECT_EQ(login[3], 18);
    EXPECT_EQ(login[14], 1);
    EXPECT_EQ(login.mid(16, 3), QByteArray("abc"));
    EXPECT_EQ(static_cast<unsigned char>(login[260]), 0x12);
    EXPECT_EQ(static_cast<unsigned char>(login[261]), 0x34);
    EXPECT_TRUE(c.pump.isLoginAwaited);
    EXPECT_TRUE(c.pump.isLinkWatch);
    EXPECT_FALSE(c.pump.isLoginPending);

    tick(8);
    EXPECT_EQ(sock.sent.size(), 1u);
    EXPECT_EQ(lobby.posts.size(), 3u);
}

TEST_F(PumpTest, NoLoginPostWhileReceivedBytesWait)
{
    c.pump.isLoginPending = true;
    sock.arrive(QByteArray(10, '\1'));
    tick(8);
    EXPECT_TRUE(lobby.posts.empty());
}

TEST_F(PumpTest, SendsOneBlockPerTickAndOnlyWhileConnected)
{
    sock.st = sck::Connected;
    queue(2);
    queue(7);
    tick();
    EXPECT_EQ(sentCommands(), (std::vector<int>{2}));
    tick();
    EXPECT_EQ(sentCommands(), (std::vector<int>{2, 7}));
    tick();
    EXPECT_FALSE(c.transport.isSendPending);

    // Not connected: nothing leaves and the block waits for the next queued one.
    sock.st = sck::Closed;
    queue(2);
    tick(3);
    EXPECT_FALSE(c.transport.isSendPending);
    EXPECT_EQ(sock.sent.size(), 2u);
    sock.st = sck::Connected;
    tick(3);
    EXPECT_EQ(sock.sent.size(), 2u);
    queue(24);
    tick(3);
    EXPECT_EQ(sentCommands(), (std::vector<int>{2, 7, 2, 24}));
}

TEST_F(PumpTest, CigaretteBlocksAreHeldOnceEachAfterTheFirstSettlement)
{
    struct Case {
        const char* name;
        std::int16_t v0;  // bytes 8-9: the kind is this / 8
        bool playing;
        bool held;
    };
    const Case cases[] = {
        {"cigarette 0x408", 0x408, true, true},
        {"cigarette 0x40F", 0x40F, false, true},
        {"display while not playing", 0xC10, false, true},
        {"display while playing", 0xC10, true, false},
        {"another kind", 0x410, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        sock.sent.clear();
        sock.st = sck::Connected;
        c.pump.isCigaretteHold = c.pump.isCigaretteShowHold = true;
        c.pump.CigaretteHeld.fill(0);
        c.pump.CigaretteShowHeld.fill(0);
        c.dispatch.isPlaying = k.playing;
        queue(45, {k.v0, 0, 0, 0});
        tick(2);
        EXPECT_EQ(sock.sent.empty(), k.held);
        // The next block of the same kind always leaves.
        queue(45, {k.v0, 0, 0, 0});
        tick(2);
        EXPECT_EQ(sock.sent.size(), k.held ? 1u : 2u);
    }
    // A held block goes out at the next hand start with the own seat.
    sock.sent.clear();
    c.pump.isCigaretteHold = true;
    c.pump.CigaretteHeld.fill(0);
    queue(45, {0x408, 0, 0, 0});
    tick(2);
    ASSERT_TRUE(sock.sent.empty());
    sock.arrive(serverBlock(4));
    tick(3); // quiet for two ticks, then the hand start is dispatched
    tick(2);
    ASSERT_EQ(sentCommands(), (std::vector<int>{45}));
    EXPECT_EQ(sock.sent[0][6], 1);
    EXPECT_EQ(c.pump.CigaretteHeld[3], 0);
}

TEST_F(PumpTest, DecodesOnlyAfterTwoQuietTicksThenOneBlockPerTick)
{
    const QByteArray three = serverBlock(5) + serverBlock(5) + serverBlock(5);
    sock.arrive(three.left(300));
    tick();
    sock.arrive(three.mid(300));
    tick(); // data arrived since the last tick: one quiet tick so far
    EXPECT_EQ(waitingBlocks(), 3);
    tick(); // two quiet ticks
    EXPECT_EQ(waitingBlocks(), 2);
    tick();
    EXPECT_EQ(waitingBlocks(), 1);
    tick();
    EXPECT_EQ(waitingBlocks(), 0);
}

TEST_F(PumpTest, BlocksSplitOrJoinedInArrivalsDecodeWhole)
{
    const QByteArray a = serverBlock(5, 2, {0, 0, 0, 7});
    const QByteArray b = serverBlock(3, 4, {0, 0, 0, 9}, {{16, "xy"}});
    sock.arrive(a + b); // two blocks in one arrival
    tick(2);
    EXPECT_EQ(c.transport.Rinfo.cmd, 5);
    EXPECT_EQ(c.transport.Rinfo.Value[3], 7);
    tick();
    EXPECT_EQ(c.transport.Rinfo.cmd, 3);
    EXPECT_EQ(c.transport.Rinfo.seat, 4);

    const QByteArray d = serverBlock(7, 1, {0, 0, 0, 0x21});
    sock.arrive(d.left(100));
    tick(3);
    EXPECT_EQ(c.transport.Rinfo.cmd, 3); // a partial block is not decoded
    sock.arrive(d.mid(100));
    tick(3);
    EXPECT_EQ(c.transport.Rinfo.cmd, 7);
    EXPECT_EQ(c.transport.Rinfo.Value[3], 0x21);
    EXPECT_EQ(c.transport.RecvReadPos % PacketSize, 0);
}

TEST_F(PumpTest, UserLeftInHeartbeatModeIsParkedWithoutBlockingWhatFollows)
{
    c.pump.isHeartbeatMode = true;
    c.pump.TimerKeepAlive.setEnabled(false);
    // From another seat: parked, keep-alive on; the block behind it is dispatched.
    sock.arrive(serverBlock(21, 2) + serverBlock(5));
    tick(4);
    EXPECT_EQ(waitingBlocks(), 0);
    EXPECT_EQ(c.pump.ParkedUserLeft.size(), 1u);
    EXPECT_TRUE(c.pump.TimerKeepAlive.enabled());
    EXPECT_EQ(c.transport.Rinfo.cmd, 5);

    // From the own seat: parked, keep-alive left as it is.
    c.pump.TimerKeepAlive.setEnabled(false);
    sock.arrive(serverBlock(21, 1));
    tick(3);
    EXPECT_EQ(c.pump.ParkedUserLeft.size(), 2u);
    EXPECT_FALSE(c.pump.TimerKeepAlive.enabled());

    // A hand start dispatches them first (each switches the keep-alive on), then itself.
    sock.arrive(serverBlock(4));
    tick(3);
    EXPECT_TRUE(c.pump.ParkedUserLeft.empty());
    EXPECT_TRUE(c.pump.TimerKeepAlive.enabled());
    EXPECT_FALSE(c.pump.isHeartbeatMode);
    EXPECT_EQ(c.transport.Rinfo.cmd, 4);
    EXPECT_EQ(c.transport.RawMsg[3], 4);
}

TEST_F(PumpTest, ParkedUserLeftIsDispatchedAsSoonAsHeartbeatModeEnds)
{
    c.pump.isHeartbeatMode = true;
    sock.arrive(serverBlock(21, 2, {}, {{260, QByteArray("\x01\x02", 2)}}));
    tick(3);
    ASSERT_EQ(c.pump.ParkedUserLeft.size(), 1u);
    c.pump.TimerKeepAlive.setEnabled(false);
    c.transport.EchoStamp = {0xAB, 0xCD};
    c.pump.isHeartbeatMode = false; // the score sheet ends it
    tick();
    EXPECT_TRUE(c.pump.ParkedUserLeft.empty());
    EXPECT_TRUE(c.pump.TimerKeepAlive.enabled());
    // The parked block's older stamp does not replace the current one.
    EXPECT_EQ(c.transport.EchoStamp[0], 0xAB);
}

TEST_F(PumpTest, KeepAliveQueuesCommand24WithTheOwnSeatAndEchoStamp)
{
    EXPECT_EQ(c.pump.TimerKeepAlive.interval(), 5000);
    c.transport.EchoStamp = {0xAB, 0xCD};
    sock.st = sck::Connected;
    TimerKeepAlive_Timer(c);
    tick(2);
    ASSERT_EQ(sentCommands(), (std::vector<int>{24}));
    EXPECT_EQ(sock.sent[0][6], 1);
    EXPECT_EQ(static_cast<unsigned char>(sock.sent[0][260]), 0xAB);
    EXPECT_EQ(static_cast<unsigned char>(sock.sent[0][261]), 0xCD);
}

TEST_F(PumpTest, LinkLossOpensTheHiddenReconnectWindowOnlyWhenAllowed)
{
    c.pump.isLinkWatch = true;
    sock.st = sck::Connected;
    tick(3);
    EXPECT_FALSE(c.reconnect.isLoaded);

    sock.st = sck::Closed;
    c.pump.g_bCanRecon = false;
    tick(3);
    EXPECT_FALSE(c.reconnect.isLoaded);
    EXPECT_TRUE(c.pump.isLinkWatch); // checked again every tick

    c.pump.g_bCanRecon = true;
    c.pump.isInGame = true;
    std::vector<std::pair<int, bool>> notices;
    c.plugin.PropState = 1;
    c.plugin.rec_state = [&](std::int16_t k, bool v) { notices.emplace_back(k, v); };
    tick();
    EXPECT_TRUE(c.reconnect.isLoaded);
    EXPECT_FALSE(c.reconnect.isVisible);
    EXPECT_FALSE(c.pump.isInGame);
    EXPECT_FALSE(c.pump.isLinkWatch);
    EXPECT_EQ(notices, (std::vector<std::pair<int, bool>>{{3, false}}));
    EXPECT_TRUE(c.pump.TimerBong.enabled()); // the pump keeps ticking
}

TEST_F(PumpTest, LinkLossWithTheLobbyGoneEndsTheProcess)
{
    c.pump.isLinkWatch = true;
    lobby.removeWindow(kLobbyTitle);
    EXPECT_THROW(tick(2), ProcessEnded);
}

TEST_F(PumpTest, SocketErrorsWithATextEndTheProcessOthersAreIgnored)
{
    sock.fail(10060);
    EXPECT_TRUE(fp.messageBox.shown.empty());
    EXPECT_THROW(sock.fail(10061), ProcessEnded);
    ASSERT_EQ(fp.messageBox.shown.size(), 1u);
    EXPECT_EQ(fp.messageBox.shown[0].text, SocketErrorMessage(10061));
    EXPECT_EQ(lobby.minimized, std::vector<WindowHandle>{lobbyWin});
    EXPECT_EQ(lobby.restored, std::vector<WindowHandle>{lobbyWin});
}

TEST_F(PumpTest, ReceiveRingOverflowRestoresTheLobbyAndEnds)
{
    c.transport.RecvWritePos = RingSize - 100;
    sock.arrive(QByteArray(99, '\0')); // 139,263 bytes wait: accepted
    EXPECT_EQ(RecvWaiting(c.transport), RingSize - 1);
    EXPECT_THROW(sock.arrive(QByteArray(1, '\0')), ProcessEnded);
    EXPECT_EQ(lobby.restored, std::vector<WindowHandle>{lobbyWin});
}

TEST_F(PumpTest, PeerCloseClosesTheSocket)
{
    sock.st = sck::Connected;
    sock.peerCloses();
    EXPECT_EQ(sock.closeCalls, 1);
    EXPECT_EQ(sock.state(), sck::Closed);
}

} // namespace
} // namespace cpq::test
