/*
 * Small helpers the tournament channel's branches share: tag text turned into ids and numbers, the
 * clock tick, system and marquee text, switching the feature off, the ranking panel's own-result
 * labels, and redrawing the open match panel or its detail. The redraw helpers find the entry the
 * detail showed by its title and start captions rather than by index, since the shown list is
 * rebuilt between calls. FieldReader wraps the packet field parsers so a failed field clears ok
 * while still reading 0, letting a branch read every field and check once.
 */
#include "tournament/MatchShared.h"

#include "controls/InodePic.h"
#include "controls/MoveWord.h"
#include "media/Utility.h"
#include "media/XmlText.h"
#include "platform/Error.h"
#include "tournament/MatchPanel.h"
#include "tournament/MatchTime.h"

#include <cmath>

namespace cpq {

std::int32_t tagId(const QString& text)
{
    // Rounds first; NaN or values outside the 32-bit range fail the comparison and give 0, so the
    // cast stays in range.
    const double v = std::nearbyint(leadingNumber(text));
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return 0;
    return static_cast<std::int32_t>(v);
}

int tagNumber(const QString& text)
{
    const std::int32_t v = tagId(text);
    // Narrows to 16 bits by the same rule: 40000 gives 0, not a wrapped value.
    return v >= -32768 && v <= 32767 ? v : 0;
}

int rankedInstance(const Tournament& t)
{
    const std::int32_t id = tagId(t.view.ListSort->tag);
    // An id of 0 or below in the tag means no ranked instance and skips the search.
    return id > 0 ? FindMatchEntryIndex(t.state, id) : 0;
}

std::int32_t matchTick(Tournament& t)
{
    // The monotonic milliseconds are narrowed to 32 bits, so a long uptime wraps the tick.
    return static_cast<std::int32_t>(t.link.platform.clock->monotonicMs());
}

QString startText(const Tournament& t, std::int32_t seconds)
{
    // Flag -1 selects the clock form; the table kind picks time alone or date with time.
    return TimeNumToStr(seconds, -1, t.state.G_MatchType);
}

void showSysMsg(Tournament& t, const QString& line)
{
    // Blank or whitespace-only lines are dropped; with no hook set every line is dropped.
    if (line.trimmed().isEmpty())
        return;
    if (t.hooks.showSysMsg)
        t.hooks.showSysMsg(line);
}

void addMarquee(Tournament& t, const QString& text)
{
    // Nothing is queued when the marquee host holds no MoveWord.
    if (auto* marquee = dynamic_cast<MoveWord*>(t.moveWord1.content()))
        marquee->Add(text);
}

void matchFeatureOff(Tournament& t)
{
    t.state.MatchFileLoaded = false;
    t.state.MatchListShown = false;
    t.state.MatchDownloading = false;
    HideMatchButtons(t);
}

void showRankingButton(Tournament& t)
{
    t.view.ImgShowSort->show();
    t.view.ImgShowSort->setEnabled(true);
    t.showSort->setEnabled(true);
    t.view.ImgShowSort->bringToFront();
}

void ownResultLabels(Tournament& t, int i)
{
    const MatchInstance& m = at(t.state.CurMatch, i);
    MatchView& v = t.view;
    // Place 0 means not ranked; otherwise place over sign-ups, e.g. 3/40.
    v.LblSortInfo(0).setCaption(m.Place == 0 ? QStringLiteral("无排名")
                                             : QStringLiteral("%1/%2").arg(m.Place).arg(m.SignNum));
    v.LblSortInfo(1).setCaption(decimalText(m.MyScore));
    // The gap is to RankList[1], the leader, since element 0 is unused; first place or an empty
    // ranking shows 0. Leader 120 and own 95.5 give 24.5.
    if (m.RankList.size() >= 2 && m.Place != 1)
        v.LblSortInfo(2).setCaption(decimalText(m.RankList[1].Value - m.MyScore));
    else
        v.LblSortInfo(2).setCaption(QStringLiteral("0"));
    for (int k = 0; k <= 2; ++k)
        v.LblSortInfo(k).show();
}

int findShownEntry(const Tournament& t, const QString& title, const QString& start)
{
    const TournamentState& s = t.state;
    for (int j = 1; j <= s.CurMatchShowNum; ++j) {
        const MatchInstance& e = at(s.CurMatchShow, j);
        // Only current runs match: entries built from a held champion announcement carry CLastFlg
        // and are skipped.
        if (e.CLastFlg || e.StratTime != start)
            continue;
        // An out-of-range definition index is skipped before AllMatch is indexed with it.
        if (e.DefIndex < 1 || e.DefIndex > s.AllMatchNum)
            continue;
        // The title caption is the definition name behind a fixed prefix, so the comparison adds
        // the same prefix.
        if (QStringLiteral("翠屏雀") + at(s.AllMatch, e.DefIndex).na == title)
            return j;
    }
    return 0;
}

void refreshOpenDetail(Tournament& t, std::int32_t id)
{
    MatchView& v = t.view;
    // Nothing happens unless the detail panel is open with a title and there are shown entries.
    if (!v.Pic_matchDetail->isVisible() || v.LblShowName->caption().isEmpty() || t.state.CurMatchShowNum <= 0)
        return;
    const int j = findShownEntry(t, v.LblShowName->caption(), v.LblShowInfo(0).caption());
    // Redraws only when the entry belongs to instance id, so updates for other instances leave the
    // detail alone.
    if (j > 0 && at(t.state.CurMatchShow, j).CId == id)
        ShowMatchDetail(t, static_cast<std::int16_t>(j));
}

void refreshMatchPanel(Tournament& t, std::int32_t id)
{
    MatchView& v = t.view;
    if (!v.Pic_matchDetail->isVisible() || t.state.CurMatchShowNum <= 0)
        return;
    // The captions are saved first so the entry can be found again after the page is rebuilt.
    const QString title = v.LblShowName->caption();
    const QString start = v.LblShowInfo(0).caption();
    // The panel's tag holds its current page; the list is rebuilt on that page before the detail
    // is looked up.
    auto page = static_cast<std::int16_t>(tagNumber(v.Pic_matchDetail->tag));
    InitCurMatchShow(t, page);
    if (tagNumber(v.LblShowName->tag) > 0 && !title.isEmpty() && !start.isEmpty()) {
        const int j = findShownEntry(t, title, start);
        if (j > 0) {
            if (at(t.state.CurMatchShow, j).CId == id)
                ShowMatchDetail(t, static_cast<std::int16_t>(j));
            // A found entry of another instance ends here without any redraw of the detail.
            return;
        }
    }
    // Otherwise falls back to the entry whose index the first start label's tag holds.
    ShowMatchDetail(t, static_cast<std::int16_t>(tagNumber(v.LblMathStart(0).tag)));
}

std::int32_t FieldReader::lng(int p)
{
    // A failed parse clears ok and reads as 0; ok is never set back, so one bad field marks the
    // whole block.
    const auto v = matchLong(raw, p);
    if (!v)
        ok = false;
    return v.value_or(0);
}

std::int32_t FieldReader::signedLong(int p)
{
    const auto v = matchSignedLong(raw, p);
    if (!v)
        ok = false;
    return v.value_or(0);
}

std::uint16_t FieldReader::u16(int p)
{
    const auto v = matchU16(raw, p);
    if (!v)
        ok = false;
    return v.value_or(0);
}

int FieldReader::byte(int p) const
{
    // Out-of-range positions read as 0 and, unlike the other readers, leave ok alone.
    return p >= 0 && p < PacketSize ? raw[static_cast<std::size_t>(p)] : 0;
}

} // namespace cpq
