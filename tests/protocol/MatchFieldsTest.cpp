// The tournament channel's field readers and request blocks.
#include "platform/Gbk.h"
#include "protocol/MatchFields.h"

#include <gtest/gtest.h>

using namespace cpq;

TEST(MatchFields, RequestsAndReaders)
{
    const Packet b = matchRequest(72, 258);
    for (int i = 0; i < 272; ++i) {
        const int expect = i == 3 ? 72 : i == 16 ? 2 : i == 17 ? 1 : 0;
        EXPECT_EQ(b[i], expect) << i;
    }
    Packet raw{};
    raw[16] = 1;
    raw[19] = 0x80;
    EXPECT_FALSE(matchLong(raw, 16));
    EXPECT_EQ(*matchULong(raw, 16), 0x80000001u);
    EXPECT_EQ(*matchSignedLong(raw, 16), static_cast<std::int32_t>(0x80000001u));
    EXPECT_FALSE(matchLong(raw, 269));
    raw[20] = 0xFF;
    raw[21] = 0xFF;
    EXPECT_EQ(*matchU16(raw, 20), 65535);
}

TEST(MatchFields, Texts)
{
    Packet raw{};
    EXPECT_EQ(matchText(raw, 48, 255).text, "");
    EXPECT_EQ(matchText(raw, 48, 255).end, 48);
    const QByteArray gbk = gbk::encode(QStringLiteral("翠屏"));
    // No zero byte: ends at the last byte.
    for (int i = 16; i <= 20; ++i)
        raw[i] = 'a';
    EXPECT_EQ(matchText(raw, 16, 19).text, "aaaa");
    EXPECT_EQ(matchText(raw, 16, 19).end, 20);
    // A lead byte on the last byte takes the next.
    raw[19] = static_cast<std::uint8_t>(gbk[0]);
    raw[20] = static_cast<std::uint8_t>(gbk[1]);
    EXPECT_EQ(matchText(raw, 16, 19).text, QStringLiteral("aaa翠"));
    EXPECT_EQ(matchText(raw, 16, 19).end, 21);
    // Nothing past the block.
    raw[271] = 0xB4;
    EXPECT_EQ(matchText(raw, 271, 280).end, 272);
}

