/*
 * Checks the two result windows built on kit controls. ScoreWindow shows result lists that scroll
 * together, hover-lit buttons and a background drag. HeroWindow shows a table of hand rows, whose
 * lists share a selection and scroll position and map a double-clicked row back to its hand
 * number. The window size scales with the layout factors given to Form_Load, while control
 * geometry stays in unscaled twips. Mouse handlers take pixel points, so the tests convert twip
 * positions through twipsToPixels.
 */
#include "results/HeroWindow.h"
#include "results/ScoreWindow.h"

#include "platform/kit/Units.h"

#include <gtest/gtest.h>
#include "ResultsPrint.h"

using namespace cpq;

namespace {

void fill(kit::ListBox& l, int n)
{
    for (int i = 0; i < n; ++i)
        l.addItem(QStringLiteral("line %1").arg(i));
}

// Control geometry is in twips and the mouse handlers take pixels, so positions are divided by
// kit::TwipsPerPixel.
QPointF twipsToPixels(double x, double y) { return {x / kit::TwipsPerPixel, y / kit::TwipsPerPixel}; }

} // namespace

TEST(ScoreWindow, SizeFollowsTheLayoutFactorsAndControlsStay)
{
    for (float scale : {1.0f, 0.78125f}) {
        ScoreWindow w;
        w.Form_Load(scale, scale);
        // At the 0.78125 factor the width becomes 7545 × 0.78125. The controls checked below keep
        // their unscaled twip rectangles.
        EXPECT_DOUBLE_EQ(w.width(), 7545.0 * scale);
        EXPECT_DOUBLE_EQ(w.height(), 8130.0 * scale);
        EXPECT_EQ(w.State(1).geometry(), QRectF(2670, 2040, 2250, 4920));
        EXPECT_EQ(w.State(6).geometry(), QRectF(5070, 7170, 2265, 750));
        EXPECT_EQ(w.Image1(1).geometry(), QRectF(7080, 150, 270, 270));
        EXPECT_EQ(w.ID(2).caption(), QStringLiteral("玩家2"));
        EXPECT_EQ(w.State(0).foreColorValue(), kit::SystemWindowText);
        EXPECT_EQ(w.State(4).foreColorValue(), 0xC0u);
        EXPECT_TRUE(w.isScrollSyncOn);
    }
}

TEST(ScoreWindow, HoverPicturesAndButtons)
{
    ScoreWindow w;
    w.Form_Load(1, 1);
    EXPECT_EQ(w.Image1(0).pictureId(), 977);
    w.Image1_MouseMove(0);
    // The tag records which buttons are lit: "1" while lit, "0" after the background resets them.
    w.Image1_MouseMove(1); // straight from one button to the other: both stay lit
    EXPECT_EQ(w.Image1(0).pictureId(), 978);
    EXPECT_EQ(w.Image1(1).pictureId(), 980);
    EXPECT_EQ(w.Image1(1).tag, QStringLiteral("1"));
    w.Form_MouseMove();
    EXPECT_EQ(w.Image1(0).pictureId(), 977);
    EXPECT_EQ(w.Image1(1).pictureId(), 979);
    EXPECT_EQ(w.Image1(0).tag, QStringLiteral("0"));
    for (int i = 0; i <= 1; ++i) {
        w.show();
        w.Image1_Click(i);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(ScoreWindow, ResultListsScrollTogether)
{
    ScoreWindow w;
    w.Form_Load(1, 1);
    for (int i : {0, 1, 2, 4, 5, 6})
        fill(w.State(i), 40);
    // Only lists 0 to 2 follow each other's top index. Moving list 5 changes neither list 1 nor
    // list 4.
    w.State(1).setTopIndex(10);
    EXPECT_EQ(w.State(0).topIndex(), 10);
    EXPECT_EQ(w.State(2).topIndex(), 10);
    w.State(5).setTopIndex(2);
    EXPECT_EQ(w.State(1).topIndex(), 10);
    EXPECT_EQ(w.State(4).topIndex(), 0);
    // A shorter list goes as far as it can.
    w.State(2).clear();
    fill(w.State(2), 12);
    w.State(0).setTopIndex(30);
    EXPECT_EQ(w.State(1).topIndex(), w.State(0).topIndex());
    // With 12 lines, list 2 clamps its top index to at most 11 when list 0 asks for 30.
    EXPECT_LE(w.State(2).topIndex(), 11);
}

// Which presses ask for the drag; that a right-button drag then moves the window, through the
// X server under a window manager, OnDesktopTable.TheResultAndVipWindowsAreDraggedByAnyButton…
// shows.
TEST(ScoreWindow, MouseHandlersCalledOnTheBackgroundAloneStartADrag)
{
    ScoreWindow w;
    w.Form_Load(1, 1);
    int drags = 0;
    w.startDrag = [&] { ++drags; };
    // A right-button press and release on the background asks for one drag. The left-button
    // presses on an avatar, a name and a button that follow add none.
    w.mouseDown(kit::RightButton, 0, twipsToPixels(3000, 100));
    w.mouseUp(kit::RightButton, 0, twipsToPixels(3000, 100));
    EXPECT_EQ(drags, 1);
    w.mouseDown(kit::LeftButton, 0, twipsToPixels(1200, 800)); // an avatar
    w.mouseUp(kit::LeftButton, 0, twipsToPixels(1200, 800));
    w.mouseDown(kit::LeftButton, 0, twipsToPixels(1000, 1600)); // a name
    w.mouseUp(kit::LeftButton, 0, twipsToPixels(1000, 1600));
    w.mouseDown(kit::LeftButton, 0, twipsToPixels(6800, 200)); // a button
    w.mouseUp(kit::LeftButton, 0, twipsToPixels(6800, 200));
    EXPECT_EQ(drags, 1);
}

TEST(HeroWindow, SizeAndControls)
{
    for (float scale : {1.0f, 0.78125f}) {
        HeroWindow w;
        w.Form_Load(scale, scale);
        EXPECT_DOUBLE_EQ(w.width(), 8640.0 * scale);
        EXPECT_DOUBLE_EQ(w.height(), 6750.0 * scale);
        // Num and the three Grade lists are laid out as the columns of one table. Their twip
        // rectangles do not change with the scale.
        EXPECT_EQ(w.Num->geometry(), QRectF(180, 1545, 1500, 4200));
        EXPECT_EQ(w.Grade(2).geometry(), QRectF(6375, 1545, 2040, 4200));
        EXPECT_EQ(w.Label1->caption(), QStringLiteral("点击查看明细"));
        EXPECT_EQ(w.Image1(0).pictureId(), 977);
    }
}

TEST(HeroWindow, ListsMoveAsOneTable)
{
    HeroWindow w;
    w.Form_Load(1, 1);
    for (int h = 1; h <= 40; ++h)
        w.addRow(static_cast<std::int16_t>(h), QString::number(h), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    w.Grade(1).setListIndex(4);
    // A press on a Grade list copies its selected index to Num and the other Grade lists and
    // aligns their top index with Num.
    w.Grade_MouseDown(1);
    EXPECT_EQ(w.Num->listIndex(), 4);
    EXPECT_EQ(w.Grade(0).listIndex(), 4);
    EXPECT_EQ(w.Grade(2).listIndex(), 4);
    const int top = w.Num->topIndex();
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(w.Grade(i).topIndex(), top);

    // Scrolling Num drags every Grade list along. Scrolling a Grade list alone moves only that
    // list.
    w.Num->setTopIndex(12);
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(w.Grade(i).topIndex(), 12);
    w.Grade(2).setTopIndex(20); // its own scroll bar moves nothing else
    EXPECT_EQ(w.Num->topIndex(), 12);
    EXPECT_EQ(w.Grade(0).topIndex(), 12);
}

TEST(HeroWindow, DoubleClickLoadsTheRowsOwnHandByTheHandler)
{
    HeroWindow w;
    w.Form_Load(1, 1);
    std::vector<int> shown;
    w.showHand = [&](std::int16_t h) { shown.push_back(h); };
    // With an argument of -1 the selection is read from Num, and with i it is read from Grade(i).
    // With nothing selected, hand 0 is shown.
    w.List_DblClick(-1); // nothing selected: hand 0
    for (std::int16_t h : {1, 2, 4}) // hand 3 ended without a sheet
        w.addRow(h, QString::number(h), {});
    w.Num->setListIndex(2);
    // Row 2 maps to hand 4, not 3, because RowHands keeps the hand number given to addRow for each
    // row.
    w.List_DblClick(-1);
    w.Grade(1).setListIndex(0);
    w.List_DblClick(1);
    EXPECT_EQ(shown, (std::vector<int>{0, 4, 1}));
    // clearAll empties both the lists and RowHands, so later double-clicks cannot reach stale
    // hands.
    w.clearAll();
    EXPECT_EQ(w.Num->listCount(), 0);
    EXPECT_TRUE(w.RowHands.empty());
}

TEST(HeroWindow, MouseHandlersCalledOnTotalsAndButtonsStartNoDrag)
{
    HeroWindow w;
    w.Form_Load(1, 1);
    int drags = 0;
    w.startDrag = [&] { ++drags; };
    const auto downUp = [&](double x, double y) {
        w.mouseDown(kit::LeftButton, 0, twipsToPixels(x, y));
        w.mouseUp(kit::LeftButton, 0, twipsToPixels(x, y));
    };
    downUp(4000, 200);  // background
    downUp(2700, 600);  // an avatar
    downUp(2500, 1200); // a name
    downUp(300, 260);   // the hint label
    // The background, avatars, names and the hint label each start a drag. The totals and the
    // buttons start none.
    EXPECT_EQ(drags, 4);
    downUp(2500, 6200); // a total
    downUp(7850, 200);  // a button
    EXPECT_EQ(drags, 4);
}
