/*
 * Looks up match definitions and instances by id, rebuilds the shown-entry list from the
 * instances, and finds the prize row for a place. Every loop runs from 1 to the matching count
 * field, so element 0 is skipped and the count, not the vector size, bounds each search.
 */
#include "tournament/MatchRecords.h"

#include "media/XmlText.h"
#include "platform/Error.h"

namespace cpq {

std::int16_t FindMatchIndex(const MatchRecords& r, std::int32_t id)
{
    // Id 0 means no match, so it answers 0 even when an entry carries id 0.
    if (id == 0)
        return 0;
    for (int i = 1; i <= r.AllMatchNum; ++i)
        if (at(r.AllMatch, i).id == id)
            return static_cast<std::int16_t>(i);
    return 0;
}

std::int16_t FindMatchEntryIndex(const MatchRecords& r, std::int32_t id)
{
    if (id == 0)
        return 0;
    for (int i = 1; i <= r.CurMatchNum; ++i)
        if (at(r.CurMatch, i).CId == id)
            return static_cast<std::int16_t>(i);
    return 0;
}

std::int16_t GetMatchTypeById(const MatchRecords& r, std::int32_t id)
{
    for (int i = 1; i <= r.AllMatchNum; ++i)
        if (at(r.AllMatch, i).id == id)
            return at(r.AllMatch, i).mtype;
    // Unlike the two finders, a missing id gives 1 rather than 0, and id 0 is searched like any
    // other.
    return 1;
}

void splitMatchInfo(MatchRecords& r)
{
    // Back to the single unused element 0, so the rebuilt entries start at index 1.
    r.CurMatchShow.assign(1, MatchInstance{});
    for (int i = 1; i <= r.CurMatchNum; ++i) {
        const MatchInstance& m = at(r.CurMatch, i);
        if (!m.StratTime.isEmpty()) {
            MatchInstance copy = m;
            copy.CLastFlg = false;
            r.CurMatchShow.push_back(std::move(copy));
        }
        // The second entry needs both a held start and CLastFlg; it takes the held start and
        // zeroes sign-up and state so it reads as a finished run.
        if (!m.LStratTime.isEmpty() && m.CLastFlg) {
            MatchInstance copy = m;
            copy.StratTime = m.LStratTime;
            copy.CLastFlg = true;
            copy.SignFlg = 0;
            copy.State = 0;
            copy.SignNum = 0;
            r.CurMatchShow.push_back(std::move(copy));
        }
    }
    // The count excludes element 0: two instances giving both entries make size 5 and count 4.
    r.CurMatchShowNum = toInt16(static_cast<long long>(r.CurMatchShow.size()) - 1);
}

int findPrizeRow(const PrizeTable& table, int place)
{
    for (int k = 0; k < static_cast<int>(table.size()); ++k) {
        const QString& text = table[static_cast<std::size_t>(k)][0];
        // Stripping the first and last characters leaves the place: "第3名" gives "3", "第1-3名" gives
        // "1-3", which matches places 1 to 3.
        if (text.size() <= 2)
            continue;
        const QString inner = text.mid(1, text.size() - 2);
        if (inner.isEmpty())
            continue;
        // A text with more than one dash splits into three or more parts and matches nothing.
        const QStringList parts = inner.split(QLatin1Char('-'));
        if (parts.size() == 1) {
            if (leadingNumber(parts[0]) == place)
                return k;
        } else if (parts.size() == 2) {
            if (leadingNumber(parts[0]) <= place && leadingNumber(parts[1]) >= place)
                return k;
        }
    }
    return -1;
}

} // namespace cpq
