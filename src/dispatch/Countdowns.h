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

// Every 8 ticks from the first hand start: the last discard blinks BlinkCount times.
void BlinkStep(Dispatcher& d);
// A notice bubble goes 40 ticks after the last one was shown.
void BubbleStep(Dispatcher& d);
// The VIP badges beside the seats: a frame every 10 ticks.
void VipBadgeStep(Dispatcher& d);

} // namespace cpq
