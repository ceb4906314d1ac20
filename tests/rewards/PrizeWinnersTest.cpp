// The winners list: message 94 decoded within the block, wins entering the recent rows and
// the big awards, and the texts of the panel's rows.
#include "rewards/PrizeWinners.h"

#include "platform/Gbk.h"
#include "rewards/GoodsState.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// One winner as the test builder lays it out. The defaults keep an entry out of the big awards:
// the level of 255 is never 0, and the tests below send level 0 to reach them. The defaults also
// fill every shown text: nick "abc", award "award", gold 500 and smoke 3.
struct Entry {
    std::uint32_t id = 0;
    QByteArray nick = "abc";
    std::uint8_t level = 255;
    std::uint32_t time = 0;
    std::vector<std::pair<int, std::uint32_t>> goods;
    QByteArray award = "award";
    int smoke = 3;
    std::uint32_t gold = 500;
};

// Writes v little-endian, lowest byte first, so 0x01020304 is written as 04 03 02 01.
void put32(QByteArray& b, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b.append(static_cast<char>(v >> (8 * k)));
}

// The record's order is id 4, award 16, time 4, nick 24, smoke 2, gold 4, goods count 1, then 6
// bytes per good (id 2, count 4), then level 1. With no goods that makes 56 bytes, and each good
// adds 6.
QByteArray bytesOf(const Entry& e)
{
    QByteArray b;
    put32(b, e.id);
    // The true argument truncates as well as pads, so the award always takes exactly 16 bytes: a
    // shorter one is padded with zeros and a longer one is cut.
    b.append(e.award.leftJustified(16, '\0', true));
    put32(b, e.time);
    b.append(e.nick.leftJustified(24, '\0', true));
    b.append(static_cast<char>(e.smoke & 0xFF)).append(static_cast<char>(e.smoke >> 8));
    put32(b, e.gold);
    b.append(static_cast<char>(e.goods.size()));
    for (auto [id, count] : e.goods) {
        b.append(static_cast<char>(id & 0xFF)).append(static_cast<char>(id >> 8));
        put32(b, count);
    }
    b.append(static_cast<char>(e.level));
    return b;
}

// Builds a message-94 block with the kind in byte 16, byte17 as given and the announced count in
// byte 18. The entries follow from byte 19. A negative n announces the real count, while a larger
// n announces entries that were never written. Bytes past PacketSize are dropped, so the last
// entry may be cut short.
Packet winners(const std::vector<Entry>& entries, int kind = 4, int byte17 = 0, int n = -1)
{
    Packet p{};
    p[3] = 94;
    p[16] = static_cast<std::uint8_t>(kind);
    p[17] = static_cast<std::uint8_t>(byte17);
    p[18] = static_cast<std::uint8_t>(n < 0 ? entries.size() : n);
    int at = 19;
    for (const Entry& e : entries)
        for (char c : bytesOf(e))
            if (at < PacketSize)
                p[static_cast<std::size_t>(at++)] = static_cast<std::uint8_t>(c);
    return p;
}

void insertAll(PrizeSortState& s, const Packet& block)
{
    // The out-of-date flag is ignored here, and winners are inserted in decode order.
    bool outOfDate = false;
    for (const PrizeWinner& w : decodeWinners(block, outOfDate))
        InsertPrizeWinner(s, w);
}

std::vector<std::int32_t> ids(const PrizeSortState& s)
{
    std::vector<std::int32_t> v;
    // Reads rows 1 to 9 and skips element 0, because the rows are 1-based.
    for (int i = 1; i <= 9; ++i)
        v.push_back(s.prizesorts[static_cast<std::size_t>(i)].ID);
    return v;
}

TEST(PrizeWinners, OneWinDrawsOneRowInTheFirstColour)
{
    PrizeSortState s;
    GoodsState goods;
    insertAll(s, winners({{.id = 100, .goods = {{5, 2}, {7, 1}}}}));
    EXPECT_EQ(s.prizesorts[1].ID, 100);
    EXPECT_EQ(s.bigPrizeNum, 0);
    // Only rows that hold a win produce texts, six per row, so one win gives 6.
    const std::vector<PrizeSortText> texts = prizeSortTexts(s, goods);
    ASSERT_EQ(texts.size(), 6u);
    const double xs[] = {60, 180, 310, 415, 555, 675};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(texts[static_cast<std::size_t>(c)].x, xs[c]);
        EXPECT_EQ(texts[static_cast<std::size_t>(c)].y, 99);
        EXPECT_EQ(texts[static_cast<std::size_t>(c)].color, QColor(255, 229, 0));
    }
    EXPECT_EQ(texts[1].text, "abc");
    EXPECT_EQ(texts[2].text, "award");
    EXPECT_EQ(texts[3].text, "500");
    EXPECT_EQ(texts[5].text, "3");
    // The goods lists are 1-based too: element 0 is a 0 placeholder, then goods 5 and 7 with
    // counts 2 and 1.
    EXPECT_EQ(s.prizesorts[1].GoodsIds, (std::vector<std::int32_t>{0, 5, 7}));
    EXPECT_EQ(s.prizesorts[1].GoodsCounts, (std::vector<std::int32_t>{0, 2, 1}));
}

TEST(PrizeWinners, NewestFirstAndKnownWinsChangeNothing)
{
    PrizeSortState s;
    // Ten wins into nine rows: each new win goes to row 1 and id 1 falls off the end.
    for (std::uint32_t id = 1; id <= 10; ++id)
        insertAll(s, winners({{.id = id}}));
    EXPECT_EQ(ids(s), (std::vector<std::int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // Id 1 is no longer shown and still does not come back. Id 5 already sits in row 6 (rows hold
    // 10 down to 2), and it keeps its nick "abc".
    insertAll(s, winners({{.id = 1}, {.id = 5, .nick = "other"}}));
    EXPECT_EQ(ids(s), (std::vector<std::int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(s.prizesorts[6].NickName.text(), "abc");
    EXPECT_EQ(s.bigPrizeNum, 0);
}

TEST(PrizeWinners, BigAwardsLeaveTheRecentRowsAndReplaceTheirLevel)
{
    PrizeSortState s;
    insertAll(s, winners({{.id = 1, .level = 0}}));
    for (std::uint32_t id = 2; id <= 9; ++id)
        insertAll(s, winners({{.id = id}}));
    insertAll(s, winners({{.id = 10}}));
    EXPECT_EQ(s.bigPrizes[1].ID, 1);
    EXPECT_EQ(s.bigPrizeNum, 1);
    GoodsState goods;
    const std::vector<PrizeSortText> texts = prizeSortTexts(s, goods);
    // Nine rows of six texts give 54. Index 7*6 is the first text of row 8, drawn in white.
    ASSERT_EQ(texts.size(), 54u);
    EXPECT_EQ(texts[7 * 6].color, QColor(255, 255, 255));
    // Row 9 shows the big award; rows 1-8 the recent wins 10..3.
    PrizeSortState shown = s;
    // Giving row 9 of the recent list a different name shows that row 9 is drawn from
    // bigPrizes[1]. The 8-character name is 16 GBK bytes and is shown whole.
    shown.prizesorts[9].NickName = UserName::fromText(QStringLiteral("李四"));
    shown.bigPrizes[1].NickName = UserName::fromText(QStringLiteral("欧阳王五爱打麻将"));
    EXPECT_EQ(prizeSortTexts(shown, goods)[8 * 6 + 1].text, QStringLiteral("欧阳王五爱打麻将"));

    // A newer level-0 award takes slot 1 (same level), not the empty slot 2.
    PrizeSortState t;
    t.bigPrizes[1].ID = 3;
    t.bigPrizes[1].AwardLevel = 0;
    t.bigPrizeNum = 1;
    for (std::uint32_t id = 20; id <= 28; ++id)
        insertAll(t, winners({{.id = id}}));
    insertAll(t, winners({{.id = 5, .level = 0}})); // older than every recent win
    EXPECT_EQ(t.bigPrizes[1].ID, 5);
    EXPECT_EQ(t.bigPrizes[2].ID, 0);

    // Five recent wins and two big awards: rows 1-5 only.
    PrizeSortState u;
    for (std::uint32_t id = 1; id <= 5; ++id)
        insertAll(u, winners({{.id = id}}));
    u.bigPrizes[1].ID = 50;
    u.bigPrizes[2].ID = 51;
    u.bigPrizeNum = 2;
    // 30 texts are 5 rows of 6, so neither big award is drawn.
    EXPECT_EQ(prizeSortTexts(u, goods).size(), 30u);
}

TEST(PrizeWinners, TimesInChinaWhateverTheMachinesZone)
{
    qputenv("TZ", "America/New_York");
    // Times are shown at UTC+8 whatever TZ says: 0 becomes 08:00 on 01-01, and 86399, one second
    // short of a day, becomes 07:59 on 01-02.
    EXPECT_EQ(prizeWinTime(0), "01-01 08:00");
    EXPECT_EQ(prizeWinTime(86399), "01-02 07:59");
    qunsetenv("TZ");
}

TEST(PrizeWinners, NicknamesAreCutBeforeTheirLastBytes)
{
    struct Case {
        QByteArray nick;
        QString shown;
    };
    const QByteArray wide = gbk::encode(QString::fromUtf8("雀"));
    // 22 bytes are shown whole and longer names are cut with "...". 21 bytes plus a two-byte
    // character make 23 bytes, so the pair is dropped rather than split. 20 bytes plus the pair
    // make exactly 22 and are shown whole.
    const Case cases[] = {
        {QByteArray(30, 'a'), QString(22, 'a') + "..."},
        {QByteArray(22, 'b'), QString(22, 'b')},
        {QByteArray(21, 'c') + wide, QString(21, 'c') + "..."},
        {QByteArray(20, 'd') + wide, QString(20, 'd') + QString::fromUtf8("雀")},
    };
    for (const Case& k : cases) {
        bool outOfDate = false;
        const auto w = decodeWinners(winners({{.id = 1, .nick = k.nick}}), outOfDate);
        ASSERT_EQ(w.size(), 1u);
        EXPECT_EQ(w[0].NickName.text(), k.shown);
    }
}

TEST(PrizeWinners, OnlyKindFourAndOnlyWhatFitsTheBlock)
{
    bool outOfDate = false;
    // Kind 3 yields nothing and leaves outOfDate false, even with byte 17 set to 255. Kind 4 with
    // the same byte decodes and sets it.
    EXPECT_TRUE(decodeWinners(winners({{.id = 1}}, 3, 255), outOfDate).empty());
    EXPECT_FALSE(outOfDate);
    EXPECT_EQ(decodeWinners(winners({{.id = 1}}, 4, 255), outOfDate).size(), 1u);
    EXPECT_TRUE(outOfDate);
    // 255 entries announced: four of 56 bytes fit in bytes 19-271, a fifth does not.
    std::vector<Entry> many(5, Entry{.id = 7});
    EXPECT_EQ(decodeWinners(winners(many, 4, 0, 255), outOfDate).size(), 4u);
    // An entry claiming more goods than the block holds ends the list.
    Entry fat{.id = 9};
    // 40 goods at 6 bytes each make the entry 296 bytes. That runs past the block even from byte
    // 19, so nothing is returned.
    fat.goods.assign(40, {1, 1});
    EXPECT_TRUE(decodeWinners(winners({fat}), outOfDate).empty());
    // Values at the top of their fields.
    const auto w = decodeWinners(winners({{.id = 0xFFFFFFFF, .time = 0x80000000, .smoke = 0xFFFF, .gold = 0xFFFFFFFF}}),
                                 outOfDate);
    ASSERT_EQ(w.size(), 1u);
    // Fields above the signed range saturate instead of wrapping: 0xFFFFFFFF and 0x80000000 both
    // read as 2147483647, and a smoke of 0xFFFF reads as 32767.
    EXPECT_EQ(w[0].ID, 2147483647);
    EXPECT_EQ(w[0].WinTime, 2147483647);
    EXPECT_EQ(w[0].Gold, 2147483647);
    EXPECT_EQ(w[0].Smoke, 32767);
}

} // namespace
} // namespace cpq::test
