// The main window sized to the screen and the table laid out, on three screens.
#include "shell/Layout.h"

#include "media/PictureStore.h"
#include "media/ResourceIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace cpq;

namespace {

// Everything the layout functions need, built for one screen size. The members are initialised in
// declaration order, so dispatch, table, plugin and tournament already exist when start is built
// from them. Moving start above them would hand it members that are not yet constructed.
struct Table {
    MainForm form;
    ShellState shell;
    MainWindowState window;
    DispatchState dispatch;
    TableState table;
    PluginState plugin;
    TournamentState tournament;
    LayoutStarts start{dispatch, table, plugin, tournament};
    ResourceIds ids;
    // Counts the calls of the frame callback passed to applyScreenScaling.
    int frames = 0;

    explicit Table(QSize screen)
    {
        // The order matters: InitResourceIds takes shell.ScaleX, which only applyScreenScaling
        // sets, and the two layout calls use both.
        applyScreenScaling(form, shell, screen, [this] { ++frames; });
        InitResourceIds(ids, shell.ScaleX);
        LayoutTableControls(form, shell, window, start, ids);
        LayoutTablePanels(form, shell, start, ids);
    }
};

void expectAt(const kit::Control& c, double left, double top)
{
    // The control's name and index go into each message, so a failure inside a loop over an array
    // names its element.
    EXPECT_DOUBLE_EQ(c.left(), left) << c.name().toStdString() << "(" << c.index() << ")";
    EXPECT_DOUBLE_EQ(c.top(), top) << c.name().toStdString() << "(" << c.index() << ")";
}

void expectRect(const kit::Control& c, double left, double top, double width, double height)
{
    expectAt(c, left, top);
    EXPECT_DOUBLE_EQ(c.width(), width) << c.name().toStdString() << "(" << c.index() << ")";
    EXPECT_DOUBLE_EQ(c.height(), height) << c.name().toStdString() << "(" << c.index() << ")";
}

// Gives an item's position in the container's item list, which is its stacking order: later items
// lie on top. An item that is absent gives the list's size.
int zIndex(const kit::Container& c, const kit::Item* item)
{
    const auto& v = c.items();
    return int(std::find(v.begin(), v.end(), item) - v.begin());
}

// One Table is built per suite and shared by its tests. A test that changes it, as the top-bar
// render does, must put it back.
class LayoutSmall : public ::testing::Test {
protected:
    static void SetUpTestSuite() { t = new Table({800, 600}); }
    static void TearDownTestSuite() { delete t; }
    static Table* t;
};
Table* LayoutSmall::t = nullptr;

class LayoutFull : public ::testing::Test {
protected:
    static void SetUpTestSuite() { t = new Table({1024, 768}); }
    static void TearDownTestSuite() { delete t; }
    static Table* t;
};
Table* LayoutFull::t = nullptr;

} // namespace

TEST(LayoutScreen, WindowTableAndFactorsFollowTheScreen)
{
    struct Case {
        QSize screen;
        QRectF window;
        QRectF pic1;
        float scale;
        int frames;
    } cases[] = {
        {{800, 600}, {0, 0, 12000, 9000}, {0, 0, 12000, 9000}, 0.78125f, 0},
        {{1024, 768}, {0, 0, 15360, 11520}, {0, 0, 15360, 11520}, 1.0f, 0},
        {{1280, 1024}, {0, 0, 15600, 11940}, {120, 300, 15360, 11520}, 1.0f, 2},
        {{1280, 720}, {0, 0, 15600, 10800}, {120, 0, 15360, 10800}, 0.78125f, 1},
    };
    for (const auto& c : cases) {
        MainForm form;
        ShellState shell;
        int frames = 0;
        applyScreenScaling(form, shell, c.screen, [&] { ++frames; });
        const QString at = QStringLiteral("%1x%2").arg(c.screen.width()).arg(c.screen.height());
        EXPECT_EQ(QRectF(form.left(), form.top(), form.width(), form.height()), c.window) << at.toStdString();
        EXPECT_EQ(form.Pic1->geometry(), c.pic1) << at.toStdString();
        EXPECT_EQ(shell.ScaleX, c.scale) << at.toStdString();
        EXPECT_EQ(shell.ScaleY, c.scale) << at.toStdString();
        EXPECT_EQ(frames, c.frames) << at.toStdString();
        expectAt(*form.imgDinglan, 0, 0);
    }
}

TEST_F(LayoutSmall, SmallScreenSwapsTheBackgroundAndShrinksTheTopBar)
{
    const Table& s = *t;
    EXPECT_TRUE(s.form.Pic1->picture().isNull()) << "the full-size table picture is cleared";
    const QImage small = s.form.Pic2->picture().image();
    ASSERT_FALSE(small.isNull());
    EXPECT_EQ(small.size(), QSize(800, 600));
    // What Pic1 shows at a point the top bar does not cover is the small background.
    s.form.imgDinglan->hide();
    QImage shot(s.form.Pic1->surface()->size(), QImage::Format_ARGB32);
    s.form.Pic1->surface()->render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    s.form.imgDinglan->show();
    EXPECT_EQ(shot.pixelColor(5, 300), small.pixelColor(5, 300));
    expectRect(*s.form.imgDinglan, 0, 0, 800, 75);
    EXPECT_TRUE(s.form.imgDinglan->stretch());
    EXPECT_EQ(s.form.Sysmsg(0).fontSize(), 8);
    EXPECT_EQ(s.form.Sysmsg(1).fontSize(), 8);
}

TEST_F(LayoutSmall, SeatLabelsAndLocationStripScaleUnrounded)
{
    const MainForm& f = t->form;
    // Small-screen positions are the full ones times 0.78125, kept as fractions: 181 gives
    // 141.40625 and 700 gives 546.875.
    expectAt(f.table.Nid(0), 141.40625, 546.875);
    expectRect(*f.imgLocation, 493.75, 510.9375, 307.8125, 30.46875);
    EXPECT_TRUE(f.imgLocation->stretch());
    expectAt(*f.Location, 593.75, 521.875);
    expectAt(f.match.lbl_score(2), 397.65625, 31.25);
    expectAt(f.match.lbl_sort(1), 128.90625, 50.0);
    expectAt(f.table.Level(1), 128.90625, 48.4375);
    // Label sizes are not scaled.
    EXPECT_EQ(f.table.Nid(1).width(), 161);
}

TEST_F(LayoutFull, SeatLabelsAndLocationButtons)
{
    const MainForm& f = t->form;
    struct Case {
        const ControlArray<LabelItem>* array;
        double pos[3][2];
    } cases[] = {
        {&f.table.Nid, {{181, 700}, {165, 15}, {852, 15}}},   {&f.table.Cash, {{181, 724}, {165, 40}, {852, 40}}},
        {&f.table.Level, {{181, 744}, {165, 62}, {852, 62}}}, {&f.match.lbl_score, {{181, 724}, {165, 40}, {509, 40}}},
        {&f.match.lbl_sort, {{181, 744}, {165, 64}, {509, 64}}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 3; ++i) {
            expectAt((*c.array)(i), c.pos[i][0], c.pos[i][1]);
            EXPECT_TRUE((*c.array)(i).isVisible());
        }
    // On seat 2 the score labels sit 343 left of the nickname: 852 minus 509.
    EXPECT_EQ(f.table.Nid(2).left() - f.match.lbl_score(2).left(), 343);
    for (auto [img, id, left] : {std::tuple{f.chat.imgword1, 660, 640.0}, std::tuple{f.chat.imgword2, 664, 668.0}}) {
        EXPECT_EQ(img->tag, "0");
        EXPECT_EQ(img->pictureId(), id);
        expectAt(*img, left, 660);
    }
    // The strip lies behind its buttons and its label.
    const kit::Container& p = *f.Pic1;
    EXPECT_LT(zIndex(p, f.imgLocation), zIndex(p, f.chat.imgword1));
    EXPECT_LT(zIndex(p, f.imgLocation), zIndex(p, f.chat.imgword2));
    EXPECT_LT(zIndex(p, f.imgLocation), zIndex(p, f.Location));
}

TEST(LayoutButtonBar, PicturesSizesAndPositionsOnBothScales)
{
    // Both scales' first button pictures must exist, or the sizes read from them would be empty.
    if (!hasPicture(103) || !hasPicture(381))
        GTEST_SKIP() << "the picture store is not generated yet";
    struct Case {
        QSize screen;
        int ids[9];
        QSizeF size; // buttons 1..8, from their pictures
        QPointF b0, b1, b4, b5, b8;
    } cases[] = {
        {{1024, 768},
         {101, 103, 105, 109, 111, 113, 115, 117, 119},
         {55, 31},
         {573, 730},
         {648, 699},
         {858, 699},
         {648, 731},
         {858, 731}},
        {{800, 600},
         {101, 381, 383, 387, 389, 391, 393, 395, 397},
         {43, 24},
         {447.65625, 570.3125},
         {506.25, 546.09375},
         {670.3125, 546.09375},
         {506.25, 571.09375},
         {670.3125, 571.09375}},
    };
    for (const auto& c : cases) {
        Table t(c.screen);
        const MainForm& f = t.form;
        for (int i = 0; i <= 8; ++i) {
            EXPECT_EQ(f.AnNiu(i).pictureId(), c.ids[i]) << i;
            EXPECT_TRUE(f.AnNiu(i).isVisible()) << i;
            EXPECT_EQ(t.dispatch.AnNiuLocked[i], i == 2) << "only the new-game button starts locked";
            EXPECT_FALSE(t.window.AnNiuHover[i]);
            if (i > 0) {
                EXPECT_EQ(QSizeF(f.AnNiu(i).width(), f.AnNiu(i).height()), c.size) << i;
            }
        }
        EXPECT_EQ(QSizeF(f.AnNiu(0).width(), f.AnNiu(0).height()), QSizeF(48, 30));
        auto pos = [&](int i) { return QPointF(f.AnNiu(i).left(), f.AnNiu(i).top()); };
        EXPECT_EQ(pos(0), c.b0);
        EXPECT_EQ(pos(1), c.b1);
        EXPECT_EQ(pos(4), c.b4);
        EXPECT_EQ(pos(5), c.b5);
        EXPECT_EQ(pos(8), c.b8);
        // Created in order, each on top of the one before.
        for (int i = 1; i < 8; ++i)
            EXPECT_LT(zIndex(*f.Pic1, &f.AnNiu(i)), zIndex(*f.Pic1, &f.AnNiu(i + 1)));
    }
}

TEST_F(LayoutFull, ClaimButtonsTileImagesAndDiceHolders)
{
    const MainForm& f = t->form;
    for (int i = 0; i <= 5; ++i) {
        const ImageItem& op = f.table.Operation(i);
        expectAt(op, 358 + 50 * i, 461);
        EXPECT_FALSE(op.isVisible());
        EXPECT_FALSE(op.isEnabled());
        // Element 0 has no picture. The others use 141 plus 3 per index, so 144 for 1 up to 156
        // for 5.
        EXPECT_EQ(op.pictureId(), i == 0 ? 0 : 141 + 3 * i);
    }
    // Tiles: 1..83 stacked in creation order, element 0 raised above them all; all hidden.
    ASSERT_EQ(f.table.MJ_Image.count(), 84);
    for (int i = 1; i < 83; ++i)
        EXPECT_LT(zIndex(*f.Pic1, &f.table.MJ_Image(i)), zIndex(*f.Pic1, &f.table.MJ_Image(i + 1)));
    // Element 0 is added to the stack after element 83, so it lies above every other tile.
    EXPECT_GT(zIndex(*f.Pic1, &f.table.MJ_Image(0)), zIndex(*f.Pic1, &f.table.MJ_Image(83)));
    for (const ImageItem* tile : f.table.MJ_Image.all()) {
        EXPECT_FALSE(tile->isVisible());
        EXPECT_EQ(tile->geometry(), QRectF(148, 128, 41, 57));
    }
    for (int i = 0; i <= 15; ++i) {
        EXPECT_EQ(f.table.SZ_Image(i).pictureId(), 161 + i);
        EXPECT_EQ(f.table.SZ_Image(i).container(), static_cast<const kit::Container*>(&f)) << "on the window itself";
        EXPECT_EQ(f.table.SZ_Image(i).isVisible(), i == 0);
    }
    for (int i = 1; i <= 2; ++i)
        EXPECT_FALSE(f.table.OK(i).isVisible());
    expectAt(f.table.OK(2), 900, 280);
}

TEST_F(LayoutSmall, ClaimButtonsStepByTheScaledWidth)
{
    const MainForm& f = t->form;
    // The step and the places are the full ones times 0.78125: 50 gives 39.0625, and 358 and 461
    // give 279.6875 and 360.15625.
    EXPECT_DOUBLE_EQ(f.table.Operation(0).width(), 39.0625);
    for (int i = 0; i <= 5; ++i)
        expectAt(f.table.Operation(i), 279.6875 + 39.0625 * i, 360.15625);
}

TEST(LayoutLists, SystemMessageListsOnBothScales)
{
    struct Case {
        QSize screen;
        double height, top0, top1, left, width;
    } cases[] = {
        {{1024, 768}, 13, 696, 709, 312, 281},
        {{800, 600}, 12.15625, 541.75, 553.90625, 243.75, 219.53125},
    };
    for (const auto& c : cases) {
        Table t(c.screen);
        for (int i = 0; i <= 1; ++i) {
            const ListBox& l = t.form.Sysmsg(i);
            expectRect(l, c.left, i == 0 ? c.top0 : c.top1, c.width, c.height);
            EXPECT_FALSE(l.widget()->isHidden());
        }
        EXPECT_FALSE(t.form.chat.Chat->widget()->isHidden());
        EXPECT_EQ(t.form.font.size, 10);
    }
}

TEST(LayoutMarks, ScaleDependentPlacesAndFonts)
{
    struct Case {
        QSize screen;
        double zhuangLeft, zhuangTop, labelLeft, labelDrop;
        double tipLeft, tipTop;
        QRectF bank;
        QPointF sezi0, sezi1; // after the dice badge, on its row
        double wealthLeft;    // the wealth badge after the dice
        double levelFont, difenFont, numberFont, lbfontLeft;
    } cases[] = {
        {{1024, 768}, 880, 104, 896, 44, 400, 316, {699, 658, 54, 31}, {453, 137}, {477, 137}, 505, 10.5, 18, 18, 424},
        {{1280, 1024}, 880, 104, 896, 44, 400, 316, {699, 658, 54, 31}, {453, 137}, {477, 137}, 505, 10.5, 18, 18, 424},
        {{800, 600},
         640.625,
         81.25,
         653.125,
         46.875,
         313,
         247,
         {546.09375, 514.0625, 42.1875, 24.21875},
         {373.15625, 107.46875},
         {397.15625, 107.46875},
         425.15625,
         8,
         16,
         12,
         321.25},
    };
    for (const auto& c : cases) {
        Table t(c.screen);
        const MainForm& f = t.form;
        expectAt(*f.table.img_zhuang, c.zhuangLeft, c.zhuangTop);
        EXPECT_TRUE(f.table.img_zhuang->stretch());
        expectAt(*f.table.lbZhuang, c.labelLeft, c.zhuangTop + c.labelDrop);
        EXPECT_FALSE(f.table.img_zhuang->isVisible());
        EXPECT_GT(zIndex(*f.Pic1, f.table.lbZhuang), zIndex(*f.Pic1, f.table.img_zhuang));
        expectAt(*f.table.img_tip, c.tipLeft, c.tipTop);
        expectRect(*f.props.Bank, c.bank.x(), c.bank.y(), c.bank.width(), c.bank.height());
        EXPECT_TRUE(f.props.Bank->isVisible());
        expectAt(f.table.imgsezi(0), c.sezi0.x(), c.sezi0.y());
        expectAt(f.table.imgsezi(1), c.sezi1.x(), c.sezi1.y());
        EXPECT_DOUBLE_EQ(f.table.Imgwealth->left(), c.wealthLeft);
        EXPECT_EQ(f.table.Level(0).fontSize(), c.levelFont);
        // Cash(0) keeps 9 whatever the scale.
        EXPECT_EQ(f.table.Cash(0).fontSize(), 9) << "Cash(0) keeps the description's font";
        EXPECT_EQ(f.table.lblDifen->fontSize(), c.difenFont);
        EXPECT_EQ(f.table.Number->fontSize(), c.numberFont);
        for (int i = 0; i <= 2; ++i)
            EXPECT_DOUBLE_EQ(f.table.lbfont(i).left(), c.lbfontLeft);
        // The first pane sits 2 pixels inside its placeholder, the second covers its own.
        expectRect(*f.WebBrowser1, f.Bird->left() + 2, f.Bird->top() + 2, f.Bird->width(), f.Bird->height());
        EXPECT_TRUE(f.WebBrowser1->widget()->isHidden());
        EXPECT_EQ(f.WebBrowser2->geometry(), f.imgAd2->geometry());
    }
}

TEST_F(LayoutFull, AvatarsBadgesSpeechAndStartValues)
{
    const Table& s = *t;
    const MainForm& f = s.form;
    expectRect(f.table.Tou(0), 10, 668, 85, 90);
    expectRect(f.table.Tou(1), 7, 15, 70, 62);
    expectRect(f.table.Tou(2), 693, 15, 70, 62);
    EXPECT_TRUE(f.table.Tou(1).isVisible() && f.table.Tou(2).isVisible());
    EXPECT_LT(zIndex(*f.Pic1, &f.table.Tou(0)), zIndex(*f.Pic1, &f.table.Tou(2)));
    // Avatar 1 is added after the top bar, so it draws over it.
    EXPECT_GT(zIndex(*f.Pic1, &f.table.Tou(1)), zIndex(*f.Pic1, f.imgDinglan)) << "avatars above the top bar";
    for (int i = 0; i <= 2; ++i)
        EXPECT_FALSE(f.table.img_vip(i).isVisible());
    expectAt(f.table.img_vip(2), 740, 60);
    // The picture id falls back to 0 when picture 680 is not in the store.
    EXPECT_EQ(f.rewards.ImgJadeTask->pictureId(), hasPicture(680) ? 680 : 0);
    EXPECT_FALSE(f.rewards.ImgJadeTask->isVisible());
    EXPECT_TRUE(f.rewards.ImgJadeExch->isVisible());
    expectAt(f.chat.Speak(0), 130, 300);
    expectAt(f.chat.tsSpeak(1), 760, 300);
    expectAt(f.chat.Speak(2), 528, 128);
    expectAt(f.chat.tsSpeak(2), 282, 526);
    expectRect(f.table.Piaoimg(2), 704, 112, 55, 28);
    EXPECT_FALSE(f.table.Piaoimg(0).isEnabled());
    expectRect(*f.table.imgNoPiao, 504, 486, 70, 29);
    EXPECT_TRUE(f.table.imgNoPiao->stretch());
    for (int i = 0; i <= 3; ++i)
        EXPECT_FALSE(f.table.Img_An(i).isVisible());
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(f.match.lbl_matchinfo(i).caption(), "");

    const DispatchState& st = s.dispatch;
    // These are the start values the layout leaves: a continue is due, every flag is off and the
    // room base is 200.
    EXPECT_TRUE(st.isContinueDue);
    EXPECT_FALSE(st.isHandOpen || st.isSpeakBoxOn || st.isSeatInfoCounting || s.table.isVipAnimOn ||
                 s.plugin.Prop_ExitDeferred);
    EXPECT_EQ(s.tournament.roombase, 200);
    EXPECT_EQ(s.plugin.Prop_SheetPhase, 0);
    EXPECT_EQ(st.WealthText, "");
}
