// The server clock and the tournament's timed work: the server-time message (81) and the
// pass that the pump runs every tick, at most once a second.
#include "controls/InodePic.h"
#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "tournament/MatchClock.h"
#include "tournament/MatchMessages.h"
#include "tournament/MatchShared.h"
#include "tournament/MatchTime.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace cpq {

namespace {

// The countdown of a run from its elapsed seconds e, its length d and its state.
std::int32_t countdown(int state, std::int64_t e, std::int64_t d)
{
    // State 0 counts down to the start and shows 3 once started. State 1 counts down to the end
    // and shows 3 outside the run. Other states count to the start, past the end or to the end.
    // Example: state 1, d = 3600, e = 600 gives 3000.
    std::int64_t v;
    if (state == 0)
        v = e > 0 ? 3 : -e;
    else if (state == 1)
        v = e < 0 || e > d ? 3 : d - e;
    else
        v = e < 0 ? -e : e > d ? e - d : d - e;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

std::int64_t minutesUp(std::int64_t seconds)
{
    // Rounds up: 60 s gives 1, 61 s gives 2, so a remaining part of a minute shows as a whole one.
    return (seconds + 59) / 60;
}

void tickerPass(Tournament& t, std::int32_t now)
{
    TournamentState& s = t.state;
    // The ticker only runs while the entry control is enabled.
    if (!t.showMatch->Enabled())
        return;
    kit::HostBox& button = *t.view.ImgShowMatch;
    bool changed = false;
    // Restarts the rotation at text 0 and forces an immediate caption whenever the number of texts
    // changes between the running (5), signed-up (4) and idle (3) forms.
    const auto rebuild = [&](std::size_t count) {
        if (s.TickerTexts.size() != count) {
            button.tag = QStringLiteral("0");
            changed = true;
        }
    };
    const QString title = QStringLiteral("翠屏雀") + s.CurMatchName;
    const MatchInstance* running = nullptr;
    const MatchInstance* signedUp = nullptr;
    // The first signed-up running instance takes precedence over the first signed-up one in any
    // state.
    for (int i = 1; i <= s.CurMatchNum; ++i) {
        const MatchInstance& m = at(s.CurMatch, i);
        if (m.SignFlg == 1 && m.State == 1 && !running)
            running = &m;
        if (m.SignFlg == 1 && !signedUp)
            signedUp = &m;
    }
    if (running) {
        rebuild(5);
        // The remaining run time is clamped to 1 s, so the caption never shows zero or negative
        // minutes.
        std::int64_t r = running->Duration - (static_cast<std::int64_t>(s.ServerTime) - running->StratSecs);
        if (r <= 0)
            r = 1;
        s.TickerTexts = {title, decimalText(running->MyScore) + QStringLiteral("积分"),
                         running->Place == 0 ? QStringLiteral("无排名") : QStringLiteral("第%1名").arg(running->Place),
                         QStringLiteral("剩%1分结束").arg(minutesUp(r)), QStringLiteral("点击查看排名")};
    } else if (signedUp) {
        rebuild(4);
        std::int64_t r = static_cast<std::int64_t>(signedUp->StratSecs) - s.ServerTime;
        if (r <= 0)
            r = 1;
        s.TickerTexts = {title, QString::number(signedUp->SignNum) + QStringLiteral("人已报名"),
                         QStringLiteral("剩%1分开始").arg(minutesUp(r)), QStringLiteral("点击查看详细")};
    } else if (s.TickerTexts.size() != 3) {
        changed = true;
        QString prize = QStringLiteral("奖励丰富");
        // Uses the first definition's first prize cell, cut to seven characters. A blank cell
        // keeps the generic text.
        if (s.AllMatchNum >= 1 && !at(s.AllMatch, 1).PrizeTab.empty()) {
            const QString first = at(s.AllMatch, 1).PrizeTab[0][1];
            if (!first.trimmed().isEmpty())
                prize = first.left(7) + QStringLiteral("...");
        }
        s.TickerTexts = {title, prize, QStringLiteral("点击报名")};
        button.tag = QStringLiteral("0");
    }
    // Captions rotate every 14.5 s, or at once after a change. The tag holds the next index: with
    // 4 texts, tag 3 shows text 3 and stores 0.
    if (changed || now - s.TickerTick >= 14500) {
        s.TickerTick = now;
        const int n = static_cast<int>(s.TickerTexts.size());
        if (n >= 3) {
            int k = tagNumber(button.tag);
            if (k < 0 || k >= n)
                k = 0;
            t.showMatch->setICaption(s.TickerTexts[static_cast<std::size_t>(k)]);
            button.tag = QString::number((k + 1) % n);
        }
    }
}

} // namespace

void OnServerTime(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    // The message is ignored unless the match file is loaded or downloading. A short message also
    // changes nothing.
    if (!(s.MatchFileLoaded || s.MatchDownloading))
        return;
    FieldReader r{msg.raw};
    const std::int32_t time = r.lng(16);
    if (!r.ok)
        return;
    const std::int32_t now = matchTick(t);
    s.ServerTime = time;
    s.ServerTimeSyncTick = now;
    s.ServerTimeStepTick = now;
    // Clearing the stepped flag lets the next refresh pass run at once instead of waiting out the
    // 1000 ms gate. Clearing the request stamp lets a later re-sync be sent.
    s.ServerTimeStepped = false;
    s.TimeRequestTick = 0;
}

void RefreshMatchTimer(Tournament& t)
{
    TournamentState& s = t.state;
    MatchView& v = t.view;
    if (!s.MatchListShown || s.ServerTime == 0 || s.ServerTimeSyncTick == 0 || !t.link.pump.isInGame)
        return;
    const std::int32_t now = matchTick(t);
    // After the first step, the pass runs at most once per second of tick time.
    if (s.ServerTimeStepped && now - s.ServerTimeStepTick < 1000)
        return;

    // 2. The clock: whole seconds taken, the rest carried to the next pass.
    const std::int32_t seconds = (now - s.ServerTimeStepTick) / 1000;
    // Example: step tick 10000 and now 12700 give 2 seconds. ServerTime grows by 2, the step tick
    // becomes 12000, and 700 ms carry over.
    s.ServerTime += seconds;
    s.ServerTimeStepTick += seconds * 1000;
    s.ServerTimeStepped = true;
    // The server seconds are shown as UTC.
    v.LblServerTime->setCaption(
        QDateTime::fromSecsSinceEpoch(s.ServerTime, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const std::int64_t serverNow = s.ServerTime;

    // 3. The ranking refresh's cool-down.
    if (s.RankRefreshTick > 0 && now - s.RankRefreshTick >= 15500) {
        // The stamp is cleared once 15.5 s have passed. The refresh button is re-enabled, with its
        // picture and tag reset, only when the ranking panel shows it disabled.
        s.RankRefreshTick = 0;
        if (v.Pic_sortDetail->isVisible() && v.ImgRefresh->isVisible() && !v.ImgRefresh->isEnabled()) {
            v.ImgRefresh->tag = QStringLiteral("0");
            LoadResGif(1552, PictureResourceType, *v.ImgRefresh);
            v.ImgRefresh->setEnabled(true);
        }
    }

    // 4. The automatic sign-up, once per instance and never after a change of its sign-up.
    if (s.AutoSignupLead > 0) {
        for (int i = 1; i <= s.CurMatchNum; ++i) {
            MatchInstance& m = at(s.CurMatch, i);
            // Only instances that are unsigned, not started, never auto-sent and timed qualify.
            // Stamping SignTick after sending makes the request go out once.
            if (m.SignFlg != 0 || m.State != 0 || m.SignTick != 0 || m.StratTime.isEmpty())
                continue;
            const std::int64_t until = m.StratSecs - serverNow;
            // Example: with a lead of 300, an instance starting in 120 s is signed up. One
            // starting in 0 s or 301 s is not.
            if (until >= 1 && until <= s.AutoSignupLead) {
                Send72(t, m.CId);
                m.SignTick = now;
            }
        }
    }

    // 5. Countdowns of the shown entries and the match-table strip.
    for (int j = 1; j <= s.CurMatchShowNum; ++j) {
        MatchInstance& e = at(s.CurMatchShow, j);
        // Entries without a start time or marked as ended keep their last countdown.
        if (e.StratTime.isEmpty() || e.CLastFlg)
            continue;
        e.SecondsLeft = countdown(e.State, serverNow - e.StratSecs, e.Duration);
        if (e.SignFlg != 1)
            continue;
        // Each signed-up entry writes the strip's captions, so when several are signed up the last
        // one in the list decides what shows.
        if (e.State == 0 || e.State == 2) {
            v.lbl_matchtime->show();
            v.lbl_matchinfo(0).setCaption(QString());
            v.lbl_matchinfo(1).setCaption(QString());
            if (e.State == 0)
                v.lbl_matchinfo(1).setCaption(QString::number(e.SignNum));
        } else if (e.State == 1) {
            v.lbl_matchtime->setCaption(QString());
            v.lbl_matchtime->hide();
            v.lbl_matchinfo(0).setCaption(SecondsToClock(e.SecondsLeft));
            v.lbl_matchinfo(1).setCaption(QString::number(e.SignNum));
        }
    }

    // 6. The entry button's ticker.
    tickerPass(t, now);

    // 7. The ranking panel's time left ends the pass while it is open.
    if (v.Pic_sortDetail->isVisible()) {
        // Every path through this block returns. While the ranking panel is visible, the list rows
        // and the three-minute server-time request are skipped.
        const int i = rankedInstance(t);
        if (i < 1)
            return;
        MatchInstance& m = at(s.CurMatch, i);
        kit::LabelItem& left = v.LblSortInfo(3);
        // An instance that has ended shows no time left.
        if (m.StratTime.isEmpty() && !m.EndedStratTime.isEmpty() && m.CLastFlg) {
            left.setCaption(QString());
            left.hide();
            return;
        }
        if (m.StratTime.isEmpty() || m.State != 1)
            return;
        const std::int64_t e = serverNow - m.StratSecs;
        // Outside the run window the label is hidden. Inside it, the seconds left are clamped to
        // at least 1.
        if (e < 0 || e > m.Duration) {
            left.setCaption(QString());
            left.hide();
        } else {
            m.SecondsLeft = static_cast<std::int32_t>(m.Duration - e);
            if (m.SecondsLeft <= 0)
                m.SecondsLeft = 1;
            left.setCaption(QStringLiteral("还有") + TimeNumToStr(m.SecondsLeft, 0, s.G_MatchType));
            left.show();
        }
        return;
    }

    // 8. The rows of the list page shown.
    if (!v.Pic_matchDetail->isVisible())
        return;
    const int page = tagNumber(v.Pic_matchDetail->tag);
    if (page < 1)
        return;
    // Pages are 1-based with five rows each: page 2 covers entries 6..10.
    const int first = (page - 1) * 5 + 1;
    if (first > s.CurMatchShowNum)
        return;
    const QString ended = QStringLiteral("已结束");
    for (int j = 0; j < 5 && first + j <= s.CurMatchShowNum; ++j) {
        MatchInstance& e = at(s.CurMatchShow, first + j);
        kit::LabelItem& left = v.LblMathLeft(j);
        kit::LabelItem& num = v.LblMathNum(j);
        if (v.ImgMatch(j).isVisible() && !e.StratTime.isEmpty()) {
            if (e.CLastFlg) {
                left.setCaption(ended);
                num.setCaption(QString());
                continue;
            }
            e.SecondsLeft = countdown(e.State, serverNow - e.StratSecs, e.Duration);
            const QString duration = TimeNumToStr(e.SecondsLeft, 0, s.G_MatchType);
            if (e.State == 0 || e.State == 2) {
                left.setCaption(QStringLiteral("距离开赛时间：") + duration);
                num.setCaption(e.State == 0 ? QString::number(e.SignNum) + QStringLiteral("人已报名") : QString());
            } else if (e.State == 1) {
                left.setCaption(QStringLiteral("距离结束时间：") + duration);
                num.setCaption(QString::number(e.SignNum) + QStringLiteral("人已报名"));
            } else {
                left.setCaption(QString());
                num.setCaption(QString());
            }
            // The detail panel counts as showing this entry when its name label and first info
            // label match the entry's definition name and start time. The large label then gets
            // font 18 in white once, and its caption on each pass.
            const bool shown = e.DefIndex >= 1 && e.DefIndex <= s.AllMatchNum &&
                               v.LblShowName->caption() == QStringLiteral("翠屏雀") + at(s.AllMatch, e.DefIndex).na &&
                               v.LblShowInfo(0).caption() == e.StratTime;
            if (shown && e.State == 1) {
                kit::LabelItem& big = *v.LblShowLeftTime;
                big.show();
                if (big.fontSize() != 18) {
                    big.setFontSize(18);
                    big.setForeColor(QColor(255, 255, 255));
                }
                big.setCaption(QStringLiteral("剩余时间：") + duration);
            }
        } else if (left.caption() != ended) {
            // Rows with a hidden image or no start time read as ended. The caption is written only
            // when it differs.
            left.setCaption(ended);
            num.setCaption(QString());
        }
    }

    // 9. The server time asked again after three minutes, one request at a time.
    if (now - s.ServerTimeSyncTick > 180000 && s.TimeRequestTick == 0)
        Send81(t);
}

} // namespace cpq
