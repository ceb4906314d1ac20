// The shop's pointer handling on a laid-out table: the hover pictures of the eleven
// buttons, the draw-rules panel over the pool digits, and the recharge links.
#include "TableFixture.h"

#include "media/PictureLoad.h"
#include "rewards/ShopHover.h"

#include <gtest/gtest.h>

#include <functional>

namespace cpq::test {
namespace {

// open pushes each URL it is given onto opened, so the tests can count every page a click opens.
struct HoverTable : LaidTable {
    HoverTable() { open = [this](const QString& url) { opened << url; }; }
    Rewards& r() { return client->rewards; }
    RewardsView& v() { return client->form.rewards; }
    QStringList opened;
    PageOpener open;
};

TEST(ShopHover, EachButtonShowsItsHoverPictureOncePerEntry)
{
    // Per button: how to reach it, the move that hovers it, a move elsewhere that resets it, and
    // the picture ids it shows at rest and on hover.
    struct Case {
        const char* name;
        std::function<kit::ImageItem&(RewardsView&)> button;
        std::function<void(Rewards&)> over;
        std::function<void(Rewards&)> reset;
        int normal;
        int hover;
    };
    // A move far off on the prize picture, at 3000,0, resets the top-row buttons. A move on the
    // buy panel resets the panel's own buttons.
    const auto strip = [](Rewards& r) { Pic_prize_MouseMove(r, 3000, 0); };
    const auto panel = [](Rewards& r) { Pic_buy_MouseMove(r); };
    const Case cases[] = {
        {"plus", [](RewardsView& v) -> kit::ImageItem& { return *v.Img_add_bt; }, Img_add_bt_MouseMove, strip, 691, 692},
        {"minus", [](RewardsView& v) -> kit::ImageItem& { return *v.Img_reduce_bt; }, Img_reduce_bt_MouseMove, strip, 693, 694},
        {"bet", [](RewardsView& v) -> kit::ImageItem& { return *v.Img_chip_bt; }, Img_chip_bt_MouseMove, strip, 1652, 1653},
        {"buy", [](RewardsView& v) -> kit::ImageItem& { return *v.Img_buy_bt; }, Img_buy_bt_MouseMove, strip, 1644, 1645},
        {"help", [](RewardsView& v) -> kit::ImageItem& { return *v.Img_yan; }, Img_yan_MouseMove, Label1_MouseMove, 579, 580},
        {"panel buy", [](RewardsView& v) -> kit::ImageItem& { return *v.Img_buy_buy_bt; }, Img_buy_buy_bt_MouseMove, panel, 1656, 1657},
        {"plus 100", [](RewardsView& v) -> kit::ImageItem& { return *v.Img_buy_add_bt; }, Img_buy_add_bt_MouseMove, panel, 1648, 1649},
        {"minus 100", [](RewardsView& v) -> kit::ImageItem& { return *v.Img_buy_reduce_bt; }, Img_buy_reduce_bt_MouseMove, panel, 1650, 1651},
        {"close", [](RewardsView& v) -> kit::ImageItem& { return *v.Img_buy_close_bt; }, Img_buy_close_bt_MouseMove, panel, 979, 980},
        {"bank card", [](RewardsView& v) -> kit::ImageItem& { return v.img_chzhi(1); }, [](Rewards& r) { img_chzhi_MouseMove(r, 1); }, panel, 780, 781},
        {"winners", [](RewardsView& v) -> kit::ImageItem& { return *v.bt_prizesort; }, bt_prizesort_MouseMove, resetPrizeSortButton, 581, 582},
    };
    // Each case starts from a fresh table. Because tag "1" marks the button as already hovered, a
    // second hover after clearing the picture leaves it at 0, and the reset brings back the normal
    // picture and tag "0".
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HoverTable t;
        kit::ImageItem& b = k.button(t.v());
        EXPECT_EQ(b.pictureId(), k.normal);
        k.over(t.r());
        EXPECT_EQ(b.pictureId(), k.hover);
        EXPECT_EQ(b.tag, "1");
        b.clearPicture(); // a second move over it loads nothing
        k.over(t.r());
        EXPECT_EQ(b.pictureId(), 0);
        k.reset(t.r());
        EXPECT_EQ(b.pictureId(), k.normal);
        EXPECT_EQ(b.tag, "0");
    }

    // The confirmed stake's button keeps 1654 through hovering and resets.
    HoverTable t;
    kit::ImageItem& bet = *t.v().Img_chip_bt;
    bet.setEnabled(false);
    LoadResGif(1654, PictureResourceType, bet);
    bet.tag = "2";
    Img_chip_bt_MouseMove(t.r());
    Pic_prize_MouseMove(t.r(), 3000, 0);
    EXPECT_EQ(bet.pictureId(), 1654);
    EXPECT_EQ(bet.tag, "2");
}

TEST(ShopHover, TheDrawRulesOpenOverThePoolDigits)
{
    HoverTable t;
    kit::PictureBox& rules = *t.v().Pic_chipinfo;
    // A move at 2160,360 opens the panel with tag "1", and a move at 350,100 keeps it open. A move
    // at x 2161 closes it, and the later moves at x 1000 do not open it again.
    Pic_prize_MouseMove(t.r(), 2160, 360);
    EXPECT_TRUE(rules.isVisible());
    EXPECT_EQ(rules.tag, "1");
    Pic_prize_MouseMove(t.r(), 350, 100);
    EXPECT_TRUE(rules.isVisible());
    Pic_prize_MouseMove(t.r(), 2161, 200);
    EXPECT_FALSE(rules.isVisible());
    Pic_prize_MouseMove(t.r(), 1000, 200);
    Pic_prize_MouseMove(t.r(), 1000, 99);
    EXPECT_FALSE(rules.isVisible());

    // The help button closes a hover-opened panel and opens one that stays.
    Lb_prize_MouseMove(t.r());
    EXPECT_TRUE(rules.isVisible());
    Img_yan_Click(t.r());
    EXPECT_FALSE(rules.isVisible());
    Img_yan_Click(t.r());
    EXPECT_TRUE(rules.isVisible());
    EXPECT_EQ(rules.tag, "0");
    Pic_prize_MouseMove(t.r(), 3000, 0);
    EXPECT_TRUE(rules.isVisible());
}

TEST(ShopHover, ARechargeLinkOpensItsPageOncePerMove)
{
    HoverTable t;
    // No site set: nothing opens.
    t.r().hooks.operatorSite = [] { return QString(); };
    // While the site is empty, the click on link 1 opens nothing.
    img_chzhi_Click(t.r(), 1, t.open);
    EXPECT_TRUE(t.opened.isEmpty());
    img_chzhi_MouseMove(t.r(), 1);
    t.r().hooks.operatorSite = [] { return QStringLiteral("http://op.example"); };
    // After one move, two clicks open the page only once. After the next move, the click on link 1
    // opens it again and the click on link 2 that follows opens the alipay page.
    img_chzhi_Click(t.r(), 1, t.open);
    img_chzhi_Click(t.r(), 1, t.open);
    EXPECT_EQ(t.opened, QStringList{"http://op.example/netpay/netpaylog.php"});
    img_chzhi_MouseMove(t.r(), 1);
    img_chzhi_Click(t.r(), 1, t.open);
    img_chzhi_Click(t.r(), 2, t.open);
    EXPECT_EQ(t.opened, (QStringList{"http://op.example/netpay/netpaylog.php", "http://op.example/netpay/netpaylog.php",
                                     "http://op.example/alipay"}));
}

} // namespace
} // namespace cpq::test
