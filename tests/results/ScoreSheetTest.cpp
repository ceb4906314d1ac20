/*
 * Checks appendScoreSheet, which turns three seats' hand result rows into the text columns of
 * ScoreLists, the hero table rows and the new cash captions, and updates the running SheetState. A
 * Fixture builds a base hand with a table stake of 10, the amounts 200, -100 and -100, and
 * starting balances. Each test changes a few row entries and checks specific lines, their
 * alignment across columns, the unit word, prop lines and the win and loss bookkeeping.
 */
#include "results/ScoreSheet.h"

#include <gtest/gtest.h>
#include "ResultsPrint.h"
#include <QRegularExpression>

#include <limits>

using namespace cpq;

namespace {

const QString B = QStringLiteral(" ");
const QString E;
const QString Dash = QString(20, u'-');
const QString Eq = QString(20, u'=');

// Writes the sign field (2 for negative, 1 otherwise) and the magnitude as eight little-endian
// bytes, one per 16-bit row entry. For example, 200 becomes 200 in entry first and zero in the
// seven after it.
void setAmount(HandResultRow& r, int first, int signField, double v)
{
    r[static_cast<std::size_t>(signField)] = v < 0 ? 2 : 1;
    auto m = static_cast<std::uint64_t>(v < 0 ? -v : v);
    for (int k = 0; k < 8; ++k, m >>= 8)
        r[static_cast<std::size_t>(first + k)] = static_cast<std::int16_t>(m & 0xFF);
}

// Three seats whose rows give a stake of 10 in entry 0 and the amounts 200, -100 and -100 in both
// amount fields. Every seat starts with 1000 gold, 50 points and a "1000金币" caption.
struct Fixture {
    SheetInput in;
    SheetState st;
    ScoreLists lists;
    Fixture()
    {
        const double amounts[3] = {200, -100, -100};
        for (int i = 0; i <= 2; ++i) {
            auto& r = in.rows[static_cast<std::size_t>(i)];
            r[0] = 10;
            r[1] = 1;
            r[19] = 1;
            setAmount(r, 22, 30, amounts[i]);
            setAmount(r, 92, 89, amounts[i]);
            in.cashCaptions[static_cast<std::size_t>(i)] = QStringLiteral("1000金币");
            in.scoreChange[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(amounts[i]);
            st.balance[static_cast<std::size_t>(i)].gold = 1000;
            st.balance[static_cast<std::size_t>(i)].points = 50;
        }
        in.seatBits = {2, 1, 4};
        in.HandResultNote = QStringLiteral("恭喜");
        in.HandNumber = 7;
    }
};

} // namespace

TEST(ScoreSheetLines, DealerWinsSelfDrawn)
{
    Fixture fx;
    auto& r0 = fx.in.rows[0];
    r0[13] = 1;
    r0[20] = 1;
    r0[7] = 1;
    r0[5] = 1; // 屁胡
    const SheetOutput out = appendScoreSheet(fx.lists, fx.in, fx.st);
    // Column 0 holds the dealer's whole sheet: the start, the stake, the hand's fan lines padded
    // with blanks, the subtotal, the total, the note and the final line. State[4] holds only the
    // final line.
    const QStringList want0{QStringLiteral("初始：1000金币"), QStringLiteral("房间底金:  10"), B, B,
                            QStringLiteral("庄家"), QStringLiteral("屁胡  ×１"), B, B, B, B, B, B, B,
                            QStringLiteral("自摸"), B, B, B, Dash, QStringLiteral("胡牌小计：200金币"), E, Eq,
                            QStringLiteral("总分：200金币"), E, E, QStringLiteral("恭喜"),
                            QStringLiteral("最终分：200金币")};
    EXPECT_EQ(fx.lists.State[0], want0);
    EXPECT_EQ(fx.lists.State[1].mid(19), (QStringList{E, Eq, QStringLiteral("总分：-100金币"), E, E, B,
                                                      QStringLiteral("最终分：-100金币")}));
    EXPECT_EQ(fx.lists.State[4], QStringList{QStringLiteral("最终分：200金币")});
    EXPECT_EQ(fx.lists.color[0], 0u);
    // The new caption is the starting 1000 plus the 200 won. The hero number row is padded to 12
    // characters, and the grade rows pad the number to 9 characters before the unit.
    EXPECT_EQ(out.cashCaptions[0], QStringLiteral("1200金币"));
    EXPECT_EQ(out.heroNumRow, QStringLiteral("           7"));
    EXPECT_EQ(out.heroGradeRows[1], QStringLiteral("     -100金币"));
    EXPECT_EQ(out.heroSumScore[0], QStringLiteral("200金币"));
    EXPECT_EQ(fx.st.balance[0].wins, 1);
    EXPECT_EQ(fx.st.balance[1].losses, 1);
}

TEST(ScoreSheetLines, Kongs)
{
    Fixture fx;
    for (auto& r : fx.in.rows)
        r[0] = 5;
    // Position 1: a direct kong of 5万 paid by the seat of position 2 (bit 4).
    auto& r1 = fx.in.rows[1];
    // Kong entries start at row entry 52 with a kind, then a count, then tile codes. Entry 56
    // names the paying seat by its seat bit.
    r1[52] = 1;
    r1[53] = 1;
    r1[54] = 0x45;
    r1[56] = 4;
    // Position 0: an added kong of 东, then a concealed kong of 9筒 that is the second kong on a kong.
    auto& r0 = fx.in.rows[0];
    r0[52] = 2;
    r0[53] = 2;
    r0[54] = 0x11;
    r0[57] = 3;
    r0[58] = 0x89;
    r0[83] = 0x89;
    r0[10] = 2;
    appendScoreSheet(fx.lists, fx.in, fx.st);
    const QStringList& c0 = fx.lists.State[0];
    const QStringList& c1 = fx.lists.State[1];
    const QStringList& c2 = fx.lists.State[2];
    // Kong lines start after the same fixed prefix in every column. The shorter columns are
    // padded, so the "总分：" line lands on one index in all three.
    const int k = 20; // first kong line
    EXPECT_EQ(c0.mid(k, 5), (QStringList{QStringLiteral("东风蓄杠：10金币"), QStringLiteral("杠上杠：2番"),
                                         QStringLiteral("9筒暗杠：80金币"), Dash, B}));
    EXPECT_EQ(c1.mid(k, 5), (QStringList{QStringLiteral("东风蓄杠：-5金币"), QStringLiteral("9筒暗杠：-40金币"), Dash,
                                         QStringLiteral("5万直杠：10金币"), E}));
    EXPECT_EQ(c2.at(k + 3), QStringLiteral("5万直杠：-10金币"));
    // Column 0 has one line more; "总分：" stands on one row in every column.
    const int row0 = static_cast<int>(c0.indexOf(QRegularExpression(QStringLiteral("^总分："))));
    EXPECT_EQ(c1.indexOf(QRegularExpression(QStringLiteral("^总分："))), row0);
    EXPECT_EQ(c2.indexOf(QRegularExpression(QStringLiteral("^总分："))), row0);
}

TEST(ScoreSheetLines, UnknownKongKindKeepsRowsAligned)
{
    Fixture fx;
    fx.in.rows[2][52] = 200; // only twelve entries lie inside the row
    fx.in.rows[2][53] = 7;
    const KongLines k = kongEntryLines(fx.in, 2, 0);
    // An unknown kong kind gives three blank lines rather than none, so the columns keep equal
    // length.
    EXPECT_EQ(k.lines, (std::array<QString, 3>{B, B, B}));
    appendScoreSheet(fx.lists, fx.in, fx.st);
    EXPECT_EQ(fx.lists.State[0].size(), fx.lists.State[2].size());
}

TEST(ScoreSheetLines, UnitsWealthCapAndNote)
{
    Fixture fx;
    // Entry 1 of 257 on seat 1 switches that column's total and final lines to 金条. Its State[5]
    // line and its hero grade row still say 金币.
    fx.in.rows[1][1] = 257;
    fx.in.isWealthMutiple = 2;
    fx.in.WealthMultiplierText = QStringLiteral("2");
    fx.in.CoinCapFlags = {1, 0, 0};
    // The note is cut at its embedded zero and appears only in column 0; the other columns get a
    // blank there.
    fx.in.HandResultNote = QString(QStringLiteral("ok")) + QChar(u'\0') + QStringLiteral("x");
    const SheetOutput out = appendScoreSheet(fx.lists, fx.in, fx.st);
    EXPECT_TRUE(fx.lists.State[1].contains(QStringLiteral("总分：-100金条")));
    EXPECT_TRUE(fx.lists.State[1].contains(QStringLiteral("最终分：-100金条")));
    EXPECT_EQ(fx.lists.State[5], QStringList{QStringLiteral("最终分：-100金币")});
    EXPECT_EQ(out.heroGradeRows[1], QStringLiteral("     -100金币"));
    EXPECT_TRUE(fx.lists.State[0].contains(QStringLiteral("财富加倍 ×2")));
    EXPECT_TRUE(fx.lists.State[0].contains(QStringLiteral("金币封顶")));
    EXPECT_TRUE(fx.lists.State[0].contains(QStringLiteral("ok")));
    EXPECT_FALSE(fx.lists.State[1].contains(QStringLiteral("ok")));
}

TEST(ScoreSheetLines, PropsLinesAndBookkeeping)
{
    Fixture fx;
    fx.st.balance[1].gold = 30;
    fx.st.balance[1].points = 20;
    // The prop text is split at '|' into lines appended after the final line. The prop gold of 30
    // turns the final -100 into -70 in State[5], the hero row and TableTotal.
    fx.st.Prop_ScoreLines[1] = QStringLiteral("宝箱00000255|abc");
    fx.st.Prop_ScoreGold[1] = 30;
    const SheetOutput out = appendScoreSheet(fx.lists, fx.in, fx.st);
    const QStringList& c1 = fx.lists.State[1];
    const qsizetype fin = c1.indexOf(QStringLiteral("最终分：-100金币"));
    ASSERT_GE(fin, 0);
    EXPECT_EQ(c1.mid(fin + 1, 4), (QStringList{E, QStringLiteral("宝箱"), QStringLiteral("abc"), E}));
    EXPECT_EQ(fx.lists.color[1], 0xFFu); // "abc" is not a colour
    EXPECT_EQ(fx.lists.State[5], QStringList{QStringLiteral("最终分：-70金币")});
    EXPECT_EQ(out.heroGradeRows[1], QStringLiteral("      -70金币"));
    EXPECT_DOUBLE_EQ(fx.st.TableTotal[1], -70);
    // The prop line and prop gold are reset after use, so the next sheet does not add them again.
    EXPECT_TRUE(fx.st.Prop_ScoreLines[1].isEmpty());
    EXPECT_EQ(fx.st.Prop_ScoreGold[1], 0);
    // 30 − 100 clamps the coins at 0 before the props amount; 20 − 100 sets the second balance to 1.
    EXPECT_DOUBLE_EQ(fx.st.balance[1].gold, 30);
    EXPECT_DOUBLE_EQ(fx.st.balance[1].points, 1);
}

// When a seat's amount is zero, the sign of scoreChange decides its count: 20 counts a win, and 0
// counts a loss.
TEST(ScoreSheetLines, ZeroAmountCountsByScoreChange)
{
    Fixture fx;
    setAmount(fx.in.rows[2], 22, 30, 0);
    fx.in.scoreChange[2] = 20;
    appendScoreSheet(fx.lists, fx.in, fx.st);
    EXPECT_EQ(fx.st.balance[2].wins, 1);
    Fixture fy;
    setAmount(fy.in.rows[2], 22, 30, 0);
    fy.in.scoreChange[2] = 0;
    appendScoreSheet(fy.lists, fy.in, fy.st);
    EXPECT_EQ(fy.st.balance[2].losses, 1);
}

// The server fills the counts; one already at its largest value stays there.
TEST(ScoreSheetLines, WinAndLossCountsAtTheirLargestValueStayThere)
{
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    Fixture fx;
    for (SeatBalance& b : fx.st.balance)
        b.wins = b.losses = top;
    fx.st.balance[1].wins = top - 1;
    appendScoreSheet(fx.lists, fx.in, fx.st);
    EXPECT_EQ(fx.st.balance[0].wins, top);
    EXPECT_EQ(fx.st.balance[1].losses, top);
    EXPECT_EQ(fx.st.balance[1].wins, top - 1);
    EXPECT_EQ(fx.st.balance[2].losses, top);
}

TEST(ScoreSheetLines, AmountsOfAQuadrillionPrintAsPlainDigits)
{
    Fixture fx;
    auto& r0 = fx.in.rows[0];
    r0[20] = 1;
    r0[7] = 1;
    r0[5] = 1;
    setAmount(r0, 22, 30, 1e15);
    setAmount(r0, 92, 89, 1e15);
    fx.st.balance[0].gold = 1e15;
    const SheetOutput out = appendScoreSheet(fx.lists, fx.in, fx.st);
    // Amounts of 1e15 print as all their digits, with no exponent form. The cash caption adds the
    // 1e15 win to a 1e15 balance.
    EXPECT_EQ(fx.lists.State[4], QStringList{QStringLiteral("最终分：1000000000000000金币")});
    EXPECT_TRUE(fx.lists.State[0].contains(QStringLiteral("胡牌小计：1000000000000000金币"))) << fx.lists.State[0].join('|').toStdString();
    EXPECT_EQ(out.cashCaptions[0], QStringLiteral("2000000000000000金币"));
    EXPECT_EQ(out.heroSumScore[0], QStringLiteral("1000000000000000金币"));
}
