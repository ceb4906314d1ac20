#pragma once
// The local player's turn, shared by the table, the claims, the dispatcher's prompts and
// the pump's countdowns: what the prompts open, what the answers close, the show-hand and
// the countdown beside the prompted seat.
#include "table/ConcealedTriplet.h"

#include <array>
#include <cstdint>

namespace cpq {

struct TurnState {
    // 0 open, 1 answered, 2 a click being handled, 3 locked after a time-out, 4 piao pending.
    std::int16_t InputState = 0;
    bool isOperationSent = false;  // a command 7 answered the current prompt

    // The turn countdown (its seconds and switches are the pump's) belongs to the local player.
    bool isOwnCountdown = false;

    // The seats' claim and show-hand bubbles: shown, whose (position − 1), ticks since.
    bool isBubbleShown = false;
    std::int16_t BubbleSeat = 0;
    std::int16_t BubbleTicks = 0;

    bool isKongRevealAllowed = false; // from the settlement to the next deal
};

} // namespace cpq
