#pragma once
// The tournament module's state.
#include <cstdint>

namespace cpq {

struct TournamentState {
    // 1 a normal table, 2 or more a tournament table.
    std::int16_t G_MatchType = 0;
    std::int32_t G_MatchID = 0; // never assigned
    bool isLeaving = false;    // the player confirmed leaving; downloads stop
};

} // namespace cpq
