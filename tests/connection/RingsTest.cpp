/*
 * These tests check the transport's three rings. AppendArrival stores bytes in the receive ring
 * once isProxyDone is set, and in the proxy ring before that. AppendSendBlock queues whole blocks
 * in the send ring. ResetRings empties the receive and send rings but keeps the handshake bytes.
 */
#include "support/TransportFixture.h"

#include <vector>

using namespace cpq;
using cpq::test::TransportTest;

using RingsTest = TransportTest;

TEST_F(RingsTest, ArrivalsAreStoredWholeWhateverTheirSize)
{
    t.isProxyDone = true;
    t.RecvIdleTicks = 3;
    std::vector<std::uint8_t> data(273);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    // A 273-byte arrival is stored whole, not cut at a block edge, and it sets isRecvPending and
    // clears RecvIdleTicks.
    EXPECT_EQ(AppendArrival(t, data.data(), 273), Arrival::Stored);
    EXPECT_EQ(t.RecvRing.waiting(), 273);
    EXPECT_TRUE(t.isRecvPending);
    EXPECT_EQ(t.RecvIdleTicks, 0);
    // 273 + 271 = 544 = 2 × PacketSize, so the ring now holds two blocks' worth across the uneven
    // edge.
    EXPECT_EQ(AppendArrival(t, data.data(), 271), Arrival::Stored);
    EXPECT_EQ(t.RecvRing.waiting(), 2 * PacketSize);
    EXPECT_EQ(t.RecvRing.peek(272), 0x10); // the second block starts with the 273rd byte
    EXPECT_EQ(t.RecvRing.peek(273), 0);
    // Index 543 is byte 270 of the second arrival, which holds 0x0E.
    EXPECT_EQ(t.RecvRing.peek(543), 0x0E);
}

TEST_F(RingsTest, ReceiveRingOverflowKeepsTheWaitingBytes)
{
    t.isProxyDone = true;
    // After RingSize - 1 bytes a single further byte returns Overflow and is dropped, leaving the
    // waiting count unchanged.
    std::vector<std::uint8_t> data(RingSize - 1, 0x77);
    EXPECT_EQ(AppendArrival(t, data.data(), RingSize - 1), Arrival::Stored);
    const std::uint8_t one = 1;
    EXPECT_EQ(AppendArrival(t, &one, 1), Arrival::Overflow);
    EXPECT_EQ(t.RecvRing.waiting(), RingSize - 1);
}

TEST_F(RingsTest, SendRingRefusesTheFiveHundredTwelfthBlock)
{
    Packet b{};
    // Exactly 511 blocks fit; the 512th is refused, counted in RefusedSendBlocks, and leaves 511 ×
    // PacketSize waiting.
    for (int i = 0; i < 511; ++i)
        ASSERT_TRUE(AppendSendBlock(t, b)) << i;
    EXPECT_FALSE(AppendSendBlock(t, b));
    EXPECT_EQ(t.RefusedSendBlocks, 1);
    EXPECT_EQ(t.SendRing.waiting(), 511 * PacketSize);
}

TEST_F(RingsTest, HandshakeBytesGoToTheProxyRing)
{
    t.isProxyDone = false;
    const std::uint8_t reply[] = {5, 0};
    EXPECT_EQ(AppendArrival(t, reply, 2), Arrival::ProxyStored);
    EXPECT_EQ(t.ProxyRing.waiting(), 2);
    EXPECT_EQ(t.ProxyRing.peek(0), 5);
    EXPECT_EQ(t.RecvRing.waiting(), 0);
    EXPECT_FALSE(t.isRecvPending);

    // The proxy ring already holds 2 bytes, so ProxyRingSize more bytes overflow it.
    std::vector<std::uint8_t> flood(ProxyRingSize, 1);
    EXPECT_EQ(AppendArrival(t, flood.data(), ProxyRingSize), Arrival::Overflow);
}

TEST_F(RingsTest, ResetDropsWaitingBytesOfTheReceiveAndSendRingsOnly)
{
    std::vector<std::uint8_t> data(300, 1);
    t.isProxyDone = true;
    AppendArrival(t, data.data(), 300);
    AppendSendBlock(t, Packet{});
    t.isProxyDone = false;
    AppendArrival(t, data.data(), 4);
    // The send ring's write position also returns to 0, while the 4 handshake bytes stay in the
    // proxy ring.
    ResetRings(t);
    EXPECT_EQ(t.RecvRing.waiting(), 0);
    EXPECT_EQ(t.SendRing.waiting(), 0);
    EXPECT_EQ(t.SendRing.writePos(), 0);
    EXPECT_EQ(t.ProxyRing.waiting(), 4);
}
