// The hidden reconnect window: countdown, attempts with the reconnect block, give-up.
#include "support/TransportFixture.h"

#include "connection/Reconnect.h"
#include "connection/Socks5.h"

namespace cpq::test {
namespace {

// The fixture puts marker values into the login block, so the tests can see which bytes an attempt
// rewrites and which it keeps.
class ReconnectTest : public TransportTest {
protected:
    ReconnectTest()
    {
        c.transport.LoginPacket[3] = 18;
        c.transport.LoginPacket[14] = 1;
        c.transport.LoginPacket[16] = 'a';
        // ReconnectId 0x12C0 should come back little-endian at bytes 268..271 as C0 12 00 00, and
        // EchoStamp should come back at bytes 260 and 261.
        c.transport.ReconnectId = 0x12C0;
        c.transport.EchoStamp = {0xAB, 0xCD};
    }
};

TEST_F(ReconnectTest, CountdownThenOneAttemptPerTickWithTheReconnectBlock)
{
    // Loading leaves the window hidden with a one-second countdown; only TimerReconnect runs, and
    // TimerCount waits for it.
    LoadReconnectWindow(c);
    EXPECT_TRUE(c.reconnect.isLoaded);
    EXPECT_FALSE(c.reconnect.isVisible);
    EXPECT_EQ(c.reconnect.lbTime, "1 秒后自动重连");
    EXPECT_TRUE(c.reconnect.TimerReconnect.enabled());
    EXPECT_FALSE(c.reconnect.TimerCount.enabled());

    // The countdown fires once and hands over to TimerCount, which makes at most one attempt per
    // tick.
    c.reconnect.TimerReconnect.fire();
    EXPECT_FALSE(c.reconnect.TimerReconnect.enabled());
    EXPECT_TRUE(c.reconnect.TimerCount.enabled());
    EXPECT_FALSE(c.reconnect.isVisible);

    // With the socket not connected, this tick makes the first attempt: one connect call, a
    // pending login and the pair {2, ReconnectingLine}.
    c.reconnect.TimerCount.fire();
    EXPECT_EQ(c.reconnect.ReconnectTries, 1);
    EXPECT_EQ(sock.connectCalls, 1);
    EXPECT_TRUE(c.pump.isLoginPending);
    EXPECT_EQ(host.linesShown, (std::vector<std::pair<int, QString>>{{2, ReconnectingLine}}));
    const Packet& b = c.transport.LoginPacket;
    // Byte 3 turns from 18 to 28, while the seeded bytes 14 and 16 keep their values.
    EXPECT_EQ(b[3], 28);
    EXPECT_EQ(b[14], 1);
    EXPECT_EQ(b[16], 'a');
    EXPECT_EQ(b[260], 0xAB);
    EXPECT_EQ(b[261], 0xCD);
    EXPECT_EQ((std::array<int, 4>{b[268], b[269], b[270], b[271]}), (std::array<int, 4>{0xC0, 0x12, 0, 0}));

    // Once connected, the pump sends the block; the window waits for the server's answer
    // and makes no further attempt meanwhile.
    sock.st = sck::Connected;
    // Four pump ticks send the rewritten block exactly once.
    tick(4);
    ASSERT_EQ(sock.sent.size(), 1u);
    EXPECT_EQ(sock.sent[0][3], 28);
    // While the socket is connected, a tick neither counts nor connects.
    c.reconnect.TimerCount.fire();
    EXPECT_TRUE(c.reconnect.isLoaded);
    EXPECT_EQ(c.reconnect.ReconnectTries, 1);
    EXPECT_EQ(sock.connectCalls, 1);

    // Dropped again before the answer: the next tick tries anew and counts on.
    sock.st = sck::Closed;
    c.reconnect.TimerCount.fire();
    EXPECT_EQ(c.reconnect.ReconnectTries, 2);
    EXPECT_EQ(sock.connectCalls, 2);
}

TEST_F(ReconnectTest, AnAttemptDropsOnlyTheTornTailOfTheReceiveRing)
{
    sock.st = sck::Connected;
    // The receive ring holds block 5 whole plus the first 100 bytes of block 6.
    sock.arrive(serverBlock(5) + serverBlock(6).left(100));
    LoadReconnectWindow(c);
    c.reconnect.TimerReconnect.fire();
    c.reconnect.TimerCount.fire(); // still connected: no attempt
    EXPECT_EQ(sock.connectCalls, 0);
    sock.st = sck::Closed;
    // The attempt keeps exactly PacketSize bytes, which is block 5, and drops the 100-byte
    // fragment.
    RequestReconnect(c);
    EXPECT_EQ(c.transport.RecvRing.waiting(), PacketSize);
    sock.st = sck::Connected;
    sock.arrive(serverBlock(7));
    // Block 7 is decoded right after block 5, so the dropped fragment does not shift it.
    tick(2);
    EXPECT_EQ(host.lastCommand(), 5);
    tick();
    EXPECT_EQ(host.lastCommand(), 7);
}

TEST_F(ReconnectTest, GivesUpAfter2001FailedAttempts)
{
    LoadReconnectWindow(c);
    c.reconnect.TimerReconnect.fire();
    for (int i = 0; i < 2001; ++i)
        c.reconnect.TimerCount.fire();
    EXPECT_EQ(c.reconnect.ReconnectTries, 2001);
    EXPECT_EQ(sock.connectCalls, 2001);
    EXPECT_TRUE(fp.messageBox.shown.empty());
    // The 2002nd tick shows the give-up box, restores the lobby window and throws ProcessEnded.
    EXPECT_THROW(c.reconnect.TimerCount.fire(), ProcessEnded);
    ASSERT_EQ(fp.messageBox.shown.size(), 1u);
    EXPECT_EQ(fp.messageBox.shown[0].text, ReconnectGiveUpText);
    EXPECT_EQ(fp.messageBox.shown[0].title, "翠屏雀");
    EXPECT_EQ(lobby.restored, std::vector<WindowHandle>{lobbyWin});
}

TEST_F(ReconnectTest, ThroughTheProxyAnAttemptRunsTheHandshakeAndSendsTheReconnectBlock)
{
    c.commandLine.ProxyMode = 5;
    c.commandLine.ProxyHost = "127.0.0.1";
    c.commandLine.ProxyPort = 1080;
    sock.arrive(serverBlock(5) + serverBlock(6).left(30)); // arrived before the loss
    RequestReconnect(c);
    // Through the proxy no login is pending at once; the block follows the handshake.
    EXPECT_FALSE(c.pump.isLoginPending);
    sock.peerAccepts();
    sock.arrive(QByteArray::fromHex("0500"));
    // "0500" selected no authentication, so the 10-byte connect reply is followed in the same
    // arrival by block 29.
    sock.arrive(QByteArray::fromHex("05000001000000000000") + serverBlock(29, 0, {0, 0, 0, 1}));
    // Three sends: greeting, connect request and reconnect block.
    ASSERT_EQ(sock.sent.size(), 3u);
    EXPECT_EQ(sock.sent[2][3], 28);
    EXPECT_EQ(static_cast<unsigned char>(sock.sent[2][268]), 0xC0);
    // The whole block from before the loss is decoded first, then the reply.
    tick(2);
    EXPECT_EQ(host.lastCommand(), 5);
    tick();
    EXPECT_EQ(host.lastCommand(), 29);
}

// The player reads the attempt and the proxy's success in the system lists.
TEST_F(ReconnectTest, TheNotesOfAnAttemptThroughTheProxyGoToTheSystemLists)
{
    c.commandLine.ProxyMode = 5;
    RequestReconnect(c);
    sock.peerAccepts();
    sock.arrive(QByteArray::fromHex("0500"));
    sock.arrive(QByteArray::fromHex("05000001000000000000"));
    ASSERT_TRUE(c.transport.isProxyDone);
    EXPECT_EQ(host.linesShown,
              (std::vector<std::pair<int, QString>>{{2, ReconnectingLine}, {1, ProxyConnectedLine}}));
}

} // namespace
} // namespace cpq::test
