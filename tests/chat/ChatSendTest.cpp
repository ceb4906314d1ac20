// Sending chat lines: what the sender writes into the block before the encoder queues it.
#include "support/TransportFixture.h"

#include "chat/ChatSend.h"
#include "platform/Gbk.h"

using namespace cpq;
using cpq::test::TransportTest;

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

class ChatSendTest : public TransportTest {
protected:
    QString text;
    UserName ownName;
    // The test reads text after each send to see whether the sender emptied it.
    bool send(const MsgRecord& r) { return SendChatRecord(t, r, text, ownName); }
};

TEST_F(ChatSendTest, EmptyChatQueuesNothing)
{
    // Empty text reports success yet queues no block, sets no pending flag and leaves the idle
    // tick count at 5.
    t.SendIdleTicks = 5;
    MsgRecord r = record(19);
    EXPECT_TRUE(send(r));
    EXPECT_EQ(t.SendRing.waiting(), 0);
    EXPECT_FALSE(t.isSendPending);
    EXPECT_EQ(t.SendIdleTicks, 5);
}

TEST_F(ChatSendTest, ChatTextIsCutToAHundredCharactersAndEmptied)
{
    text = QString(150, u'x');
    MsgRecord r = record(19);
    send(r);
    const Packet b = lastSent();
    // The 150 characters are cut to 100: bytes 16 to 115 hold them and byte 116 ends the text.
    EXPECT_EQ(bytes(b, 16, 116), QByteArray(100, 'x'));
    EXPECT_EQ(b[116], 0);
    EXPECT_TRUE(text.isEmpty());

    text = QStringLiteral("ab");
    send(r);
    // A short text is followed by a zero right after its last byte.
    EXPECT_EQ(bytes(lastSent(), 16, 19).toHex(' '), "61 62 00");
}

TEST_F(ChatSendTest, DoubleByteChatFillsTheTextAreaAndTheNameFollowsOnlyForPhrasesAndEmoticons)
{
    ownName = UserName(QByteArray("\xD5\xC5san", 5));
    const QByteArray gbkText = gbk::encode(QString(100, QChar(0x7FE0))); // 翠 = B4 E4
    ASSERT_EQ(gbkText.size(), 200);
    // Value[0] runs over kinds 0 to 4. Whatever the kind, the 100 double-byte characters fill
    // bytes 16 to 215 as 200 GBK bytes.
    for (int kind = 0; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        text = QString(100, QChar(0x7FE0));
        MsgRecord r = record(19, {static_cast<std::int16_t>(kind), 0, 0, 0});
        send(r);
        const Packet b = lastSent();
        EXPECT_EQ(bytes(b, 16, 216), gbkText);
        EXPECT_EQ(b[216], 0);
        const bool named = kind >= 1 && kind <= 3;
        // Kinds 1 to 3 put the five name bytes and a zero at 217, while kinds 0 and 4 leave that
        // area zero.
        EXPECT_EQ(bytes(b, 217, 223), named ? QByteArray("\xD5\xC5san\0", 6) : QByteArray(6, '\0'));
        EXPECT_EQ(bytes(b, 223, 260), QByteArray(37, '\0'));
    }
}


// The own name as the command line cut it fills the sender field; nothing follows it.
TEST_F(ChatSendTest, TheOwnNameFillsItsSixteenByteField)
{
    for (const QString& lobbyName : {QStringLiteral("欧阳王五爱打麻将"), QStringLiteral("a欧阳王五爱打麻将")}) {
        SCOPED_TRACE(lobbyName.toStdString());
        ownName = UserName::fromText(lobbyName).fittedToField();
        text = QStringLiteral("x");
        send(record(19, {1, 0, 0, 3}));
        const Packet b = lastSent();
        // The name is zero-padded to 16 bytes at 217 and reads back equal, and bytes 233 to 259
        // and 262 to 271 stay zero.
        EXPECT_EQ(bytes(b, 217, 233), ownName.bytes().leftJustified(16, '\0'));
        EXPECT_EQ(UserName::fromBlock(b.data() + 217, 16), ownName);
        EXPECT_EQ(bytes(b, 233, 260), QByteArray(27, '\0'));
        EXPECT_EQ(bytes(b, 262, 272), QByteArray(10, '\0'));
    }
}
