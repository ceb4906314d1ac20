/*
 * Checks the GBK codec and the checked-access helpers. Encoding gives two bytes for each Chinese
 * character and one byte for ASCII, and decoding restores the text. Pair decoding drops a lead
 * byte that has no trail byte. Bounds and 16-bit range violations throw InternalError, whose
 * number tells the overflow case apart.
 */
#include "platform/Error.h"
#include "platform/Gbk.h"

#include <gtest/gtest.h>

using namespace cpq;

TEST(Gbk, RoundTripsChineseAndAscii)
{
    const QString text = QStringLiteral("翠屏雀 ab1");
    const QByteArray bytes = gbk::encode(text);
    // 翠 = B4E4, 屏 = C6C1, 雀 = C8B8 in code page 936.
    EXPECT_EQ(bytes.left(6).toHex(), QByteArray("b4e4c6c1c8b8"));
    // ASCII passes through as one byte each, starting right after the three two-byte characters.
    EXPECT_EQ(bytes.mid(6), QByteArray(" ab1"));
    EXPECT_EQ(gbk::decode(bytes), text);
}

TEST(Gbk, UnrepresentableCharacterBecomesQuestionMark)
{
    // A character with no GBK form becomes a single '?' byte, and its neighbours are kept.
    EXPECT_EQ(gbk::encode(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QByteArray("a?b"));
}

TEST(Gbk, PairDecodingTakesLeadBytesWithTheirTrail)
{
    // 0xB4 0xE4 is the pair for the first character of the round-trip text. The final 0xC6 is a
    // lead byte with no trail byte after it.
    const unsigned char data[] = {'h', 0xB4, 0xE4, 'i', 0xC6};
    // The dangling lead byte at the end is dropped.
    EXPECT_EQ(gbk::decodePairs(data, 5), QStringLiteral("h翠i"));
}

TEST(CheckedAccess, ThrowsTheInternalErrorOutsideTheBounds)
{
    int a[3] = {1, 2, 3};
    // Index 2 is the last of three elements, and 3 and -1 both fall outside and throw.
    EXPECT_EQ(at(a, 2), 3);
    EXPECT_THROW(at(a, 3), InternalError);
    EXPECT_THROW(at(a, -1), InternalError);
    try {
        // 40000 exceeds the int16 maximum of 32767, so the conversion throws and must not return.
        // The error number is checked to be ErrOverflow, and the lowest value, -32768, converts
        // unchanged.
        toInt16(40000);
        FAIL();
    } catch (const InternalError& e) {
        EXPECT_EQ(e.number(), ErrOverflow);
    }
    EXPECT_EQ(toInt16(-32768), -32768);
}
