#include "connection/Decoder.h"
#include "connection/Lobby.h"
#include "connection/SocketError.h"
#include "dispatch/Handlers.h"
#include "platform/Error.h"
#include "platform/Seams.h"
#include "protocol/Commands.h"

#include <exception>

namespace cpq {

Handler HandlerFor(int command)
{
    switch (command) {
    case CMD_DEAL: return OnDeal;
    case CMD_DISCARD: return OnDiscard;
    case CMD_PLAYER_NAME: return OnPlayerName;
    case CMD_HAND_START: return OnHandStart;
    case CMD_DRAW: return OnDraw;
    case CMD_OPERATION_PROMPT: return OnOperationPrompt;
    case CMD_OPERATION: return OnOperation;
    case CMD_PIAO: return OnPiao;
    case CMD_HAND_SETTLE: return OnHandSettle;
    case CMD_SHOWHAND_PROMPT: return OnShowHandPrompt;
    case CMD_SHOWHAND_PROMPT2: return OnShowHandPrompt;
    case CMD_COUNTDOWN_ANIM: return OnCountdownAnim;
    case CMD_REVEAL_HAND: return OnRevealHand;
    case CMD_CONTINUE: return OnContinue;
    case CMD_HAND_RESULT: return OnHandResult;
    case CMD_LOGIN: return OnLogin;
    case CMD_CHAT: return OnChat;
    case CMD_USER_INFO: return OnUserInfo;
    case CMD_USER_LEFT: return OnUserLeft;
    case CMD_EXIT_NOTICE: return OnExitNotice;
    case CMD_READY: return OnReady;
    case CMD_RECONNECT_REPLY: return OnReconnectReply;
    case CMD_MATCH_ROSTER: return OnMatchRoster;
    default:
        if (command >= 72 && command <= 99)
            return OnMatchChannel;
        return OnToPlugin;
    }
}

void Control(Dispatcher& d, const Message& m)
{
    try {
        RefreshEchoStamp(d.link.transport, m);
        if (d.hooks.seen)
            d.hooks.seen(m);
        HandlerFor(m.info.cmd)(d, m);
    } catch (const ProcessEnded&) {
        throw; // the process seam's own end passes through
    } catch (const std::exception&) {
        d.platform.messageBox->show(QStringLiteral("fail control") + QString::number(m.info.cmd) + u' ', ProgramTitle,
                                    mb::OkOnly);
        RestoreLobbyWindow(d.link);
        d.platform.process->end(0);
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
