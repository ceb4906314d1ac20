// The goods bag: the slots built from the inventory, its pages, the selected goods and the
// hover pictures, on a small catalogue.
#include "rewards/GoodsBag.h"
#include "rewards/GoodsWindow.h"

#include <QScrollBar>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace cpq;

namespace {

// Catalogue: 1 翡翠 (exchangeable, no picture yet), 2 香烟, 3 金条 (with a picture).
GoodsState catalogue()
{
    GoodsState g;
    const struct {
        std::int32_t id;
        const char* na;
        const char* des;
        std::int16_t exchange;
        bool pic;
    } rows[] = {{1, "翡翠", "可兑换奖品", 1, false}, {2, "香烟", "筹码", 0, false}, {3, "金条", "很重", 0, true}};
    for (const auto& r : rows) {
        GoodsItem it;
        it.id = r.id;
        it.na = QString::fromUtf8(r.na);
        it.des = QString::fromUtf8(r.des);
        it.exchange = r.exchange;
        if (r.pic) {
            it.pic = QImage(48, 48, QImage::Format_ARGB32);
            it.pic.fill(Qt::yellow);
            it.picLoaded = true;
        }
        g.GoodsList.push_back(it);
    }
    g.GoodsCount = 3;
    return g;
}

std::vector<std::int32_t> slotCounts(const GoodsState& g)
{
    std::vector<std::int32_t> v;
    for (std::size_t k = 1; k < g.GoodsBag.size(); ++k)
        v.push_back(g.GoodsBag[k].count);
    return v;
}

TEST(GoodsBag, SlotsOfAtMost999999)
{
    const struct {
        std::int32_t count;
        std::int16_t catIndex;
        std::vector<std::int32_t> want;
    } cases[] = {
        {999999, 1, {999999}},          {1000000, 1, {999999, 1}}, {1999998, 1, {999999, 999999}},
        {5, 1, {5}},                    {5, 0, {}},                {0, 1, {}},
        {-4, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        GoodsState g = catalogue();
        g.GoodsInventory.push_back(GoodsStack{1, c.count, c.catIndex});
        splitGoodsInfo(g);
        EXPECT_EQ(slotCounts(g), c.want);
    }
}

TEST(GoodsBag, InventoryEdits)
{
    GoodsState g = catalogue();
    replaceInventory(g, {{3, 10}, {77, 5}, {1, 2}});
    ASSERT_EQ(g.GoodsInventory.size(), 4u);
    EXPECT_EQ(g.GoodsInventory[1].catIndex, 3);
    EXPECT_EQ(g.GoodsInventory[2].catIndex, 0); // not in the catalogue
    setInventoryCount(g, 77, 0);                 // removes, the later entry moves up
    ASSERT_EQ(g.GoodsInventory.size(), 3u);
    EXPECT_EQ(g.GoodsInventory[2].id, 1);
    setInventoryCount(g, 99, 0); // not owned, nothing
    EXPECT_EQ(g.GoodsInventory.size(), 3u);
    setInventoryCount(g, 2, 7); // a new id appended
    EXPECT_EQ(g.GoodsInventory.back().id, 2);
    EXPECT_EQ(g.GoodsInventory.back().catIndex, 2);
    setInventoryCount(g, 3, 4);
    EXPECT_EQ(g.GoodsInventory[1].count, 4);
}

struct Bag {
    GoodsState g = catalogue();
    FrmGoods w{g};
    std::vector<QString> opened;
    QString site = QStringLiteral("http://op.example");

    Bag()
    {
        w.openUrl = [this](const QString& u) { opened.push_back(u); };
        w.operatorSite = [this] { return site; };
    }
    void fill(std::initializer_list<std::pair<std::int32_t, std::int32_t>> entries)
    {
        replaceInventory(g, entries);
        splitGoodsInfo(g);
    }
    void show(const QString& tag)
    {
        w.Tag = tag;
        std::int16_t p = w.page();
        w.ShowGoodsPage(p);
    }
    int shownCells() const
    {
        int n = 0;
        for (int k = 1; k <= 12; ++k)
            n += w.iPic1(k).isVisible();
        return n;
    }
};

TEST(GoodsBag, Pages)
{
    Bag b;
    b.fill({{3, 12 * 999999}, {2, 5}});
    b.show("5");
    EXPECT_EQ(b.w.Tag, "2");
    EXPECT_EQ(b.w.LblshowPage->caption(), "2/2");
    EXPECT_EQ(b.shownCells(), 1);
    EXPECT_EQ(b.w.LblNum(1).caption(), "5");
    EXPECT_EQ(b.w.iPic1(1).toolTip(), QStringLiteral("香烟"));
    EXPECT_TRUE(b.w.ImgPage(0).isVisible() && b.w.ImgPage(1).isVisible());
    // The redraw selected the first cell.
    EXPECT_EQ(b.w.LblNum(0).caption(), QStringLiteral("香烟"));
    EXPECT_EQ(b.w.ImgSelected->left(), 32 - 5);

    // Next on the last page does nothing; previous goes to page 1 with twelve cells.
    b.w.ImgPage_Click(1);
    EXPECT_EQ(b.w.Tag, "2");
    b.w.ImgPage_Click(0);
    EXPECT_EQ(b.w.LblshowPage->caption(), "1/2");
    EXPECT_EQ(b.shownCells(), 12);
    b.w.ImgPage_Click(0);
    EXPECT_EQ(b.w.Tag, "1");

    // An empty bag: nothing shown, the Tag kept, clicks do nothing.
    b.w.Tag = "2";
    b.fill({});
    b.show("2");
    EXPECT_EQ(b.shownCells(), 0);
    EXPECT_EQ(b.w.LblshowPage->caption(), "");
    EXPECT_FALSE(b.w.ImgPage(0).isVisible() || b.w.ImgPage(1).isVisible() || b.w.ImgSelected->isVisible());
    EXPECT_TRUE(b.w.description().toPlainText().isEmpty());
    EXPECT_EQ(b.w.Tag, "2");
    b.w.ImgPage_Click(0);
    b.w.iPic1_Click(1);
    EXPECT_EQ(b.w.Tag, "2");
    EXPECT_FALSE(b.w.ImgSelected->isVisible());
}

TEST(GoodsBag, Selection)
{
    Bag b;
    b.fill({{1, 1000001}, {3, 4}, {2, 9}});
    b.show("1");
    // Cell 1: jade, exchangeable, without its picture yet.
    EXPECT_EQ(b.w.LblNum(0).caption(), QStringLiteral("翡翠"));
    EXPECT_TRUE(b.w.LblExchange->isVisible());
    EXPECT_EQ(b.w.LblExchange->pictureId(), 975);
    EXPECT_EQ(b.w.iPic1(1).pictureId(), 786);
    EXPECT_EQ(b.w.iPic1(0).pictureId(), 786);
    QTextCursor c(b.w.description().document());
    c.movePosition(QTextCursor::End);
    EXPECT_EQ(c.charFormat().foreground().color(), b.w.LblNum(1).foreColor()) << "the bag's one text colour";

    // The second stack of the same goods only moves the frame; the text keeps its scrolling.
    b.w.description().verticalScrollBar()->setValue(3);
    const int scrolled = b.w.description().verticalScrollBar()->value();
    b.w.iPic1_Click(2);
    EXPECT_EQ(b.w.ImgSelected->left(), 94 - 5);
    EXPECT_EQ(b.w.ImgSelected->top(), 51 - 5);
    EXPECT_EQ(b.w.description().verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(b.w.LblNum(0).tag, "1");

    // Another goods: its text, no exchange link, its own picture.
    b.w.iPic1_Click(3);
    EXPECT_EQ(b.w.LblNum(0).caption(), QStringLiteral("金条"));
    EXPECT_EQ(b.w.description().toPlainText(), QStringLiteral("很重"));
    EXPECT_FALSE(b.w.LblExchange->isVisible());
    EXPECT_EQ(b.w.iPic1(3).pictureId(), 0); // the goods' own picture
    EXPECT_FALSE(b.w.iPic1(3).picture().isNull());
}

TEST(GoodsBag, HoversCloseAndTheExchangeLink)
{
    Bag b;
    b.fill({{1, 3}});
    b.show("1");
    b.w.show();
    const struct {
        std::function<void()> move;
        kit::ImageItem* item;
        int lit;
        int normal;
    } cases[] = {
        {[&] { b.w.ImgClose_MouseMove(); }, b.w.ImgClose, 1551, 1550},
        {[&] { b.w.ImgPage_MouseMove(0); }, &b.w.ImgPage(0), 1641, 1640},
        {[&] { b.w.ImgPage_MouseMove(1); }, &b.w.ImgPage(1), 1643, 1642},
        {[&] { b.w.LblExchange_MouseMove(); }, b.w.LblExchange, 976, 975},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lit);
        c.move();
        EXPECT_EQ(c.item->pictureId(), c.lit);
        EXPECT_EQ(c.item->tag, "1");
        b.w.Form_MouseMove();
        EXPECT_EQ(c.item->pictureId(), c.normal);
        EXPECT_EQ(c.item->tag, "0");
    }

    b.w.LblExchange_Click();
    EXPECT_EQ(b.opened, std::vector<QString>{"http://op.example/duihuan"});
    for (const char* bad : {"file:///x", ""}) {
        b.site = QString::fromUtf8(bad);
        b.w.LblExchange_Click();
    }
    EXPECT_EQ(b.opened.size(), 1u);
    b.w.ImgClose_Click();
    EXPECT_FALSE(b.w.isVisible());
}

} // namespace

// The bag's texts read on its cream art: the counts, the selected goods' name, the page
// and the description each stand out from the ground they lie on as print on paper does
// (a contrast of 4.5 or more).
TEST(GoodsBag, TextsReadOnTheArt)
{
    Bag b;
    for (GoodsItem& it : b.g.GoodsList)
        if (it.id == 3)
            it.des = QStringLiteral("很重很重很重很重很重很重");
    b.fill({{3, 123456}, {2, 5}});
    b.show("1");
    b.w.show();
    const QImage shot = b.w.surface()->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR"))
        shot.save(qEnvironmentVariable("CPQ_SHOT_DIR") + "/goods-bag.png");
    const auto luminance = [](QRgb c) {
        const auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
    };
    // The contrast between the ground of a text's box (its commonest colour) and the pixel
    // that differs from it most.
    const auto contrast = [&](const QRectF& box) {
        const QRect r = box.toAlignedRect().intersected(shot.rect());
        std::map<QRgb, int> counts;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++counts[shot.pixel(x, y)];
        const QRgb ground =
            std::max_element(counts.begin(), counts.end(), [](auto& a, auto& c) { return a.second < c.second; })->first;
        const double lg = luminance(ground);
        double best = 1;
        for (const auto& [colour, n] : counts) {
            const double l = luminance(colour);
            best = std::max(best, (std::max(l, lg) + 0.05) / (std::min(l, lg) + 0.05));
        }
        return best;
    };
    const auto rect = [](const cpq::kit::Control& c) { return QRectF(c.left(), c.top(), c.width(), c.height()); };
    ASSERT_EQ(b.w.LblNum(1).caption(), "123456");
    EXPECT_GE(contrast(rect(b.w.LblNum(1))), 4.5) << "count";
    ASSERT_FALSE(b.w.LblNum(0).caption().isEmpty());
    EXPECT_GE(contrast(rect(b.w.LblNum(0))), 4.5) << "name";
    ASSERT_EQ(b.w.LblshowPage->caption(), "1/1");
    EXPECT_GE(contrast(rect(*b.w.LblshowPage)), 4.5) << "page";
    EXPECT_GE(contrast(QRectF(296, 112, 121, 40)), 4.5) << "description";
}
