#pragma once
// The tournaments' owner and the entry points that start-up, the dispatcher and the
// window's handlers use.
#include "connection/Connection.h"
#include "protocol/Message.h"
#include "rewards/Rewards.h"
#include "table/Table.h"
#include "tournament/MatchView.h"
#include "tournament/PanelZoom.h"
#include "tournament/TournamentState.h"

#include <cstdint>
#include <functional>

namespace cpq {

class InodePic;

// What the tournaments need of the layers above them; each is set when the client is put
// together and may stay empty in a test.
struct TournamentHooks {
    // The screen factors of the start-up layout (1 on a screen of 1024 × 768 or more).
    std::function<float()> scaleX;
    std::function<float()> scaleY;
    // A line in the chat history and the system ticker.
    std::function<void(const QString&)> showSysMsg;
    // The local player's nickname (the ranking finds the own place by it).
    std::function<UserName()> ownNickname;
    // Shows the jade exchange window, or hides it when it is shown.
    std::function<void()> toggleExchange;
    // The seat records cleared for the next user details: the count of seat names received
    // and every seat's bit (the roster message).
    std::function<void()> clearSeats;
    // The wealth text of the table (message 95 kind 8).
    std::function<void(const QString&)> setWealthText;
};

struct Tournament {
    Tournament(MatchView& v, Table& table, Rewards& rewards, kit::HostBox& marquee, Connection& c);
    Tournament(const Tournament&) = delete;
    Tournament& operator=(const Tournament&) = delete;

    MatchView& view;
    TableView& tableView;     // the seat panels' coin and level labels give way to the match's
    TableState& tableState;   // the seats' coins, changed by the gold messages
    Rewards& rewards;         // the prize pool and the own prize of message 95
    RewardsView& rewardsView; // the prize strip gives way to the match strip
    GoodsState& goods;        // the catalogue's names for prizes and fees; the inventory
    kit::HostBox& moveWord1;  // the ticker the tournament lays out and writes to
    Connection& link;
    TournamentState state;

    // The image buttons inside the view's hosts.
    InodePic* showMatch = nullptr;        // ImgShowMatch
    InodePic* showSort = nullptr;         // ImgShowSort
    InodePic* matchListName = nullptr;    // ImgMatchListName

    // The opening animations of the match panel and the ranking panel.
    PanelZoom matchZoom;
    PanelZoom sortZoom;

    TournamentHooks hooks;
    float scaleX() const { return hooks.scaleX ? hooks.scaleX() : 1.0f; }
    float scaleY() const { return hooks.scaleY ? hooks.scaleY() : 1.0f; }
};

// The match-table roster (command 47).
void MsgDecode_47(Tournament& t, const Message& m);
// The tournament channel: commands 72 to 99.
void MatchMsgDecode(Tournament& t, const Message& m);

// Resets every tournament variable as a new login finds it: no definitions, no instances,
// no configuration, every switch off. The table kind, the leaving mark, the busy marks,
// `roombase` and the room chips stay; the goods inventory and the bag are emptied.
void initMatchData(Tournament& t);

// The room chip table from the configuration file, entries 1..RoomChipCount, as the prize
// pool reads it.
std::vector<RoomChipEntry> RoomChipEntries(const TournamentState& s);

// Lays the main window out for the table's kind: a tournament table (G_MatchType above 1)
// shows its match buttons; a normal table hides every tournament control.
void ShowMainFormByMatchType(Tournament& t);

} // namespace cpq
