// The SOCKS5 handshake over the fake socket: request bytes, replies judged only when
// complete (whatever way they arrive), the failure texts, the time-out.
#include "support/TransportFixture.h"

#include "connection/SocketError.h"
#include "connection/Reconnect.h"
#include "connection/Socks5.h"

namespace cpq::test {
namespace {

QByteArray hexBytes(const char* hex) { return QByteArray::fromHex(hex); }

class SocksTest : public TransportTest {
protected:
    SocksTest()
    {
        c.commandLine.ProxyMode = 5;
        c.commandLine.ProxyHost = "127.0.0.1";
        c.commandLine.ProxyPort = 1080;
        c.commandLine.ProxyUser = "usr";
        c.commandLine.ProxyPassword = "secret";
        c.transport.LoginPacket[3] = 18;
    }
    // Starts the attempt and lets the proxy accept the TCP connection.
    void start()
    {
        ConnectProxy(c);
        sock.peerAccepts();
    }
    void arriveOneByOne(const QByteArray& b)
    {
        for (char ch : b)
            sock.arrive(QByteArray(1, ch));
    }
};

TEST_F(SocksTest, RequestBytes)
{
    EXPECT_EQ(ProxyGreeting(), hexBytes("05020002"));
    const QByteArray auth = ProxyAuthRequest("usr", "secret");
    EXPECT_EQ(auth.size(), 12);
    EXPECT_EQ(auth, QByteArray("\x01\x03usr\x06secret", 12));
    EXPECT_EQ(ProxyConnectRequest("10.1.2.3", 8000), hexBytes("050100010a0102031f40"));
    // A host name is asked for by name.
    EXPECT_EQ(ProxyConnectRequest("game.example", 8000), hexBytes("050100030c") + "game.example" + hexBytes("1f40"));
}

TEST_F(SocksTest, FullHandshakeWithRepliesArrivingByteByByte)
{
    start();
    EXPECT_FALSE(c.transport.isProxyDone);
    EXPECT_TRUE(c.pump.isLoginAwaited);
    EXPECT_EQ(sock.host, "127.0.0.1");
    EXPECT_EQ(sock.port, 1080);
    ASSERT_EQ(sock.sent.size(), 1u);
    EXPECT_EQ(sock.sent[0], ProxyGreeting());

    arriveOneByOne(hexBytes("0502"));
    ASSERT_EQ(sock.sent.size(), 2u);
    EXPECT_EQ(sock.sent[1].size(), 12);

    sock.arrive(hexBytes("01"));
    EXPECT_EQ(sock.sent.size(), 2u); // one byte is no reply yet
    sock.arrive(hexBytes("00"));
    ASSERT_EQ(sock.sent.size(), 3u);
    EXPECT_EQ(sock.sent[2], ProxyConnectRequest("127.0.0.1", 8000));

    // The connect reply, byte by byte, followed at once by a game block cut in two.
    const QByteArray game = serverBlock(18, 0, {0, 0, 0, 1});
    arriveOneByOne(hexBytes("05000001"));
    arriveOneByOne(hexBytes("7f00000104"));
    EXPECT_FALSE(c.transport.isProxyDone);
    sock.arrive(hexBytes("38") + game.left(50));
    EXPECT_TRUE(c.transport.isProxyDone);
    ASSERT_EQ(sock.sent.size(), 4u);
    EXPECT_EQ(sock.sent[3][3], 18); // the login block
    EXPECT_EQ(sock.sent[3].size(), PacketSize);
    EXPECT_TRUE(c.pump.TimerBong.enabled());
    EXPECT_FALSE(c.proxy.TimerProxyAnswer.enabled());
    EXPECT_EQ(lobby.postedNumbers(), std::vector<int>{WM_GAME_LOGGED_IN});
    EXPECT_EQ(host.linesShown, (std::vector<std::pair<int, QString>>{{1, ProxyConnectedLine}}));

    sock.arrive(game.mid(50));
    tick(2);
    ASSERT_EQ(host.lastCommand(), 18);
    EXPECT_EQ(host.delivered.back().info.Value[3], 1);
}

TEST_F(SocksTest, NoAuthenticationAndDomainReplies)
{
    start();
    sock.arrive(hexBytes("0500"));
    ASSERT_EQ(sock.sent.size(), 2u);
    EXPECT_EQ(sock.sent[1][0], 5); // the connect request at once
    // A reply naming a domain of 4 bytes: 4 + 1 + 4 + 2 bytes.
    sock.arrive(hexBytes("0500000304") + "abcd");
    EXPECT_FALSE(c.transport.isProxyDone);
    sock.arrive(hexBytes("1f40"));
    EXPECT_TRUE(c.transport.isProxyDone);
}

TEST_F(SocksTest, FailuresShowTheirTextAndCloseTheSocket)
{
    struct Case {
        const char* name;
        std::vector<QByteArray> replies;
        QString text;
    };
    const Case cases[] = {
        {"method refused", {hexBytes("05ff")}, ProxyRequestFailedText},
        {"wrong version", {hexBytes("0400")}, ProxyRequestFailedText},
        {"authentication refused", {hexBytes("0502"), hexBytes("0101")}, ProxyAuthFailedText},
        {"connect refused", {hexBytes("0502"), hexBytes("0100"), hexBytes("05050001000000000000")},
         ProxyConnectFailedText},
        {"unknown address type", {hexBytes("0500"), hexBytes("05000009")}, ProxyConnectFailedText},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fp.messageBox.shown.clear();
        sock.sent.clear();
        sock.closeCalls = 0;
        start();
        for (const auto& r : k.replies)
            sock.arrive(r);
        ASSERT_EQ(fp.messageBox.shown.size(), 1u);
        EXPECT_EQ(fp.messageBox.shown[0].text, k.text);
        EXPECT_EQ(fp.messageBox.shown[0].title, "翠屏雀");
        EXPECT_EQ(sock.closeCalls, 1);
        EXPECT_FALSE(c.transport.isProxyDone);
        EXPECT_FALSE(c.pump.TimerBong.enabled());
        EXPECT_FALSE(c.proxy.TimerProxyAnswer.enabled());
        EXPECT_EQ(fp.process.endCalls, 0);
    }
}

TEST_F(SocksTest, AProxyThatNeverAnswersFailsLikeARefusedConnection)
{
    start();
    ASSERT_TRUE(c.proxy.TimerProxyAnswer.enabled());
    EXPECT_EQ(c.proxy.TimerProxyAnswer.interval(), 20000);
    EXPECT_THROW(c.proxy.TimerProxyAnswer.fire(), ProcessEnded);
    ASSERT_EQ(fp.messageBox.shown.size(), 1u);
    EXPECT_EQ(fp.messageBox.shown[0].text, SocketErrorMessage(10061));
    EXPECT_EQ(lobby.restored, std::vector<WindowHandle>{lobbyWin});
}

TEST_F(SocksTest, AProxyThatClosesBeforeItsReplyIsCompleteFailsAtOnce)
{
    start();
    sock.arrive(hexBytes("0502"));
    sock.arrive(hexBytes("01")); // half an authentication reply, then the proxy hangs up
    EXPECT_THROW(sock.peerCloses(), ProcessEnded);
    ASSERT_EQ(fp.messageBox.shown.size(), 1u);
    EXPECT_EQ(fp.messageBox.shown[0].text, SocketErrorMessage(10061));
    EXPECT_FALSE(c.proxy.TimerProxyAnswer.enabled());
}

TEST_F(SocksTest, AShortFailureReplyFollowedByAHangUpIsJudged)
{
    struct Case {
        const char* name;
        std::vector<QByteArray> replies;
        QString text; // empty: the refused path
    };
    const Case cases[] = {
        {"connect refused, cut short", {hexBytes("0500"), hexBytes("0501")}, ProxyConnectFailedText},
        {"method refused", {hexBytes("05ff")}, ProxyRequestFailedText},
        {"one byte of a connect reply", {hexBytes("0500"), hexBytes("05")}, QString()},
        {"a yes cut short", {hexBytes("0500"), hexBytes("0500")}, QString()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fp.messageBox.shown.clear();
        lobby.restored.clear();
        start();
        for (const auto& r : k.replies)
            sock.arrive(r);
        if (!k.text.isEmpty()) {
            if (fp.messageBox.shown.empty()) // a reply judged complete already failed
                EXPECT_NO_THROW(sock.peerCloses());
            ASSERT_EQ(fp.messageBox.shown.size(), 1u);
            EXPECT_EQ(fp.messageBox.shown[0].text, k.text);
            EXPECT_EQ(fp.process.endCalls, 0) << "the client stays idle for the lobby";
            EXPECT_TRUE(lobby.restored.empty());
        } else {
            EXPECT_THROW(sock.peerCloses(), ProcessEnded);
            ASSERT_EQ(fp.messageBox.shown.size(), 1u);
            EXPECT_EQ(fp.messageBox.shown[0].text, SocketErrorMessage(10061));
            // The next case stands for a process of its own.
            fp.process.endCalls = 0;
            c.pump.isEnding = false;
        }
        EXPECT_FALSE(c.proxy.isAttemptRunning);
        EXPECT_FALSE(c.proxy.TimerProxyAnswer.enabled());
    }
}

TEST_F(SocksTest, DuringASilentReconnectAFailedAttemptLeavesTheWindowCounting)
{
    LoadReconnectWindow(c);
    c.reconnect.TimerReconnect.fire();
    ASSERT_TRUE(c.reconnect.TimerCount.enabled());
    start();
    EXPECT_NO_THROW(sock.peerCloses()); // nothing to judge
    EXPECT_NO_THROW(c.proxy.TimerProxyAnswer.fire());
    start();
    EXPECT_NO_THROW(c.proxy.TimerProxyAnswer.fire()); // no answer in time
    EXPECT_EQ(fp.process.endCalls, 0);
    EXPECT_TRUE(c.reconnect.isLoaded);
    EXPECT_TRUE(c.reconnect.TimerCount.enabled());
    EXPECT_FALSE(c.proxy.isAttemptRunning);
}

// A reconnect's proxy that accepts and then hangs up half-way, or never answers: the client
// does not end; the window, still loaded while its link was up, tries anew on its next tick
// and counts on towards the give-up.
TEST_F(SocksTest, AReconnectsHandshakeCutAfterTheProxysLinkCameUpIsTriedAgain)
{
    for (const bool hangUp : {true, false}) {
        SCOPED_TRACE(hangUp ? "hang-up" : "no answer");
        c.pump.g_bCanRecon = true;
        c.pump.isInGame = true;
        LoadReconnectWindow(c);
        c.reconnect.TimerReconnect.fire();
        c.reconnect.TimerCount.fire(); // the first attempt
        sock.peerAccepts();
        c.reconnect.TimerCount.fire(); // the proxy's link is up: the window waits
        ASSERT_TRUE(c.reconnect.isLoaded);
        EXPECT_EQ(c.reconnect.ReconnectTries, 1);
        sock.arrive(hexBytes("0502"));
        const auto sent = sock.sent.size();
        if (hangUp)
            EXPECT_NO_THROW(sock.peerCloses());
        else
            EXPECT_NO_THROW(c.proxy.TimerProxyAnswer.fire());
        EXPECT_EQ(fp.process.endCalls, 0);
        EXPECT_TRUE(fp.messageBox.shown.empty());
        EXPECT_FALSE(c.proxy.isAttemptRunning);
        EXPECT_NO_THROW(tick(3));
        ASSERT_TRUE(c.reconnect.isLoaded);
        c.reconnect.TimerCount.fire();
        EXPECT_EQ(c.reconnect.ReconnectTries, 2);
        sock.peerAccepts();
        ASSERT_EQ(sock.sent.size(), sent + 1);
        EXPECT_EQ(sock.sent.back(), ProxyGreeting());
        UnloadReconnectWindow(c);
        EndProxyAttempt(c);
        sock.st = sck::Closed;
    }
}

TEST_F(SocksTest, ANewAttemptReplacesARunningOne)
{
    ConnectProxy(c); // the proxy has not accepted yet
    ConnectProxy(c);
    EXPECT_EQ(sock.connectCalls, 2);
    sock.peerAccepts();
    EXPECT_EQ(sock.sent.size(), 1u); // one greeting
    // A time-out after success does nothing.
    sock.arrive(hexBytes("0500"));
    sock.arrive(hexBytes("05000001000000000000"));
    ASSERT_TRUE(c.transport.isProxyDone);
    c.proxy.TimerProxyAnswer.fire();
    EXPECT_EQ(fp.process.endCalls, 0);
}

} // namespace
} // namespace cpq::test
