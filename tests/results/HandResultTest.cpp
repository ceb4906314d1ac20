/*
 * Checks the decoders that read a hand's settlement out of a zeroed packet. A test copies chosen
 * bytes to fixed offsets, then checks each decoder's result: the score change with its sign and
 * clamp, the coin amount, the stored result row, the note, the row amount and the level title.
 */
#include "results/HandResult.h"

#include <gtest/gtest.h>
#include "ResultsPrint.h"

#include <array>

using namespace cpq;

namespace {
Packet block() { return {}; }
}

TEST(Settlement, ScoreChangeDecoding)
{
    struct Case {
        std::array<unsigned char, 8> bytes;
        std::int16_t value1;
        std::int32_t want;
    };
    // Each case puts eight bytes at offset 16. value1 of 1 keeps the decoded sign and 0 flips it,
    // so the same bytes give -100 or 100. Results outside int32 clamp to its ends.
    const Case cases[] = {
        {{0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1, -100},
        {{0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 100},
        {{0x64, 0, 0, 0, 0, 0, 0, 0}, 1, 100},
        {{0, 0, 0, 0, 0, 0, 0, 0x80}, 0, 2147483647},
        {{0, 0, 0, 0, 0, 0, 0, 0x80}, 1, -2147483647 - 1},
        {{0, 0, 0, 0x80, 0, 0, 0, 0}, 1, 2147483647}, // 2^31 held to the range
    };
    for (const Case& c : cases) {
        auto b = block();
        std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + 16);
        EXPECT_EQ(settlementScoreChange(b, c.value1), c.want);
    }
}

TEST(Settlement, CoinsAreAnUnsignedMagnitude)
{
    auto b = block();
    // Bytes 24 to 31 all 0xFF are read as an unsigned 2^64 - 1, which as a double is about
    // 1.8446744073709552e19, never a negative number.
    std::fill(b.begin() + 24, b.begin() + 32, 0xFF);
    EXPECT_DOUBLE_EQ(settlementCoins(b), 1.8446744073709552e19);
}

TEST(HandResultTable, FieldsAndNote)
{
    auto b = block();
    // Each byte from 16 to 114 holds its own index, so the test can see that row entry k (for k of
    // 2 and up) comes from packet byte k + 14.
    for (int k = 16; k <= 114; ++k)
        b[static_cast<std::size_t>(k)] = static_cast<unsigned char>(k);
    HandResultRow row{};
    storeHandResult(row, -2, 257, b);
    EXPECT_EQ(row[0], -2);
    EXPECT_EQ(row[1], 257);
    EXPECT_EQ(row[2], 16);
    EXPECT_EQ(row[100], 114);

    auto n = block();
    n[235] = ' ';
    n[236] = 'a';
    n[237] = 'b';
    // zero bytes follow up to 254; 255 holds a lead byte whose trail is byte 256
    n[255] = 0xC8;
    n[256] = 0xB8;
    const QString note = handResultNote(n);
    EXPECT_TRUE(note.startsWith(QStringLiteral("ab")));
    // The zero bytes inside the note are kept as characters; decoding does not stop at the first
    // one.
    EXPECT_EQ(note.at(2), QChar(u'\0'));
    EXPECT_TRUE(note.endsWith(QStringLiteral("雀")));
}

TEST(HandResultTable, AmountsAndTitle)
{
    HandResultRow row{};
    // The magnitude is read little-endian from entry 22 on: 0x2710 is 10000. Sign field 30 holding
    // 2 makes it negative and 1 leaves it positive.
    row[22] = 0x10;
    row[23] = 0x27;
    row[30] = 2;
    EXPECT_DOUBLE_EQ(rowHandAmount(row), -10000);
    row[30] = 1;
    EXPECT_DOUBLE_EQ(rowHandAmount(row), 10000);
    row[31] = 0xC8;
    row[32] = 0xB8;
    row[33] = 0;
    EXPECT_EQ(rowLevelTitle(row), QStringLiteral("雀"));
}
