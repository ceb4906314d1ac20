// The byte ring under the receive, send and proxy buffers.
#include "protocol/Ring.h"

#include "platform/Error.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace cpq;

namespace {

// Returns n bytes counting up by one from from, wrapping past 255 as uint8_t: counting(6, 100)
// gives 100 to 105.
std::vector<std::uint8_t> counting(int n, int from = 0)
{
    std::vector<std::uint8_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), static_cast<std::uint8_t>(from));
    return v;
}

} // namespace

TEST(RingTest, KeepsOneByteFreeAndRefusesAPushThatDoesNotFitWhole)
{
    // Fifteen bytes fill a ring of 16: room() drops to 0, and a further one-byte push is refused
    // whole.
    ByteRing r(16);
    const auto bytes = counting(15);
    EXPECT_TRUE(r.push(bytes.data(), 15));
    EXPECT_EQ(r.waiting(), 15);
    EXPECT_EQ(r.room(), 0);
    const std::uint8_t one = 9;
    EXPECT_FALSE(r.push(&one, 1));
    EXPECT_EQ(r.waiting(), 15); // nothing waiting is lost
    EXPECT_EQ(r.peek(14), 14);
}

TEST(RingTest, PushPeekTakeAndDropTailAcrossTheEnd)
{
    ByteRing r(10);
    const auto first = counting(7);
    ASSERT_TRUE(r.push(first.data(), 7));
    // Traced: the push leaves write at 7, and the take leaves read at 6 with only byte 6 waiting.
    // The bytes 100 to 105 then go to slots 7, 8, 9, 0, 1 and 2, so write ends at 3 with seven
    // bytes waiting.
    r.take(6);
    const auto second = counting(6, 100);
    ASSERT_TRUE(r.push(second.data(), 6)); // wraps
    EXPECT_EQ(r.waiting(), 7);
    EXPECT_EQ(r.writePos(), 3);
    EXPECT_EQ(r.peek(0), 6);
    EXPECT_EQ(r.peek(6), 105);
    // Dropping two from the tail removes 104 and 105, leaving 6 and 100 to 103.
    r.dropTail(2);
    EXPECT_EQ(r.waiting(), 5);
    EXPECT_EQ(r.peek(4), 103);
    r.take(100); // at most what waits
    EXPECT_EQ(r.waiting(), 0);
    EXPECT_THROW(r.peek(0), InternalError);
}

TEST(RingTest, PopsWholeBlocksOnlyAndWrapsInsideOne)
{
    ByteRing r(PacketSize * 2 + 1);
    const auto pad = counting(100);
    // The 100 padding bytes move both positions to 100, so the second block, starting at 100 +
    // PacketSize, runs past the end of a ring of 2 * PacketSize + 1.
    ASSERT_TRUE(r.push(pad.data(), 100));
    r.take(100);
    Packet b{};
    for (int k = 0; k < PacketSize; ++k)
        b[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k * 7);
    ASSERT_TRUE(r.push(b.data(), PacketSize - 1));
    Packet out{};
    EXPECT_FALSE(r.popBlock(out)); // a torn block stays
    ASSERT_TRUE(r.push(&b[PacketSize - 1], 1));
    ASSERT_TRUE(r.push(b));
    EXPECT_TRUE(r.popBlock(out));
    EXPECT_EQ(out, b);
    EXPECT_TRUE(r.popBlock(out)); // the second wraps across the end
    EXPECT_EQ(out, b);
    EXPECT_EQ(r.waiting(), 0);
    r.reset();
    EXPECT_EQ(r.readPos(), 0);
    EXPECT_EQ(r.writePos(), 0);
}
