/*
 * Exercises ReceiveMessage, which decodes the next whole block waiting in the fixture transport's
 * receive ring into a Message. It fills the header fields and four values, keeps the raw bytes,
 * records player names in SeatNames and passes chat blocks to host.onChat. The fixture's block()
 * builds a block from a command and byte patches, and arrive() stores it in the ring.
 * RefreshEchoStamp copies bytes 260 and 261 of selected commands into the transport.
 */
#include "support/TransportFixture.h"

#include "connection/Decoder.h"
#include "platform/Gbk.h"

using namespace cpq;
using cpq::test::TransportTest;

using DecoderTest = TransportTest;

TEST_F(DecoderTest, ValuesAreLowBytesExceptForHandResults)
{
    struct Case {
        int cmd;
        std::array<int, 8> valueBytes;
        std::array<std::int16_t, 4> expected;
    };
    // Command 17 reads each byte pair as a big-endian signed 16-bit value (FF FE gives -2, 01 2C
    // gives 300). Other commands keep only the low byte of each pair (FE gives 254, 7F FF gives
    // 255).
    const Case cases[] = {
        {17, {0xFF, 0xFE, 0x01, 0x2C, 0x80, 0x00, 0x7F, 0xFF}, {-2, 300, -32768, 32767}},
        {5, {0xFF, 0xFE, 0x01, 0x2C, 0x80, 0x00, 0x7F, 0xFF}, {254, 0x2C, 0, 255}},
        {2, {0, 0, 0, 0, 0, 0, 0x40, 0x12}, {0, 0, 0, 0x12}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cmd);
        Packet b = block(k.cmd);
        for (int i = 0; i < 8; ++i)
            b[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(k.valueBytes[static_cast<std::size_t>(i)]);
        arrive(b);
        const auto m = ReceiveMessage(c);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->info.cmd, k.cmd);
        EXPECT_EQ(m->info.Value, k.expected);
    }
}

TEST_F(DecoderTest, HeaderKeepsTheSeatsLowNibbleAndTheRawBlockKeepsAll)
{
    arrive(block(0x0107, {{2, 1}, {5, 0x99}, {6, 0x14}, {7, 0x42}}));
    const auto m = ReceiveMessage(c);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->info.cmd, 7); // only byte 3 names the command
    EXPECT_EQ(m->info.flag, 0x99);
    // Byte 6 holds 0x14, and only its low nibble 4 becomes the seat; raw still holds 0x14.
    EXPECT_EQ(m->info.seat, 4);
    EXPECT_EQ(m->info.seq, 0x42);
    EXPECT_EQ(m->raw[6], 0x14);
}

TEST_F(DecoderTest, NothingIsDecodedBeforeAWholeBlockWaits)
{
    const Packet b = block(5);
    t.isProxyDone = true;
    // One byte short of a block is stored but not decoded, and all of it stays waiting.
    ASSERT_EQ(AppendArrival(t, b.data(), PacketSize - 1), Arrival::Stored);
    EXPECT_FALSE(ReceiveMessage(c));
    EXPECT_EQ(t.RecvRing.waiting(), PacketSize - 1);
}

TEST_F(DecoderTest, ChatBlocksPassTheChatPathBeforeTheyAreReturned)
{
    // The chat hook runs before the message is returned, so its change to the seat is what the
    // caller sees.
    host.onChat = [](Message& m) { m.info.seat = 2; }; // the sender's relative position
    arrive(block(19, {{6, 4}, {9, 3}}));
    const auto m = ReceiveMessage(c);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->info.cmd, 19);
    EXPECT_EQ(m->info.seat, 2);
}

// Seat bits map one-hot to names: 1 to index 0 and 4 to index 2. Sending the same name twice still
// gives a single name, so it replaces the seat's entry.
TEST_F(DecoderTest, PlayerNameReplacesTheSeatsEntry)
{
    // 雀友 at seat bit 4 (flag bits above it), sent twice.
    Packet name = block(3, {{6, 0x24}, {16, 0xC8}, {17, 0xB8}, {18, 0xD3}, {19, 0xD1}});
    arrive(name);
    ReceiveMessage(c);
    arrive(name);
    ReceiveMessage(c);
    EXPECT_EQ(t.SeatNames[2].bytes(), QByteArray("\xC8\xB8\xD3\xD1"));
    EXPECT_EQ(t.SeatNames[2].text(), QStringLiteral("雀友"));
    EXPECT_TRUE(t.SeatNames[0].isEmpty());

    // A name that fills its 16 bytes ends there, whatever follows.
    Packet full = block(3, {{6, 1}, {32, 'Z'}});
    const QByteArray long16 = gbk::encode(QStringLiteral("欧阳王五爱打麻将"));
    for (int k = 16; k < 32; ++k)
        full[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(long16[k - 16]);
    arrive(full);
    ReceiveMessage(c);
    EXPECT_EQ(t.SeatNames[0].bytes(), long16);
    EXPECT_EQ(t.SeatNames[0].text(), QStringLiteral("欧阳王五爱打麻将"));
}

TEST_F(DecoderTest, BadSeatStopsTheBlockButNotTheStream)
{
    arrive(block(3, {{6, 8}, {16, 'x'}})); // seat bit 8: no such seat
    arrive(block(4));
    const auto first = ReceiveMessage(c);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->info.cmd, 3);
    // The bad block is still returned, and the next block stays waiting in the ring.
    EXPECT_EQ(t.RecvRing.waiting(), PacketSize);
    for (const UserName& n : t.SeatNames)
        EXPECT_TRUE(n.isEmpty());
    const auto second = ReceiveMessage(c);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->info.cmd, 4);
}

TEST_F(DecoderTest, ReadIndexWrapsAtTheRingsEnd)
{
    // Move both indexes to one block before the end.
    std::vector<std::uint8_t> filler(RingSize - PacketSize, 0);
    t.isProxyDone = true;
    ASSERT_EQ(AppendArrival(t, filler.data(), static_cast<int>(filler.size())), Arrival::Stored);
    t.RecvRing.take(static_cast<int>(filler.size()));
    arrive(block(5, {{9, 7}}));
    EXPECT_EQ(t.RecvRing.writePos(), 0);
    const auto m = ReceiveMessage(c);
    ASSERT_TRUE(m);
    EXPECT_EQ(t.RecvRing.readPos(), 0);
    EXPECT_EQ(m->info.Value[0], 7);
}

TEST_F(DecoderTest, EchoStampFollowsGameBlocksOnly)
{
    struct Case {
        int cmd;
        bool refreshes;
    };
    // Commands 2, 70 and 100 refresh the stamp; 19, 29, 71 and 99 leave it as it was.
    const Case cases[] = {{2, true}, {70, true}, {71, false}, {99, false}, {100, true}, {19, false}, {29, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cmd);
        t.EchoStamp = {0, 0};
        Message m;
        m.raw = block(k.cmd, {{260, 0x5A}, {261, 0xA5}});
        m.info.cmd = static_cast<std::int16_t>(k.cmd);
        RefreshEchoStamp(t, m);
        EXPECT_EQ(t.EchoStamp[0], k.refreshes ? 0x5A : 0);
        EXPECT_EQ(t.EchoStamp[1], k.refreshes ? 0xA5 : 0);
    }
}
