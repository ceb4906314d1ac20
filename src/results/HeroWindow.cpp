/*
 * Builds the History window's controls in twips and keeps its four lists, Num and the three Grade
 * columns, moving as one table. A click in Num or a press in a Grade column copies that list's
 * selected row and top row to the others, and a scroll of Num copies its top row. addRow appends
 * one row to every list and its hand to RowHands, so a row index found by a double-click maps back
 * to the hand that made it.
 */
#include "results/HeroWindow.h"

#include "media/PictureLoad.h"

namespace cpq {
namespace {

const QColor ListBack(0x95, 0x71, 0x49);  // &H00497195
const QColor NameColor(0xFF, 0xFF, 0x80); // &H0080FFFF
const QColor TotalColor(0xC0, 0, 0);      // &H000000C0

kit::FontSpec boldFont(double points) { return kit::FontSpec{QStringLiteral("宋体"), points, true}; }

} // namespace

HeroWindow::HeroWindow() : ResultWindow(QStringLiteral("Hero"))
{
    setCaption(QStringLiteral("英雄榜"));
    setGeometry(0, 0, 8640, 6750);
    setPicture(designPicture(QStringLiteral("Hero")));
    // Left edges in twips of each seat column's controls, indexed by seat position.
    const double gradeLeft[3] = {1875, 4125, 6375};
    const double sumLeft[3] = {1920, 4200, 6480};
    const double touLeft[3] = {2610, 4800, 7080};
    const double idLeft[3] = {1830, 4080, 6360};
    for (int i = 0; i <= 2; ++i) {
        auto& t = create<kit::ImageItem>(QStringLiteral("Tou"));
        t.setStretch(true);
        t.setGeometry(touLeft[i], 525, 615, 615);
        Tou.set(i, t);
        auto& id = create<kit::LabelItem>(QStringLiteral("ID"));
        id.setGeometry(idLeft[i], 1170, 2100, 210);
        id.setCaption(QStringLiteral("玩家%1").arg(i));
        id.setFont(boldFont(10.5));
        id.setForeColor(NameColor);
        id.setAlignment(kit::Align::Center);
        id.setTransparent(true);
        ID.set(i, id);
        auto& s = create<kit::LabelItem>(QStringLiteral("sumScore"));
        s.setGeometry(sumLeft[i], 6120, 1935, 375);
        s.setFont(boldFont(12));
        s.setForeColor(TotalColor);
        s.setAlignment(kit::Align::Center);
        s.setTransparent(true);
        sumScore.set(i, s);
    }
    // Presses on the avatars, names, caption label and background all start a window drag.
    Tou.events().down = [this](int, const kit::MouseEvent&) { dragWindow(); };
    ID.events().down = [this](int, const kit::MouseEvent&) { dragWindow(); };
    sumScore.events().down = [](int, const kit::MouseEvent&) {}; // a press on a total does not drag
    Label1 = &create<kit::LabelItem>(QStringLiteral("Label1"));
    Label1->setGeometry(240, 240, 1350, 210);
    Label1->setFont(boldFont(10.5));
    Label1->setForeColor(NameColor);
    Label1->setTransparent(true);
    Label1->setCaption(QStringLiteral("点击查看明细"));
    Label1->setAutoSize(true);
    Label1->mouse.down = [this](const kit::MouseEvent&) { dragWindow(); };

    Num = &create<kit::ListBox>(QStringLiteral("Num"));
    Num->setGeometry(180, 1545, 1500, 4200);
    Num->setFont(boldFont(10.5));
    Num->setBackColor(ListBack);
    Num->mouse.click = [this] { Num_Click(); };
    Num->scroll = [this] { Num_Scroll(); };
    // Num's double-click passes -1, so List_DblClick reads the row from Num rather than from a
    // Grade column.
    Num->mouse.dblClick = [this] { List_DblClick(-1); };
    for (int i = 0; i <= 2; ++i) {
        auto& g = create<kit::ListBox>(QStringLiteral("Grade"));
        g.setGeometry(gradeLeft[i], 1545, 2040, 4200);
        g.setFont(boldFont(10.5));
        g.setBackColor(ListBack);
        Grade.set(i, g);
    }
    Grade.events().down = [this](int i, const kit::MouseEvent&) { Grade_MouseDown(i); };
    Grade.events().dblClick = [this](int i) { List_DblClick(i); };
    // The two base-class buttons go at these left edges, in twips.
    loadButtons(7800, 8160);
    mouse.down = [this](const kit::MouseEvent&) { dragWindow(); };
}

void HeroWindow::Form_Load(float scaleX, float scaleY)
{
    // The window keeps its design size of 8640 x 6750 twips, multiplied by the layout factors.
    setWidth(8640.0 * scaleX);
    setHeight(6750.0 * scaleY);
    surface()->setWindowState(Qt::WindowNoState);
    // Scrolls each non-empty column to its last row, so the newest hand is in view.
    for (int i = 0; i <= 2; ++i)
        if (Grade(i).listCount() > 0)
            Grade(i).setTopIndex(Grade(i).listCount() - 1);
    // Scroll syncing stays off until the window is loaded; Num_Scroll returns early before this
    // point.
    isScrollSyncOn = true;
}

void HeroWindow::addRow(std::int16_t hand, const QString& numText, const std::array<QString, 3>& grades)
{
    Num->addItem(numText);
    // RowHands grows with Num, one entry per row, so the two stay in step.
    RowHands.push_back(hand);
    for (int i = 0; i <= 2; ++i)
        Grade(i).addItem(grades[static_cast<std::size_t>(i)]);
}

void HeroWindow::clearAll()
{
    Num->clear();
    RowHands.clear();
    for (int i = 0; i <= 2; ++i) {
        Grade(i).clear();
        sumScore(i).setCaption(QString());
        ID(i).setCaption(QString());
        Tou(i).clearPicture();
    }
}

void HeroWindow::Num_Click()
{
    const int row = Num->listIndex();
    const int top = Num->topIndex();
    for (int i = 0; i <= 2; ++i) {
        kit::ListBox& g = Grade(i);
        // A Grade column shorter than Num keeps its selection, but its top row still follows.
        if (row < g.listCount())
            g.setListIndex(row);
        g.setTopIndex(top);
    }
}

void HeroWindow::Num_Scroll()
{
    if (!isScrollSyncOn)
        return;
    // The flag is cleared while the tops are set, so a scroll raised during the sync returns at
    // once instead of syncing again.
    isScrollSyncOn = false;
    const int top = Num->topIndex();
    for (int i = 0; i <= 2; ++i)
        Grade(i).setTopIndex(top);
    isScrollSyncOn = true;
}

void HeroWindow::Grade_MouseDown(int index)
{
    kit::ListBox& pressed = Grade(index);
    const int row = pressed.listIndex();
    const int top = pressed.topIndex();
    if (row < Num->listCount())
        Num->setListIndex(row); // raises Num_Click at once when the row changes
    // Num takes the pressed column's top row even when the selected row does not exist in Num.
    Num->setTopIndex(top);
    for (int j = 0; j <= 2; ++j) {
        // The pressed column already shows this row and top, so it is skipped.
        if (j == index)
            continue;
        kit::ListBox& g = Grade(j);
        if (row < g.listCount())
            g.setListIndex(row);
        g.setTopIndex(top);
    }
}

void HeroWindow::List_DblClick(int index)
{
    const kit::ListBox& list = index < 0 ? *Num : Grade(index);
    const int row = list.listIndex();
    // No selection (-1), or a row beyond RowHands, sends hand 0.
    const std::int16_t hand =
        row >= 0 && row < static_cast<int>(RowHands.size()) ? RowHands[static_cast<std::size_t>(row)] : 0;
    // The Score window comes in front of this one, which stays where it is: sent to the back,
    // it would take the table behind other programs' windows with it, as a window manager
    // lowers an owned window together with its owner.
    if (showHand)
        showHand(hand);
}

} // namespace cpq
