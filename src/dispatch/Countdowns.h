#pragma once
// The pump's once-a-second countdowns and its timed table effects: the piao, turn and
// show-hand countdowns beside the prompted seat, the blink of the discard just laid into
// its row, the seats' notice bubbles and the VIP badges.
namespace cpq {

struct Dispatcher;

// Each countdown step counts `CountdownSeconds` down once its own second has passed (or the
// clock went back past midnight) and acts for the player when it finds 0.
void PiaoCountdownStep(Dispatcher& d);
void TurnCountdownStep(Dispatcher& d);
void ShowHandCountdownStep(Dispatcher& d);

// One step of a countdown on its own second stamp: nothing until a second has passed (or the
// clock went back past midnight); then `CountdownSeconds` counts down with its colour (and the
// warning sound from 5 when `warn`). True when the step found the countdown at 0: it expires.
bool CountdownStep(Dispatcher& d, double& stamp, bool warn);

// Every 8 ticks from the first hand start: the last discard blinks BlinkCount times.
void BlinkStep(Dispatcher& d);
// A notice bubble goes 40 ticks after the last one was shown.
void BubbleStep(Dispatcher& d);
// The VIP badges beside the seats: a frame every 10 ticks.
void VipBadgeStep(Dispatcher& d);

} // namespace cpq
