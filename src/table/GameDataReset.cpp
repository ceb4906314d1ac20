/*
 * Clears the three seat records and the hand's shared state between hands, through two entry
 * points that differ only in whether the last discarded tile is kept.
 */
#include "table/GameDataReset.h"

#include "connection/Connection.h"
#include "table/Table.h"

namespace cpq {
namespace {

void resetGameData(Table& t, bool keepDiscard)
{
    TableState& s = t.state;
    for (int p = 0; p < 3; ++p) {
        PlayerRecord& r = s.custom[p];
        r.scoreChange = 0;
        r.isDealer = false;
        for (TileSlot& slot : r.tileSlots) {
            slot.state = SLOT_EMPTY;
            slot.image = -1;
        }
        r.firstConcealed = 4;
        r.sum = 0;
        r.sum2 = 0;
        r.kongTopCount = 0;
        r.kongTopCount2 = 0;
        r.meldCursor = p == 0 ? 3 : 4;
        // The seat names held by the connection's transport are cleared along with each record.
        t.link.transport.SeatNames[p].clear();
    }
    s.DealState = -1;
    s.DrawFromFront = true;
    if (!keepDiscard)
        s.LastDiscardTile = 0;
    s.RevealedTiles = {};
    s.RightSeatDiscards.clear();
    s.RightSeatDiscardCount = 0;
    s.KongTopImages = {};
    s.WinnerSeatBits = 0;
    // The hooks run after everything above is reset, so they see the cleared state.
    Table::run(t.hooks.resetGameData);
    Table::run(t.hooks.HideJadeTaskPanel);
}

} // namespace

void ResetGameData(Table& t) { resetGameData(t, false); }
void ResetGameDataKeepDiscard(Table& t) { resetGameData(t, true); }

} // namespace cpq
