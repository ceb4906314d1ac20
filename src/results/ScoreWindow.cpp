/*
 * Builds the Score window: three avatar images and three name labels across the top, three tall
 * list boxes for result lines beneath them, and three short list boxes for final lines below
 * those. Form_Load scales the window and turns on scroll synchronisation, and State_Scroll then
 * keeps the three tall lists at the same top row. Until Form_Load runs, isScrollSyncOn stays
 * false, so scrolling before that moves only the one list.
 */
#include "results/ScoreWindow.h"

#include "media/PictureLoad.h"

namespace cpq {
namespace {

const QColor ListBack(0x95, 0x71, 0x49);     // &H00497195
const QColor NameColor(0xFF, 0xFF, 0x80);    // &H0080FFFF
constexpr std::uint32_t FinalLinesColor = 0xC0; // dark red

struct Place {
    double left, top, width, height;
};

} // namespace

ScoreWindow::ScoreWindow() : ResultWindow(QStringLiteral("Score"))
{
    setCaption(QStringLiteral("战绩板"));
    setGeometry(0, 0, 7545, 8130);
    setPicture(designPicture(QStringLiteral("Score")));
    // Seven places so that each index matches the State control array; entry 3 is left empty
    // because the loop below never creates list 3.
    const Place lists[7] = {{210, 2040, 2280, 4890}, {2670, 2040, 2250, 4920}, {5070, 2040, 2265, 4920}, {},
                            {210, 7170, 2280, 750},  {2670, 7170, 2250, 750},  {5070, 7170, 2265, 750}};
    const Place tou[3] = {{1020, 600, 795, 855}, {3450, 600, 795, 855}, {5790, 600, 795, 855}};
    const Place id[3] = {{210, 1560, 2250, 210}, {2760, 1560, 2130, 210}, {5040, 1560, 2250, 210}};
    for (int i = 0; i <= 2; ++i) {
        auto& t = create<kit::ImageItem>(QStringLiteral("Tou"));
        t.setStretch(true);
        t.setGeometry(tou[i].left, tou[i].top, tou[i].width, tou[i].height);
        Tou.set(i, t);
        auto& l = create<kit::LabelItem>(QStringLiteral("ID"));
        l.setGeometry(id[i].left, id[i].top, id[i].width, id[i].height);
        // Each label shows 玩家 followed by its seat index 0..2 until something else sets the
        // caption.
        l.setCaption(QStringLiteral("玩家%1").arg(i));
        l.setFont(kit::FontSpec{QStringLiteral("宋体"), 10.5, true});
        l.setForeColor(NameColor);
        l.setAlignment(kit::Align::Center);
        l.setTransparent(true);
        ID.set(i, l);
    }
    for (int i : {0, 1, 2, 4, 5, 6}) {
        auto& s = create<kit::ListBox>(QStringLiteral("State"));
        const Place& p = lists[i];
        s.setGeometry(p.left, p.top, p.width, p.height);
        s.setFont(kit::FontSpec{QStringLiteral("宋体"), 9, true});
        s.setBackColor(ListBack);
        // Only the short lists 4..6 get FinalLinesColor; the tall lists keep the default text
        // colour.
        if (i >= 4)
            s.setForeColorValue(FinalLinesColor);
        State.set(i, s);
    }
    // One handler serves the whole array and receives the index of the list that scrolled.
    State.events().scroll = [this](int i) { State_Scroll(i); };
    loadButtons(6720, 7080);
    mouse.down = [this](const kit::MouseEvent&) { dragWindow(); };
}

void ScoreWindow::Form_Load(float scaleX, float scaleY)
{
    setWidth(7545.0 * scaleX);
    setHeight(8130.0 * scaleY);
    isScrollSyncOn = true;
}

void ScoreWindow::State_Scroll(int index)
{
    // Only the tall lists 0..2 lead; the short lists scroll on their own. Clearing the flag stops
    // the setTopIndex calls below from starting this handler again for the other lists.
    if (index >= 3 || !isScrollSyncOn)
        return;
    isScrollSyncOn = false;
    // If list 1 is scrolled to top row 5, lists 0 and 2 are both set to top row 5.
    const int top = State(index).topIndex();
    for (int j = 0; j <= 2; ++j)
        if (j != index)
            State(j).setTopIndex(top);
    isScrollSyncOn = true;
}

} // namespace cpq
