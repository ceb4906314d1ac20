// What a careful player reads on the table under a window manager (openbox): the dealer's
// name, the two bonus badges with the stake dice, the own seat's name and coins beside the
// system messages, and the prize names of the exchange window. Everything is read back from
// the X server as the screen shows it.
#include "support/Names.h"
#include "ShellFixture.h"

#include "dispatch/Dispatcher.h"
#include "protocol/Commands.h"
#include "rewards/ExchangeWindow.h"
#include "shell/Information.h"
#include "support/Blocks.h"
#include "support/XInput.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace cpq::test {
namespace {

// A table (on the 1280 x 1024 screen unless told) with three players seated: the own seat 1
// (position 0), seat 4 (position 1) and seat 2 (position 2).
struct ReadTable : ShellTable {
    XInput input;
    QWidget* table = c.form.Pic1->surface();
    TableView& v = c.form.table;

    // The exchange window opened by a press on the jade exchange button, once it is on the
    // screen; null when it did not come.
    ExchangeFrm* openExchange()
    {
        if (!XInput::waitExposed(table))
            return nullptr;
        input.click(table, c.form.rewards.ImgJadeExch->geometry().center().toPoint());
        if (!XInput::waitUntil([&] { return c.rewards.windows.exchangeFrm && c.rewards.windows.exchangeFrm->isVisible(); }))
            return nullptr;
        ExchangeFrm* w = c.rewards.windows.exchangeFrm.get();
        return XInput::waitExposed(w->surface()) ? w : nullptr;
    }

    explicit ReadTable(QSize screen = {1280, 1024}) : ShellTable(screen)
    {
        const std::uint8_t bits[3] = {1, 4, 2};
        for (int i = 0; i < 3; ++i)
            c.table.state.custom[static_cast<std::size_t>(i)].seat = bits[i];
        c.dispatcher.state.OtherPlayerCount = 2;
    }
    void run(const BlockBuilder& b) { Control(c.dispatcher, b.message()); }
    // The own user-information record: the player's tag, name, coins and wealth multiplier.
    void ownRecord(const QString& tag, const QString& name, std::uint64_t coins, std::uint32_t wealth = 0)
    {
        BlockBuilder b(CMD_USER_INFO);
        b.seat(15).gbk(16, name).bytes(48, QByteArray("m3")).byte(64, 1).u64le(96, coins).gbk(112, QStringLiteral("新手"));
        b.bytes(168, bytesOf(name)).gbk(184, tag).u32le(234, wealth);
        run(b);
    }
    // A hand that position `dealerSeat` deals, with the stake dice `a` and `b` doubling it.
    void handStart(int dealerSeat, int a, int b)
    {
        run(BlockBuilder(CMD_HAND_START).seat(dealerSeat).values({3, 4, a, b}).byte(18, 1));
    }
    QImage shown()
    {
        EXPECT_TRUE(XInput::waitExposed(table));
        input.settle();
        return input.shown(table);
    }
    void save(const QImage& shot, const QRect& r, const char* name)
    {
        if (!qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR"))
            shot.copy(r).save(qEnvironmentVariable("CPQ_SHOT_DIR") + QLatin1Char('/') + QLatin1String(name));
    }
};

bool near(QRgb p, QColor c, int by = 60)
{
    return std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) + std::abs(qBlue(p) - c.blue()) < by;
}

int inkIn(const QImage& img, const QRect& r, QColor ink)
{
    int n = 0;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            n += near(img.pixel(x, y), ink);
    return n;
}

// The ink the label's whole caption makes in the font it is drawn in, with room for all of it,
// on the ground it stands on (dark text's smoothed edges count as ink on a dark ground only).
int wholeInk(const kit::LabelItem& label, QColor ground)
{
    const QFont font = kit::makeFont(label.shownFont());
    const QSize size = QFontMetrics(font).size(0, label.caption()) + QSize(8, 8);
    QImage img(size, QImage::Format_ARGB32);
    img.fill(ground);
    QPainter p(&img);
    p.setFont(font);
    p.setPen(label.foreColor());
    p.drawText(QRect(QPoint(4, 4), size), Qt::AlignLeft | Qt::AlignTop, label.caption());
    p.end();
    return inkIn(img, img.rect(), label.foreColor());
}

// The label shows its caption whole: the ink on the screen inside its box (left of `edge`)
// is all the ink the caption makes.
void expectShownWhole(const QImage& shot, const kit::LabelItem& label, double edge = 1e9, QColor ground = Qt::black)
{
    SCOPED_TRACE(label.caption().toStdString());
    EXPECT_TRUE(label.captionFits()) << "at " << label.shownFont().size << " points";
    QRect box = label.pixelRect().toAlignedRect();
    box.setRight(std::min(box.right(), int(std::ceil(edge)) - 1));
    const int whole = wholeInk(label, ground);
    ASSERT_GT(whole, 0);
    EXPECT_GE(inkIn(shot, box, label.foreColor()), whole * 97 / 100) << "of " << whole;
}

// The dealer's name that fills the 16-byte field shows whole in 本局庄家, at a player's
// table (the seating notice, then the hand) and at a watched table (the hand).
TEST(OnDesktopReading, TheDealersLongNameShowsWhole)
{
    for (const bool watcher : {false, true}) {
        SCOPED_TRACE(watcher ? "watcher" : "player");
        ReadTable t;
        CPQ_NEEDS_SCREEN(t.input);
        t.c.connection.commandLine.isSpectator = watcher;
        t.c.table.state.Detail[1].username = nameOf(Long16);
        if (!watcher)
            t.run(BlockBuilder(CMD_CONTINUE).seat(4).value(3, 2));
        t.handStart(4, 2, 5);
        const kit::LabelItem& name = *t.v.lbZhuang;
        ASSERT_TRUE(name.isVisible());
        EXPECT_EQ(name.caption(), Long16);
        EXPECT_GE(name.shownFont().size, 9);
        EXPECT_LT(name.shownFont().size, 12);
        const QImage shot = t.shown();
        expectShownWhole(shot, name);
        // A short name keeps the design's 12 points.
        if (!watcher) {
            t.save(shot, t.v.img_zhuang->pixelRect().toAlignedRect().united(name.pixelRect().toAlignedRect()).adjusted(-8, -8, 8, 8),
                   "dealer-long-name.png");
            t.c.table.state.Detail[1].username = nameOf(LiSi);
            t.handStart(4, 2, 5);
            EXPECT_EQ(name.shownFont().size, 12);
            expectShownWhole(t.shown(), name);
        }
    }
}

// With both bonuses shown, the stake dice stand beside the dice badge after its figure and
// cover none of the wealth badge: its words and its figure are on the screen as drawn.
TEST(OnDesktopReading, TheStakeDiceLeaveBothBadgesReadable)
{
    ReadTable t;
    CPQ_NEEDS_SCREEN(t.input);
    t.c.dispatcher.state.SeatWealthMultipliers = {0, 0, 0, 0};
    t.ownRecord(QStringLiteral("栎舟"), QuYou, 12000, 8);
    t.handStart(1, 6, 6);
    TableView& v = t.v;
    ASSERT_TRUE(v.Imgwealth->isVisible() && v.lbwealth->isVisible() && v.imgBeishu->isVisible());
    ASSERT_TRUE(v.imgsezi(0).isVisible() && v.imgsezi(1).isVisible());
    EXPECT_EQ(v.lblDifen->caption(), "12");
    const QImage shot = t.shown();

    const auto textRect = [](const kit::LabelItem& l) {
        const QFontMetricsF fm(kit::makeFont(l.shownFont()));
        return QRectF(l.pixelRect().topLeft(), QSizeF(fm.horizontalAdvance(l.caption()), fm.height()));
    };
    // The words of a badge: the bounds of its gold, where the badge stands.
    const auto gold = [](QRgb p) { return qAlpha(p) > 128 && qRed(p) > 180 && qGreen(p) > 140 && qBlue(p) < 140; };
    const auto words = [&gold](const kit::ImageItem& badge) {
        const QImage art = badge.picture().image().convertToFormat(QImage::Format_ARGB32);
        QRect r;
        for (int y = 0; y < art.height(); ++y)
            for (int x = 0; x < art.width(); ++x)
                if (gold(art.pixel(x, y)))
                    r |= QRect(x, y, 1, 1);
        return QRectF(r).translated(badge.pixelRect().topLeft());
    };
    for (int i = 0; i <= 1; ++i) {
        const QRectF die = v.imgsezi(i).pixelRect();
        SCOPED_TRACE(i);
        EXPECT_FALSE(die.intersects(words(*v.Imgwealth)));
        EXPECT_FALSE(die.intersects(textRect(*v.lbwealth)));
        EXPECT_FALSE(die.intersects(words(*v.imgBeishu)));
        EXPECT_FALSE(die.intersects(textRect(*v.lblDifen)));
        // Beside the dice badge, after its figure, on its row.
        EXPECT_GE(die.left(), textRect(*v.lblDifen).right());
        EXPECT_LT(die.left(), v.Imgwealth->pixelRect().left());
        EXPECT_TRUE(die.top() < v.imgBeishu->pixelRect().bottom() && die.bottom() > v.imgBeishu->pixelRect().top());
    }
    // On the screen: every gold pixel of the wealth badge's words, and the figure's ink.
    const QImage art = v.Imgwealth->picture().image().convertToFormat(QImage::Format_ARGB32);
    const QPoint at = v.Imgwealth->pixelRect().topLeft().toPoint();
    int goldPixels = 0, shownGold = 0;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            if (gold(art.pixel(x, y))) {
                ++goldPixels;
                shownGold += near(shot.pixel(at + QPoint(x, y)), QColor::fromRgb(art.pixel(x, y)), 30);
            }
    ASSERT_GT(goldPixels, 0);
    EXPECT_GE(shownGold, goldPixels * 98 / 100) << "of " << goldPixels;
    expectShownWhole(shot, *v.lbwealth);
    expectShownWhole(shot, *v.lblDifen);
    t.save(shot, v.imgBeishu->pixelRect().toAlignedRect().united(v.lbwealth->pixelRect().toAlignedRect()).adjusted(-8, -8, 8, 8),
           "badges-with-dice.png");
}

// At the own seat the tag and the 16-byte name, and coins of sixteen digits, end at the
// system message lists and the chat line, none of them under those, on the full-size table
// and on the smaller one; on the full-size table they show whole (on the smaller one the
// 102 pixels left of the lists hold them only at a size too small to read, so they keep
// 7.5 points and end at the lists' edge).
TEST(OnDesktopReading, TheOwnSeatsNameAndCoinsShowWholeBesideTheSystemMessages)
{
    for (const QSize screen : {QSize(1280, 1024), QSize(800, 600)}) {
        SCOPED_TRACE(screen.width());
        ReadTable t(screen);
        CPQ_NEEDS_SCREEN(t.input);
        t.ownRecord(QStringLiteral("栎舟"), Long16, 1000000000000000ULL);
        const kit::LabelItem& name = t.v.Nid(0);
        const kit::LabelItem& coins = t.v.Cash(0);
        EXPECT_EQ(name.caption(), "[栎舟] " + Long16);
        EXPECT_EQ(coins.caption(), "1000000000000000金币");
        const double edge = t.c.form.Sysmsg(0).left();
        ASSERT_EQ(edge, t.c.form.chat.Chat->left());
        const QImage shot = t.shown();
        for (const kit::LabelItem* l : {&name, &coins}) {
            EXPECT_LE(l->pixelRect().right(), edge) << l->caption().toStdString();
            EXPECT_GE(l->shownFont().size, 7.5);
            if (screen.width() > 1024)
                expectShownWhole(shot, *l, edge);
        }
        // The other seats keep their labels' widths.
        EXPECT_EQ(t.v.Nid(1).width(), t.v.Nid(2).width());
        EXPECT_GT(t.v.Nid(1).width(), name.width());
        t.save(shot, QRect(int(name.left()) - 120, int(name.top()) - 40, 480, 100),
               screen.width() == 800 ? "own-seat-panel-800.png" : "own-seat-panel.png");
    }
}

// The pointer on 欧阳王五爱打麻将's avatar opens the player card: every value, the 16-byte
// name and points of sixteen digits among them, shows whole on the card's cream, a value too
// wide for its column at the card's 12 points in the largest size down to 9 that holds it.
TEST(OnDesktopReading, ThePlayerCardShowsEveryValueWhole)
{
    ReadTable t;
    CPQ_NEEDS_SCREEN(t.input);
    UserDetail& d = t.c.table.state.Detail[1];
    d.username = nameOf(Long16);
    d.sex = 1;
    d.area = QStringLiteral("乌鲁木齐");
    d.points = 1000000000000000.0;
    d.viptier = 6;
    d.logins = d.drops = d.wins = d.losses = 2147483647;
    kit::ImageItem& avatar = t.v.Tou(1);
    avatar.show();
    ASSERT_TRUE(XInput::waitExposed(t.table));
    const QPoint at = avatar.pixelRect().center().toPoint();
    t.input.glide(t.table, at - QPoint(6, 6), at, 4);
    ASSERT_TRUE(XInput::waitUntil([&] { return t.c.shell.information && t.c.shell.information->isVisible(); }));
    Information& card = *t.c.shell.information;
    ASSERT_TRUE(XInput::waitExposed(card.surface()));
    t.input.settle();
    const QImage shot = t.input.shown(card.surface());
    EXPECT_EQ(card.Inf(0).caption(), Long16);
    EXPECT_EQ(card.Inf(3).caption(), "1000000000000000");
    const QImage art = card.picture().image();
    for (int i = 0; i <= 8; ++i) {
        const kit::LabelItem& value = card.Inf(i);
        SCOPED_TRACE(i);
        EXPECT_GE(value.shownFont().size, 9);
        EXPECT_EQ(value.shownFont().size < 12, i == 0 || i == 3);
        // The value stands on the card's cream from end to end, clear of its frame.
        const QRect box = value.pixelRect().toAlignedRect();
        const QColor cream = art.pixelColor(box.topLeft() + QPoint(1, 1));
        ASSERT_LT(box.right(), art.width());
        EXPECT_TRUE(near(art.pixel(box.topRight() + QPoint(0, 1)), cream, 30)) << box.right();
        expectShownWhole(shot, value, 1e9, cream);
    }
    if (!qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR"))
        shot.save(qEnvironmentVariable("CPQ_SHOT_DIR") + QStringLiteral("/player-card.png"));
}

// WCAG's contrast ratio of two colours.
double contrast(QColor a, QColor b)
{
    const auto lum = [](QColor c) {
        const auto ch = [](double v) {
            v /= 255;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * ch(c.red()) + 0.7152 * ch(c.green()) + 0.0722 * ch(c.blue());
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The exchange window opened with the jade exchange button: every prize name (white) and
// price line (green) of the first page stands on a ground it can be read on.
TEST(OnDesktopReading, TheExchangeWindowsPrizeNamesCanBeRead)
{
    ReadTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ExchangeFrm* opened = t.openExchange();
    ASSERT_TRUE(opened) << "the exchange window did not come up";
    ExchangeFrm& w = *opened;
    t.input.settle();
    const QImage shot = t.input.shown(w.surface());
    EXPECT_EQ(w.title1(1).caption(), "手机话费-10元");
    EXPECT_EQ(w.title1(5).caption(), "iPad4-16G");
    for (int k = 1; k <= 8; ++k) {
        for (const kit::LabelItem* l : {&w.title1(k), &w.title2(k)}) {
            SCOPED_TRACE(l->caption().toStdString());
            // The ground: the label's box and a margin round it, less the text's own ink.
            const QRect box = l->pixelRect().toAlignedRect().adjusted(-3, -3, 3, 3).intersected(shot.rect());
            std::vector<int> reds, greens, blues;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (!near(shot.pixel(x, y), l->foreColor(), 40)) {
                        reds.push_back(qRed(shot.pixel(x, y)));
                        greens.push_back(qGreen(shot.pixel(x, y)));
                        blues.push_back(qBlue(shot.pixel(x, y)));
                    }
            ASSERT_FALSE(reds.empty());
            const auto median = [](std::vector<int>& v) {
                std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
                return v[v.size() / 2];
            };
            const QColor ground(median(reds), median(greens), median(blues));
            EXPECT_GE(contrast(l->foreColor(), ground), 4.5) << "on " << ground.name().toStdString();
            EXPECT_GT(inkIn(shot, box, l->foreColor()), 0);
        }
    }
    if (!qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR"))
        shot.save(qEnvironmentVariable("CPQ_SHOT_DIR") + QStringLiteral("/exchange-window.png"));
}

// Every prize name and price line of the three pages (paged with real presses on the strip)
// shows whole inside its cell, the column's share of the window round its picture, and
// inside the window: the caption fits its label, the label lies in the cell, and all the
// caption's ink is on the screen in it.
TEST(OnDesktopReading, EveryPrizeNameShowsWholeInsideItsCell)
{
    ReadTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ExchangeFrm* opened = t.openExchange();
    ASSERT_TRUE(opened) << "the exchange window did not come up";
    ExchangeFrm& w = *opened;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        if (page > 1) {
            // Apart from the last press, so that the two make no double click.
            t.input.click(w.surface(), w.pageUp->pixelRect().center().toPoint() + QPoint(12 * (page - 2), 0));
            ASSERT_TRUE(XInput::waitUntil([&] { return w.curPage == page; }));
        }
        t.input.settle();
        const QImage shot = t.input.shown(w.surface());
        for (int k = 1; k <= 8; ++k) {
            const QRectF picture = w.exchangelist(k).pixelRect();
            const QRectF cell(picture.left() - 15.5, 0, 116, shot.height());
            for (const kit::LabelItem* l : {&w.title1(k), &w.title2(k)}) {
                if (l->caption().isEmpty())
                    continue;
                SCOPED_TRACE(l->caption().toStdString());
                const QRectF box = l->pixelRect();
                EXPECT_GE(box.left(), cell.left());
                EXPECT_LE(box.right(), cell.right());
                EXPECT_GE(l->shownFont().size, 9);
                EXPECT_TRUE(QRectF(shot.rect()).contains(box));
                if (l == &w.title1(k)) // the price lines are of two lines and green: their box is checked
                    expectShownWhole(shot, *l);
            }
        }
        if (page == 1 && !qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR"))
            shot.save(qEnvironmentVariable("CPQ_SHOT_DIR") + QStringLiteral("/exchange-window-names.png"));
    }
}

} // namespace
} // namespace cpq::test
