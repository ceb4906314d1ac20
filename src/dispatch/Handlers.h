#pragma once
// One handler per server message, named after the message. The dispatcher's table
// (Control.cpp) calls them; each lives in the file of its subject and drives the owners
// the dispatcher holds.
#include "dispatch/Dispatcher.h"

namespace cpq {

// The table: OnTable.cpp.
void OnDeal(Dispatcher& d, const Message& m);      // 1
void OnDiscard(Dispatcher& d, const Message& m);   // 2
void OnHandStart(Dispatcher& d, const Message& m); // 4
void OnDraw(Dispatcher& d, const Message& m);      // 5

// Seating: OnSeating.cpp.
void OnPlayerName(Dispatcher& d, const Message& m); // 3
void OnUserInfo(Dispatcher& d, const Message& m);   // 20

// The turn and claims: OnClaims.cpp.
void OnOperationPrompt(Dispatcher& d, const Message& m); // 6
void OnOperation(Dispatcher& d, const Message& m);       // 7
void OnPiao(Dispatcher& d, const Message& m);            // 8
void OnShowHandPrompt(Dispatcher& d, const Message& m);  // 10, 11

// The end of a hand: OnResults.cpp.
void OnHandSettle(Dispatcher& d, const Message& m); // 9
void OnRevealHand(Dispatcher& d, const Message& m); // 15
void OnHandResult(Dispatcher& d, const Message& m); // 17

// Between hands and departures: OnTableLife.cpp.
void OnCountdownAnim(Dispatcher& d, const Message& m); // 13
void OnContinue(Dispatcher& d, const Message& m);      // 16
void OnUserLeft(Dispatcher& d, const Message& m);      // 21
void OnExitNotice(Dispatcher& d, const Message& m);    // 22
void OnReady(Dispatcher& d, const Message& m);         // 23

// The login and reconnect replies: OnLogin.cpp.
void OnLogin(Dispatcher& d, const Message& m);          // 18
void OnReconnectReply(Dispatcher& d, const Message& m); // 29

// Chat: its receive path runs in the decoder; the dispatcher adds nothing (OnChat.cpp).
void OnChat(Dispatcher& d, const Message& m); // 19

// Routing: the match-table roster, the tournament channel, and the plug-in (Routing.cpp).
void OnMatchRoster(Dispatcher& d, const Message& m); // 47
void OnMatchChannel(Dispatcher& d, const Message& m); // 72-99
void OnToPlugin(Dispatcher& d, const Message& m);    // 44, 45 and every number without a row
void OnPropsScore(Dispatcher& d, const Message& m);  // 46

} // namespace cpq
