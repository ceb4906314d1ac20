#pragma once
// The table model's per-hand reset of the three player records.
#include "table/TableState.h"

namespace cpq {

// Empties the three seats' tile slots and hand counters for a new hand; names and seat bits
// stay. The last discarded tile is kept.
inline void ResetGameDataKeepDiscard(TableState& t)
{
    for (PlayerRecord& p : t.custom) {
        p.tileSlots = {};
        p.meldCursor = 0;
        p.firstConcealed = 0;
        p.selectFirst = 0;
        p.sum = 0;
        p.sum2 = 0;
        p.kongTopCount = 0;
        p.kongTopCount2 = 0;
    }
}

} // namespace cpq
