#pragma once
// What the game's owners forget when the table is cleared, laid out again or rebuilt, and
// when a hand is over: the steps the table and the results ask for, each touching the
// states of the owners the dispatcher reaches.

namespace cpq {

struct Dispatcher;

// ResetGameData(Table&)'s part above the table: the hand's results, the settlements
// counted, the discard no longer allowed, no seat information counted, no hand playing.
void ResetGameDataAboveTable(Dispatcher& d);
// ResetTableLayout(Table&)'s part above the table: the seats' bubbles and the word window
// hidden, the chat's side windows closed, the hand's coin caps and coins, the piao prompt
// and the voice flags.
void ResetTableLayoutAboveTable(Dispatcher& d);
// The wall is built for a new hand: the hidden kongs, the show-hand flags and countdown,
// the results counted and the tip hidden.
void WallBuilt(Dispatcher& d);
// A hand is over: the new-game button free, no hand playing, the table not yet cleared and
// the link back from its heartbeat mode.
void HandOver(Dispatcher& d);
// The tournament's seats emptied: no seat information counted, every seat number 0.
void ClearSeats(Dispatcher& d);

} // namespace cpq
