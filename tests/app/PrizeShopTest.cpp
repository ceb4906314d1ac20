// The prize shop on a laid-out table: the stake box and its buttons, the cigarette
// purchase panel with and without a running game, the order sent at the settlement, and
// the winners button with the winners panel.
#include "support/Names.h"
#include "TableFixture.h"

#include "dispatch/Handlers.h"
#include "protocol/Commands.h"
#include "rewards/ChipPanels.h"
#include "rewards/PrizeWinners.h"
#include "rewards/RewardSequence.h"
#include "support/Blocks.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

struct ShopTable : LaidTable {
    ShopTable(std::int32_t cigarettes, double coins = 10200, std::int32_t price = 100)
    {
        Client& c = *client;
        c.table.state.custom[0].name = nameOf(QuYou);
        c.table.state.Detail[0].gold = coins;
        GoodsState& g = c.rewards.goods;
        // The goods entry is addressed at index 1 after the push, with id 3, the id that the owned
        // stack and the sent item blocks below also carry.
        g.GoodsList.push_back(GoodsItem{});
        g.GoodsList[1].id = 3;
        g.GoodsList[1].price = price;
        g.GoodsCount = 1;
        // With no cigarettes no inventory stack is added at all, so "none owned" means no stack,
        // not a stack of zero.
        if (cigarettes > 0)
            g.GoodsInventory.push_back(GoodsStack{3, cigarettes, 1});
        r().prize.RoomChipMax = 99;
        // Every system message line is collected in order, so tests can compare the whole list or
        // check that nothing was said.
        r().hooks.showSysMsg = [this](const QString& line) { sysmsgs << line; };
    }
    Rewards& r() { return client->rewards; }
    RewardsView& v() { return client->form.rewards; }
    kit::TextBox& chip() { return *v().Txt_chip; }
    kit::TextBox& qty() { return *v().Txt_buy_num; }
    QStringList sysmsgs;
    // Drains the send ring, so each call returns only the blocks sent since the previous call; the
    // "sends nothing" checks rely on that.
    std::vector<Packet> sent()
    {
        std::vector<Packet> out;
        Packet b{};
        while (client->connection.transport.SendRing.popBlock(b))
            out.push_back(b);
        return out;
    }
};

// The box corrects what is typed into it: capped by the owned count and the room maximum,
// non-numbers become 0, fractions are cut and negatives become 1. Typing at or above the owned
// count opens the purchase panel with quantity 1.
TEST(PrizeShop, TheStakeBoxKeepsToTheRoomAndTheCigarettesOwned)
{
    struct Case {
        const char* name;
        std::int32_t owned;
        std::int32_t max;
        QString typed;
        QString shown;
        bool panel;
    };
    const Case cases[] = {
        {"above the owned count", 5, 99, "7", "5", true},
        {"below it", 5, 99, "3", "3", false},
        {"at it", 5, 99, "5", "5", true},
        {"none owned", 0, 99, "0", "0", true},
        {"above the room", 50, 10, "11", "10", false},
        {"not a number", 5, 99, "abc", "0", false},
        {"a fraction", 50, 99, "12.7", "12", false},
        {"negative", 5, 99, "-3", "1", false},
        {"emptied", 5, 99, "", "", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ShopTable t(k.owned);
        t.r().prize.RoomChipMax = k.max;
        // Clearing is tested from a non-empty text, so setting "" is a real change of the box.
        if (k.typed.isEmpty())
            t.chip().setText("2");
        // Hidden first, so the visibility check shows whether this typing opened the panel.
        t.v().Pic_buy->hide();
        t.chip().setText(k.typed);
        EXPECT_EQ(t.chip().text(), k.shown);
        EXPECT_EQ(t.v().Pic_buy->isVisible(), k.panel);
        if (k.panel)
            EXPECT_EQ(t.qty().text(), "1");
    }
}

TEST(PrizeShop, StakeButtonsAndTheConfirmedStake)
{
    ShopTable t(50);
    t.r().prize.RoomChipMax = 10;
    t.chip().setText("10");
    // At the room maximum of 10 the add button keeps 10; at 1 the reduce button keeps 1.
    Img_add_bt_Click(t.r());
    EXPECT_EQ(t.chip().text(), "10");
    t.chip().setText("1");
    Img_reduce_bt_Click(t.r());
    EXPECT_EQ(t.chip().text(), "1");

    t.chip().setText("4");
    // Confirming a stake of 4 sends one item-use block for goods 3 with 4, switches the button to
    // picture 1654 with tag "2" and writes 4 for the player into userinfo.ini.
    Img_chip_bt_Click(t.r());
    EXPECT_EQ(t.sent(), std::vector<Packet>{ItemUseBlock(3, 3, 4)});
    EXPECT_EQ(t.v().Img_chip_bt->pictureId(), 1654);
    EXPECT_EQ(t.v().Img_chip_bt->tag, "2");
    EXPECT_EQ(ReadUserChip(t.fp.folder.path() + "/userinfo.ini", nameOf(QuYou)), 4);
    Img_chip_bt_Click(t.r());
    EXPECT_TRUE(t.sent().empty()) << "one stake per hand";
    // The settlement puts the button back to picture 1652 and tag "0", the state in which a stake
    // can be confirmed again.
    settleCigaretteOrder(t.r());
    EXPECT_EQ(t.v().Img_chip_bt->pictureId(), 1652);
    EXPECT_EQ(t.v().Img_chip_bt->tag, "0");

    // No cigarettes: the box shows 0 and the confirm sends nothing.
    ShopTable none(0);
    none.chip().setText("0");
    Img_chip_bt_Click(none.r());
    EXPECT_TRUE(none.sent().empty());
}

TEST(PrizeShop, ThePurchaseMaximum)
{
    struct Case {
        double spendable;
        double price;
        std::int32_t max;
    };
    // Pinned pairs: 1450 at 100 gives 14, 1550 at 100 gives 16, very large sums stop at 1000, and
    // a zero price or a negative sum gives 1.
    for (const Case& k : {Case{1450, 100, 14}, Case{1550, 100, 16}, Case{100, 100, 1}, Case{10'000'000, 1, 1000},
                          Case{1e30, 1, 1000}, Case{500, 0, 1}, Case{-50, 100, 1}}) {
        SCOPED_TRACE(k.spendable);
        EXPECT_EQ(purchaseMaximum(k.spendable, k.price), k.max);
    }
}

TEST(PrizeShop, QuantityStepsAndBuyingWithoutAGame)
{
    // 100,200 coins at a price of 100, so the quantity steps are not limited by money.
    ShopTable t(5, 100'000 + 200);
    Img_buy_bt_Click(t.r());
    ASSERT_TRUE(t.v().Pic_buy->isVisible());
    struct Step {
        QString from;
        bool plus;
        QString to;
    };
    // Plus from 1 goes to 100 and then in hundreds up to 1000; minus goes down by 100 and stops at
    // 50 or 1.
    for (const Step& s : {Step{"1", true, "100"}, Step{"150", true, "200"}, Step{"999", true, "1000"},
                          Step{"150", false, "50"}, Step{"100", false, "1"}, Step{"50", false, "50"}}) {
        SCOPED_TRACE(s.from.toStdString());
        t.qty().setText(s.from);
        s.plus ? Img_buy_add_bt_Click(t.r()) : Img_buy_reduce_bt_Click(t.r());
        EXPECT_EQ(t.qty().text(), s.to);
    }
    // The key filter lets digits and backspace (8) through and refuses letters.
    EXPECT_FALSE(Txt_buy_num_KeyPress('a'));
    EXPECT_TRUE(Txt_buy_num_KeyPress('5'));
    EXPECT_TRUE(Txt_buy_num_KeyPress(8));
    t.qty().setText("x5");
    EXPECT_EQ(t.qty().text(), "1");

    // Buying 3 at 100 with 1000 to spend: sent at once, 700 left.
    ShopTable buyer(5, 1200);
    Img_buy_bt_Click(buyer.r());
    buyer.qty().setText("3");
    Img_buy_buy_bt_Click(buyer.r());
    EXPECT_EQ(buyer.sent(), std::vector<Packet>{ItemUseBlock(2, 3, 3)});
    EXPECT_EQ(buyer.v().Lb_buy_my->caption(), QString::fromUtf8("可用金额：700金"));
    EXPECT_TRUE(buyer.sysmsgs.isEmpty());
    // Exactly 300 to spend: the caption stays.
    ShopTable exact(5, 500);
    Img_buy_bt_Click(exact.r());
    exact.qty().setText("3");
    Img_buy_buy_bt_Click(exact.r());
    EXPECT_EQ(exact.v().Lb_buy_my->caption(), QString::fromUtf8("可用金额：300金"));
    // Too little: only the line.
    ShopTable poor(5, 250);
    // The panel is never opened here: 250 coins leave 50 to spend, so the purchase only adds the
    // shortage line.
    Img_buy_buy_bt_Click(poor.r());
    EXPECT_TRUE(poor.sent().empty());
    EXPECT_EQ(poor.sysmsgs, QStringList{QString::fromUtf8("您的可用金额不足！")});
    // Coins below the base: the coins themselves.
    ShopTable below(5, 150);
    Img_buy_bt_Click(below.r());
    EXPECT_EQ(below.v().Lb_buy_my->caption(), QString::fromUtf8("可用金额：150金"));
}

TEST(PrizeShop, AGameHoldsTheOrderUntilTheSettlement)
{
    ShopTable t(5, 30'200);
    // A running game holds orders: 20 and then 30 add up to 50, and each message gives the running
    // total.
    t.r().order.g_start_buy_flg = true;
    Img_buy_bt_Click(t.r());
    t.qty().setText("20");
    Img_buy_buy_bt_Click(t.r());
    t.qty().setText("30");
    Img_buy_buy_bt_Click(t.r());
    EXPECT_EQ(t.sysmsgs, (QStringList{QString::fromUtf8("您提交购买20根香烟的订单，游戏结束时交易生效！"),
                                      QString::fromUtf8("您提交购买50根香烟的订单，游戏结束时交易生效！")}));
    EXPECT_TRUE(t.sent().empty());
    // Maximum 300: with 250 ordered the box takes at most 50; with 300, nothing.
    t.r().order.g_buy_smoke_num = 250;
    t.qty().setText("80");
    EXPECT_EQ(t.qty().text(), "50");
    t.r().order.g_buy_smoke_num = 300;
    t.qty().setText("7");
    EXPECT_EQ(t.qty().text(), "0");
    t.sysmsgs.clear();
    Img_buy_buy_bt_Click(t.r());
    EXPECT_EQ(t.r().order.g_buy_smoke_num, 300);
    EXPECT_TRUE(t.sysmsgs.isEmpty());
    // The settlements from seats 1 and 2 send nothing but end the running game; the one from seat
    // 4 sends the held 50 as a single block and clears the count.
    t.r().order.g_buy_smoke_num = 50;
    // The hand's three settlements through the dispatcher: one order of 50 at the third.
    for (int seat : {1, 2}) {
        Control(t.client->dispatcher, Message{MsgRecord{9, 0, static_cast<std::uint8_t>(seat)}, BlockBuilder(9).seat(seat).packet()});
        EXPECT_TRUE(t.sent().empty());
    }
    EXPECT_FALSE(t.r().order.g_start_buy_flg);
    Control(t.client->dispatcher, Message{MsgRecord{9, 0, 4}, BlockBuilder(9).seat(4).packet()});
    EXPECT_EQ(t.sent(), std::vector<Packet>{ItemUseBlock(2, 3, 50)});
    EXPECT_EQ(t.r().order.g_buy_smoke_num, 0);
    // With the count at 0, another settlement sends nothing.
    settleCigaretteOrder(t.r());
    EXPECT_TRUE(t.sent().empty());
}

TEST(PrizeShop, TheWinnersButtonAsksWhenDueAndShowsWhatIsKnown)
{
    ShopTable t(5);
    PrizeWinner w;
    w.ID = 100;
    w.AwardLevel = 255;
    InsertPrizeWinner(t.r().winners, w);
    // The first opening asks from 0 although a winner is held; later toggles only show and hide,
    // until prizeNeedUpdate makes the next opening ask from 100, the held winner's ID.
    bt_prizesort_Click(t.r());
    EXPECT_EQ(t.sent(), std::vector<Packet>{WinnersRequestBlock(0)}) << "the first opening asks from 0";
    EXPECT_TRUE(t.v().Pic_prizesort->isVisible());
    bt_prizesort_Click(t.r());
    EXPECT_FALSE(t.v().Pic_prizesort->isVisible());
    bt_prizesort_Click(t.r());
    EXPECT_TRUE(t.sent().empty());
    bt_prizesort_Click(t.r());
    t.r().winners.prizeNeedUpdate = true;
    bt_prizesort_Click(t.r());
    EXPECT_EQ(t.sent(), std::vector<Packet>{WinnersRequestBlock(100)});

    // A list arriving while the panel is shown draws it again.
    const QImage before = t.v().Pic_prizesort->picture().image();
    Packet list = BlockBuilder(94).byte(16, 4).byte(18, 1).u32le(19, 101).gbk(23, "big").gbk(43, "winner").packet();
    list[19 + 55] = 255;
    // A list of winners arriving while the panel is shown stores the winner at index 1 and redraws
    // the panel's picture.
    MsgDecode_94(t.r(), list);
    EXPECT_EQ(t.r().winners.prizesorts[1].ID, 101);
    EXPECT_NE(t.v().Pic_prizesort->picture().image(), before);
}

} // namespace
} // namespace cpq::test
