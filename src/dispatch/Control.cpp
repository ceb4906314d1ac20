#include "connection/Decoder.h"
#include "connection/LinkLeave.h"
#include "connection/Lobby.h"
#include "connection/SocketError.h"
#include "dispatch/Handlers.h"
#include "platform/Error.h"
#include "platform/Seams.h"
#include "protocol/Commands.h"

#include <exception>

namespace cpq {

namespace {

// One row of the command table: the number, its name and the handler it reaches.
struct CommandRow {
    int number;
    const char* name;
    Handler handler;
};

#define ROW(cmd, handler) CommandRow{cmd, #cmd, handler}

// Every command the server sends. Numbers without a row go to the plug-in while it runs.
constexpr CommandRow kRows[] = {
    ROW(CMD_DEAL, OnDeal),
    ROW(CMD_DISCARD, OnDiscard),
    ROW(CMD_PLAYER_NAME, OnPlayerName),
    ROW(CMD_HAND_START, OnHandStart),
    ROW(CMD_DRAW, OnDraw),
    ROW(CMD_OPERATION_PROMPT, OnOperationPrompt),
    ROW(CMD_OPERATION, OnOperation),
    ROW(CMD_PIAO, OnPiao),
    ROW(CMD_HAND_SETTLE, OnHandSettle),
    ROW(CMD_SHOWHAND_PROMPT, OnShowHandPrompt),
    ROW(CMD_SHOWHAND_PROMPT2, OnShowHandPrompt),
    ROW(CMD_COUNTDOWN_ANIM, OnCountdownAnim),
    ROW(CMD_REVEAL_HAND, OnRevealHand),
    ROW(CMD_CONTINUE, OnContinue),
    ROW(CMD_HAND_RESULT, OnHandResult),
    ROW(CMD_LOGIN, OnLogin),
    ROW(CMD_CHAT, OnChat),
    ROW(CMD_USER_INFO, OnUserInfo),
    ROW(CMD_USER_LEFT, OnUserLeft),
    ROW(CMD_EXIT_NOTICE, OnExitNotice),
    ROW(CMD_READY, OnReady),
    ROW(CMD_RECONNECT_REPLY, OnReconnectReply),
    // The plug-in's own messages, while it runs.
    ROW(CMD_PROPS_44, OnToPlugin),
    ROW(CMD_PROPS_45, OnToPlugin),
    ROW(CMD_PROPS_46, OnPropsScore),
    // The match table and the tournament channel, whether the plug-in runs or not.
    ROW(CMD_MATCH_ROSTER, OnMatchRoster),
    ROW(CMD_MATCH_SIGNUP, OnMatchChannel),
    ROW(CMD_MATCH_WITHDRAW, OnMatchChannel),
    ROW(CMD_MATCH_MY_SIGNUPS, OnMatchChannel),
    ROW(CMD_MATCH_STATE, OnMatchChannel),
    ROW(76, OnMatchChannel), // no branch in the decoder: no effect
    ROW(CMD_MATCH_LIVE_RANK, OnMatchChannel),
    ROW(CMD_MATCH_FINAL_RANK, OnMatchChannel),
    ROW(CMD_MATCH_RANKING, OnMatchChannel),
    ROW(CMD_MATCH_CONFIG, OnMatchChannel),
    ROW(CMD_SERVER_TIME, OnMatchChannel),
    ROW(CMD_MATCH_LIST, OnMatchChannel),
    ROW(CMD_MATCH_NEXT_SESSION, OnMatchChannel),
    ROW(84, OnMatchChannel), // no branch
    ROW(CMD_ITEM_LIST, OnMatchChannel),
    ROW(CMD_ITEM_COUNT, OnMatchChannel),
    ROW(CMD_MATCH_UPDATE, OnMatchChannel),
    ROW(CMD_MATCH_UPDATE2, OnMatchChannel),
    ROW(CMD_MATCH_BROADCAST, OnMatchChannel),
    ROW(CMD_MATCH_AUTO_SIGNUP, OnMatchChannel),
    ROW(CMD_GOLD_CHANGE, OnMatchChannel),
    ROW(CMD_GOLD_CHANGE_NAMED, OnMatchChannel),
    ROW(CMD_ANNOUNCE, OnMatchChannel),
    ROW(CMD_PRIZE_WINNERS, OnMatchChannel),
    ROW(CMD_PRIZE_POOL, OnMatchChannel),
    ROW(96, OnMatchChannel), // 96 to 99: no branch
    ROW(97, OnMatchChannel),
    ROW(98, OnMatchChannel),
    ROW(99, OnMatchChannel),
};

#undef ROW

CommandTable buildTable()
{
    CommandTable t;
    t.fill(OnToPlugin);
    for (const CommandRow& r : kRows)
        t[static_cast<std::size_t>(r.number)] = r.handler;
    return t;
}

} // namespace

const CommandTable& DefaultCommandTable()
{
    static const CommandTable table = buildTable();
    return table;
}

Handler HandlerFor(int command)
{
    if (command < 0 || command > 255)
        return OnToPlugin;
    return DefaultCommandTable()[static_cast<std::size_t>(command)];
}

void Control(Dispatcher& d, const Message& m)
{
    try {
        RefreshEchoStamp(d.link.transport, m);
        if (d.hooks.seen)
            d.hooks.seen(m);
        at(d.rows, m.info.cmd & 0xFF)(d, m);
    } catch (const ProcessEnded&) {
        throw; // the process seam's own end passes through
    } catch (const std::exception&) {
        EndWithErrorBox(d.link, QStringLiteral("fail control ") + QString::number(m.info.cmd) + u' ');
    }
}

void DeliverMessage(Dispatcher& d, const Message& m)
{
    PumpState& p = d.link.pump;
    if (p.isHeartbeatMode && m.info.cmd == CMD_USER_LEFT) {
        d.state.ParkedUserLeft.push_back(m);
        if ((m.info.seat & 0x0F) != d.table.state.custom[0].seat && !p.TimerKeepAlive.enabled())
            p.TimerKeepAlive.setEnabled(true);
        return;
    }
    if (m.info.cmd == CMD_HAND_START || m.info.cmd == CMD_LOGIN)
        ReleaseParkedUserLeft(d);
    Control(d, m);
}

void ReleaseParkedUserLeft(Dispatcher& d)
{
    if (d.state.ParkedUserLeft.empty())
        return;
    // A parked message is older than what came after it: its echo stamp is stale.
    const auto stamp = d.link.transport.EchoStamp;
    while (!d.state.ParkedUserLeft.empty()) {
        const Message m = d.state.ParkedUserLeft.front();
        d.state.ParkedUserLeft.pop_front();
        Control(d, m);
    }
    d.link.transport.EchoStamp = stamp;
}

} // namespace cpq
