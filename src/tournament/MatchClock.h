#pragma once
// The tournament's timed work, run by the pump on every tick.

namespace cpq {

struct Tournament;

// At most once a second of the server clock: the clock label, the ranking refresh's
// cool-down, the automatic sign-up, the countdowns, the entry button's ticker, the open
// panel's texts and the periodic time request.
void RefreshMatchTimer(Tournament& t);

} // namespace cpq
