// The pump's tick: login, sending, receiving, the heartbeat's holds, the link check, the
// keep-alive and the socket's events.
#include "support/TransportFixture.h"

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
    EXPECT_EQ(login.mid(16, 5), QByteArray("\xC8\xB8\xD3\xD1\0", 5)); // 雀友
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
        host.playing = k.playing;
        queue(45, {k.v0, 0, 0, 0});
        tick(2);
        EXPECT_EQ(sock.sent.empty(), k.held);
        // The next block of the same kind always leaves.
        queue(45, {k.v0, 0, 0, 0});
        tick(2);
        EXPECT_EQ(sock.sent.size(), k.held ? 1u : 2u);
    }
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
    ASSERT_EQ(host.lastCommand(), 5);
    EXPECT_EQ(host.delivered.back().info.Value[3], 7);
    tick();
    ASSERT_EQ(host.lastCommand(), 3);
    EXPECT_EQ(host.delivered.back().info.seat, 4);

    const QByteArray d = serverBlock(7, 1, {0, 0, 0, 0x21});
    sock.arrive(d.left(100));
    tick(3);
    EXPECT_EQ(host.lastCommand(), 3); // a partial block is not decoded
    sock.arrive(d.mid(100));
    tick(3);
    ASSERT_EQ(host.lastCommand(), 7);
    EXPECT_EQ(host.delivered.back().info.Value[3], 0x21);
    EXPECT_EQ(host.delivered.back().raw, [&] {
        Packet p{};
        std::copy(d.begin(), d.end(), p.begin());
        return p;
    }());
    EXPECT_EQ(c.transport.RecvRing.readPos() % PacketSize, 0);
    EXPECT_EQ(host.delivered.size(), 3u); // each block once, in order
}

// Each tick asks the host once, before the block of that tick is delivered: with two blocks
// waiting, every delivery follows a question of its own tick.
TEST_F(PumpTest, EveryTickAsksTheHostBeforeItsReceiveStep)
{
    sock.arrive(serverBlock(5) + serverBlock(3));
    tick(4);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"before", "before", "5", "before", "3", "before"}));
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
    c.pump.isInGame = true; // the server said goodbye (a continue message), no reconnect
    tick(3);
    EXPECT_FALSE(c.reconnect.isLoaded);
    EXPECT_TRUE(c.pump.isLinkWatch); // checked again every tick

    c.pump.g_bCanRecon = true;
    c.pump.isInGame = true;
    host.linkChanges.clear();
    tick();
    EXPECT_TRUE(c.reconnect.isLoaded);
    EXPECT_FALSE(c.reconnect.isVisible);
    EXPECT_FALSE(c.pump.isInGame);
    EXPECT_FALSE(c.pump.isLinkWatch);
    EXPECT_EQ(host.linkChanges, std::vector<bool>{false});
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

// A fresh connection per case.
struct Rig : TransportTest {
    void TestBody() override {}
    using TransportTest::c;
    using TransportTest::fp;
    using TransportTest::lobby;
    using TransportTest::lobbyWin;
    using TransportTest::sock;
    using TransportTest::tick;
};

// A connection of the start-up (or of the lobby's connect) that cannot be made at all
// ends as a refused one would; nothing else would ever notice it.
TEST(PumpStart, AConnectionThatCannotBeMadeEndsAsARefusedOne)
{
    struct Case {
        const char* name;
        bool proxy;
        int number;
        int toldAs; // the socket error whose text is shown
    };
    const Case cases[] = {
        {"host not found", false, sckerr::HostNotFound, 0},
        {"time-out", false, sckerr::TimedOut, sckerr::ConnectTimeOut},
        {"network unreachable", false, sckerr::NetworkUnreachable, sckerr::ConnectionRefused},
        {"proxy host not found", true, sckerr::HostNotFound, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig t;
        t.c.commandLine.ProxyMode = k.proxy ? ProxySocks5 : ProxyDirect;
        ConnectAtStartup(t.c);
        t.tick(3);
        try {
            t.sock.fail(k.number);
            ADD_FAILURE() << "the client goes on connecting";
        } catch (const ProcessEnded& e) {
            EXPECT_EQ(e.code, ExitOnError);
        }
        ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
        const QString text = t.fp.messageBox.shown[0].text;
        EXPECT_EQ(text, k.toldAs ? SocketErrorMessage(k.toldAs) : ConnectFailureMessage(k.number));
        if (!k.toldAs)
            EXPECT_TRUE(text.contains(QStringLiteral("找不到游戏服务器的地址")));
        EXPECT_EQ(t.fp.messageBox.shown[0].title, SocketErrorTitle);
        EXPECT_EQ(t.lobby.restored, std::vector<WindowHandle>{t.lobbyWin});
    }

    // A silent reconnect's attempt tries again instead; a link that was made is watched by
    // the link check.
    for (const bool reconnecting : {true, false}) {
        SCOPED_TRACE(reconnecting);
        Rig t;
        ConnectAtStartup(t.c);
        if (reconnecting) {
            t.c.pump.g_bCanRecon = true;
        } else {
            t.sock.st = sck::Connected;
            t.tick(4); // the login block goes
            ASSERT_FALSE(t.c.pump.isLoginPending);
        }
        t.sock.fail(sckerr::HostNotFound);
        t.sock.fail(sckerr::TimedOut);
        EXPECT_TRUE(t.fp.messageBox.shown.empty());
        EXPECT_EQ(t.fp.process.endCalls, 0);
    }
}

TEST_F(PumpTest, ReceiveRingOverflowRestoresTheLobbyAndEnds)
{
    sock.arrive(QByteArray(RingSize - 1, '\0')); // 139,263 bytes wait: accepted
    EXPECT_EQ(c.transport.RecvRing.waiting(), RingSize - 1);
    try {
        sock.arrive(QByteArray(1, '\0'));
        ADD_FAILURE() << "the process did not end";
    } catch (const ProcessEnded& e) {
        EXPECT_NE(e.code, 0) << "an end on an error path reports it";
    }
    ASSERT_EQ(fp.messageBox.shown.size(), 1u) << "the player is told why";
    EXPECT_EQ(fp.messageBox.shown[0].text, RingOverflowText);
    EXPECT_EQ(lobby.restored, std::vector<WindowHandle>{lobbyWin});
}

// A server that never pauses two ticks between blocks: the quiet-tick rule alone would
// decode nothing until the ring overflowed.
TEST_F(PumpTest, ASteadyStreamIsDecodedInOrderWithinASecond)
{
    struct Case {
        int perSecond;
        int seconds;
    };
    for (const Case k : {Case{15, 120}, Case{20, 60}}) {
        SCOPED_TRACE(k.perSecond);
        host.delivered.clear();
        std::vector<int> arrivedAtTick;
        std::vector<int> decodedAtTick;
        host.onDeliver = [&](const Message&) { decodedAtTick.push_back(t.PumpTick); };
        int sent = 0;
        const int ticks = k.seconds * 20;
        for (int tk = 0; tk < ticks; ++tk) {
            const long long now = tk * 50LL;
            while (sent * 1000LL / k.perSecond <= now && sent * 1000LL / k.perSecond < k.seconds * 1000LL) {
                sock.arrive(serverBlock(5, 0, {0, 0, (sent >> 8) & 0xFF, sent & 0xFF}));
                arrivedAtTick.push_back(t.PumpTick);
                ++sent;
            }
            ASSERT_NO_THROW(tick());
        }
        tick(40); // the stream has ended: the rest go out at the quiet pace
        ASSERT_EQ(host.delivered.size(), static_cast<size_t>(sent));
        int worst = 0;
        for (int i = 0; i < sent; ++i) {
            const Message& m = host.delivered[static_cast<size_t>(i)];
            ASSERT_EQ((m.info.Value[2] & 0xFF) * 256 + (m.info.Value[3] & 0xFF), i & 0xFFFF);
            worst = std::max(worst, decodedAtTick[static_cast<size_t>(i)] - arrivedAtTick[static_cast<size_t>(i)]);
        }
        EXPECT_LE(worst, 20) << "no block waits more than a second";
        host.onDeliver = {};
    }
}

TEST_F(PumpTest, ABurstIsDecodedInOrderOnePerTickAfterTwoQuietTicks)
{
    QByteArray burst;
    for (int i = 0; i < 400; ++i)
        burst += serverBlock(5, 0, {0, 0, (i >> 8) & 0xFF, i & 0xFF});
    sock.arrive(burst);
    tick();
    EXPECT_TRUE(host.delivered.empty()); // one quiet tick so far: pacing as before
    tick();
    EXPECT_EQ(host.delivered.size(), 1u);
    tick(450);
    ASSERT_EQ(host.delivered.size(), 400u);
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ((host.delivered[i].info.Value[2] & 0xFF) * 256 + (host.delivered[i].info.Value[3] & 0xFF), i);
}

// Before the server has accepted the login there is no reconnect: a lost link is a failed
// connection, told and ended as one at start-up.
TEST_F(PumpTest, LinkLostBeforeTheLoginReplyEndsLikeAFailedConnection)
{
    ConnectAtStartup(c);
    sock.st = sck::Connected;
    tick(4); // the login block goes out
    ASSERT_TRUE(c.pump.isLinkWatch);
    sock.st = sck::Closed;
    try {
        tick();
        ADD_FAILURE() << "the client stayed idle";
    } catch (const ProcessEnded& e) {
        EXPECT_NE(e.code, 0);
    }
    ASSERT_EQ(fp.messageBox.shown.size(), 1u);
    EXPECT_EQ(fp.messageBox.shown[0].text, SocketErrorMessage(10058));
    EXPECT_EQ(lobby.restored, std::vector<WindowHandle>{lobbyWin});
}

// After a reconnect the reconnect block is the first on the new connection, even when a
// keep-alive was queued while the link was down.
TEST_F(PumpTest, TheReconnectBlockGoesBeforeAnyQueuedBlock)
{
    c.transport.isProxyDone = true;
    c.pump.isLinkWatch = true;
    c.pump.g_bCanRecon = true;
    c.pump.isInGame = true;
    sock.st = sck::Closed;
    tick();
    ASSERT_TRUE(c.reconnect.isLoaded);
    c.reconnect.TimerReconnect.fire();
    sock.stateAfterConnect = sck::Connected;
    for (int phase = 0; phase < 4; ++phase) {
        SCOPED_TRACE(phase);
        sock.sent.clear();
        TimerKeepAlive_Timer(c); // queued while down
        c.reconnect.TimerCount.fire(); // the attempt: connected at once
        tick(8);
        ASSERT_GE(sock.sent.size(), 2u);
        EXPECT_EQ(sock.sent[0][3], 28) << "the reconnect block first";
        EXPECT_EQ(sock.sent[1][3], 24);
        sock.st = sck::Closed;
        c.pump.isLinkWatch = true;
        if (!c.reconnect.isLoaded) {
            tick();
            c.reconnect.TimerReconnect.fire();
        }
    }
}

// A link that keeps dropping while the reconnect window is loaded does not start the
// count again: the 2001 attempts run out and the client gives up.
TEST_F(PumpTest, AFlappingLinkStillGivesUp)
{
    c.pump.isLinkWatch = true;
    c.pump.g_bCanRecon = true;
    c.pump.isInGame = true;
    sock.st = sck::Closed;
    tick();
    ASSERT_TRUE(c.reconnect.isLoaded);
    c.reconnect.TimerReconnect.fire();
    c.reconnect.ReconnectTries = 1500;
    // The connection is made and lost again before the window's next look.
    sock.st = sck::Closed;
    c.pump.isLinkWatch = true;
    tick();
    EXPECT_EQ(c.reconnect.ReconnectTries, 1500);
    c.reconnect.ReconnectTries = 2001;
    try {
        c.reconnect.TimerCount.fire();
        ADD_FAILURE() << "no give-up";
    } catch (const ProcessEnded& e) {
        EXPECT_NE(e.code, 0);
    }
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
