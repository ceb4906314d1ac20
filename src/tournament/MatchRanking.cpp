// The ranking: its pages as the server sends them (79), the champion broadcast (89), the
// drawing of one page on the ranking panel, and the panel's own buttons.
#include "controls/InodePic.h"
#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "platform/kit/Fonts.h"
#include "protocol/Blocks.h"
#include "tournament/MatchMessages.h"
#include "tournament/MatchPanel.h"
#include "tournament/MatchRanking.h"
#include "tournament/MatchShared.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace cpq {

namespace {

// Unpacks an integer laid out as 0x00BBGGRR: the low byte is red, the next is green, the third is
// blue. E.g. 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor windowsColour(std::int32_t v)
{
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Height of the list font at `points`, used to centre text vertically in a row.
int lineHeight(double points)
{
    kit::FontSpec f;
    f.name = QStringLiteral("宋体");
    f.size = points;
    return QFontMetrics(kit::makeFont(f)).height();
}

} // namespace

// Slot 0 of the list is unused, so size-1 places are shown in pages of 10. startRow must be a page
// start (1, 11, 21, …); any other value, or one at or past the last place, snaps to the last page.
// Returns true when there is more than one page; an empty list only clears the panel and returns
// false.
bool DrawSortList(Tournament& t, const std::vector<RankEntry>& list, QString& curPage, QString& totalPages,
                  QString& pageText, int& startRow)
{
    TournamentState& s = t.state;
    kit::PictureBox& pic = *t.view.Pic_sortDetail;
    // A list of size 0 or 1 both mean no places.
    const int n = list.empty() ? 0 : static_cast<int>(list.size()) - 1;
    if (n == 0) {
        pic.clearPainting();
        pic.update();
        return false;
    }
    const int pages = n / 10 + (n % 10 != 0 ? 1 : 0);
    totalPages = QString::number(pages);
    // E.g. 23 places give 3 pages. A startRow of 15 is no page start and 25 is past the end; both
    // become 21.
    if (startRow >= n || (startRow - 1) % 10 != 0)
        startRow = (pages - 1) * 10 + 1;
    // A start below 1 is no page start either.
    if (startRow < 1)
        startRow = (pages - 1) * 10 + 1;
    // startRow 21 gives curPage 3 and pageText "3/3".
    curPage = QString::number((startRow - 1) / 10 + 1);
    pageText = curPage + QLatin1Char('/') + totalPages;

    pic.clearPainting();
    // Text is drawn on a transparent layer of the panel's scale size, then painted onto the panel
    // at 0,0.
    QImage layer(static_cast<int>(pic.scaleWidth()), static_cast<int>(pic.scaleHeight()), QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    const auto print = [&](double x, double y, const QString& text, std::int32_t colour, double points) {
        kit::FontSpec f;
        f.name = QStringLiteral("宋体");
        f.size = points;
        p.setFont(kit::makeFont(f));
        p.setPen(windowsColour(colour));
        // drawText places text on its baseline, so the ascent is added to make y the top of the
        // text.
        p.drawText(QPointF(x, y + QFontMetrics(p.font()).ascent()), text);
    };
    const double x0 = s.SortLeft;
    const double x1 = s.SortLeft + s.SortColWidth[0];
    const double x2 = s.SortLeft + s.SortColWidth[0] + s.SortColWidth[1];
    int h = lineHeight(12);
    // The header is centred vertically in the first row, of height SortRowHeight.
    double y = s.SortTop + (s.SortRowHeight - h) / 2.0;
    print(x0, y, QStringLiteral("名次"), s.SortHeadColor, 12);
    print(x1, y, QStringLiteral("昵称"), s.SortHeadColor, 12);
    print(x2, y, QStringLiteral("积分"), s.SortHeadColor, 12);
    h = lineHeight(11);
    for (int r = 0; r < 10; ++r) {
        const int place = startRow + r;
        if (place > n)
            break;
        // Row r goes into table row r+1, under the header, centred with a further 3-pixel offset.
        y = s.SortTop + (r + 1) * s.SortRowHeight + (s.SortRowHeight - h) / 2.0 + 3;
        // Places 1 to 3 each have their own colour; place 4 and every later place share
        // SortColors[3].
        const std::int32_t colour = s.SortColors[static_cast<std::size_t>(std::min(place, 4) - 1)];
        const RankEntry& e = list[static_cast<std::size_t>(place)];
        print(x0, y, QString::number(place), colour, 11);
        print(x1, y, e.Name.text(), colour, 11);
        print(x2, y, QString::number(e.Value), colour, 11);
        if (place == n)
            break;
    }
    p.end();
    pic.paintPicture(layer, 0, 0);
    pic.update();
    return pages > 1;
}

// More than one page shows the paging buttons and label. The current page is stored in the
// LblSortInfo(0) tag and the total in the LblshowPage(1) tag; sortPage reads both back. With one
// page they are hidden and disabled.
void applySortPageControls(Tournament& t, bool morePages, const QString& curPage, const QString& totalPages,
                           const QString& pageText)
{
    MatchView& v = t.view;
    if (morePages) {
        for (kit::ImageItem* b : {&v.ImgUppage(1), &v.ImgDownpage(1)}) {
            b->show();
            b->setEnabled(true);
        }
        v.LblshowPage(1).show();
        v.ImgUppage(1).bringToFront();
        v.ImgDownpage(1).bringToFront();
        v.LblSortInfo(0).tag = curPage;
        v.LblshowPage(1).tag = totalPages;
        v.LblshowPage(1).setCaption(pageText);
    } else {
        for (kit::ImageItem* b : {&v.ImgUppage(1), &v.ImgDownpage(1)}) {
            b->hide();
            b->setEnabled(false);
        }
        v.LblshowPage(1).hide();
    }
}

namespace {

void drawRanking(Tournament& t, const std::vector<RankEntry>& list, int startRow)
{
    QString cur, total, text;
    const bool more = DrawSortList(t, list, cur, total, text, startRow);
    applySortPageControls(t, more, cur, total, text);
}

} // namespace

// Takes the block's instance id, run start, first place and entry count. Only the instance whose
// current StratTime matches the block is updated. The panel is tagged with the id even when the
// count is 0.
void OnMatchRanking(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    MatchView& v = t.view;
    if (!(s.MatchFileLoaded || s.MatchDownloading))
        return;
    FieldReader r{msg.raw};
    const std::int32_t id = r.lng(16);
    const std::int32_t start = r.lng(20);
    const int first = r.u16(24);
    int count = r.u16(26);
    if (!r.ok)
        return;
    const int i = FindMatchEntryIndex(s, id);
    if (i < 1 || at(s.CurMatch, i).StratTime != startText(t, start))
        return;
    v.ListSort->tag = QString::number(id);
    if (count == 0)
        return;
    // At most six entries fit the block, and no place passes 32767.
    count = std::min({count, 6, 32767 - first + 1});
    struct Entry {
        UserName name;
        std::int32_t value;
    };
    // All values are gathered first, so a block too short for them fails r.ok and leaves RankList
    // untouched. A first place beyond 32768 makes count negative, and the block is dropped too.
    std::vector<Entry> entries;
    for (int j = 0; j < count; ++j)
        entries.push_back({UserName(blocks::bytesAt(msg.raw, 28 + 36 * j, 32)), r.signedLong(60 + 36 * j)});
    if (!r.ok || count <= 0)
        return;

    MatchInstance& m = at(s.CurMatch, i);
    // Resizing to first+count can also shrink the list. A page starting at place 1 with 6 entries
    // leaves size 7, dropping places received before beyond 6.
    m.RankList.resize(static_cast<std::size_t>(first + count));
    const UserName own = t.hooks.ownNickname ? t.hooks.ownNickname() : UserName();
    for (int j = 0; j < count; ++j) {
        RankEntry& e = m.RankList[static_cast<std::size_t>(first + j)];
        e.Name = entries[static_cast<std::size_t>(j)].name;
        e.Value = entries[static_cast<std::size_t>(j)].value;
        // An entry carrying the own nickname updates the own place and score.
        if (!own.isEmpty() && e.Name == own) {
            m.Place = static_cast<std::int16_t>(first + j);
            m.MyScore = e.Value;
        }
    }
    if (v.ListSort->tag == QString::number(id) && v.Pic_sortDetail->isVisible()) {
        // A page from place 10 or lower redraws the list from place 1. A later page only updates
        // the total page count in the label, keeping the current page from the LblSortInfo(0) tag.
        if (first <= 10) {
            drawRanking(t, m.RankList, 1);
        } else {
            const int places = static_cast<int>(m.RankList.size()) - 1;
            const int pages = places / 10 + (places % 10 != 0 ? 1 : 0);
            v.LblshowPage(1).tag = QString::number(pages);
            v.LblshowPage(1).setCaption(v.LblSortInfo(0).tag + QLatin1Char('/') + QString::number(pages));
        }
        ownResultLabels(t, i);
    }
    if (!v.ImgShowSort->isVisible())
        showRankingButton(t);
}

// Records the last champion of an instance found by id, whatever its current start, and announces
// it as messages and marquee lines.
void OnMatchBroadcast(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    MatchView& v = t.view;
    FieldReader r{msg.raw};
    const std::int32_t id = r.lng(16);
    const std::int32_t start = r.lng(20);
    if (!r.ok)
        return;
    const int i = FindMatchEntryIndex(s, id);
    if (i < 1)
        return;
    MatchInstance& m = at(s.CurMatch, i);
    m.LStratTime = startText(t, start);
    m.LStratSecs = start;
    m.ChampionName = blocks::gbkAt(msg.raw, 24, 32);
    m.ChampionPrize = matchText(msg.raw, 56, 255).text;
    m.CLastFlg = true;
    showSysMsg(t, QStringLiteral("冠军(") + m.LStratTime + QStringLiteral(")：") + m.ChampionName);
    showSysMsg(t, QStringLiteral("冠军奖励：") + m.ChampionPrize);
    showSysMsg(t, QStringLiteral("下一场比赛开始接受报名!"));
    addMarquee(t, m.LStratTime + QStringLiteral("的比赛已经结束，玩家") + m.ChampionName +
                      QStringLiteral("夺得了冠军，获得了") + m.ChampionPrize + QStringLiteral("奖励！"));
    // Sign-up for the next run is announced only when the ended run is the one just won and a next
    // start exists.
    if (m.EndedStratTime == m.LStratTime && !m.StratTime.isEmpty())
        addMarquee(t, m.StratTime + QStringLiteral("的比赛开始接受报名，请大家点击左上按钮参与报名！"));
    splitMatchInfo(s);
    // An open detail panel is redrawn: the list page stored in its tag, then the entry stored in
    // the LblMathStart(0) tag.
    if (v.Pic_matchDetail->isVisible() && s.CurMatchShowNum > 0) {
        auto page = static_cast<std::int16_t>(tagNumber(v.Pic_matchDetail->tag));
        InitCurMatchShow(t, page);
        ShowMatchDetail(t, static_cast<std::int16_t>(tagNumber(v.LblMathStart(0).tag)));
    }
}

// lastShowSort is nonzero while a click is being handled or the zoom runs, so clicks in that time
// are ignored. max(1, …) keeps it nonzero when the tick is 0. A click on the open panel closes it.
void ImgShowSort_MouseDown(Tournament& t)
{
    TournamentState& s = t.state;
    MatchView& v = t.view;
    if (s.lastShowSort > 0)
        return;
    s.lastShowSort = std::max(1, matchTick(t));
    if (v.Pic_sortDetail->isVisible()) {
        v.Pic_sortDetail->hide();
        s.lastShowSort = 0;
        return;
    }
    const int i = rankedInstance(t);
    if (i < 1) {
        s.lastShowSort = 0;
        return;
    }
    MatchInstance& m = at(s.CurMatch, i);
    // Gap to first place: 0 with no entries or when the own place is 1. Otherwise it is the
    // leader's value minus the own score.
    v.LblSortInfo(2).setCaption(m.RankList.size() < 2 || m.Place == 1
                                    ? QStringLiteral("0")
                                    : decimalText(m.RankList[1].Value - m.MyScore));
    // DefIndex must lie inside AllMatch and be at least 1; otherwise the rules text is empty.
    const QString rules = m.DefIndex >= 1 && m.DefIndex < static_cast<int>(s.AllMatch.size())
                              ? at(s.AllMatch, m.DefIndex).rl
                              : QString();
    v.LblSortInfo(4).setCaption(QStringLiteral("比赛规则：") + rules);
    v.ImgRefresh->tag = QStringLiteral("2");
    LoadResGif(1554, PictureResourceType, *v.ImgRefresh);
    v.ImgRefresh->setEnabled(false);
    // A running run requests its ranking (Send79) only when no request is pending. An ended run
    // shows its ended start time and no refresh button.
    if (m.State == 1) {
        if (s.RankRefreshTick == 0) {
            s.RankRefreshTick = std::max(1, matchTick(t));
            v.LblSortInfo(0).tag.clear();
            Send79(t, m.CId);
        }
        v.ImgRefresh->show();
        v.LblSortTime->setCaption(m.StratTime);
    } else {
        s.RankRefreshTick = 0;
        v.ImgRefresh->hide();
        v.LblSortTime->setCaption(m.EndedStratTime);
    }
    v.LblSortTime->show();
    v.LblSortTime->bringToFront();
    v.LblSortInfo(3).setCaption(QString());
    v.LblSortInfo(3).hide();
    if (v.Pic_matchDetail->isVisible())
        v.Pic_matchDetail->hide();
    // The 620×400 panel is centred in its container, e.g. a 1000 wide table gives a left edge of
    // 190.
    kit::Container& table = *v.Pic_sortDetail->container();
    // The page is drawn once the panel has its full size: the zoom clears the drawing at
    // every step.
    const std::int32_t id = m.CId;
    ZoomShowPicture(t, *v.Pic_sortDetail, 620, 400, (table.scaleWidth() - 620) / 2, (table.scaleHeight() - 400) / 2,
                    v.ImgShowSort->left(), v.ImgShowSort->top(), [&t, id] {
                        const int k = FindMatchEntryIndex(t.state, id);
                        if (k > 0)
                            drawRanking(t, at(t.state.CurMatch, k).RankList, 1);
                        t.state.lastShowSort = 0;
                    });
}

// Only for a running run: records the request tick, clears the stored page, sends the request and
// disables the button until an answer comes.
void ImgRefresh_Click(Tournament& t)
{
    const int i = rankedInstance(t);
    if (i < 1 || at(t.state.CurMatch, i).State != 1)
        return;
    MatchView& v = t.view;
    t.state.RankRefreshTick = std::max(1, matchTick(t));
    v.LblSortInfo(0).tag.clear();
    Send79(t, at(t.state.CurMatch, i).CId);
    v.ImgRefresh->setEnabled(false);
    v.ImgRefresh->tag = QStringLiteral("2");
    LoadResGif(1554, PictureResourceType, *v.ImgRefresh);
}

// Tag "1" means the hover image is loaded, so it is loaded only when the tag changes.
void ImgRefresh_MouseMove(Tournament& t)
{
    kit::ImageItem& b = *t.view.ImgRefresh;
    if (b.tag != QStringLiteral("1")) {
        b.tag = QStringLiteral("1");
        LoadResGif(1553, PictureResourceType, b);
    }
}

// The current page comes from the LblSortInfo(0) tag. E.g. from page 2, next draws from place 21
// and previous from place 1. Next stops at the total stored in the LblshowPage(1) tag, and
// previous stops at page 1.
void sortPage(Tournament& t, bool next)
{
    const int i = rankedInstance(t);
    if (i < 1)
        return;
    MatchView& v = t.view;
    const int page = tagNumber(v.LblSortInfo(0).tag);
    int startRow;
    if (next) {
        if (page >= tagNumber(v.LblshowPage(1).tag))
            return;
        startRow = page * 10 + 1;
    } else {
        if (page <= 1)
            return;
        startRow = (page - 2) * 10 + 1;
    }
    drawRanking(t, at(t.state.CurMatch, i).RankList, startRow);
}

} // namespace cpq
