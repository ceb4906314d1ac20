// The user detail record decoded from a user-information block.
#include "protocol/UserDetail.h"
#include "support/Blocks.h"
#include "support/Names.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// Each call starts from a fresh record, so fields the block leaves unset show their defaults
// rather than values from an earlier parse.
UserDetail parse(const BlockBuilder& b)
{
    UserDetail d;
    d.voicevariant = 7; // set by the seat draw only: the parse leaves it
    ParseUserDetail(d, b.packet());
    return d;
}

TEST(UserDetailTest, TextsFollowTheirRules)
{
    // Sixteen double-byte characters fill the nickname's 32 bytes, the account name's 16 bytes
    // are filled without a zero.
    const QString nick = Long16 + Long16;
    BlockBuilder b(20);
    // The nickname starts at offset 16 and the account name at 168.
    b.bytes(16, gbk::encode(nick)).bytes(168, gbk::encode(Long16));
    UserDetail d = parse(b);
    EXPECT_EQ(d.username.text(), nick) << "32 bytes fill the field";
    EXPECT_EQ(d.loginname, nameOf(Long16));
    EXPECT_EQ(d.avatar, "m1") << "an empty avatar field";
    EXPECT_EQ(d.voicevariant, 7);

    // Here 31 letters are followed by the lead byte 0xB1 as byte 32. The field still yields 32
    // bytes and 32 characters, with the lone lead byte counted as one.
    b.bytes(16, QByteArray("abcdefghijklmnopqrstuvwxyzABCDE\xB1")); // a lead byte in the last place stands alone
    d = parse(b);
    EXPECT_EQ(d.username.bytes().size(), 32);
    EXPECT_EQ(d.username.text().size(), 32);
    EXPECT_TRUE(d.username.text().startsWith("abcdefghijklmnopqrstuvwxyzABCDE"));

    BlockBuilder c(20);
    // Field offsets: nickname 16, avatar 48, area 72, title 112, tag 184, voice set 210 and voice
    // sub 218. The zero bytes after the area's two characters end it.
    c.bytes(16, {0xC0, 0xEE, 0xCB, 0xC4, 0, 'x'}) // 李四, then text after the zero
        .bytes(48, QByteArray("w3"))
        .bytes(72, {0xB1, 0xB1, 0xBE, 0xA9, 0, 0, 0, 0})
        .bytes(112, {0xB8, 0xDF, 0xCA, 0xD6})
        .bytes(184, QByteArray("VIP"))
        .bytes(210, QByteArray("27"))
        .bytes(218, QByteArray("10"));
    d = parse(c);
    EXPECT_EQ(d.username, nameOf(LiSi));
    EXPECT_EQ(d.avatar, "w3");
    EXPECT_EQ(d.area, QString::fromUtf8("北京"));
    EXPECT_EQ(d.title, QString::fromUtf8("高手"));
    EXPECT_EQ(d.tag, "VIP") << "the pair of P and its zero gives the P alone";
    EXPECT_EQ(d.voiceset, "27");
    EXPECT_EQ(d.voicesub, "10");

    // Bytes 74 and 75 still hold the area's second character, yet nothing after the leading zero
    // pair is read.
    c.bytes(72, {0x00, 0xB1});
    EXPECT_EQ(parse(c).area, "") << "a first pair 00 xx ends the text at once";
}

TEST(UserDetailTest, NumbersAreUnsignedAndCountsHeld)
{
    BlockBuilder b(20);
    // Gold is the little-endian 0x2710, which is 10000, at offset 96. Losses at 164 is 0x80FFFFFF,
    // above 2147483647, so it is held at that maximum. Viplevel comes from byte 209 and userid
    // from the 64-bit value at 226.
    b.bytes(96, {0x10, 0x27}).u32le(152, 5).u32le(160, 0x7FFFFFFF).u32le(164, 0x80FFFFFF).byte(208, 1).byte(209, 3);
    b.u64le(226, 123456789012ULL);
    UserDetail d = parse(b);
    EXPECT_EQ(d.gold, 10000);
    EXPECT_EQ(d.logins, 5);
    EXPECT_EQ(d.wins, 2147483647);
    EXPECT_EQ(d.losses, 2147483647) << "a count past the signed range is held, never negative";
    EXPECT_EQ(d.viplevel, 3);
    EXPECT_EQ(d.userid, 123456789012.0);

    // All 64 bits set at 96 read as about 1.8447e19, so gold is taken as an unsigned 64-bit value,
    // not only the two bytes set above.
    b.u64le(96, ~0ULL);
    d = parse(b);
    EXPECT_GT(d.gold, 1.8446e19);
    EXPECT_LT(d.gold, 1.8448e19);
}

TEST(UserDetailTest, LeavingKeepsTheIdentityAndTheVoices)
{
    UserDetail d;
    d.username = nameOf(QuYou);
    d.avatar = "w3";
    d.gold = 5;
    d.wins = 2;
    d.viplevel = 4;
    d.loginname = nameOf(Long16);
    d.tag = "VIP";
    d.voiceset = "27";
    d.voicesub = "20";
    d.voicevariant = 3;
    d.userid = 42;
    // Clearing empties the nickname, avatar and counts but keeps the account name, tag, voice
    // fields and userid.
    ClearLeftUserDetail(d);
    EXPECT_TRUE(d.username.isEmpty());
    EXPECT_TRUE(d.avatar.isEmpty());
    EXPECT_EQ(d.gold, 0);
    EXPECT_EQ(d.wins, 0);
    EXPECT_EQ(d.viplevel, 0);
    EXPECT_EQ(d.loginname, nameOf(Long16));
    EXPECT_EQ(d.tag, "VIP");
    EXPECT_EQ(d.voiceset, "27");
    EXPECT_EQ(d.voicesub, "20");
    EXPECT_EQ(d.voicevariant, 3);
    EXPECT_EQ(d.userid, 42);
}

} // namespace
} // namespace cpq::test
