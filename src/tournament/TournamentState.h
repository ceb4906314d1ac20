#pragma once
// The tournament module's state.
#include <QString>

#include <array>
#include <cstdint>

namespace cpq {

// A player of a match table: the match score and place.
struct RosterEntry {
    QString Name;
    std::int32_t Score = 0;
    std::int32_t Place = 0;
};

struct TournamentState {
    // 1 a normal table, 2 or more a tournament table.
    std::int16_t G_MatchType = 0;
    std::int32_t G_MatchID = 0; // never assigned
    bool isLeaving = false;    // the player confirmed leaving; downloads stop
    // The match table's roster, filled by the roster message.
    std::array<RosterEntry, 3> MatchRoster;
};

} // namespace cpq
