// The jade exchange window: its layout in twips, the prize pages and the hover pictures.
#include "rewards/ExchangeWindow.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace cpq;

namespace {

// Main window rectangle in twips; the exchange window is centred over it.
const QRectF MainWindow(3000, 1500, 15360, 11520);

struct Exchange {
    ExchangeFrm w;
    std::vector<QString> opened;
    Exchange()
    {
        // Opened links are recorded instead of followed, and the operator site is fixed so the
        // exchange link can be checked.
        w.openUrl = [this](const QString& u) { opened.push_back(u); };
        w.operatorSite = [] { return QStringLiteral("http://op.example"); };
        w.showOver(MainWindow);
    }
    // Picture ids of the eight prize slots on the current page; an empty slot gives 0.
    std::vector<int> pictures() const
    {
        std::vector<int> v;
        for (int k = 1; k <= 8; ++k)
            v.push_back(w.exchangelist(k).pictureId());
        return v;
    }
};

TEST(ExchangeWindow, Pages)
{
    Exchange e;
    const struct {
        const char* step;
        std::function<void(ExchangeFrm&)> act;
        const char* label;
        std::vector<int> pics;
    } cases[] = {
        {"first showing", [](ExchangeFrm&) {}, "1/3", {1880, 1881, 1882, 1883, 1884, 1885, 1886, 1887}},
        {"previous on page 1", [](ExchangeFrm& w) { w.pageDown_Click(); }, "1/3",
         {1880, 1881, 1882, 1883, 1884, 1885, 1886, 1887}},
        {"page 2", [](ExchangeFrm& w) { w.pageUp_Click(); }, "2/3", {1888, 1889, 1890, 1891, 1892, 1893, 1894, 1895}},
        {"page 3", [](ExchangeFrm& w) { w.pageUp_Click(); }, "3/3", {1896, 1897, 1898, 1899, 0, 0, 0, 0}},
        {"next on page 3", [](ExchangeFrm& w) { w.pageUp_Click(); }, "3/3", {1896, 1897, 1898, 1899, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        c.act(e.w);
        EXPECT_EQ(e.w.page->caption(), QString::fromUtf8(c.label));
        EXPECT_EQ(e.pictures(), c.pics);
    }
    EXPECT_EQ(e.w.title1(4).caption(), QStringLiteral("朗科高速优盘"));
    // Slot 5 on page 3 has no prize, so both its titles are empty.
    EXPECT_EQ(e.w.title1(5).caption(), "");
    EXPECT_EQ(e.w.title2(5).caption(), "");

    // Hidden and shown again: the same page, the same place.
    e.w.toggle(MainWindow);
    EXPECT_FALSE(e.w.isVisible());
    // Hiding and showing again keeps the current page; toggle does not reset it to page 1.
    e.w.toggle(MainWindow);
    EXPECT_TRUE(e.w.isVisible());
    EXPECT_EQ(e.w.page->caption(), "3/3");
}

TEST(ExchangeWindow, LayoutTextsAndPlace)
{
    Exchange e;
    ExchangeFrm& w = e.w;
    EXPECT_EQ(w.title1(2).caption(), QStringLiteral("手机话费-10元"));
    EXPECT_EQ(w.title2(2).caption(), QStringLiteral("翡翠200个\r\n1张手机充值卡10元\r\n"));
    EXPECT_EQ(w.title2(1).caption(), QStringLiteral("翡翠20000个\r\n"));
    const double lefts[4] = {645, 2385, 4125, 5865};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(w.exchangelist(k).left(), lefts[(k - 1) % 4]);
        EXPECT_EQ(w.exchangelist(k).top(), k <= 4 ? 1155 : 3480);
        EXPECT_EQ(w.exchangelist(k).width(), 1275);
    }
    EXPECT_EQ(w.scroll->left(), 2775);
    EXPECT_EQ(w.scroll->top(), 5385);
    EXPECT_EQ(w.pageUp->left(), 4425);
    EXPECT_EQ(w.page->left(), 3600);
    EXPECT_EQ(w.page->top(), 5535);
    EXPECT_EQ(w.exchange->left(), 5850);
    EXPECT_EQ(w.exchange->top(), 6210);
    EXPECT_EQ(w.ImgClose->left(), 7380);
    EXPECT_EQ(w.ImgClose->top(), 150);
    // Centred over the main window, on top.
    EXPECT_EQ(w.left(), 3000 + (15360 - 7800) / 2);
    EXPECT_EQ(w.top(), 1500 + (11520 - 7260) / 2);
    EXPECT_TRUE(w.isTopMost());

    // A drag on the background moves it by the pointer's offset.
    w.mouse.down(kit::MouseEvent{1, 0, 100, 100});
    w.mouse.move(kit::MouseEvent{1, 0, 400, 250});
    w.mouse.up(kit::MouseEvent{1, 0, 400, 250});
    // The press at (100, 100) and the move to (400, 250) shift the window by 300 and 150 twips.
    EXPECT_EQ(w.left(), 3000 + (15360 - 7800) / 2 + 300);
    EXPECT_EQ(w.top(), 1500 + (11520 - 7260) / 2 + 150);

    w.exchange_Click();
    // The exchange button opens the operator site with "/duihuan" appended.
    EXPECT_EQ(e.opened, std::vector<QString>{"http://op.example/duihuan"});
}

TEST(ExchangeWindow, HoverPictures)
{
    Exchange e;
    ExchangeFrm& w = e.w;
    const kit::MouseEvent at{0, 0, 10, 10};
    w.pageDown->mouse.move(at);
    // The scroll strip shows one picture for each of its parts: 972 over pageDown, 970 over itself
    // and 971 over pageUp.
    EXPECT_EQ(w.scroll->pictureId(), 972);
    w.scroll->mouse.move(at);
    EXPECT_EQ(w.scroll->pictureId(), 970);
    w.pageUp->mouse.move(at);
    EXPECT_EQ(w.scroll->pictureId(), 971);
    w.exchange->mouse.move(at);
    w.ImgOpenvip->mouse.move(at);
    w.ImgClose->mouse.move(at);
    EXPECT_EQ(w.exchange->pictureId(), 831);
    EXPECT_EQ(w.ImgOpenvip->pictureId(), 522);
    EXPECT_EQ(w.ImgClose->pictureId(), 974);
    // The background puts every one back.
    w.mouse.move(at);
    EXPECT_EQ(w.ImgOpenvip->pictureId(), 521);
    EXPECT_EQ(w.scroll->pictureId(), 970);
    EXPECT_EQ(w.ImgClose->pictureId(), 973);
    EXPECT_EQ(w.exchange->pictureId(), 830);
}

} // namespace

// The bag and the exchange window as the player sees them. Set CPQ_SHOT_DIR to keep them.
#include "rewards/GoodsBag.h"
#include "rewards/GoodsWindow.h"

namespace {

// Builds a three-item bag, with a picture only on the third item, and a first-page exchange
// window. It saves both grabs to CPQ_SHOT_DIR only when that variable is set.
TEST(RewardWindowsRender, BagAndExchange)
{
    const QString dir = qEnvironmentVariable("CPQ_SHOT_DIR");
    GoodsState g;
    const char* names[3] = {"翡翠", "香烟", "金条"};
    for (int k = 0; k < 3; ++k) {
        GoodsItem it;
        it.id = k + 1;
        it.na = QString::fromUtf8(names[k]);
        it.des = QStringLiteral("可以兑换精美奖品的翡翠。");
        it.exchange = k == 0 ? 1 : 0;
        if (k == 2) {
            it.pic = QImage(48, 48, QImage::Format_ARGB32);
            it.pic.fill(QColor(230, 190, 40));
            it.picLoaded = true;
        }
        g.GoodsList.push_back(it);
    }
    g.GoodsCount = 3;
    // Stock counts are set first, and splitGoodsInfo runs before FrmGoods is built from the state.
    replaceInventory(g, {{1, 1000001}, {2, 35}, {3, 2}});
    splitGoodsInfo(g);
    FrmGoods bag(g);
    std::int16_t page = 1;
    bag.ShowGoodsPage(page);
    bag.show();
    // Three items fill a single bag page, so the caption is "1/1".
    EXPECT_EQ(bag.LblshowPage->caption(), "1/1");
    ExchangeFrm ex;
    ex.showOver(QRectF(0, 0, 15360, 11520));
    EXPECT_EQ(ex.page->caption(), "1/3");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(bag.surface()->grab().save(dir + "/goods-bag.png"));
        EXPECT_TRUE(ex.surface()->grab().save(dir + "/exchange-window.png"));
    }
}

} // namespace
