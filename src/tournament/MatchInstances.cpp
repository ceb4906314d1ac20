// The instance branches of the tournament channel: the instance list (82), the own
// sign-ups (74), the sign-up answer (72), a withdrawal (73), the next run (83), the two
// updates (87, 88) and the automatic sign-up's lead (90).
#include "tournament/MatchConfig.h"
#include "tournament/MatchMessages.h"
#include "tournament/MatchPanel.h"
#include "tournament/MatchShared.h"
#include "tournament/MatchTime.h"

#include "platform/Error.h"

#include <algorithm>

namespace cpq {

namespace {

// Makes the announced next session the current one. Start text, seconds and both durations move
// over, and the next fields are emptied. State, sign-up count, flag and tick restart at 0, and the
// prize table is rebuilt with multiplier 0 and no start text. NextSignNum is left unchanged.
void moveNextIn(Tournament& t, MatchInstance& m)
{
    m.StratTime = m.NextTime;
    m.StratSecs = m.NextSecs;
    m.Duration = m.NextDuration;
    m.StrDuration = m.NextStrDuration;
    m.NextTime.clear();
    m.NextSecs = 0;
    m.NextStrDuration.clear();
    m.NextDuration = 0;
    m.State = 0;
    m.SignNum = 0;
    m.SignFlg = 0;
    m.SignTick = 0;
    BuildMatchPrize(t.state, m.CId, 0, QString());
}

} // namespace

void OnMatchSignup(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    // Sign-up answers count only while the configuration is loaded and the list is shown; in any
    // other case the whole feature is switched off.
    if (!(s.MatchFileLoaded && s.MatchListShown)) {
        matchFeatureOff(t);
        return;
    }
    FieldReader r{msg.raw};
    const QString text = matchText(msg.raw, 31, 255).text;
    const std::int32_t id = r.lng(16);
    const std::int32_t start = r.lng(20);
    const bool signedUp = r.byte(24) == 1;
    const std::uint16_t count = r.u16(25);
    // The multiplier field is read only on a successful sign-up, so a refusal whose block ends
    // before byte 27 still passes the reader check.
    const std::int32_t multiplier = signedUp ? r.lng(27) : 0;
    if (!r.ok)
        return;
    const int i = FindMatchEntryIndex(s, id);
    // An unknown instance ends the handler without showing any notice.
    if (i < 1)
        return;
    const QString st = startText(t, start);
    if (signedUp) {
        MatchInstance& m = at(s.CurMatch, i);
        // When the start matches the current session, only the count, flag, tick and prize change,
        // and the open detail is redrawn.
        if (st == m.StratTime) {
            m.SignNum = count;
            m.SignFlg = 1;
            m.SignTick = matchTick(t);
            BuildMatchPrize(s, id, multiplier, st);
            splitMatchInfo(s);
            refreshOpenDetail(t, id);
        } else if (st == m.NextTime || (!m.StratTime.isEmpty() && start > m.StratSecs)) {
            // A start equal to the next session, or later than a known current one, becomes the
            // current session with state 0. The next fields are kept, and nothing is redrawn here.
            m.StratTime = st;
            m.StratSecs = start;
            m.SignFlg = 1;
            m.SignNum = count;
            m.State = 0;
            m.SignTick = matchTick(t);
            BuildMatchPrize(s, id, multiplier, st);
        }
    }
    // The notice is shown for every known instance, whether the sign-up was accepted or refused.
    showSysMsg(t, QStringLiteral("报名(") + st + QStringLiteral(")：") + text);
}

void OnMatchWithdraw(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    if (!(s.MatchFileLoaded && s.MatchListShown)) {
        matchFeatureOff(t);
        return;
    }
    FieldReader r{msg.raw};
    const QString text = matchText(msg.raw, 25, 255).text;
    const std::int32_t id = r.lng(16);
    if (!r.ok)
        return;
    const int i = FindMatchEntryIndex(s, id);
    if (i < 1)
        return;
    // Byte 24 equal to 1 marks an accepted withdrawal; any other value only shows the server's
    // text.
    if (r.byte(24) == 1) {
        MatchInstance& m = at(s.CurMatch, i);
        m.SignFlg = 0;
        m.SignTick = matchTick(t);
        splitMatchInfo(s);
        refreshOpenDetail(t, id);
    }
    showSysMsg(t, text);
}

void OnMatchMySignups(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    // With no configuration loaded or downloading, the block is ignored silently, unlike the
    // feature switch-off below.
    if (!(s.MatchDownloading || s.MatchFileLoaded))
        return;
    if (s.MatchInfoUrl.isEmpty() || s.Md5_Server.isEmpty()) {
        matchFeatureOff(t);
        return;
    }
    // At most 28 entries fit the block.
    const int n = std::min(static_cast<int>(msg.raw[16]), 28);
    struct Entry {
        std::int32_t id, start;
        bool running;
    };
    std::vector<Entry> entries;
    FieldReader r{msg.raw};
    for (int k = 0; k < n; ++k) {
        // Each entry is 9 bytes: id, start, then a status byte where 2 means running. The second
        // entry starts at byte 26.
        const int p = 17 + 9 * k;
        entries.push_back({r.lng(p), r.lng(p + 4), r.byte(p + 8) == 2});
    }
    if (!r.ok)
        return;

    s.MySignupsReceived = true;
    for (const Entry& e : entries) {
        const int i = FindMatchEntryIndex(s, e.id);
        if (i < 1)
            continue;
        MatchInstance& m = at(s.CurMatch, i);
        m.SignFlg = 1;
        m.SignTick = matchTick(t);
        m.State = e.running ? 1 : 0;
        const QString st = startText(t, e.start);
        // The earlier of the two starts becomes current and the later becomes next. For example,
        // current 1000 and a sign-up at 900 give current 900 and next 1000. The next duration
        // copies the current one.
        if (m.StratTime.isEmpty()) {
            m.StratTime = st;
            m.StratSecs = e.start;
        } else if (st != m.StratTime) {
            if (m.StratSecs > e.start) {
                m.NextTime = m.StratTime;
                m.NextSecs = m.StratSecs;
                m.StratTime = st;
                m.StratSecs = e.start;
            } else {
                m.NextTime = st;
                m.NextSecs = e.start;
            }
            m.NextDuration = m.Duration;
            m.NextStrDuration = m.StrDuration;
        }
        // While the ranking button is hidden, a running entry shows it, and the list box's tag
        // records that entry's id.
        if (!t.view.ImgShowSort->isVisible() && m.State == 1) {
            showRankingButton(t);
            t.view.ListSort->tag = QString::number(e.id);
        }
    }
    // The list is redrawn here only outside a download and once the definitions are loaded.
    if (!s.MatchDownloading && s.MatchXmlLoaded)
        ShowMatchList(t, false);
}

void OnMatchList(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    const int count = msg.raw[16];
    if (count == 0 || s.MatchInfoUrl.isEmpty() || s.Md5_Server.isEmpty() ||
        !(s.MatchFileLoaded || s.MatchDownloading)) {
        matchFeatureOff(t);
        return;
    }
    // At most 18 entries fit the block.
    const int n = std::min(count, 18);
    // Slot 0 is an empty placeholder, so the instances sit at indices 1 to n.
    std::vector<MatchInstance> list(1);
    FieldReader r{msg.raw};
    for (int k = 0; k < n; ++k) {
        // Each entry is 14 bytes: id, start, duration, then prize rate. The second entry starts at
        // byte 31.
        const int p = 17 + 14 * k;
        MatchInstance m;
        m.CId = r.lng(p);
        // If the last byte of the start field is above 127, the start time is left empty.
        if (r.byte(p + 7) <= 127) {
            m.StratSecs = r.lng(p + 4);
            m.StratTime = startText(t, m.StratSecs);
        }
        m.Duration = r.lng(p + 8);
        m.StrDuration = TimeNumToStr(m.Duration, 0, s.G_MatchType);
        // The rate is clamped to fit 16 signed bits, so 40000 is stored as 32767.
        m.PrizeRate = static_cast<std::int16_t>(std::min<int>(r.u16(p + 12), 32767));
        m.EndedPrizeTab.assign(1, PrizeRow{});
        m.PrizeTab.assign(1, PrizeRow{});
        list.push_back(std::move(m));
    }
    // A short block changes nothing, and the old list stays in place.
    if (!r.ok)
        return;
    s.CurMatch = std::move(list);
    s.CurMatchNum = static_cast<std::int16_t>(n);
}

void OnMatchNextSession(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    if (!(s.MatchFileLoaded || s.MatchDownloading)) {
        matchFeatureOff(t);
        return;
    }
    FieldReader r{msg.raw};
    const std::int32_t id = r.lng(16);
    const bool hasStart = r.byte(23) <= 127;
    const std::int32_t start = hasStart ? r.lng(20) : 0;
    const std::int32_t duration = r.lng(24);
    if (!r.ok)
        return;
    const int i = FindMatchEntryIndex(s, id);
    if (i < 1)
        return;
    MatchInstance& m = at(s.CurMatch, i);
    m.NextTime = hasStart ? startText(t, start) : QString();
    m.NextSecs = start;
    m.NextDuration = duration;
    m.NextStrDuration = TimeNumToStr(duration, 0, s.G_MatchType);
    // When getCmd75_3 equals 1, the announcement is kept only as the next session; any other value
    // moves it in at once. The flag is reset below, so it applies to this one message only.
    if (s.getCmd75_3 != 1)
        moveNextIn(t, m);
    s.getCmd75_3 = 0;
    splitMatchInfo(s);
    refreshMatchPanel(t, id);
}

void OnMatchUpdate(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    FieldReader r{msg.raw};
    const std::uint16_t count = r.u16(24);
    const std::int32_t id = r.lng(16);
    const std::int32_t start = r.lng(20);
    const std::int32_t multiplier = r.lng(26);
    if (!r.ok)
        return;
    const int i = FindMatchEntryIndex(s, id);
    if (i < 1)
        return;
    MatchInstance& m = at(s.CurMatch, i);
    const QString st = startText(t, start);
    // A matching start updates the current count and prize; any other start only sets NextSignNum
    // and leaves the prize table alone.
    if (st == m.StratTime) {
        m.SignNum = count;
        BuildMatchPrize(s, id, multiplier, st);
    } else {
        m.NextSignNum = count;
    }
    splitMatchInfo(s);
    MatchView& v = t.view;
    // An open detail redraws its page, using the page number in Pic_matchDetail's tag. It then
    // shows the entry held in the first row's start tag when that is positive. fillRow sets that
    // tag; result cards leave it empty.
    if (v.Pic_matchDetail->isVisible() && s.CurMatchShowNum > 0) {
        const int row = tagNumber(v.LblMathStart(0).tag);
        auto page = static_cast<std::int16_t>(tagNumber(v.Pic_matchDetail->tag));
        InitCurMatchShow(t, page);
        if (row > 0)
            ShowMatchDetail(t, static_cast<std::int16_t>(row));
    }
}

void OnMatchUpdate2(Tournament& t, const Message& msg)
{
    TournamentState& s = t.state;
    FieldReader r{msg.raw};
    const std::int32_t id = r.lng(16);
    const std::int32_t start = r.lng(20);
    const std::int32_t multiplier = r.lng(24);
    if (!r.ok)
        return;
    // If BuildMatchPrize returns false, the redraw is skipped.
    if (!BuildMatchPrize(s, id, multiplier, startText(t, start)))
        return;
    splitMatchInfo(s);
    MatchView& v = t.view;
    if (v.Pic_matchDetail->isVisible() && s.CurMatchShowNum > 0)
        ShowMatchDetail(t, static_cast<std::int16_t>(tagNumber(v.LblMathStart(0).tag)));
}

void OnMatchAutoSignup(Tournament& t, const Message& msg)
{
    FieldReader r{msg.raw};
    const std::int32_t lead = r.lng(16);
    // The lead is stored only when the whole field was read.
    if (r.ok)
        t.state.AutoSignupLead = lead;
}

} // namespace cpq
