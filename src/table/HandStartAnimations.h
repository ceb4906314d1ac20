#pragma once
// The animations of a table's start and a hand's start on the table picture, and the two
// ticks of the caption and picture animations the dispatcher starts.
#include "platform/kit/Items.h"

#include <QString>

#include <array>
#include <cstdint>

namespace cpq {

class Animation;
struct Table;

// Four face-down tiles in the middle of the table; one turns to the local player's wind
// (picture 147 - wind). Borrows tile images 0..3 and leaves them hidden.
void ShowSeatDraw(Table& t, int wind);
// Builds the wall stack by stack on all four sides, tells the lobby that a hand starts,
// and clears the hand's show-hand and concealed-kong state. Any failure restores the lobby
// window and ends the program.
void ShowWallBuilding(Table& t);
// Rolls the two dice to dice(0), dice(1) and, when `first` < 4, once more to dice(2),
// dice(3). A die outside 1..6 shows face 1 and is written back as 1.
void ShowDice(Table& t, int first, std::array<std::int16_t, 4>& dice);
// The seat-shuffle caption: captions(index), then the next index, 0 after 3.
void TimerShuffle_Timer(kit::LabelItem& LblShuffle, const std::array<QString, 4>& captions, std::int16_t& index);
// One step of the flip-book animation over Picture_ani1..3; its result is not used.
void Timer_ani_Timer(Animation& a);

} // namespace cpq
