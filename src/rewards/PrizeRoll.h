#pragma once
// The sprite digits of the rewards: the own prize rolling in its 奖金 frame, and the
// writing of a number right-aligned on a row of digit sprites.
#include "platform/kit/Kit.h"

#include <QString>

namespace cpq {

class Apng;
struct Rewards;

// The sprite-sheet control inside a host, made on first use.
Apng& spriteOf(kit::HostBox& box);

// Pauses and hides elements 0 to count - 1 of a digit row, then shows the text's
// characters right-aligned from element count - 1 down: a character that is not a digit
// shows cell 0; characters with no element left are not shown (the last ones win).
void writeDigitSprites(kit::ControlArray<kit::HostBox>& row, int count, const QString& text);

// The own-prize frame and its eleven digits placed, paused and hidden; the roll's state
// reset. The digits 1 to 10 are made at the first call only.
void SetUpPrizeRoll(Rewards& r, double scaleX, double scaleY);

// One step of the own-prize roll: spin, speed up, stop on NewMyPrize, close after 5 s and
// show the Score window when it is pending.
void RollMyPrize(Rewards& r);

// Starts the own-prize roll from its first stage with the frame shown.
void StartMyPrizeRoll(Rewards& r);
// Pauses and hides the frame and its digits; the roll stops.
void HidePrizeDisplay(Rewards& r);
// The frame shown and the amount written at once, without rolling.
void ShowMyPrizeAtOnce(Rewards& r);

} // namespace cpq
