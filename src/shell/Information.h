#pragma once
// The player card: a small borderless window beside a seat with nine facts about its
// player, shown when the pointer moves over the seat's avatar, name, coin or level label;
// and the tooltips of the dice and wealth multipliers.
#include "platform/kit/Kit.h"

namespace cpq {

struct Shell;

class Information : public kit::Window {
public:
    // The window's Load: its size for the layout factors and its nine value labels.
    Information(double scaleX, double scaleY);

    kit::ControlArray<kit::LabelItem> Inf{QStringLiteral("Inf")};
};

// The card, loaded (hidden) when it does not exist yet.
Information& LoadInformation(Shell& s);

// The membership tier's name; empty for a tier other than 0-6.
QString TierName(double tier);

// The pointer is over seat `index`'s avatar (0 the local player, 1 top left, 2 top right):
// unless the card is up already or the seat is empty, the card is placed beside the seat,
// filled from the seat's user detail and shown. An index outside 0-2 shows nothing.
void Tou_MouseMove(Shell& s, int index);
// The top strip hides the card.
void imgDinglan_MouseMove(Shell& s);
// The multipliers' tooltips, set while their multiplier applies.
void imgBeishu_MouseMove(Shell& s);
void Imgwealth_MouseMove(Shell& s);

// Wires the seat labels, the top strip and the multipliers to the handlers above; runs once
// the table's layout has made the seats' further elements.
void WirePlayerCard(Shell& s);

} // namespace cpq
