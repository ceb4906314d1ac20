#pragma once
// The tournament channel: its requests, queued in the game's send ring, and the decoder's
// one table of handlers, one per command the server sends on it.
#include "protocol/Message.h"

#include <cstdint>

namespace cpq {

struct Tournament;
struct TransportState;

// Queues a whole block in the send ring, without the echo stamp that game blocks carry.
// False when the ring is full and refused it.
bool SendMatchMsg(TransportState& link, const Packet& pkt);
// Sign-up request for the instance `id`.
bool Send72(Tournament& t, std::int32_t id);
// Ranking request for the instance `id`.
bool Send79(Tournament& t, std::int32_t id);
// Server-time request; TimeRequestTick marks it once it is queued.
bool Send81(Tournament& t);

// The handlers of the channel, named after their commands.
using MatchHandler = void (*)(Tournament& t, const Message& m);
void OnMatchSignup(Tournament& t, const Message& m);       // 72
void OnMatchWithdraw(Tournament& t, const Message& m);     // 73
void OnMatchMySignups(Tournament& t, const Message& m);    // 74
void OnMatchState(Tournament& t, const Message& m);        // 75
void OnMatchLiveRank(Tournament& t, const Message& m);     // 77
void OnMatchFinalRank(Tournament& t, const Message& m);    // 78
void OnMatchRanking(Tournament& t, const Message& m);      // 79
void OnMatchConfig(Tournament& t, const Message& m);       // 80
void OnServerTime(Tournament& t, const Message& m);        // 81
void OnMatchList(Tournament& t, const Message& m);         // 82
void OnMatchNextSession(Tournament& t, const Message& m);  // 83
void OnItemList(Tournament& t, const Message& m);          // 85
void OnItemCount(Tournament& t, const Message& m);         // 86
void OnMatchUpdate(Tournament& t, const Message& m);       // 87
void OnMatchUpdate2(Tournament& t, const Message& m);      // 88
void OnMatchBroadcast(Tournament& t, const Message& m);    // 89
void OnMatchAutoSignup(Tournament& t, const Message& m);   // 90
void OnGoldChange(Tournament& t, const Message& m);        // 91
void OnGoldChangeNamed(Tournament& t, const Message& m);   // 92
void OnAnnounce(Tournament& t, const Message& m);          // 93
void OnPrizePool(Tournament& t, const Message& m);         // 95
void OnPrizeWinners(Tournament& t, const Message& m);      // 94

// The handler of a command of the channel (byte 3 of the block); null for 76, 84 and
// 96 to 99, which do nothing.
MatchHandler MatchHandlerFor(int command);

} // namespace cpq
