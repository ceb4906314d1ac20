#pragma once
// What the handlers of the turn's messages (2, 5, 6, 7, 8, 10 and 11) share: the reset of
// the turn prompt they begin with, and a seat's place at the table.
#include <cstdint>

namespace cpq {

struct Dispatcher;

// Stops the turn and show-hand countdowns, withdraws the discard, hides the countdown,
// the claim buttons (disabled, their normal pictures), the tip, the show-hand dialog and
// the piao choice.
void TurnPromptReset(Dispatcher& d);

} // namespace cpq
