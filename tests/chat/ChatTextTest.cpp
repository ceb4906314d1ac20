/*
 * Checks the chat text helpers on 272-byte blocks: word filtering, GBK decoding of the text from
 * byte 16, seat positions relative to the own seat, own-name replacement and the marker at bytes
 * 238 and 239.
 */
#include "chat/ChatText.h"
#include "media/Utility.h"

#include <gtest/gtest.h>

using namespace cpq;

namespace {
// A zeroed block with only the listed offsets set.
std::array<std::uint8_t, 272> blockWith(std::initializer_list<std::pair<int, std::uint8_t>> bytes)
{
    std::array<std::uint8_t, 272> b{};
    for (auto [at, v] : bytes)
        b[static_cast<std::size_t>(at)] = v;
    return b;
}
} // namespace

TEST(ChatText, FilterRemovesWordsInOrder)
{
    EXPECT_EQ(FilterChatText(QStringLiteral("色他妈的情")), QString());
    EXPECT_EQ(FilterChatText(QStringLiteral("a婊子养的b婊子c")), QStringLiteral("abc"));
    // Matching is case-sensitive, so only the lower-case word is removed.
    EXPECT_EQ(FilterChatText(QStringLiteral("Shit shit")), QStringLiteral("Shit "));
}

TEST(ChatText, DecodesPairsAndStopsAtZero)
{
    EXPECT_EQ(chatTextOfBlock(blockWith({{16, 0xB0}, {17, 0xA1}, {18, 0x41}})), QStringLiteral("啊A"));
    // A pair GBK has no character for.
    EXPECT_EQ(chatTextOfBlock(blockWith({{16, 0xFF}, {17, 0xFF}, {18, 0x41}})), QStringLiteral("?A"));
    // A lead byte in the last byte of the field takes byte 216.
    auto b = blockWith({{215, 0xB0}, {216, 0xA1}});
    // 199 bytes of x fill 16 to 214, which puts the lead byte at 215 so that its pair is completed
    // from 216.
    for (int i = 16; i < 215; ++i)
        b[static_cast<std::size_t>(i)] = 'x';
    EXPECT_EQ(chatTextOfBlock(b), QString(199, QLatin1Char('x')) + QStringLiteral("啊"));
}

TEST(ChatText, RelativeSeats)
{
    // For own seat 2, bit value 4 gives 2, value 1 gives 1, and its own bit value 2 gives 0.
    EXPECT_EQ(RelativePosition(2, 4), 2);
    EXPECT_EQ(RelativePosition(2, 1), 1);
    EXPECT_EQ(RelativePosition(2, 2), 0);
    EXPECT_EQ(RelativePosition(0, 0x14), 1); // the low nibble only
    // A nibble of two or three bits counts by its highest bit.
    EXPECT_EQ(RelativePosition(2, 3), 0);
    EXPECT_EQ(RelativePosition(2, 6), 2);
    EXPECT_EQ(RelativePosition(1, 7), 1);
}

TEST(ChatText, OwnNameAsYou)
{
    const QString tag = QStringLiteral("VIP"), me = QStringLiteral("雀友");
    // Only the speaker's name at the start becomes 你, and the name in the message body stays.
    EXPECT_EQ(showOwnNameAsYou(QStringLiteral("雀友说道: 雀友"), tag, me), QStringLiteral("你说道: 雀友"));
    // The tagged form is replaced together with its tag, and the bare name later in the line
    // stays.
    EXPECT_EQ(showOwnNameAsYou(QStringLiteral("系统提示: [VIP]雀友 和 雀友"), tag, me), QStringLiteral("系统提示: 你 和 雀友"));
}

TEST(ChatText, Marker)
{
    EXPECT_TRUE(isPropChatBlock(blockWith({{238, 1}, {239, 0x10}})));
    EXPECT_TRUE(isPropChatBlock(blockWith({{238, 1}, {239, 0x04}})));
    // Byte 239 alone, without a 1 at 238, is not a marker.
    EXPECT_FALSE(isPropChatBlock(blockWith({{239, 0x10}})));
}
