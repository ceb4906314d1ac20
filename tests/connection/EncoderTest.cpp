#include "WireFixture.h"

#include "connection/Encoder.h"
#include "platform/Gbk.h"

using namespace cpq;
using cpq::test::WireTest;

namespace {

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

using EncoderTest = WireTest;

TEST_F(EncoderTest, HeaderAndValuesAreBigEndianTwosComplement)
{
    t.EchoStamp = {0xAB, 0xCD};
    MsgRecord r = record(0x0118, {-1, 300, 0, 0x4012}, 4, 9);
    r.flag = 0x5A;
    ASSERT_TRUE(Bianma(client, r));
    const Packet b = lastSent();
    EXPECT_EQ(bytes(b, 0, 16).toHex(' '), "00 00 01 18 00 5a 04 09 ff ff 01 2c 00 00 40 12");
    EXPECT_EQ(bytes(b, 16, 260), QByteArray(244, '\0'));
    EXPECT_EQ(bytes(b, 260, 272).toHex(' '), "ab cd 00 00 00 00 00 00 00 00 00 00");
    EXPECT_TRUE(t.isSendPending);
    EXPECT_EQ(t.SendIdleTicks, 0);
    EXPECT_EQ(SendWaiting(t), PacketSize);
}

TEST_F(EncoderTest, NegativeCommandKeepsItsLowByteOnly)
{
    MsgRecord r = record(-300);
    Bianma(client, r);
    const Packet b = lastSent();
    EXPECT_EQ(b[2], 0); // -300 / 256 = -1 does not fit a byte
    EXPECT_EQ(b[3], 0xD4);
}

TEST_F(EncoderTest, EmptyChatQueuesNothing)
{
    t.SendIdleTicks = 5;
    MsgRecord r = record(19);
    EXPECT_TRUE(Bianma(client, r));
    EXPECT_EQ(t.SendWritePos, 0);
    EXPECT_FALSE(t.isSendPending);
    EXPECT_EQ(t.SendIdleTicks, 5);
}

TEST_F(EncoderTest, ChatTextIsCutToAHundredCharactersAndEmptied)
{
    client.chat.ChatSendText = QString(150, u'x');
    MsgRecord r = record(19);
    Bianma(client, r);
    const Packet b = lastSent();
    EXPECT_EQ(bytes(b, 16, 116), QByteArray(100, 'x'));
    EXPECT_EQ(b[116], 0);
    EXPECT_TRUE(client.chat.ChatSendText.isEmpty());

    client.chat.ChatSendText = QStringLiteral("ab");
    Bianma(client, r);
    EXPECT_EQ(bytes(lastSent(), 16, 19).toHex(' '), "61 62 00");
}

TEST_F(EncoderTest, DoubleByteChatFillsTheTextAreaAndTheNameFollowsOnlyForPhrasesAndEmoticons)
{
    client.table.custom[0].name = gbk::nameFromBytes(QByteArray("\xD5\xC5san", 5));
    const QByteArray text = gbk::encode(QString(100, QChar(0x7FE0))); // 翠 = B4 E4
    ASSERT_EQ(text.size(), 200);
    for (int kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        client.chat.ChatSendText = QString(100, QChar(0x7FE0));
        MsgRecord r = record(19, {static_cast<std::int16_t>(kind), 0, 0, 0});
        Bianma(client, r);
        const Packet b = lastSent();
        EXPECT_EQ(bytes(b, 16, 216), text);
        EXPECT_EQ(b[216], 0);
        const bool named = kind >= 1 && kind <= 3;
        EXPECT_EQ(bytes(b, 217, 223), named ? QByteArray("\xD5\xC5san\0", 6) : QByteArray(6, '\0'));
        EXPECT_EQ(bytes(b, 223, 260), QByteArray(37, '\0'));
    }
}

TEST_F(EncoderTest, DiscardAndOperationCarryThePromptSequence)
{
    client.dispatch.PromptSeq = 0x37;
    for (auto [cmd, expected] : {std::pair{2, 0x37}, {7, 0x37}, {8, 0x05}, {24, 0x05}}) {
        MsgRecord r = record(cmd, {}, 1, 0x05);
        Bianma(client, r);
        EXPECT_EQ(lastSent()[7], expected) << "command " << cmd;
    }
}

TEST_F(EncoderTest, ShowHandListGoesOutOnceWithTheNextOperation)
{
    ClaimsState& cl = client.claims;
    cl.isShowHandPending = true;
    cl.AnDaoChosenCount = 2;
    cl.AnDaoChosen[0].code = 0x23;
    cl.AnDaoChosen[1].code = 0x4007; // not a byte: left 0

    MsgRecord discard = record(2);
    Bianma(client, discard);
    EXPECT_EQ(lastSent()[16], 0);
    EXPECT_TRUE(cl.isShowHandPending);

    MsgRecord op = record(7);
    Bianma(client, op);
    EXPECT_EQ(bytes(lastSent(), 16, 24).toHex(' '), "01 02 00 00 23 00 00 00");
    EXPECT_FALSE(cl.isShowHandPending);

    Bianma(client, op);
    EXPECT_EQ(bytes(lastSent(), 16, 24), QByteArray(8, '\0'));
}

TEST_F(EncoderTest, NoShowHandListWhileChoosingTheDiscard)
{
    client.claims.isShowHandPending = true;
    client.claims.isShowHandSelectMode = true;
    client.claims.AnDaoChosenCount = 1;
    client.claims.AnDaoChosen[0].code = 0x11;
    MsgRecord op = record(7);
    Bianma(client, op);
    EXPECT_EQ(lastSent()[16], 0);
    EXPECT_EQ(lastSent()[20], 0);
    EXPECT_TRUE(client.claims.isShowHandPending);
}

TEST_F(EncoderTest, BlockEndingAtTheRingsEndWrapsTheIndexToZero)
{
    t.SendReadPos = t.SendWritePos = RingSize - PacketSize;
    MsgRecord r = record(24);
    ASSERT_TRUE(Bianma(client, r));
    EXPECT_EQ(t.SendWritePos, 0);
    EXPECT_EQ(t.SendRing[RingSize - PacketSize + 3], 24);
    ASSERT_TRUE(Bianma(client, r));
    EXPECT_EQ(t.SendWritePos, PacketSize);
    EXPECT_EQ(t.SendRing[3], 24);
}

TEST_F(EncoderTest, FullSendRingRefusesBlocksWithoutOverwriting)
{
    MsgRecord r = record(24);
    for (int i = 0; i < 511; ++i)
        ASSERT_TRUE(Bianma(client, r)) << i;
    EXPECT_EQ(SendWaiting(t), 511 * PacketSize);
    const std::int32_t writePos = t.SendWritePos;
    t.isSendPending = false;

    MsgRecord other = record(2);
    EXPECT_FALSE(Bianma(client, other));
    EXPECT_EQ(t.RefusedSendBlocks, 1);
    EXPECT_EQ(t.SendWritePos, writePos);
    EXPECT_EQ(t.SendRing[static_cast<std::size_t>(writePos) + 3], 0); // nothing written
    EXPECT_FALSE(t.isSendPending);

    // Once the pump has taken a block there is room again.
    t.SendReadPos = PacketSize;
    EXPECT_TRUE(Bianma(client, other));
    EXPECT_EQ(t.RefusedSendBlocks, 1);
}

TEST_F(EncoderTest, RawMessageIsStampedInTheCallersArray)
{
    t.EchoStamp = {0x12, 0x34};
    Packet raw{};
    raw.fill(0xEE);
    ASSERT_TRUE(QueueRawMessage(t, raw));
    EXPECT_EQ(raw[260], 0x12);
    EXPECT_EQ(raw[261], 0x34);
    EXPECT_EQ(lastSent(), raw);
    EXPECT_TRUE(t.isSendPending);
}
