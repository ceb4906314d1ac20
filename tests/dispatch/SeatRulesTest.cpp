// The rules of seating: positions, names, avatars, captions, colours, the wealth label and
// the voice draw.
#include "dispatch/SeatRules.h"
#include "support/Blocks.h"
#include "support/Names.h"

#include <gtest/gtest.h>

#include <deque>

namespace cpq::test {
namespace {

using Bits = std::array<std::uint8_t, 3>;

// The own name's index gets bit 1, the next index round the table gets 4 and the one before it
// gets 2; with the own name at 0 that is {1, 4, 2}. If no name matches byte for byte, letter case
// included, the result is empty.
TEST(SeatRulesTest, TheOwnSeatFromTheNames)
{
    const UserName me = nameOf(QuYou), li = nameOf(LiSi), wang = nameOf(Long16);
    EXPECT_EQ(seatBitsFromNames({li, me, wang}, me), (Bits{2, 1, 4}));
    EXPECT_EQ(seatBitsFromNames({me, li, wang}, me), (Bits{1, 4, 2}));
    EXPECT_EQ(seatBitsFromNames({li, wang, me}, me), (Bits{4, 2, 1}));
    EXPECT_EQ(seatBitsFromNames({me, me, wang}, me), (Bits{2, 1, 4})) << "the higher index wins";
    EXPECT_FALSE(seatBitsFromNames({li, UserName(QByteArray("\xC8\xB8\xD3\xD2")), wang}, me)) << "every byte counts";
    EXPECT_FALSE(seatBitsFromNames({UserName(QByteArray("abc")), UserName(QByteArray("ABC")), li}, UserName(QByteArray("Abc"))))
        << "letter case counts";
}

// Codes "m1" to "m10" give 0 to 9 and "w1" to "w10" give 10 to 19. Codes with no digit, extra
// characters or three digits give 0.
TEST(SeatRulesTest, AvatarIndexes)
{
    struct Case {
        const char* code;
        int index;
    } cases[] = {{"m1", 0},  {"m10", 9}, {"w1", 10}, {"w10", 19}, {"m11", 0}, {"w11", 10}, {"w0", 9},
                 {"m0", 0},  {"w3", 12}, {"mx", 0},  {"w1x", 0},  {"m", 0},   {"m123", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(avatarIndex(QString::fromLatin1(c.code)), c.index) << c.code;
}

// Levels 0 to 6 each have their own colour; any level outside that range gives no colour.
TEST(SeatRulesTest, NameColours)
{
    const std::uint32_t colours[] = {0x80FFFF, 0x70F589, 0x0265ED, 0xFFFF00, 0xEB2424, 0xB52EEE, 0xFF8400};
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(vipNameColour(level), colours[level]);
    EXPECT_FALSE(vipNameColour(7));
    EXPECT_FALSE(vipNameColour(-1));
}

// Value 100 gets font 13 and 99 gets 18, at either scale. At scale 0.78125 with value 100, left is
// 500 + 40.625 - 3.125 + 12 = 549.5 and top is 300 + 4.6875 = 304.6875.
TEST(SeatRulesTest, WealthLabelSizeAndPlace)
{
    struct Case {
        std::int32_t value;
        double scale;
        double font, left, top;
    } cases[] = {
        {100, 1.0, 13, 500 + 52, 300 + 6},
        {99, 1.0, 18, 500 + 54, 300 + 2},
        {100, 0.78125, 13, 500 + 52 * 0.78125 - 4 * 0.78125 + 12, 300 + 6 * 0.78125},
        {99, 0.78125, 18, 500 + 52 * 0.78125 + 8, 300},
    };
    for (const Case& c : cases) {
        const WealthLabelPlace p = wealthLabelPlace(c.value, c.scale, c.scale, 500, 300);
        EXPECT_EQ(p.fontSize, c.font);
        EXPECT_DOUBLE_EQ(p.left, c.left);
        EXPECT_DOUBLE_EQ(p.top, c.top);
    }
    EXPECT_EQ(wealthMultiplier(BlockBuilder(20).u32le(234, 3).packet()), 3);
    // A field of all ones reads as 2147483647, the largest signed 32-bit value, rather than as a
    // negative number.
    EXPECT_EQ(wealthMultiplier(BlockBuilder(20).u32le(234, 0xFFFFFFFF).packet()), 2147483647);
}

TEST(SeatRulesTest, VoiceDraw)
{
    std::array<UserDetail, 3> d;
    std::array<bool, 6> woman{}, man{};
    std::array<QString, 3> subs;
    std::deque<double> draws;
    // Hands out the queued draws front first, so their order is the order in which the seats draw.
    auto random = [&] {
        double v = draws.front();
        draws.pop_front();
        return v;
    };

    // Three women drawing slot 0 each get slots 0, 1, 2.
    draws = {0.0, 0.0, 0.0};
    drawVoices(d, woman, man, subs, random);
    EXPECT_EQ(subs, (std::array<QString, 3>{"10", "20", "30"}));
    EXPECT_EQ(woman, (std::array<bool, 6>{true, true, true, false, false, false}));
    for (const UserDetail& u : d) {
        EXPECT_EQ(u.voiceset, "27");
        EXPECT_EQ(u.voicevariant, 2);
    }

    // Slots 0 and 3 both give "10"; a sex of 2 keeps its fields and gets variant 3; the used
    // flags start afresh.
    d[1].sex = 2;
    d[1].voiceset = "00";
    d[1].voicesub = "xx";
    d[2].sex = 1;
    // Only two draws for three seats, because the seat with sex 2 takes none from random.
    draws = {0.0, 0.99};
    drawVoices(d, woman, man, subs, random);
    EXPECT_EQ(subs, (std::array<QString, 3>{"10", "xx", "20"}));
    EXPECT_EQ(d[1].voiceset, "00");
    EXPECT_EQ(d[1].voicevariant, 3);
    EXPECT_EQ(d[2].voicevariant, 3);
    EXPECT_EQ(man, (std::array<bool, 6>{false, false, false, false, true, false}));
    d[2].sex = 0;
    // 3.5/6 picks slot 3 and 0.5/6 picks slot 0. Both slots are free, so each seat keeps its slot
    // even though the two give the same sub-code.
    draws = {3.5 / 6, 0.5 / 6};
    drawVoices(d, woman, man, subs, random);
    EXPECT_EQ(subs[0], "10");
    EXPECT_EQ(subs[2], "10") << "slot 3 gives the same sub-code as slot 0";
}

} // namespace
} // namespace cpq::test
