#include "WireFixture.h"

#include <vector>

using namespace cpq;
using cpq::test::WireTest;

using RingsTest = WireTest;

TEST_F(RingsTest, ArrivalsAreStoredWholeWhateverTheirSize)
{
    t.isProxyDone = true;
    t.RecvIdleTicks = 3;
    std::vector<std::uint8_t> data(273);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(AppendArrival(t, data.data(), 273), Arrival::Stored);
    EXPECT_EQ(RecvWaiting(t), 273);
    EXPECT_TRUE(t.isRecvPending);
    EXPECT_EQ(t.RecvIdleTicks, 0);
    EXPECT_EQ(AppendArrival(t, data.data(), 271), Arrival::Stored);
    EXPECT_EQ(RecvWaiting(t), 2 * PacketSize);
    EXPECT_EQ(t.RecvRing[272], 0x10); // the second block starts with the 273rd byte
    EXPECT_EQ(t.RecvRing[273], 0);
    EXPECT_EQ(t.RecvRing[543], 0x0E);
}

TEST_F(RingsTest, ReceiveRingKeepsAtMostOneByteLessThanItsSize)
{
    t.isProxyDone = true;
    std::vector<std::uint8_t> data(RingSize - 1, 0x77);
    t.RecvReadPos = t.RecvWritePos = 5000;
    EXPECT_EQ(AppendArrival(t, data.data(), RingSize - 1), Arrival::Stored);
    EXPECT_EQ(RecvWaiting(t), RingSize - 1);

    const std::uint8_t one = 1;
    EXPECT_EQ(AppendArrival(t, &one, 1), Arrival::Overflow);
    EXPECT_EQ(RecvWaiting(t), RingSize - 1); // the waiting bytes are not lost
}

TEST_F(RingsTest, HandshakeBytesGoToTheProxyRing)
{
    t.isProxyDone = false;
    const std::uint8_t reply[] = {5, 0};
    EXPECT_EQ(AppendArrival(t, reply, 2), Arrival::ProxyStored);
    EXPECT_EQ(t.ProxyWritePos, 2);
    EXPECT_EQ(t.ProxyRing[0], 5);
    EXPECT_EQ(RecvWaiting(t), 0);
    EXPECT_FALSE(t.isRecvPending);

    std::vector<std::uint8_t> flood(ProxyRingSize, 1);
    EXPECT_EQ(AppendArrival(t, flood.data(), ProxyRingSize), Arrival::Overflow);
}

TEST_F(RingsTest, ResetDropsWaitingBytesOfBothRings)
{
    t.RecvReadPos = 10;
    t.RecvWritePos = 300;
    t.SendReadPos = 272;
    t.SendWritePos = 816;
    t.ProxyWritePos = 4;
    ResetRings(t);
    EXPECT_EQ(RecvWaiting(t), 0);
    EXPECT_EQ(SendWaiting(t), 0);
    EXPECT_EQ(t.SendWritePos, 0);
    EXPECT_EQ(t.ProxyWritePos, 4);
}
