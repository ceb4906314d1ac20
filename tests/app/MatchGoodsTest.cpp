// The match channel's goods, gold and notices through the whole client: the inventory and
// the bag, one goods' count with the chips, gold changes, announcements and the prize-pool
// channel's texts.
#include "support/Names.h"
#include "MatchFixture.h"

#include "controls/MoveWord.h"
#include "platform/Gbk.h"
#include "rewards/Bag.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// Sets up three goods definitions (ids 1, 3 and 8) and three seats. The own seat has 100 gold,
// seat 1 has only an account name, and seat 2 has an account name and 50 gold. System lines are
// collected in `lines`.
struct GoodsTable : MatchFixture {
    std::vector<QString> lines;
    GoodsTable()
    {
        t.hooks.showSysMsg = [this](const QString& l) { lines.push_back(l); };
        GoodsState& g = c.rewards.goods;
        for (std::int32_t id : {1, 3, 8}) {
            GoodsItem it;
            it.id = id;
            it.na = QStringLiteral("物品%1").arg(id);
            g.GoodsList.push_back(it);
        }
        g.GoodsCount = 3;
        c.table.state.Detail[0].gold = 100;
        c.table.state.Detail[1].loginname = nameOf(LiSi);
        c.table.state.Detail[2].loginname = nameOf(Long16);
        c.table.state.Detail[2].gold = 50;
    }
    // Builds command 85: the entry count at 16, then 6-byte entries from 17, each a 16-bit id (low
    // byte first) and a 32-bit count. A non-negative n overrides the count byte, so a header can
    // claim more entries than follow.
    static BlockBuilder items(const std::vector<std::pair<int, std::uint32_t>>& entries, int n = -1)
    {
        BlockBuilder b(85);
        b.byte(16, n < 0 ? static_cast<int>(entries.size()) : n);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const int p = 17 + 6 * static_cast<int>(k);
            b.byte(p, entries[k].first & 0xFF).byte(p + 1, entries[k].first >> 8).u32le(p + 2, entries[k].second);
        }
        return b;
    }
    static BlockBuilder count86(int id, std::uint32_t count)
    {
        return BlockBuilder(86).byte(16, id & 0xFF).byte(17, id >> 8).u32le(18, count);
    }
    static BlockBuilder gold(int cmd, int sign, std::uint64_t amount, const QByteArray& text)
    {
        BlockBuilder b(cmd);
        b.byte(16, sign);
        // The amount follows the sign as eight bytes, low byte first. The text goes in raw, so
        // callers encode it themselves.
        for (int k = 0; k < 8; ++k)
            b.byte(17 + k, static_cast<int>((amount >> (8 * k)) & 0xFF));
        return b.bytes(25, text);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> inventory() const
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> v;
        const auto& inv = c.rewards.goods.GoodsInventory;
        // Index 0 of GoodsInventory is skipped; the listed goods start at 1.
        for (std::size_t k = 1; k < inv.size(); ++k)
            v.emplace_back(inv[k].id, inv[k].count);
        return v;
    }
    MoveWord& marquee() { return *dynamic_cast<MoveWord*>(c.form.chat.moveWord1->content()); }
};

TEST(MatchGoods, TheInventoryAndTheBag)
{
    GoodsTable f;
    // The bank is hidden first so that showing it can be traced to block 85.
    f.c.form.props.Bank->hide();
    f.send(GoodsTable::items({}));
    EXPECT_TRUE(f.inventory().empty());
    // Even with no goods the bag holds one entry, and one block 95 is queued for the server.
    EXPECT_EQ(f.c.rewards.goods.GoodsBag.size(), 1u);
    EXPECT_TRUE(f.c.form.props.Bank->isVisible());
    EXPECT_EQ(f.c.form.rewards.Txt_chip->text(), "0"); // no cigarettes
    EXPECT_EQ(f.sent(95), 1);

    f.send(GoodsTable::items({{1, 5}, {77, 2}, {3, 1000000}}));
    EXPECT_EQ(f.inventory(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 5}, {77, 2}, {3, 1000000}}));
    // Id 77 has no definition among 1, 3 and 8, and its catIndex reads 0.
    EXPECT_EQ(f.c.rewards.goods.GoodsInventory[2].catIndex, 0);
    EXPECT_EQ(f.c.rewards.goods.GoodsBag.size(), 4u); // 5; 999999 and 1
    EXPECT_EQ(f.c.form.rewards.Lb_mysmoke->caption(), "1000000");
    EXPECT_EQ(frmGoods(f.c.rewards).LblshowPage->caption(), "1/1");

    // A count past 2147483647 drops the block; a count of entries is cut to 42.
    f.send(GoodsTable::items({{1, 0x80000000u}}));
    EXPECT_EQ(f.inventory().size(), 3u);
    std::vector<std::pair<int, std::uint32_t>> many(42, {8, 1});
    f.send(GoodsTable::items(many, 200));
    EXPECT_EQ(f.inventory().size(), 42u);
}

TEST(MatchGoods, OneGoodsCount)
{
    GoodsTable f;
    f.send(GoodsTable::items({{1, 5}, {8, 2}}));
    // A count of 0 removes the goods. For id 40, which is not in the inventory, a count of 0
    // changes nothing, while a count of 6 appends it at the end.
    f.send(GoodsTable::count86(1, 0));
    EXPECT_EQ(f.inventory(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{8, 2}}));
    f.send(GoodsTable::count86(40, 0));
    EXPECT_EQ(f.inventory().size(), 1u);
    f.send(GoodsTable::count86(40, 6));
    EXPECT_EQ(f.inventory().back(), (std::pair<std::int32_t, std::int32_t>{40, 6}));

    // Cigarettes fall below the typed stake: the box is refilled and the next refresh skipped.
    f.send(GoodsTable::count86(3, 10));
    // The typed stake of 8 is above the 4 cigarettes that the next block leaves.
    f.c.form.rewards.Txt_chip->setText("8");
    f.c.rewards.prize.SkipChipRefresh = false;
    f.send(GoodsTable::count86(3, 4));
    EXPECT_EQ(f.c.form.rewards.Txt_chip->text(), "1");
    EXPECT_TRUE(f.c.rewards.prize.SkipChipRefresh);
    EXPECT_EQ(f.c.form.rewards.Lb_mysmoke->caption(), "4");
}

TEST(MatchGoods, GoldChanges)
{
    GoodsTable f;
    // Sign 1 subtracts: 100 − 250 stops at 0, and both %d and %D in the text become 250.
    f.send(GoodsTable::gold(91, 1, 250, gbk::encode(QStringLiteral("扣除%d金币，%D"))));
    EXPECT_EQ(f.c.table.state.Detail[0].gold, 0);
    EXPECT_EQ(f.c.form.table.Cash(0).caption(), QStringLiteral("0金币"));
    EXPECT_EQ(f.lines.back(), QStringLiteral("扣除250金币，250"));
    // Sign 0 adds, so 0 + 40 = 40; an empty text still applies the change.
    f.send(GoodsTable::gold(91, 0, 40, ""));
    EXPECT_EQ(f.c.table.state.Detail[0].gold, 40);

    // Another seat by its account name; the own name changes nothing.
    f.c.table.state.Detail[0].loginname = nameOf(QuYou);
    f.send(GoodsTable::gold(92, 0, 7, gbk::encode(QuYou)));
    EXPECT_EQ(f.c.table.state.Detail[0].gold, 40);
    // Seat 2 is found by name: 50 + 7 = 57, then subtracting 100 stops at 0.
    f.send(GoodsTable::gold(92, 0, 7, gbk::encode(Long16)));
    EXPECT_EQ(f.c.table.state.Detail[2].gold, 57);
    EXPECT_EQ(f.c.form.table.Cash(2).caption(), QStringLiteral("57金币"));
    f.send(GoodsTable::gold(92, 1, 100, gbk::encode(Long16)));
    EXPECT_EQ(f.c.table.state.Detail[2].gold, 0);
}

TEST(MatchGoods, NoticesAndThePrizeChannelsTexts)
{
    GoodsTable f;
    // The announcement reaches the ticker only once the ticker's timer fires.
    f.send(BlockBuilder(93).gbk(16, QStringLiteral("系统公告")));
    f.marquee().timer().fire();
    EXPECT_EQ(f.marquee().current().text, QStringLiteral("系统公告"));

    // Block 95 carries red, green and blue in bytes 9 to 11, the kind in byte 16 and the text from
    // byte 18. The expected colour packs them low byte first, so (255, 0, 16) gives 0x1000FF. In
    // these cases kind 5 replaces the span between its two markers. Kind 6 keeps a text with one
    // marker whole but shows only what follows the second of two markers. An all-zero colour falls
    // back to MoveWord::DefaultColor.
    const struct {
        int kind;
        std::array<int, 3> rgb;
        const char* text;
        const char* line;
        quint32 colour; // in the marquee, 0 when none is queued
    } cases[] = {
        {5, {0, 0, 0}, "欢迎来到XX游戏XX！", "欢迎来到翠屏雀！", 0},
        {6, {0, 0, 0}, "只有XX一个", "只有XX一个", MoveWord::DefaultColor},
        {6, {255, 0, 16}, "头XX中XX尾巴", "尾巴", 0x1000FF},
        {2, {0, 0, 0}, "原样", "原样", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh table for each case keeps `lines` and the ticker's queue from carrying over.
        GoodsTable g;
        g.send(BlockBuilder(95).byte(9, c.rgb[0]).byte(10, c.rgb[1]).byte(11, c.rgb[2]).byte(16, c.kind).gbk(18, QString::fromUtf8(c.text)));
        EXPECT_EQ(g.lines.back(), QString::fromUtf8(c.line));
        g.marquee().timer().fire();
        // A colour of 0 marks the cases that queue nothing, so the ticker is not checked for them.
        if (c.colour != 0) {
            EXPECT_EQ(g.marquee().current().text, QString::fromUtf8(c.line));
            EXPECT_EQ(g.marquee().current().foreColor, c.colour);
        }
    }
    // Kind 8: the wealth text from byte 19.
    f.send(BlockBuilder(95).byte(16, 8).gbk(19, QStringLiteral("富甲一方")));
    EXPECT_EQ(f.c.form.table.lbwealth->caption(), QStringLiteral("富甲一方"));
    EXPECT_EQ(f.c.dispatcher.state.WealthText, QStringLiteral("富甲一方"));
}

} // namespace
} // namespace cpq::test
