// The progress branches of the tournament channel: a run starts or ends (75), the own
// live place (77) and the final place with its prize (78).
#include "controls/InodePic.h"
#include "media/PictureLoad.h"
#include "platform/Error.h"
#include "tournament/MatchConfig.h"
#include "tournament/MatchMessages.h"
#include "tournament/MatchPanel.h"
#include "tournament/MatchShared.h"

#include <algorithm>

namespace cpq {

namespace {

// The entry check: the configuration is there, and the block names the instance's
// current run. Returns the instance's index (0 when the block does not reach it), or -1
// when the block is dropped.
struct Entry {
    int index = -1;
    std::int32_t id = 0;
    QString start;
};

Entry entryCheck(Tournament& t, FieldReader& r)
{
    Entry e;
    const TournamentState& s = t.state;
    // Without a loaded or downloading configuration the block is dropped: the index stays -1 and
    // nothing else is read.
    if (!(s.MatchFileLoaded || s.MatchDownloading))
        return e;
    e.id = r.lng(16);
    const std::int32_t start = r.lng(20);
    if (!r.ok)
        return e;
    e.start = startText(t, start);
    const int i = FindMatchEntryIndex(s, e.id);
    // Only a found instance (index above 0) whose current StratTime text equals the block's start
    // counts. A block about an older run, or one for a run that has since been cleared, gives 0.
    e.index = i > 0 && at(s.CurMatch, i).StratTime == e.start ? i : 0;
    return e;
}

// Zeroing RankRefreshTick leaves no ranking request pending, and the refresh button is hidden and
// disabled with it.
void refreshButtonOff(Tournament& t)
{
    t.state.RankRefreshTick = 0;
    t.view.ImgRefresh->hide();
    t.view.ImgRefresh->setEnabled(false);
}

// The ListSort tag names the instance whose ranking the panel follows. OnMatchRanking compares it
// before drawing a page. The ranking button is shown only when it is not visible already.
void takeRankingPanel(Tournament& t, std::int32_t id)
{
    t.view.ListSort->tag = QString::number(id);
    if (!t.view.ImgShowSort->isVisible())
        showRankingButton(t);
}

} // namespace

// The new state byte sits at offset 24. A block with index 0 still shows its text, splits the
// match info and refreshes the panel, but it changes no instance. State 1 starts a run. States 2
// and 3 both end sign-up and the live refresh. State 2 keeps the run as the ended run, while state
// 3 clears the ranking controls and the ended data.
void OnMatchState(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    MatchView& v = t.view;
    FieldReader r{msg.raw};
    const Entry e = entryCheck(t, r);
    if (e.index < 0)
        return;
    const int state = r.byte(24);
    if (e.index > 0) {
        MatchInstance& m = at(s.CurMatch, e.index);
        m.State = static_cast<std::uint8_t>(state);
        s.getCmd75_3 = static_cast<std::int16_t>(state);
        if (state == 1) {
            showSysMsg(t, e.start + QStringLiteral("比赛开始了！"));
            m.CLastFlg = false;
            m.ChampionPrize.clear();
            m.ChampionName.clear();
            m.LStratTime.clear();
            m.LStratSecs = 0;
            // Not signed up: the start is forgotten, so later blocks for this start no longer
            // match StratTime and entryCheck gives them index 0.
            if (m.SignFlg == 0) {
                m.StratTime.clear();
                m.StratSecs = 0;
                m.SignTick = 0;
                s.getCmd75_3 = 0;
            } else {
                // Signed up: a fresh ranking is prepared. RankList keeps only the unused slot 0,
                // because places are counted from 1.
                m.State = 1;
                showRankingButton(t);
                m.EndedStratTime.clear();
                m.EndedStratSecs = 0;
                m.EndedPrizeTab.assign(1, PrizeRow{});
                v.ListSort->tag = QString::number(e.id);
                m.RankList.assign(1, RankEntry{});
                // With the ranking panel open, it is switched to the running run. The refresh
                // button is shown and enabled, the drawing is cleared, and the panel is hidden.
                if (v.Pic_sortDetail->isVisible()) {
                    v.ImgRefresh->tag = QStringLiteral("0");
                    LoadResGif(1552, PictureResourceType, *v.ImgRefresh);
                    v.ImgRefresh->show();
                    v.ImgRefresh->setEnabled(true);
                    s.RankRefreshTick = 0;
                    v.Pic_sortDetail->clearPainting();
                    v.LblSortTime->setCaption(m.StratTime);
                    v.LblSortTime->show();
                    v.LblSortTime->bringToFront();
                    v.Pic_sortDetail->hide();
                }
            }
        } else if (state == 2 || state == 3) {
            m.SignFlg = 0;
            m.State = 0;
            refreshButtonOff(t);
            m.CLastFlg = false;
            if (state == 2) {
                showSysMsg(t, e.start + QStringLiteral("比赛结束了！"));
                showRankingButton(t);
                v.ListSort->tag = QString::number(m.CId);
                // The finished run becomes the ended run (time, sign-up count, prize table), so
                // the ranking panel can still show it under EndedStratTime.
                m.EndedStratTime = m.StratTime;
                m.EndedStratSecs = m.StratSecs;
                m.EndedSignNum = m.SignNum;
                m.SignNum = 0;
                m.StratTime.clear();
                m.StratSecs = 0;
                m.EndedPrizeTab = m.PrizeTab;
            } else {
                m.SignNum = 0;
                v.ImgShowSort->hide();
                v.ImgShowSort->setEnabled(false);
                t.showSort->setEnabled(false);
                v.Pic_sortDetail->hide();
                m.EndedStratTime.clear();
                m.EndedStratSecs = 0;
                m.RankList.assign(1, RankEntry{});
            }
            // A queued next run becomes the current one, its next-run fields are emptied, and the
            // prize table is rebuilt for the instance.
            if (!m.NextTime.isEmpty()) {
                m.StratTime = m.NextTime;
                m.StratSecs = m.NextSecs;
                m.Duration = m.NextDuration;
                m.StrDuration = m.NextStrDuration;
                m.NextTime.clear();
                m.NextSecs = 0;
                m.NextStrDuration.clear();
                m.NextDuration = 0;
                m.State = 0;
                m.SignFlg = 0;
                m.SignTick = 0;
                BuildMatchPrize(s, m.CId, 0, QString());
            }
            if (v.Pic_sortDetail->isVisible() && v.LblSortInfo(3).isVisible())
                v.LblSortInfo(3).hide();
        }
    }
    // The text from offset 25, at most 255 bytes, is shown for every block that entryCheck did not
    // drop.
    showSysMsg(t, matchText(msg.raw, 25, 255).text);
    splitMatchInfo(s);
    refreshMatchPanel(t, e.id);
}

void OnMatchLiveRank(Tournament& t, const Message& msg)
{
    FieldReader r{msg.raw};
    const Entry e = entryCheck(t, r);
    const std::int32_t place = r.lng(24);
    const std::int32_t score = r.signedLong(28);
    // Place and score are read before the check; r.ok also covers these two reads.
    if (e.index <= 0 || !r.ok)
        return;
    MatchInstance& m = at(t.state.CurMatch, e.index);
    // A place of 0 or below keeps the old place. A larger one is clamped to the int16 range, e.g.
    // 40000 becomes 32767.
    if (place > 0)
        m.Place = static_cast<std::int16_t>(std::min(place, 32767));
    m.MyScore = score;
    takeRankingPanel(t, e.id);
    ownResultLabels(t, e.index);
}

void OnMatchFinalRank(Tournament& t, const Message& msg)
{
    FieldReader r{msg.raw};
    const Entry e = entryCheck(t, r);
    const std::int32_t place = r.lng(24);
    const std::int32_t score = r.signedLong(28);
    if (e.index <= 0 || !r.ok)
        return;
    MatchInstance& m = at(t.state.CurMatch, e.index);
    // The final place is stored even when it is 0; only the upper clamp applies.
    m.Place = static_cast<std::int16_t>(std::min(place, 32767));
    m.MyScore = score;
    takeRankingPanel(t, e.id);
    refreshButtonOff(t);
    ownResultLabels(t, e.index);
    // Column 1 of the prize row for the place is the prize. With no row, or a blank prize, no
    // congratulation is shown.
    const int row = findPrizeRow(m.PrizeTab, m.Place);
    const QString prize = row >= 0 ? at(m.PrizeTab, row)[1] : QString();
    if (!prize.trimmed().isEmpty()) {
        showSysMsg(t, QStringLiteral("恭喜您在") + m.StratTime + QStringLiteral("开始的比赛中取得第") +
                          QString::number(m.Place) + QStringLiteral("名!"));
        showSysMsg(t, QStringLiteral("获得") + prize + QStringLiteral("!"));
    }
    // ownResultLabels may leave label 4 empty; it then gets the fallback text.
    if (t.view.LblInfoLMatch(4).caption().isEmpty())
        t.view.LblInfoLMatch(4).setCaption(QStringLiteral("无"));
}

} // namespace cpq
