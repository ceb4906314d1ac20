#pragma once
// The tournament module's entry points that start-up uses.
#include <cstdint>

namespace cpq {

struct Client;
struct TournamentState;

// Resets every tournament variable; no match definitions are known afterwards.
void initMatchData(Client& c);

// The match type of the definition with that id: 1 (a normal table) when there are no
// definitions or none has the id.
std::int16_t GetMatchTypeById(const TournamentState& t, std::int32_t id);

// Lays the main window out for the table's kind: a tournament table (G_MatchType above 1)
// shows its match buttons; a normal table hides every tournament control.
void ShowMainFormByMatchType(Client& c);

} // namespace cpq
