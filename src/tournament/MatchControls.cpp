// The handlers of the tournament panels and buttons: opening, closing, dragging, paging,
// row clicks, the sign-up button, the hover pictures and their resets, the entry toggle
// and the jade exchange button.
#include "tournament/MatchControls.h"

#include "controls/InodePic.h"
#include "media/PictureLoad.h"
#include "platform/Error.h"
#include "tournament/MatchMessages.h"
#include "tournament/MatchPanel.h"
#include "tournament/MatchRanking.h"
#include "tournament/MatchShared.h"

#include <cmath>

namespace cpq {

namespace {

void gif(int id, kit::PictureHolder& target)
{
    LoadResGif(id, PictureResourceType, target);
}

// A hover picture, loaded once per change.
void hover(kit::ImageItem& c, int id)
{
    // Tag "1" means the hover picture is already showing, so repeated move events do not reload
    // it.
    if (c.tag != QStringLiteral("1")) {
        c.tag = QStringLiteral("1");
        gif(id, c);
    }
}

// The normal picture back, loaded once per change.
void unhover(kit::ImageItem& c, int id, bool onlyWhenActive = false)
{
    // With onlyWhenActive, a disabled or hidden button keeps its picture. The sign button,
    // disabled after a click and showing its sent picture, is therefore not reset.
    if (onlyWhenActive && !(c.isEnabled() && c.isVisible()))
        return;
    if (c.tag != QStringLiteral("0")) {
        c.tag = QStringLiteral("0");
        gif(id, c);
    }
}

// One step of a panel's drag; false for a move of less than 5 pixels both ways, which moves
// nothing.
bool drag(Tournament& t, kit::PictureBox& panel, QString& flag, const kit::MouseEvent& e, bool release)
{
    // DragX and DragY hold the press point saved by the panel's down handler.
    TournamentState& s = t.state;
    const double dx = e.x - s.DragX;
    const double dy = e.y - s.DragY;
    // Release clears the drag flag and moves by the final offset, even one under 5 pixels.
    if (release) {
        flag.clear();
        panel.move(panel.left() + dx, panel.top() + dy);
        return true;
    }
    // Example: a press at (10,10) and a move to (13,12) give offsets 3 and 2, both under 5, so
    // nothing moves.
    if (std::fabs(dx) < 5 && std::fabs(dy) < 5)
        return false;
    panel.move(panel.left() + dx, panel.top() + dy);
    panel.update();
    return true;
}

void matchPage(Tournament& t, bool next)
{
    MatchView& v = t.view;
    // The current page lives in the panel's tag and the last page in LblshowPage(0)'s tag; paging
    // stops at either end.
    const int page = tagNumber(v.Pic_matchDetail->tag);
    std::int16_t target;
    if (next) {
        if (page >= tagNumber(v.LblshowPage(0).tag))
            return;
        target = static_cast<std::int16_t>(page + 1);
    } else {
        if (page <= 1)
            return;
        target = static_cast<std::int16_t>(page - 1);
    }
    InitCurMatchShow(t, target);
    // After the page is rebuilt, the detail shows the entry held by the first row's start label.
    ShowMatchDetail(t, static_cast<std::int16_t>(tagNumber(v.LblMathStart(0).tag)));
}

} // namespace

void ImgShowMatch_MouseDown(Tournament& t)
{
    TournamentState& s = t.state;
    MatchView& v = t.view;
    // A nonzero lastShowMatch means the zoom is still running, so presses are ignored until its
    // callback clears it. std::max keeps a tick of 0 from reading as idle.
    if (s.lastShowMatch > 0)
        return;
    s.lastShowMatch = std::max(1, matchTick(t));
    // A second press on a shown panel only hides it and frees the guard.
    if (v.Pic_matchDetail->isVisible()) {
        v.Pic_matchDetail->hide();
        s.lastShowMatch = 0;
        return;
    }
    // Only one panel is open at a time, so the ranking panel is hidden first.
    v.Pic_sortDetail->hide();
    auto page = static_cast<std::int16_t>(tagNumber(v.Pic_matchDetail->tag));
    InitCurMatchShow(t, page);
    ShowMatchDetail(t, static_cast<std::int16_t>(tagNumber(v.LblMathStart(0).tag)));
    kit::Container& table = *v.Pic_matchDetail->container();
    // The 620 by 400 panel grows from the button to the table's centre; on a 1000-wide table its
    // left is (1000 - 620) / 2 = 190.
    ZoomShowPicture(t, *v.Pic_matchDetail, 620, 400, (table.scaleWidth() - 620) / 2, (table.scaleHeight() - 400) / 2,
                    v.ImgShowMatch->left(), v.ImgShowMatch->top(), [&t] { t.state.lastShowMatch = 0; });
}

void ImgCloseList_Click(Tournament& t, int index)
{
    // Index 0 is the match panel and 1 the ranking panel. Other indexes do nothing, as in the
    // paging handlers.
    if (index == 0)
        t.view.Pic_matchDetail->hide();
    else if (index == 1)
        t.view.Pic_sortDetail->hide();
}

void panelKeyDown(Tournament& t, int index, int keyCode)
{
    if (keyCode != 27)
        return;
    kit::PictureBox& panel = index == 0 ? *t.view.Pic_matchDetail : *t.view.Pic_sortDetail;
    if (panel.isVisible())
        panel.hide();
}

void ImgUppage_Click(Tournament& t, int index)
{
    if (index == 0)
        matchPage(t, false);
    else if (index == 1)
        sortPage(t, false);
}

void ImgDownpage_Click(Tournament& t, int index)
{
    if (index == 0)
        matchPage(t, true);
    else if (index == 1)
        sortPage(t, true);
}

void LblMathStart_Click(Tournament& t, int index)
{
    const TournamentState& s = t.state;
    // Each row's start label tag holds its entry number. Entries outside 1..CurMatchShowNum, or
    // whose definition lies outside 1..AllMatchNum, are ignored.
    const int entry = tagNumber(t.view.LblMathStart(index).tag);
    if (entry < 1 || entry > s.CurMatchShowNum)
        return;
    const int def = at(s.CurMatchShow, entry).DefIndex;
    if (def < 1 || def > s.AllMatchNum)
        return;
    ShowMatchDetail(t, static_cast<std::int16_t>(entry));
}

void ImgSign_Click(Tournament& t)
{
    MatchView& v = t.view;
    // The shown detail's entry number sits in the name label's tag.
    const int entry = tagNumber(v.LblShowName->tag);
    if (entry < 1 || entry > t.state.CurMatchShowNum)
        return;
    // Disabling before sending keeps a second click from sending 72 again; picture 1544 and tag
    // "2" mark the sent state.
    v.ImgSign->setEnabled(false);
    Send72(t, at(t.state.CurMatchShow, entry).CId);
    gif(1544, *v.ImgSign);
    v.ImgSign->tag = QStringLiteral("2");
}

void ImgOpenMatchBtn_MouseUp(Tournament& t)
{
    MatchView& v = t.view;
    const double left = 3 * t.scaleX();
    // Tag "0" makes the next hover reload, choosing 1563 or 1565 by the list's new state.
    v.ImgOpenMatchBtn->tag = QStringLiteral("0");
    // When the list is shown, it is hidden and the button parks at the left edge. When hidden, the
    // list is shown there and the button sits 94 pixels right of it.
    if (v.ImgShowMatch->isVisible()) {
        gif(1562, *v.ImgOpenMatchBtn);
        v.ImgShowMatch->hide();
        v.ImgOpenMatchBtn->setLeft(left);
    } else {
        gif(1564, *v.ImgOpenMatchBtn);
        v.ImgShowMatch->setLeft(left);
        v.ImgOpenMatchBtn->setLeft(v.ImgShowMatch->left() + 94);
        v.ImgShowMatch->show();
    }
}

void ImgJadeExch_MouseUp(Tournament& t)
{
    if (t.hooks.toggleExchange)
        t.hooks.toggleExchange();
}

void Pic_matchDetail_MouseMove(Tournament& t)
{
    MatchView& v = t.view;
    // Moving over the panel's background ends every hover: the list's MouseOut runs first, then
    // each hovered row goes back to 1522 and each button to its normal picture.
    t.matchListName->MouseOut();
    for (kit::ImageItem* row : v.ImgMatch.all())
        if (tagNumber(row->tag) != 0) {
            row->tag = QStringLiteral("0");
            gif(1522, *row);
        }
    unhover(*v.ImgSign, 1527, true);
    unhover(v.ImgUppage(0), 1535, true);
    unhover(v.ImgDownpage(0), 1538, true);
    unhover(v.ImgCloseList(0), 1514);
}

void Pic_sortDetail_MouseMove(Tournament& t)
{
    MatchView& v = t.view;
    unhover(v.ImgCloseList(1), 1514);
    unhover(v.ImgUppage(1), 1529, true);
    unhover(v.ImgDownpage(1), 1532, true);
    unhover(*v.ImgRefresh, 1552, true);
}

void wireMatchControls(Tournament& t)
{
    MatchView& v = t.view;
    TournamentState& s = t.state;
    // Every handler captures t, its view or its state by reference, so the Tournament must outlive
    // these controls.
    t.showMatch->events.mouseDown = [&t](const kit::MouseEvent&) { ImgShowMatch_MouseDown(t); };
    t.showSort->events.mouseDown = [&t](const kit::MouseEvent&) { ImgShowSort_MouseDown(t); };
    v.ImgCloseList.events().click = [&t](int i) { ImgCloseList_Click(t, i); };
    v.ImgCloseList.events().move = [&v](int i, const kit::MouseEvent&) { hover(v.ImgCloseList(i), 1515); };
    v.ImgUppage.events().click = [&t](int i) { ImgUppage_Click(t, i); };
    v.ImgUppage.events().move = [&v](int i, const kit::MouseEvent&) {
        // Panel 0 hovers page-up with 1536 and panel 1 with 1530. Page-down likewise gets 1539 and
        // 1533, one above the normal pictures that unhover restores.
        if (v.ImgUppage(i).isVisible())
            hover(v.ImgUppage(i), (1 - i) * 6 + 1530);
    };
    v.ImgDownpage.events().click = [&t](int i) { ImgDownpage_Click(t, i); };
    v.ImgDownpage.events().move = [&v](int i, const kit::MouseEvent&) { hover(v.ImgDownpage(i), (1 - i) * 6 + 1533); };
    v.ImgSign->mouse.click = [&t] { ImgSign_Click(t); };
    v.ImgSign->mouse.move = [&v](const kit::MouseEvent&) { hover(*v.ImgSign, 1528); };
    v.ImgRefresh->mouse.click = [&t] { ImgRefresh_Click(t); };
    v.ImgRefresh->mouse.move = [&t](const kit::MouseEvent&) { ImgRefresh_MouseMove(t); };
    v.ImgOpenMatchBtn->mouse.up = [&t](const kit::MouseEvent&) { ImgOpenMatchBtn_MouseUp(t); };
    v.ImgOpenMatchBtn->mouse.move = [&v](const kit::MouseEvent&) {
        hover(*v.ImgOpenMatchBtn, v.ImgShowMatch->isVisible() ? 1565 : 1563);
    };
    kit::ImageItem& jade = *t.rewardsView.ImgJadeExch;
    jade.mouse.up = [&t](const kit::MouseEvent&) { ImgJadeExch_MouseUp(t); };
    jade.mouse.move = [&jade](const kit::MouseEvent&) { hover(jade, 1561); };

    // Drags, with the hover resets of each panel.
    auto& matchMouse = v.Pic_matchDetail->ownMouse();
    matchMouse.down = [&t, &s, &v](const kit::MouseEvent& e) {
        if (e.button != kit::LeftButton)
            return;
        // The match panel's drag flag lives in ImgShowSign's tag, while the ranking panel uses its
        // own tag.
        v.ImgShowSign->tag = QStringLiteral("1");
        s.DragX = e.x;
        s.DragY = e.y;
    };
    matchMouse.move = [&t, &v](const kit::MouseEvent& e) {
        Pic_matchDetail_MouseMove(t);
        // Hover resets run on every move; the panel moves only while the flag is "1" and the left
        // button is held.
        if (v.ImgShowSign->tag == QStringLiteral("1") && e.button == kit::LeftButton)
            drag(t, *v.Pic_matchDetail, v.ImgShowSign->tag, e, false);
    };
    matchMouse.up = [&t, &v](const kit::MouseEvent& e) {
        if (e.button == kit::LeftButton)
            drag(t, *v.Pic_matchDetail, v.ImgShowSign->tag, e, true);
    };
    auto& sortMouse = v.Pic_sortDetail->ownMouse();
    sortMouse.down = [&s, &v](const kit::MouseEvent& e) {
        if (e.button != kit::LeftButton)
            return;
        v.Pic_sortDetail->tag = QStringLiteral("1");
        s.DragX = e.x;
        s.DragY = e.y;
    };
    sortMouse.move = [&t, &v](const kit::MouseEvent& e) {
        // A drag of less than 5 pixels leaves the ranking panel as it is, its buttons too.
        if (v.Pic_sortDetail->tag == QStringLiteral("1") && e.button == kit::LeftButton &&
            !drag(t, *v.Pic_sortDetail, v.Pic_sortDetail->tag, e, false))
            return;
        Pic_sortDetail_MouseMove(t);
    };
    sortMouse.up = [&t, &v](const kit::MouseEvent& e) {
        if (e.button == kit::LeftButton)
            drag(t, *v.Pic_sortDetail, v.Pic_sortDetail->tag, e, true);
    };

    // Row clicks and hovers, for the rows there and those the panel loads.
    v.ImgMatch.events().click = [&t](int r) { LblMathStart_Click(t, r); };
    v.ImgMatch.events().move = [&v](int r, const kit::MouseEvent&) {
        // A row turns to 1523 once on hover, and Pic_matchDetail_MouseMove turns it back to 1522.
        if (tagNumber(v.ImgMatch(r).tag) != 1) {
            v.ImgMatch(r).tag = QStringLiteral("1");
            gif(1523, v.ImgMatch(r));
        }
    };
    // Clicks on a row's name, start, left and count labels open the same detail as the row
    // picture.
    for (auto* a : {&v.LblMathName, &v.LblMathStart, &v.LblMathLeft, &v.LblMathNum})
        a->events().click = [&t](int r) { LblMathStart_Click(t, r); };
}

} // namespace cpq
