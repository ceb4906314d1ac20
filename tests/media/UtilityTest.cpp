/*
 * Checks the media helpers as pure functions: bit index and power of two, line wrapping into a
 * list widget, single-byte detection, padding, tile names, the smallest positive value, waits and
 * decimal printing. Each check is a table of inputs and expected results run in a loop, with the
 * input streamed into the failure message. The wait checks run against a fake platform, whose
 * clock advances 1 ms for each event pass it is asked for and which records each sleep.
 */
#include "media/Utility.h"
#include "platform/Error.h"
#include "support/FakePlatform.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace cpq;

TEST(Utility, BitIndexAndPowerOfTwo)
{
    // The expected index is that of the highest set bit, and zero maps to 0 like one does: 255 has
    // bits 0 to 7 set, giving 7, and 3 gives 1.
    const std::pair<int, int> bits[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {8, 3}, {255, 7}};
    for (auto [b, want] : bits)
        EXPECT_EQ(BitIndex(static_cast<std::uint8_t>(b)), want) << b;

    // Zero and negative exponents both give 1, and 14 gives 16384, the largest power that fits in
    // a short.
    const std::pair<short, short> powers[] = {{0, 1}, {-3, 1}, {2, 4}, {14, 16384}};
    for (auto [n, want] : powers)
        EXPECT_EQ(PowerOfTwo(n), want) << n;
    // 2 to the 15 is 32768, one past the short maximum of 32767, so it must throw instead of
    // wrapping.
    EXPECT_THROW(PowerOfTwo(15), InternalError);
}

TEST(Utility, WrapCountsColumnsAndCutsAsTheListExpects)
{
    struct Case {
        const char* what;
        QString text;
        int width;
        QStringList lines;
    };
    const QString zero(QChar(0));
    // Tracing width 4 on "abcdefghij": the first line holds five characters, the cut one included,
    // and each later line starts with a space followed by at most three characters. The
    // 14-character row of x shows that lines from the third on are one character longer than the
    // second.
    const Case cases[] = {
        {"first line keeps the cut character", "abcdefghij", 4, {"abcde", " fgh", " ij"}},
        {"short text is one line", "abc", 44, {"abc"}},
        {"text ends at a zero character", "abc" + zero + "def", 44, {"abc"}},
        {"zero first adds nothing", zero + "abc", 44, {}},
        {"empty adds nothing", "", 4, {}},
        {"double-byte characters count two", QStringLiteral("翠屏雀胡a"), 4,
         {QStringLiteral("翠屏雀"), QStringLiteral(" 胡a")}},
        {"single-byte full lines after the second", QString(14, 'x'), 4,
         {"xxxxx", " xxx", " xxxx", " xx"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapLines(c.text, c.width), c.lines) << c.what;

    // The list variant adds one list item per wrapped line, so the same ten letters give three
    // items, and item 1 is the second line.
    QListWidget list;
    WrapIntoList(list, "abcdefghij", 4);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral(" fgh"));
}

TEST(Utility, SingleByteTest)
{
    EXPECT_TRUE(IsSingleByteChar("a"));
    // A string counts as single-byte only if it is one character of that kind, so a double-byte
    // character followed by an ASCII letter fails.
    EXPECT_FALSE(IsSingleByteChar(QStringLiteral("雀x")));
    EXPECT_FALSE(IsSingleByteChar(QStringLiteral("，"))); // full-width comma
    // A character that has no double-byte form is written as a '?' and so counts as single-byte.
    EXPECT_TRUE(IsSingleByteChar(QString::fromUtf8("\xF0\x9F\x98\x80"))); // written as '?'
}

TEST(Utility, PadLeftAndTileName)
{
    // Padding adds spaces on the left up to the width, and text already longer than the width
    // comes back unchanged.
    EXPECT_EQ(PadLeft("ab", 5), QStringLiteral("   ab"));
    EXPECT_EQ(PadLeft("abcdef", 3), QStringLiteral("abcdef"));
    // Padding counts characters, not display columns: the two double-byte characters get two
    // spaces to reach width 4.
    EXPECT_EQ(PadLeft(QStringLiteral("胡了"), 4), QStringLiteral("  胡了"));

    // Suit 1 names honour tiles by value, and unknown values such as 0 or 8 give an empty name.
    // Other suits put the number before the suit character, 12 included, while suit 3 has no name
    // at all.
    const struct {
        int value, suit;
        const char16_t* name;
    } tiles[] = {{1, 1, u"东风"}, {5, 1, u"红中"}, {7, 1, u"白板"}, {8, 1, u""},  {0, 1, u""},
                 {9, 8, u"9筒"},  {3, 2, u"3条"},  {1, 4, u"1万"},  {12, 4, u"12万"}, {3, 3, u""}};
    for (const auto& t : tiles)
        EXPECT_EQ(TileName(t.value, t.suit), QString::fromUtf16(t.name)) << t.value << "," << t.suit;
}

TEST(Utility, MinPositive)
{
    const struct {
        std::array<std::int32_t, 4> values;
        std::int32_t want;
    } cases[] = {{{0, 5, 3, -2}, 3}, {{-1, 0, 0, 0}, 0}, {{7, 0, 9, 4}, 4}, {{0, 0, 0, 2147483647}, 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(MinPositive(c.values), c.want);
}

TEST(Utility, WaitsGoThroughTheSeams)
{
    test::FakePlatform fp;

    // The sleep blocks once, rounded to whole milliseconds, and runs no events.
    SleepSeconds(fp.waits, 0.4f);
    // 1.2345 s is 1234.5 ms, which rounds to 1235, and a negative time sleeps 0 ms.
    SleepSeconds(fp.waits, 1.2345f);
    SleepSeconds(fp.waits, -1.0f);
    EXPECT_EQ(fp.waits.sleeps, (std::vector<int>{400, 1235, 0}));
    EXPECT_EQ(fp.waits.processCalls, 0);

    // The delay keeps running events until strictly more than the time has passed; each
    // fake event pass takes 1 ms.
    const qint64 start = fp.clock.monotonicMs();
    int eventsRun = 0;
    fp.waits.onProcessEvents = [&] { ++eventsRun; };
    // Each pass advances the fake clock 1 ms, and the loop stops only once the elapsed time is
    // strictly more than 250 ms, so it makes 251 passes.
    DelaySeconds(fp.clock, fp.waits, 0.25f);
    EXPECT_EQ(fp.clock.monotonicMs() - start, 251);
    EXPECT_EQ(eventsRun, 251);

    // Measured on the monotonic clock: the time of day wrapping at midnight changes nothing.
    fp.clock.midnightSeconds = 86399.9;
    // The wall clock is set just before midnight and the pass counter reset; a 2 ms delay still
    // takes 3 passes, since elapsed time is read from the monotonic clock.
    fp.waits.processCalls = 0;
    DelaySeconds(fp.clock, fp.waits, 0.002f);
    EXPECT_EQ(fp.waits.processCalls, 3);
}

TEST(Utility, NumbersPrintAsPlainDigitsAtAnySize)
{
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12000, "12000"},
        {-350, "-350"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000"},
        {-2e15, "-2000000000000000"},
        {18446744073709551616.0, "18446744073709551616"},
        {2.5, "2.5"},
        {-0.125, "-0.125"},
        {0.1, "0.1"},
        {1e-7, "0.0000001"},
        {123456.789, "123456.789"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    // Values print in plain digits with no exponent at either end of the range, negative zero
    // prints as "0", and NaN and infinity both print as "0".
    for (const auto& k : cases)
        EXPECT_EQ(decimalText(k.v), QString::fromLatin1(k.text)) << k.text;
}
