/*
 * Requests go out through SendMatchMsg, which queues the block in the transport's send ring and
 * marks the link as having something to send. Incoming blocks reach MatchMsgDecode, which reads
 * the command byte, looks up its handler with MatchHandlerFor and calls it with the whole message.
 * A command with no row in the table is dropped. Message 94 goes straight to the rewards decoder.
 */
#include "tournament/MatchMessages.h"

#include "connection/Rings.h"
#include "protocol/Commands.h"
#include "protocol/MatchFields.h"
#include "rewards/PrizeWinners.h"
#include "tournament/Tournament.h"

namespace cpq {

bool SendMatchMsg(TransportState& link, const Packet& pkt)
{
    if (!AppendSendBlock(link, pkt))
        return false;
    // Only a block that was queued marks the link pending and restarts its idle count; a refused
    // block leaves both as they were.
    link.isSendPending = true;
    link.SendIdleTicks = 0;
    return true;
}

bool Send72(Tournament& t, std::int32_t id)
{
    return SendMatchMsg(t.link.transport, matchRequest(CMD_MATCH_SIGNUP, id));
}

bool Send79(Tournament& t, std::int32_t id)
{
    return SendMatchMsg(t.link.transport, matchRequest(CMD_MATCH_RANKING, id));
}

bool Send81(Tournament& t)
{
    // A request that the full send ring refused is not outstanding: the next pass asks again.
    if (!SendMatchMsg(t.link.transport, matchRequest(CMD_SERVER_TIME)))
        return false;
    // The monotonic millisecond clock, narrowed to 32 bits, is stamped only after the request has
    // been queued.
    t.state.TimeRequestTick = static_cast<std::int32_t>(t.link.platform.clock->monotonicMs());
    return true;
}

MatchHandler MatchHandlerFor(int command)
{
    // The channel's commands in the order it has always compared them.
    static constexpr struct {
        int command;
        MatchHandler handler;
    } table[] = {
        {CMD_MATCH_SIGNUP, OnMatchSignup},
        {CMD_MATCH_WITHDRAW, OnMatchWithdraw},
        {CMD_MATCH_MY_SIGNUPS, OnMatchMySignups},
        {CMD_MATCH_STATE, OnMatchState},
        {CMD_MATCH_LIVE_RANK, OnMatchLiveRank},
        {CMD_MATCH_FINAL_RANK, OnMatchFinalRank},
        {CMD_MATCH_RANKING, OnMatchRanking},
        {CMD_MATCH_CONFIG, OnMatchConfig},
        {CMD_SERVER_TIME, OnServerTime},
        {CMD_MATCH_LIST, OnMatchList},
        {CMD_MATCH_NEXT_SESSION, OnMatchNextSession},
        {CMD_ITEM_LIST, OnItemList},
        {CMD_ITEM_COUNT, OnItemCount},
        {CMD_MATCH_UPDATE, OnMatchUpdate},
        {CMD_MATCH_UPDATE2, OnMatchUpdate2},
        {CMD_MATCH_BROADCAST, OnMatchBroadcast},
        {CMD_MATCH_AUTO_SIGNUP, OnMatchAutoSignup},
        {CMD_GOLD_CHANGE, OnGoldChange},
        {CMD_GOLD_CHANGE_NAMED, OnGoldChangeNamed},
        {CMD_ANNOUNCE, OnAnnounce},
        {CMD_PRIZE_POOL, OnPrizePool},
        {CMD_PRIZE_WINNERS, OnPrizeWinners},
    };
    // This is a linear scan, and the first row with the command wins.
    for (const auto& row : table)
        if (row.command == command)
            return row.handler;
    return nullptr; // 76, 84, 96-99
}

void MatchMsgDecode(Tournament& t, const Message& m)
{
    // The command comes from byte packet::CmdLow of the raw block; a command not in the table
    // finds no handler and the block is ignored.
    if (const MatchHandler h = MatchHandlerFor(m.raw[packet::CmdLow]))
        h(t, m);
}

// Message 94: the winners of the prize draws.
void OnPrizeWinners(Tournament& t, const Message& m) { MsgDecode_94(t.rewards, m.raw); }

} // namespace cpq
