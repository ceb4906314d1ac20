/*
 * Lays out and fills the tournament panel: its entry buttons, the instance list at five per page,
 * the detail of one instance, and the ranking side. initMatchUI runs the one-time layout while
 * only row 0 exists, then resets every control. ShowMatchList uses InitCurMatchShow to bind
 * instances to definitions, draws page 1 and shows the entry buttons. ShowMatchDetail fills the
 * right side for one shown entry. State is kept in control tags: Pic_matchDetail holds the current
 * page, LblMathStart(r) holds a normal row's entry index, LblshowPage(0) holds the page count, and
 * LblShowName holds the detail's entry.
 */
#include "tournament/MatchPanel.h"

#include "controls/InodePic.h"
#include "controls/MoveWord.h"
#include "media/PictureLoad.h"
#include "media/XmlText.h"
#include "platform/Error.h"
#include "tournament/MatchConfig.h"
#include "tournament/MatchControls.h"
#include "tournament/MatchTime.h"
#include "tournament/Tournament.h"

#include <cmath>

namespace cpq {

namespace {

// Entry e sits on page (e-1)/5+1, in row (e-1)%5. For example, entry 7 is page 2, row 1.
constexpr int RowsPerPage = 5;
const QString Title = QStringLiteral("翠屏雀");
const QColor FieldColour{248, 206, 178};

void gif(int id, kit::PictureHolder& target)
{
    LoadResGif(id, PictureResourceType, target);
}

kit::Picture gifPicture(int id)
{
    return LoadResGifPicture(id, PictureResourceType);
}

// The numeric value of a tag or caption ("" and words count as 0).
int number(const QString& text)
{
    const double v = std::nearbyint(leadingNumber(text));
    // Values outside 16 signed bits give 0, and so does NaN, because every comparison with it is
    // false. A tag of 40000 reads as 0.
    if (!(v >= -32768.0 && v <= 32767.0))
        return 0;
    return static_cast<int>(v);
}

// Packs a colour with red in the low byte and blue in the high byte. For example, bgr(255, 204,
// 50) is 0x32CCFF.
quint32 bgr(int r, int g, int b)
{
    return static_cast<quint32>(r) | static_cast<quint32>(g) << 8 | static_cast<quint32>(b) << 16;
}

// An image button of the tournament: the host keeps the picture's size.
void setButtonPictures(kit::HostBox& host, InodePic& pic, int normal, int mouseIn)
{
    // The host takes the normal picture's size only when that picture loaded. A mouseIn id of 0
    // leaves the mouse-over picture untouched.
    const kit::Picture p = gifPicture(normal);
    pic.setMouseOriPic(p);
    if (!p.isNull()) {
        host.setWidth(p.size().width());
        host.setHeight(p.size().height());
    }
    if (mouseIn)
        pic.setMouseInPic(gifPicture(mouseIn));
}

void showButton(kit::HostBox& host, InodePic& pic)
{
    host.show();
    host.setEnabled(true);
    pic.setEnabled(true);
    host.bringToFront();
}

void hideButton(kit::HostBox& host, InodePic& pic)
{
    host.hide();
    host.setEnabled(false);
    pic.setEnabled(false);
}

QString entryTitle(const TournamentState& s, const MatchInstance& e)
{
    // An instance whose DefIndex lies outside 1 to AllMatchNum shows the bare title.
    if (e.DefIndex < 1 || e.DefIndex > s.AllMatchNum)
        return Title;
    return Title + at(s.AllMatch, e.DefIndex).na;
}

void phaseOne(Tournament& t)
{
    MatchView& v = t.view;
    const float sx = t.scaleX();
    const float sy = t.scaleY();
    // Below a vertical scale of 1, a few lines get 2 extra pixels of gap.
    const bool small = sy < 1.0f;

    // 1.-2.
    v.Pic_matchDetail->hide();
    v.Pic_sortDetail->hide();
    v.ImgCloseList(0).move(592, 8);
    v.ImgCloseList(1).move(592, 8);

    // 3. The image buttons.
    struct Button {
        kit::HostBox* host;
        InodePic* pic;
        int normal, mouseIn;
        QString caption;
        int size;
        quint32 colour;
    } buttons[] = {
        {v.ImgShowMatch, t.showMatch, 1510, 1511, Title, 12, bgr(255, 204, 50)},
        {v.ImgShowSort, t.showSort, 1512, 1513, QStringLiteral(" "), 0, 0},
        {v.ImgMatchListName, t.matchListName, 1520, 0, Title, 12, bgr(255, 204, 50)},
    };
    v.ImgMatchListName->move(5, 5);
    // Each button starts in its normal state with tag "0". A size of 0 keeps the default font and
    // colour.
    for (Button& b : buttons) {
        b.pic->init();
        b.pic->setIState(InodePic::Normal);
        setButtonPictures(*b.host, *b.pic, b.normal, b.mouseIn);
        b.pic->setICaption(b.caption);
        if (b.size) {
            b.pic->setIFontSize(static_cast<qint16>(b.size));
            b.pic->setIColor(b.colour);
        }
        b.host->tag = QStringLiteral("0");
        b.pic->refresh();
    }

    // 4.-5. The entry buttons.
    v.ImgShowMatch->move(3 * sx, 218 * sy);
    // The entry buttons follow the window scale, unlike the fixed panel coordinates elsewhere. The
    // open button sits 94 pixels right of the match button, and the ranking button sits 2 scaled
    // pixels below it.
    v.ImgOpenMatchBtn->move(v.ImgShowMatch->left() + 94, v.ImgShowMatch->top());
    v.ImgShowSort->move(v.ImgShowMatch->left(), v.ImgShowMatch->top() + v.ImgShowMatch->height() + 2 * sy);
    v.ImgShowMatch->hide();
    v.ImgShowSort->hide();
    v.ImgShowSort->bringToFront();
    v.ImgShowMatch->bringToFront();

    // 6. The clocks.
    v.LblServerTime->move(128, 16);
    v.LblServerTime->setCaption(QString());
    v.LblSortTime->move(344, 16);
    v.LblSortTime->setCaption(QString());

    // 7. List row 0.
    v.ImgMatch(0).move(15, 55);
    v.ImgMatch(0).hide();
    kit::LabelItem& name0 = v.LblMathName(0);
    name0.setAutoSize(false);
    name0.setGeometry(25, 60, 175, 25);
    name0.setAlignment(kit::Align::Center);
    kit::LabelItem& start0 = v.LblMathStart(0);
    start0.move(name0.left() + name0.width() + 2, name0.top() + (name0.height() - start0.height()) / 2);
    kit::LabelItem& left0 = v.LblMathLeft(0);
    left0.setAutoSize(false);
    left0.setAlignment(kit::Align::Center);
    // The time-left line takes the name's width and sits directly under it.
    left0.setGeometry(name0.left(), name0.top() + name0.height() + (small ? 2 : 0), name0.width(), left0.height());
    v.LblMathNum(0).move(start0.left(), left0.top());

    // 8. Rows 1 to 4, 65 pixels apart.
    for (int i = 1; i < RowsPerPage; ++i) {
        kit::ImageItem& img = v.ImgMatch.load(i);
        kit::LabelItem& name = v.LblMathName.load(i);
        kit::LabelItem& start = v.LblMathStart.load(i);
        kit::LabelItem& left = v.LblMathLeft.load(i);
        kit::LabelItem& num = v.LblMathNum.load(i);
        img.bringToFront();
        name.bringToFront();
        start.bringToFront();
        left.bringToFront();
        num.bringToFront();
        // Each copy is placed 65 pixels below the one before, so row 4 sits 260 pixels under row
        // 0.
        img.move(v.ImgMatch(0).left(), v.ImgMatch(i - 1).top() + 65);
        name.setAutoSize(false);
        name.setAlignment(kit::Align::Center);
        name.setGeometry(name0.left(), v.LblMathName(i - 1).top() + 65, name0.width(), name0.height());
        start.move(start0.left(), v.LblMathStart(i - 1).top() + 65);
        left.setAutoSize(false);
        left.setAlignment(kit::Align::Center);
        left.setWidth(left0.width());
        left.move(left0.left(), v.LblMathLeft(i - 1).top() + 65);
        num.move(v.LblMathNum(0).left(), v.LblMathNum(i - 1).top() + 65);
    }

    // 9.-11. The detail's four field lines.
    kit::LabelItem& showName = *v.LblShowName;
    showName.setAutoSize(false);
    showName.setGeometry(377, 22, 196, 24);
    showName.setAlignment(kit::Align::Center);
    v.LblShowTip(0).setCaption(QStringLiteral("开赛时间："));
    v.LblShowTip(0).move(showName.left(), 53);
    v.LblShowInfo(0).move(v.LblShowTip(0).left() + v.LblShowTip(0).width(), v.LblShowTip(0).top());
    static const char16_t* const headings[] = {u"人数限制：", u"比赛时长：", u"报名费用："};
    for (int i = 1; i <= 3; ++i) {
        kit::LabelItem& tip = v.LblShowTip.load(i);
        kit::LabelItem& info = v.LblShowInfo.load(i);
        // The three other field lines follow 18 pixels apart under the start line, each with its
        // value just right of its heading.
        tip.move(v.LblShowTip(0).left(), v.LblShowTip(i - 1).top() + 18);
        tip.setCaption(QString::fromUtf16(headings[i - 1]));
        info.move(tip.left() + tip.width(), tip.top());
    }
    for (int i = 0; i <= 3; ++i) {
        for (kit::LabelItem* l : {&v.LblShowTip(i), &v.LblShowInfo(i)}) {
            l->setForeColor(FieldColour);
            kit::FontSpec f = l->font();
            f.name = QStringLiteral("宋体");
            f.size = 10;
            l->setFont(f);
        }
    }

    // 12.-14. Description, prize heading, first prize line.
    kit::LabelItem& note = *v.LblNote;
    kit::FontSpec noteFont = note.font();
    noteFont.name = QStringLiteral("宋体");
    noteFont.size = 10;
    note.setFont(noteFont);
    note.setAutoSize(false);
    note.setGeometry(showName.left() + 3, v.LblShowTip(3).top() + v.LblShowTip(3).height() + 20, showName.width(), 78);
    v.LblPrizeTip->setCaption(QStringLiteral("比赛奖励："));
    v.LblPrizeTip->move(showName.left(), note.top() + note.height() + 5);
    kit::LabelItem& prize0 = v.LblPrizeInfo(0);
    kit::FontSpec prizeFont = prize0.font();
    prizeFont.name = QStringLiteral("宋体");
    prizeFont.size = 10;
    prize0.setFont(prizeFont);
    prize0.setForeColor(FieldColour);
    prize0.setCaption(QString());
    prize0.move(showName.left(), note.top() + note.height() + 9 + (small ? 2 : 0));
    prize0.setAutoSize(true);

    // 15. Countdown, sign-up button and mark.
    v.LblShowLeftTime->setFontSize(18);
    v.LblShowLeftTime->setGeometry(352, 326, 265, 29);
    v.ImgSign->move(496, 360);
    v.ImgShowSign->move(464, 16);

    // 16. Page bars.
    v.ImgUppage(0).move(177, 372);
    v.LblshowPage(0).move(228, 376);
    v.ImgDownpage(0).move(280, 372);
    // Page bar 1 on the ranking side is vertical: up at 256, the count right-aligned in a 50 by 45
    // box, and down at 310.
    v.ImgUppage(1).move(310, 256);
    kit::LabelItem& page1 = v.LblshowPage(1);
    page1.setAutoSize(false);
    page1.setGeometry(280, 282, 50, 45);
    page1.setAlignment(kit::Align::Right);
    v.ImgDownpage(1).move(310, 310);

    // 17. The ranking panel.
    kit::ListBox& list = *v.ListSort;
    list.setForeColor(QColor(255, 255, 255));
    list.setFontSize(10);
    list.setGeometry(23, 68, 300, 320);
    list.setBackColor(QColor(26, 12, 0));
    const QColor red(255, 0, 0);
    v.LblSortInfo(0).move(486, 80);
    v.LblSortInfo(0).setAutoSize(true);
    v.LblSortInfo(0).setForeColor(red);
    v.LblSortInfo(1).move(v.LblSortInfo(0).left(), 130);
    v.LblSortInfo(1).setAutoSize(true);
    v.LblSortInfo(1).setForeColor(red);
    kit::LabelItem& gap = v.LblSortInfo(2);
    gap.setAutoSize(false);
    gap.setGeometry(v.LblSortInfo(0).left(), 185, 58, 20);
    gap.setForeColor(red);
    gap.setAlignment(kit::Align::Center);
    kit::LabelItem& rules = v.LblSortInfo(4);
    rules.setAutoSize(false);
    rules.setGeometry(356, 244, 241, 96);
    kit::FontSpec rulesFont = rules.font();
    rulesFont.name = QStringLiteral("宋体");
    rulesFont.size = 10;
    rules.setFont(rulesFont);
    rules.setForeColor(QColor(255, 197, 96));
    rules.setAlignment(kit::Align::Left);
    kit::LabelItem& left3 = v.LblSortInfo(3);
    left3.setAutoSize(false);
    left3.setGeometry(355, 365, 240, 45);
    left3.setAlignment(kit::Align::Center);

    // 18. The ranking panel's drawing starts as its own picture.
    kit::PictureBox& sort = *v.Pic_sortDetail;
    sort.clearPainting();
    // The drawing layer is cleared and repainted from the panel's own picture, if it has one, so
    // later drawing starts from that picture alone.
    if (!sort.picture().isNull())
        sort.paintPicture(sort.picture().image(), 0, 0);

    // 19.
    v.ImgRefresh->move(560, 368);
    v.LMatchShow->setWidth(324);
    v.LMatchShow->setHeight(166);

    // 20. The result card's lines: 0-2 repeat a row's name, start and time left.
    for (int i = 1; i <= 6; ++i)
        v.LblInfoLMatch.load(i);
    kit::LabelItem* rowLabels[] = {&v.LblMathName(0), &v.LblMathStart(0), &v.LblMathLeft(0)};
    for (int i = 0; i < 3; ++i) {
        kit::LabelItem& card = v.LblInfoLMatch(i);
        const kit::LabelItem& row = *rowLabels[i];
        card.setAlignment(row.alignment());
        card.setAutoSize(row.autoSize());
        card.setWidth(row.width());
        card.setHeight(row.height());
        card.setFontSize(row.fontSize());
        card.setForeColor(row.foreColor());
        // Offsets are measured from row 0's image. Once fillCard moves LMatchShow onto a row's
        // image, these lines fall where that row's name, start and time-left are.
        card.move(row.left() - v.ImgMatch(0).left(), row.top() - v.ImgMatch(0).top());
    }
    for (int i = 3; i <= 6; ++i) {
        kit::LabelItem& card = v.LblInfoLMatch(i);
        card.move(96, 60 + 27 * (i - 3));
        card.setForeColor(QColor(217, 144, 78));
        card.setAutoSize(true);
        kit::FontSpec f = card.font();
        f.name = QStringLiteral("宋体");
        f.size = 14;
        card.setFont(f);
    }
}

void phaseTwo(Tournament& t)
{
    MatchView& v = t.view;
    const float sx = t.scaleX();
    const float sy = t.scaleY();

    // 1.-4.
    v.ImgShowMatch->move(3 * sx, 218 * sy);
    // The entry buttons are repositioned on every reset, so they follow the current scale.
    v.ImgOpenMatchBtn->move(v.ImgShowMatch->left() + 94, v.ImgShowMatch->top());
    v.ImgOpenMatchBtn->hide();
    v.ImgOpenMatchBtn->setEnabled(false);
    v.LMatchShow->hide();
    for (kit::LabelItem* l : v.LblInfoLMatch.all()) {
        l->setCaption(QString());
        l->hide();
    }
    for (auto* c : {static_cast<kit::Control*>(&v.ImgUppage(1)), static_cast<kit::Control*>(&v.ImgDownpage(1))}) {
        c->setEnabled(false);
        c->hide();
    }
    v.LblshowPage(1).setCaption(QString());
    v.LblshowPage(1).hide();
    v.ImgSign->hide();
    v.ImgShowSign->hide();

    // 5.-7. Page bars, close buttons.
    v.ImgUppage(0).setEnabled(false);
    v.ImgDownpage(0).setEnabled(false);
    v.ImgUppage(0).tag = QStringLiteral("0");
    // Page bar 0 starts disabled with gifs 1537 and 1540. InitCurMatchShow enables it with 1535
    // and 1538 only when the list has more than one page.
    gif(1537, v.ImgUppage(0));
    v.ImgDownpage(0).tag = QStringLiteral("0");
    gif(1540, v.ImgDownpage(0));
    v.LblshowPage(0).setCaption(QStringLiteral("1/1"));
    v.ImgUppage(1).tag = QStringLiteral("0");
    gif(1529, v.ImgUppage(1));
    v.ImgDownpage(1).tag = QStringLiteral("0");
    gif(1532, v.ImgDownpage(1));
    v.LblshowPage(1).setCaption(QStringLiteral("1/1"));
    for (int i = 0; i <= 1; ++i) {
        v.ImgCloseList(i).tag = QStringLiteral("0");
        gif(1514, v.ImgCloseList(i));
    }
    v.LblSortInfo(0).tag.clear();
    v.ImgMatchListName->show();

    // 8.-10. Rows, detail, prizes.
    for (int k = 0; k < RowsPerPage; ++k) {
        v.LblMathName(k).tag.clear();
        v.LblMathName(k).setCaption(QString());
        v.LblMathStart(k).setCaption(QString());
        v.LblMathLeft(k).setCaption(QString());
        v.LblMathNum(k).setCaption(QString());
        gif(1522, v.ImgMatch(k));
        v.ImgMatch(k).tag = QStringLiteral("0");
    }
    v.LblShowName->setCaption(QString());
    for (int k = 0; k <= 3; ++k) {
        v.LblShowTip(k).hide();
        v.LblShowInfo(k).setCaption(QString());
    }
    for (kit::LabelItem* l : v.LblPrizeInfo.all()) {
        l->setCaption(QString());
        l->hide();
    }
    v.LblPrizeTip->hide();
    v.LblNote->setCaption(QString());
    v.LblShowLeftTime->setCaption(QString());
    v.Pic_matchDetail->tag.clear();

    // 11.-12. The ranking side.
    v.ListSort->hide();
    v.ListSort->clear();
    v.ListSort->tag.clear();
    for (int k = 0; k <= 4; ++k)
        v.LblSortInfo(k).setCaption(QString());
    v.ImgRefresh->tag = QStringLiteral("2");
    gif(1554, *v.ImgRefresh);
    v.ImgRefresh->setEnabled(false);
    v.ImgRefresh->hide();

    // 13. The ticker.
    t.moveWord1.setGeometry(156 * sx, 97 * sy, 728 * sx, 25 * sy);
    if (auto* marquee = dynamic_cast<MoveWord*>(t.moveWord1.content()))
        marquee->setFontSize(sx < 1.0f ? 10 : 12);
}

} // namespace

void initMatchUI(Tournament& t)
{
    // phaseOne loads rows 1 to 4, so it runs only while row 0 is the only row; every later call
    // just resets.
    if (t.view.ImgMatch.count() == 1)
        phaseOne(t);
    phaseTwo(t);
}

// Hides and disables the match and ranking buttons together with their pictures, and hides and
// disables the open button.
void HideMatchButtons(Tournament& t)
{
    hideButton(*t.view.ImgShowMatch, *t.showMatch);
    hideButton(*t.view.ImgShowSort, *t.showSort);
    t.view.ImgOpenMatchBtn->hide();
    t.view.ImgOpenMatchBtn->setEnabled(false);
}

namespace {

// Empties the list page and the detail. The page bar is hidden and reset to 1/1, and the result
// card is hidden. All five rows are blanked, with their start tags cleared and images hidden. The
// sign controls are hidden, and the detail's captions are emptied. The field headings keep their
// visibility.
void clearListAndDetail(Tournament& t)
{
    MatchView& v = t.view;
    v.ImgUppage(0).hide();
    v.ImgDownpage(0).hide();
    v.LblshowPage(0).hide();
    v.LblshowPage(0).setCaption(QStringLiteral("1/1"));
    v.ImgUppage(0).setEnabled(false);
    v.ImgDownpage(0).setEnabled(false);
    v.ImgUppage(0).tag = QStringLiteral("0");
    gif(1537, v.ImgUppage(0));
    v.ImgDownpage(0).tag = QStringLiteral("0");
    gif(1540, v.ImgDownpage(0));

    v.LMatchShow->hide();
    for (kit::LabelItem* l : v.LblInfoLMatch.all()) {
        l->setCaption(QString());
        l->hide();
    }
    for (int r = 0; r < RowsPerPage; ++r) {
        v.LblMathName(r).setCaption(QString());
        v.LblMathStart(r).setCaption(QString());
        v.LblMathStart(r).tag.clear();
        v.LblMathLeft(r).setCaption(QString());
        v.LblMathNum(r).setCaption(QString());
        gif(1522, v.ImgMatch(r));
        v.ImgMatch(r).tag = QStringLiteral("0");
        v.ImgMatch(r).hide();
    }

    v.ImgShowSign->hide();
    v.ImgSign->hide();
    v.LblShowName->setCaption(QString());
    for (int k = 0; k <= 3; ++k)
        v.LblShowInfo(k).setCaption(QString());
    for (kit::LabelItem* l : v.LblPrizeInfo.all())
        l->setCaption(QString());
    v.LblNote->setCaption(QString());
    v.LblShowLeftTime->setCaption(QString());
    v.LblShowLeftTime->hide();
}

// The row of a current entry.
void fillRow(Tournament& t, int r, int e)
{
    MatchView& v = t.view;
    const MatchInstance& entry = at(t.state.CurMatchShow, e);
    v.LblMathName(r).setCaption(entryTitle(t.state, entry));
    v.LblMathStart(r).setCaption(entry.StratTime);
    QString left, num;
    // Time left and sign-up count appear only with at least one second left and state 0 (time to
    // start) or 1 (time to end). Any other state leaves both lines empty.
    if (entry.SecondsLeft >= 1) {
        const QString duration = TimeNumToStr(entry.SecondsLeft, 0, t.state.G_MatchType);
        if (entry.State == 0)
            left = QStringLiteral("距离开赛时间：") + duration;
        else if (entry.State == 1)
            left = QStringLiteral("距离结束时间：") + duration;
        if (entry.State == 0 || entry.State == 1)
            num = QString::number(entry.SignNum) + QStringLiteral("人已报名");
    }
    v.LblMathLeft(r).setCaption(left);
    v.LblMathNum(r).setCaption(num);
    // The entry index in the start tag lets later redraws find which entry this row shows; result
    // cards never set it.
    v.LblMathStart(r).tag = QString::number(e);
    for (kit::LabelItem* l : {&v.LblMathName(r), &v.LblMathStart(r), &v.LblMathLeft(r), &v.LblMathNum(r)})
        l->show();
    for (kit::LabelItem* l : {&v.LblMathName(r), &v.LblMathStart(r), &v.LblMathLeft(r), &v.LblMathNum(r)})
        l->bringToFront();
}

// The result card of a finished entry, laid over row r.
void fillCard(Tournament& t, int r, int e)
{
    MatchView& v = t.view;
    const MatchInstance& entry = at(t.state.CurMatchShow, e);
    // The card counts as played when EndedStratTime equals LStratTime; otherwise both place and
    // prize read 未参赛.
    const bool played = entry.EndedStratTime == entry.LStratTime;
    v.LMatchShow->move(v.ImgMatch(r).left(), v.ImgMatch(r).top());
    v.LblInfoLMatch(0).setCaption(entryTitle(t.state, entry));
    v.LblInfoLMatch(1).setCaption(entry.LStratTime);
    v.LblInfoLMatch(2).setCaption(QStringLiteral("已结束"));
    if (played) {
        v.LblInfoLMatch(3).setCaption(QStringLiteral("第%1名").arg(entry.Place));
        v.LblInfoLMatch(4).setCaption(QString());
        // The prize is column 1 of the EndedPrizeTab row for the place. If there is no such row,
        // or its prize is empty, the card shows 无.
        const int row = findPrizeRow(entry.EndedPrizeTab, entry.Place);
        if (row >= 0)
            v.LblInfoLMatch(4).setCaption(at(entry.EndedPrizeTab, row)[1]);
        if (v.LblInfoLMatch(4).caption().isEmpty())
            v.LblInfoLMatch(4).setCaption(QStringLiteral("无"));
    } else {
        v.LblInfoLMatch(3).setCaption(QStringLiteral("未参赛"));
        v.LblInfoLMatch(4).setCaption(QStringLiteral("未参赛"));
    }
    v.LblInfoLMatch(5).setCaption(entry.ChampionName);
    v.LblInfoLMatch(6).setCaption(entry.ChampionPrize);
    for (int k = 0; k <= 6; ++k) {
        v.LblInfoLMatch(k).show();
        v.LblInfoLMatch(k).bringToFront();
    }
    v.LMatchShow->show();
}

} // namespace

bool InitCurMatchShow(Tournament& t, std::int16_t& page)
{
    TournamentState& s = t.state;
    MatchView& v = t.view;
    if (s.CurMatchNum <= 0)
        return false;

    // A new instance list: bind every instance to its definition.
    if (at(s.CurMatch, 1).DefIndex <= 0) {
        // A first instance whose DefIndex is not positive marks an unbound list. Binding stops
        // with false at the first instance with no definition, and the instances before it stay
        // bound.
        for (int i = 1; i <= s.CurMatchNum; ++i) {
            MatchInstance& m = at(s.CurMatch, i);
            m.DefIndex = FindMatchIndex(s, m.CId);
            if (m.DefIndex < 1)
                return false;
            const MatchDef& def = at(s.AllMatch, m.DefIndex);
            // Each bound instance overwrites the list name and the button captions, so the last
            // instance's definition names them.
            s.CurMatchName = def.na;
            t.showMatch->setICaption(Title + def.na);
            t.matchListName->setICaption(def.na);
            t.showMatch->refresh();
            t.matchListName->refresh();
            // The ended-prize table takes the definition's row count before the instance's own
            // prize table is rebuilt with multiplier 0.
            m.EndedPrizeTab.assign(def.PrizeTab.size(), PrizeRow{});
            BuildMatchPrize(s, m.CId, 0, QString());
        }
        splitMatchInfo(s);
    }

    clearListAndDetail(t);
    // An empty shown list also clears the page tag.
    if (s.CurMatchShowNum == 0) {
        v.Pic_matchDetail->tag.clear();
        return false;
    }

    if (page < 1)
        page = 1;
    // The page is clamped in place so that its first entry exists. With 7 shown entries, page 3
    // would start at entry 11, so it drops to page 2, whose first entry is 6.
    while (page > 1 && (page - 1) * RowsPerPage + 1 > s.CurMatchShowNum)
        --page;
    v.Pic_matchDetail->tag = QString::number(page);

    const int first = (page - 1) * RowsPerPage + 1;
    for (int r = 0; r < RowsPerPage; ++r) {
        const int e = first + r;
        // Every filled row's image is shown, including a row that a result card covers.
        v.ImgMatch(r).show();
        // A finished entry (CLastFlg) gets the result card over its row instead of the row's
        // labels.
        if (!at(s.CurMatchShow, e).CLastFlg)
            fillRow(t, r, e);
        else
            fillCard(t, r, e);
        // The loop stops after the last shown entry, so page 2 of 7 fills rows 0 and 1. The other
        // rows stay hidden from clearListAndDetail.
        if (e >= s.CurMatchShowNum)
            break;
    }

    // The page count is rounded up: 7 entries give 1 + 1 = 2 pages, and 10 give exactly 2.
    const int pages = s.CurMatchShowNum / RowsPerPage + (s.CurMatchShowNum % RowsPerPage != 0 ? 1 : 0);
    v.LblshowPage(0).tag = QString::number(pages);
    // Page bar 0 appears and is enabled only when there is more than one page. The caption reads
    // page/pages either way, for example 2/2.
    if (pages > 1) {
        v.ImgUppage(0).show();
        v.ImgUppage(0).setEnabled(true);
        v.ImgUppage(0).tag = QStringLiteral("0");
        gif(1535, v.ImgUppage(0));
        v.ImgDownpage(0).show();
        v.ImgDownpage(0).setEnabled(true);
        v.ImgDownpage(0).tag = QStringLiteral("0");
        gif(1538, v.ImgDownpage(0));
        v.LblshowPage(0).show();
    } else {
        v.ImgUppage(0).hide();
        v.ImgDownpage(0).hide();
        v.LblshowPage(0).hide();
        v.ImgUppage(0).setEnabled(false);
        v.ImgDownpage(0).setEnabled(false);
    }
    v.LblshowPage(0).setCaption(QStringLiteral("%1/%2").arg(page).arg(pages));
    return true;
}

void ShowMatchDetail(Tournament& t, std::int16_t entry)
{
    TournamentState& s = t.state;
    MatchView& v = t.view;

    // The detail is emptied first, so an out-of-range entry, an unbound one or a result card
    // leaves it blank.
    v.ImgShowSign->hide();
    v.ImgSign->hide();
    v.ImgSign->setEnabled(true);
    v.LblShowName->setCaption(QString());
    v.LblShowName->tag.clear();
    for (int k = 0; k <= 3; ++k)
        v.LblShowInfo(k).setCaption(QString());
    for (kit::LabelItem* l : v.LblPrizeInfo.all())
        l->setCaption(QString());
    v.LblNote->setCaption(QString());
    v.LblShowLeftTime->setCaption(QString());
    v.LblShowLeftTime->hide();

    if (entry < 1 || entry > s.CurMatchShowNum)
        return;
    const MatchInstance& e = at(s.CurMatchShow, entry);
    if (e.DefIndex < 1 || e.DefIndex > s.AllMatchNum || e.CLastFlg)
        return;
    const MatchDef& def = at(s.AllMatch, e.DefIndex);

    // The shown entry index is kept in LblShowName's tag.
    v.LblShowName->tag = QString::number(entry);
    v.LblShowName->setCaption(Title + def.na);
    v.LblShowInfo(0).setCaption(e.StratTime);
    // The player line is the definition's utl and ut joined by a dash.
    v.LblShowInfo(1).setCaption(QStringLiteral("%1-%2").arg(def.utl).arg(def.ut));
    v.LblShowInfo(2).setCaption(e.StrDuration);
    v.LblShowInfo(3).setCaption(def.FeeText);
    v.LblNote->setCaption(def.des);
    v.LblNote->show();
    v.LblNote->bringToFront();
    for (int k = 0; k <= 3; ++k) {
        v.LblShowTip(k).bringToFront();
        v.LblShowTip(k).show();
        v.LblShowInfo(k).bringToFront();
        v.LblShowInfo(k).show();
    }

    // SignFlg 1 shows ImgShowSign with gif 1526. SignFlg 0 shows ImgSign with tag "0" in state 0,
    // or shows ImgShowSign with gif 1542 in state 1 and 1543 in state 2. Any other value shows
    // neither.
    if (e.SignFlg == 1) {
        gif(1526, *v.ImgShowSign);
        v.ImgShowSign->show();
    } else if (e.SignFlg == 0) {
        if (e.State == 0) {
            gif(1527, *v.ImgSign);
            v.ImgSign->tag = QStringLiteral("0");
            v.ImgSign->show();
        } else if (e.State == 1 || e.State == 2) {
            gif(e.State == 1 ? 1542 : 1543, *v.ImgShowSign);
            v.ImgShowSign->show();
        }
    }

    // One line per prize place: the instance's own table, else the definition's.
    const auto line = [&](int k, const PrizeRow& row) {
        // Prize lines beyond those already created are loaded on demand, each 2 pixels under the
        // one above.
        if (!v.LblPrizeInfo.exists(k)) {
            kit::LabelItem& l = v.LblPrizeInfo.load(k);
            const kit::LabelItem& above = v.LblPrizeInfo(k - 1);
            l.move(v.LblPrizeInfo(0).left(), above.top() + above.height() + 2);
        }
        kit::LabelItem& l = v.LblPrizeInfo(k);
        l.setCaption(row[0] + QStringLiteral(": ") + row[1]);
        l.show();
    };
    // The instance's table is read up to its first row with an empty place.
    for (int k = 0; k < static_cast<int>(e.PrizeTab.size()); ++k) {
        if (e.PrizeTab[static_cast<std::size_t>(k)][0].isEmpty())
            break;
        line(k, e.PrizeTab[static_cast<std::size_t>(k)]);
    }
    // When the instance produced no line, every row of the definition's table is shown, without
    // stopping at an empty place.
    if (v.LblPrizeInfo(0).caption().isEmpty())
        for (int k = 0; k < static_cast<int>(def.PrizeTab.size()); ++k)
            line(k, def.PrizeTab[static_cast<std::size_t>(k)]);
}

void ZoomShowPicture(Tournament& t, kit::PictureBox& pic, double width, double height, double finalLeft,
                     double finalTop, double startLeft, double startTop, std::function<void()> done)
{
    // The zoom is chosen by the picture: the ranking panel uses sortZoom, and any other picture
    // uses matchZoom.
    PanelZoom& zoom = &pic == t.view.Pic_sortDetail ? t.sortZoom : t.matchZoom;
    PanelZoom& other = &zoom == &t.matchZoom ? t.sortZoom : t.matchZoom;
    // A press of the other entry button wins: its panel goes away with its zoom.
    if (other.running())
        other.stop(true);
    zoom.start(pic, width, height, finalLeft, finalTop, startLeft, startTop, std::move(done));
}

bool ShowMatchList(Tournament& t, bool afterDownload)
{
    TournamentState& s = t.state;
    MatchView& v = t.view;
    splitMatchInfo(s);
    std::int16_t page = 1;
    // A failed page switches the feature off; after a download it also clears the downloading
    // state.
    if (!InitCurMatchShow(t, page)) {
        if (afterDownload)
            s.MatchDownloading = false;
        s.MatchFileLoaded = false;
        s.MatchListShown = false;
        return false;
    }
    // On success the list is marked shown, and the match button and the open button (tag "0", gif
    // 1564) come up.
    s.MatchListShown = true;
    showButton(*v.ImgShowMatch, *t.showMatch);
    v.ImgOpenMatchBtn->tag = QStringLiteral("0");
    v.ImgOpenMatchBtn->show();
    v.ImgOpenMatchBtn->setEnabled(true);
    v.ImgOpenMatchBtn->bringToFront();
    gif(1564, *v.ImgOpenMatchBtn);
    if (afterDownload) {
        // After a download, the ranking button appears for every running, signed instance that has
        // a start time. The list box's tag keeps the id of the last such instance.
        for (int i = 1; i <= s.CurMatchNum; ++i) {
            const MatchInstance& m = at(s.CurMatch, i);
            if (!m.StratTime.isEmpty() && m.State == 1 && m.SignFlg == 1) {
                showButton(*v.ImgShowSort, *t.showSort);
                v.ListSort->tag = QString::number(m.CId);
            }
        }
        // The detail opens on the entry in row 0's start tag. A result card in row 0 leaves that
        // tag empty, which reads as 0 and leaves the detail blank.
        ShowMatchDetail(t, static_cast<std::int16_t>(number(v.LblMathStart(0).tag)));
    }
    return true;
}

} // namespace cpq
