/*
 * Exercises Bianma, which encodes a MsgRecord into a 272-byte block and queues it in the
 * transport's send ring, and QueueRawMessage, which queues a caller's block. A queued block sets
 * isSendPending and resets the idle count. A full ring refuses the block, counts the refusal and
 * leaves both the queue and the pending flag untouched.
 */
#include "support/TransportFixture.h"

#include "connection/Encoder.h"
#include "platform/Gbk.h"

using namespace cpq;
using cpq::test::TransportTest;

namespace {

// Builds a record with seat 2 and sequence 0 unless they are given.
MsgRecord record(int cmd, std::array<std::int16_t, 4> values = {}, std::uint8_t seat = 2, std::uint8_t seq = 0)
{
    MsgRecord r;
    r.cmd = static_cast<std::int16_t>(cmd);
    r.seat = seat;
    r.seq = seq;
    r.Value = values;
    return r;
}

QByteArray bytes(const Packet& b, int from, int to) // [from, to)
{
    return QByteArray(reinterpret_cast<const char*>(b.data() + from), to - from);
}

} // namespace

using EncoderTest = TransportTest;

TEST_F(EncoderTest, HeaderAndValuesAreBigEndianTwosComplement)
{
    t.EchoStamp = {0xAB, 0xCD};
    MsgRecord r = record(0x0118, {-1, 300, 0, 0x4012}, 4, 9);
    r.flag = 0x5A;
    ASSERT_TRUE(Bianma(t, r));
    const Packet b = lastSent();
    // The command goes in bytes 2 and 3, the flag in 5, the seat in 6 and the sequence in 7. The
    // values follow in 8 to 15, big-endian two's complement: -1 is ff ff and 300 is 01 2c.
    EXPECT_EQ(bytes(b, 0, 16).toHex(' '), "00 00 01 18 00 5a 04 09 ff ff 01 2c 00 00 40 12");
    EXPECT_EQ(bytes(b, 16, 260), QByteArray(244, '\0'));
    // The echo stamp goes in bytes 260 and 261, with zeros after it.
    EXPECT_EQ(bytes(b, 260, 272).toHex(' '), "ab cd 00 00 00 00 00 00 00 00 00 00");
    EXPECT_TRUE(t.isSendPending);
    EXPECT_EQ(t.SendIdleTicks, 0);
    EXPECT_EQ(t.SendRing.waiting(), PacketSize);
}

TEST_F(EncoderTest, NegativeCommandKeepsItsLowByteOnly)
{
    MsgRecord r = record(-300);
    Bianma(t, r);
    const Packet b = lastSent();
    EXPECT_EQ(b[2], 0); // -300 / 256 = -1 does not fit a byte
    EXPECT_EQ(b[3], 0xD4);
}

TEST_F(EncoderTest, PayloadWriterAddsItsBytesAfterTheHeader)
{
    MsgRecord r = record(45, {8, 0, 0, 0});
    // The writer runs after the header is written and may fill bytes 16 to 259.
    Bianma(t, r, [](Packet& b) { b[16] = 0x77; b[259] = 0x66; });
    const Packet b = lastSent();
    EXPECT_EQ(b[9], 8);
    EXPECT_EQ(b[16], 0x77);
    EXPECT_EQ(b[259], 0x66);
}

TEST_F(EncoderTest, DiscardAndOperationCarryThePromptSequence)
{
    t.PromptSeq = 0x37;
    // Commands 2 and 7 carry PromptSeq in byte 7; the others keep the record's own sequence.
    for (auto [cmd, expected] : {std::pair{2, 0x37}, {7, 0x37}, {8, 0x05}, {24, 0x05}}) {
        MsgRecord r = record(cmd, {}, 1, 0x05);
        Bianma(t, r);
        EXPECT_EQ(lastSent()[7], expected) << "command " << cmd;
    }
}

TEST_F(EncoderTest, FullSendRingRefusesBlocksWithoutOverwriting)
{
    MsgRecord r = record(24);
    // 511 blocks fill the send ring.
    for (int i = 0; i < 511; ++i)
        ASSERT_TRUE(Bianma(t, r)) << i;
    EXPECT_EQ(t.SendRing.waiting(), 511 * PacketSize);
    t.isSendPending = false;

    MsgRecord other = record(2);
    EXPECT_FALSE(Bianma(t, other));
    EXPECT_EQ(t.RefusedSendBlocks, 1);
    EXPECT_EQ(t.SendRing.waiting(), 511 * PacketSize);
    EXPECT_EQ(lastSent()[3], 24); // nothing written over the last block
    EXPECT_FALSE(t.isSendPending);

    // Once the pump has taken a block there is room again.
    t.SendRing.take(PacketSize);
    EXPECT_TRUE(Bianma(t, other));
    EXPECT_EQ(t.RefusedSendBlocks, 1);
}

TEST_F(EncoderTest, RawMessageIsStampedInTheCallersArray)
{
    t.EchoStamp = {0x12, 0x34};
    Packet raw{};
    raw.fill(0xEE);
    ASSERT_TRUE(QueueRawMessage(t, raw));
    // The stamp is written into the caller's array itself, and the queued copy matches it byte for
    // byte.
    EXPECT_EQ(raw[260], 0x12);
    EXPECT_EQ(raw[261], 0x34);
    EXPECT_EQ(lastSent(), raw);
    EXPECT_TRUE(t.isSendPending);
}
