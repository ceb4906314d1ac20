#pragma once
// The tournaments' owner and the entry points that start-up uses.
#include "connection/Connection.h"
#include "protocol/Message.h"
#include "rewards/RewardsView.h"
#include "table/TableView.h"
#include "tournament/MatchView.h"
#include "tournament/TournamentState.h"

#include <cstdint>

namespace cpq {

struct Tournament {
    Tournament(MatchView& v, TableView& table, RewardsView& rewards, Connection& c)
        : view(v), tableView(table), rewardsView(rewards), link(c)
    {
    }
    MatchView& view;
    TableView& tableView;     // the seat panels' coin and level labels give way to the match's
    RewardsView& rewardsView; // the prize strip gives way to the match strip
    Connection& link;
    TournamentState state;
};

// The match-table roster (command 47).
void MsgDecode_47(Tournament& t, const Message& m);
// The tournament channel: commands 72 to 99.
void MatchMsgDecode(Tournament& t, const Message& m);

// Resets every tournament variable; no match definitions are known afterwards.
void initMatchData(Tournament& t);

// The match type of the definition with that id: 1 (a normal table) when there are no
// definitions or none has the id.
std::int16_t GetMatchTypeById(const TournamentState& t, std::int32_t id);

// Lays the main window out for the table's kind: a tournament table (G_MatchType above 1)
// shows its match buttons; a normal table hides every tournament control.
void ShowMainFormByMatchType(Tournament& t);

} // namespace cpq
