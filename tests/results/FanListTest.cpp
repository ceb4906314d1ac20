/*
 * Checks fanLines, which turns three positions' rows of hand results into text columns. The
 * columns hold pattern lines decoded from a fan value packed into fields 2 to 5, outcome and
 * show-hand lines from index 9, draw lines, name colours and a final piao score line. Rows builds
 * each fixture from zeroed rows with field 19 at 1 and takes chained field writes. Each test then
 * compares slices of the columns it gets back.
 */
#include "results/FanList.h"

#include <gtest/gtest.h>
#include "ResultsPrint.h"

using namespace cpq;

namespace {

struct Rows {
    HandResultRows r{};
    Rows()
    {
        for (auto& row : r)
            row[19] = 1; // a hand with a winner unless a case says otherwise
    }
    // Stores v narrowed to int16_t and returns the rows, so setters chain.
    Rows& set(int pos, int field, int v)
    {
        r[static_cast<std::size_t>(pos)][static_cast<std::size_t>(field)] = static_cast<std::int16_t>(v);
        return *this;
    }
    // Spreads h over fields 2 to 5, high byte first: 0x00111208 puts 0x00, 0x11, 0x12 and 0x08 in
    // fields 2, 3, 4 and 5.
    Rows& fan(int pos, std::uint32_t h)
    {
        for (int k = 0; k < 4; ++k)
            set(pos, 2 + k, static_cast<int>((h >> (8 * (3 - k))) & 0xFF));
        return *this;
    }
};

// The single space that stands for every empty line.
const QString B = QStringLiteral(" ");

} // namespace

TEST(FanList, PatternLines)
{
    struct Case {
        std::uint32_t fan;
        int f90, f91;
        QStringList want; // the seven pattern lines
    };
    // Fields 90 and 91 fill the sixth and seventh lines: 1 in field 90 gives 明四归一 ×2, and 2 in
    // field 91 gives 暗四归一 ×8.
    const Case cases[] = {
        {0x44, 0, 0, {QStringLiteral("七对  ×４双龙七对  ×１６"), B, B, B, B, B, B}},
        {0x40, 0, 0, {QStringLiteral("双龙七对  ×１６"), B, B, B, B, B, B}},
        {0x51, 1, 0, {QStringLiteral("屁胡  ×１"), B, B, B, B, QStringLiteral("明四归一 ×2"), B}},
        {0x32, 1, 2, {QStringLiteral("碰碰胡  ×２"), B, B, B, B, QStringLiteral("明四归一 ×2"), QStringLiteral("暗四归一 ×8")}},
        {0x00111208, 0, 0,
         {QStringLiteral("龙七对  ×８"), QStringLiteral("清一色  ×４"), QStringLiteral("大三元   ×８"),
          QStringLiteral("翠屏雀 ×２"), QStringLiteral("抢杠 ×２"), B, B}},
        {0x00021100, 0, 0,
         {B, B, QStringLiteral("小三元  ×４"), QStringLiteral("手抓一　×２"), QStringLiteral("抢杠 ×２"), B, B}},
        {0x80000001, 0, 0, {QStringLiteral("屁胡  ×１"), B, B, B, B, B, B}}, // field 2 of 128 or more
    };
    for (const Case& c : cases) {
        Rows rows;
        rows.fan(0, c.fan).set(0, 90, c.f90).set(0, 91, c.f91);
        const FanLines out = fanLines(rows.r, {}, false);
        // Column 0's seven pattern lines start at index 2.
        EXPECT_EQ(out.columns[0].mid(2, 7), c.want) << std::hex << c.fan;
    }
    // Bits 24-27 of 1 or 2 leave the seven pattern lines out.
    for (std::uint32_t h : {0x01000004u, 0x02000004u}) {
        Rows rows;
        rows.fan(1, h);
        const FanLines out = fanLines(rows.r, {}, false);
        EXPECT_EQ(out.columns[1].size(), out.columns[0].size() - 7);
    }
}

TEST(FanList, OutcomeAndShowHandLines)
{
    // w = 2 won on the discard of position 0; position 1 declared show-hand.
    Rows rows;
    rows.set(2, 20, 1).set(2, 21, 1).set(0, 6, 1).set(1, 21, 1).set(2, 88, 1).set(2, 8, 1);
    FanLines out = fanLines(rows.r, {}, false);
    EXPECT_EQ(out.winner, 2);
    // Positions 0 and 1 get name colour 0xFF00, and the winner gets 0xC0.
    EXPECT_EQ(out.nameColors, (std::array<std::uint32_t, 3>{0xFF00, 0xFF00, 0xC0}));
    // Column 0: 点炮包胡 (winner declared show-hand), no self-draw...
    EXPECT_EQ(out.columns[0].mid(9), (QStringList{QStringLiteral("点炮包胡"), B, B, B, B}));
    EXPECT_EQ(out.columns[1].mid(9), (QStringList{B, B, B, B, QStringLiteral("亮倒")}));
    EXPECT_EQ(out.columns[2].mid(9), (QStringList{B, B, QStringLiteral("杠开  ×２ "), B,
                                                   QStringLiteral("亮倒  ×２"), QStringLiteral("海捞  ×２")}));

    struct Case {
        const char* what;
        Rows rows;
        int pos;
        QString o1, o5;
    };
    std::vector<Case> cases;
    {
        Rows r;
        r.set(1, 20, 1).set(1, 7, 1).set(0, 21, 1);
        cases.push_back({"case 3: winner self-drew, did not show", r, 0, B, QStringLiteral("亮倒  ×２")});
    }
    {
        Rows r;
        r.set(1, 20, 1).set(0, 21, 1).set(0, 6, 1);
        cases.push_back({"case 4: own discard won on", r, 0, QStringLiteral("点炮"), QStringLiteral("亮倒  ×２")});
    }
    {
        Rows r;
        r.set(1, 20, 1).set(1, 21, 1).set(0, 21, 1);
        cases.push_back({"case 5", r, 0, B, QStringLiteral("亮倒")});
    }
    {
        Rows r;
        r.set(0, 6, 2);
        cases.push_back({"many winners", r, 0, QStringLiteral("一炮多响"), B});
    }
    for (const Case& c : cases) {
        const FanLines o = fanLines(c.rows.r, {}, false);
        // Index 9 holds the first outcome line and index 13 the show-hand line of the case's
        // column.
        const QStringList& col = o.columns[static_cast<std::size_t>(c.pos)];
        EXPECT_EQ(col.at(9), c.o1) << c.what;
        EXPECT_EQ(col.at(13), c.o5) << c.what;
    }
}

TEST(FanList, DrawShowHandAndPiao)
{
    Rows rows;
    // With field 19 cleared in all three rows the hand is a draw: each column opens with 黄庄 and
    // stops at 14 lines.
    for (int i = 0; i <= 2; ++i)
        rows.set(i, 19, 0).set(i, 8, 1).set(i, 48, 3);
    rows.set(0, 21, 1).set(0, 87, 1).set(1, 21, 1).set(1, 87, 0).set(2, 13, 1);
    FanLines out = fanLines(rows.r, {1, 1, 0}, true);
    for (const QStringList& col : out.columns) {
        EXPECT_EQ(col.at(0), QStringLiteral("黄庄"));
        EXPECT_EQ(col.size(), 14); // no 海捞 and no piao line
    }
    EXPECT_EQ(out.columns[2].at(1), QStringLiteral("庄家"));
    // Positions 0 and 1 both set field 21, but field 87 of 1 or 0 picks 亮倒 or 亮倒 with two trailing
    // spaces. Position 2 sets field 13 instead of field 21 and shows B.
    EXPECT_EQ(out.columns[0].at(13), QStringLiteral("亮倒"));
    EXPECT_EQ(out.columns[1].at(13), QStringLiteral("亮倒  "));
    EXPECT_EQ(out.columns[2].at(13), B);

    Rows piao;
    piao.set(0, 20, 1).set(0, 48, 3).set(1, 48, 3);
    // Only position 0 wins, and positions 0 and 1 carry 3 in field 48. With the last argument true
    // the last lines read +3, -3 and 0; with it false, column 0 stays at 14 lines.
    out = fanLines(piao.r, {}, true);
    EXPECT_EQ(out.columns[0].last(), QStringLiteral("漂得分：＋3"));
    EXPECT_EQ(out.columns[1].last(), QStringLiteral("漂得分：－3"));
    EXPECT_EQ(out.columns[2].last(), QStringLiteral("漂得分：0"));
    out = fanLines(piao.r, {}, false);
    EXPECT_EQ(out.columns[0].size(), 14);
}
