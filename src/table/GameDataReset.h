#pragma once
// The per-hand resets of the seat records and the hand's state.
namespace cpq {

struct Table;

// Every slot empty (state 0, no image; the codes stay for ClearTable), the hand counters and
// lists cleared, meldCursor 3 for the own seat and 4 for the others, firstConcealed 4,
// DealState -1, the last discarded tile 0; the dispatcher's and results' per-hand values
// through the hook; the jade-task panel hidden last.
void ResetGameData(Table& t);
// The same, keeping the last discarded tile.
void ResetGameDataKeepDiscard(Table& t);

} // namespace cpq
