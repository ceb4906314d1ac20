#include "dispatch/Control.h"

#include "connection/Decoder.h"
#include "connection/Encoder.h"
#include "connection/Lobby.h"
#include "connection/SocketError.h"
#include "dispatch/Commands.h"
#include "platform/Error.h"
#include "shell/Client.h"

namespace cpq {
namespace {

// The connection's part of the commands: keep-alive, heartbeat and holds, login and
// reconnect replies, the reconnect id. The game's own handling of each command belongs to
// the table, claims, results, chat and tournament modules.
void releaseHeld(Client& c, Packet& held, bool holdFlag)
{
    if (held[packet::CmdLow] != 0 && !holdFlag) {
        held[packet::Seat] = c.table.custom[0].seat;
        QueueRawMessage(c.transport, held);
        held[packet::CmdLow] = 0;
    }
}

void handle(Client& c, MsgRecord& rec)
{
    PumpState& p = c.pump;
    DispatchState& d = c.dispatch;
    const Packet& raw = c.transport.RawMsg;
    switch (rec.cmd) {
    case CMD_PLAYER_NAME:
        if (!c.commandLine.isSpectator && c.tournament.G_MatchType <= 1)
            p.TimerKeepAlive.setEnabled(false);
        break;
    case CMD_HAND_START:
        d.isPlaying = true;
        releaseHeld(c, p.CigaretteHeld, p.isCigaretteHold);
        releaseHeld(c, p.CigaretteShowHeld, p.isCigaretteShowHold);
        p.isCigaretteHold = false;
        p.isHeartbeatMode = false;
        break;
    case CMD_HAND_SETTLE:
        p.TimerKeepAlive.setEnabled(true);
        if (!p.isHeartbeatMode) {
            p.isCigaretteHold = true;
            p.isCigaretteShowHold = true;
            p.CigaretteHeld.fill(0);
            p.CigaretteShowHeld.fill(0);
            p.isHeartbeatMode = true;
        }
        break;
    case CMD_CONTINUE:
        d.ReconnectId = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(raw[268]) | static_cast<std::uint32_t>(raw[269]) << 8 |
            static_cast<std::uint32_t>(raw[270]) << 16 | static_cast<std::uint32_t>(raw[271]) << 24);
        p.g_bCanRecon = false;
        p.TimerKeepAlive.setEnabled(false);
        p.TimerBong.setEnabled(false);
        break;
    case CMD_LOGIN:
        p.isLoginAwaited = false;
        p.isHeartbeatMode = false;
        p.isCigaretteHold = false;
        p.isCigaretteShowHold = false;
        p.CigaretteHeld.fill(0);
        p.CigaretteShowHeld.fill(0);
        p.TimerKeepAlive.setEnabled(true);
        if (rec.Value[3] == 1) {
            p.isInGame = true;
            p.g_bCanRecon = true;
            PostToLobby(c, WM_GAME_LOGGED_IN);
        } else {
            PostToLobby(c, WM_GAME_LOGIN);
        }
        break;
    case CMD_USER_LEFT:
        if (!p.TimerKeepAlive.enabled())
            p.TimerKeepAlive.setEnabled(true);
        break;
    case CMD_EXIT_NOTICE:
        p.TimerBong.setEnabled(false);
        d.isPlaying = false;
        break;
    case CMD_RECONNECT_REPLY:
        if (rec.Value[3] == 1) {
            p.isInGame = true;
            d.isReconnected = true;
            c.transport.isSendPending = true;
            if (c.plugin.PropState > 0 && c.plugin.rec_state)
                c.plugin.rec_state(3, true);
        }
        break;
    case CMD_MATCH_ROSTER:
        p.TimerKeepAlive.setEnabled(false);
        break;
    default:
        break;
    }
}

} // namespace

void Control(Client& c, MsgRecord& rec)
{
    try {
        RefreshEchoStamp(c.transport);
        handle(c, rec);
    } catch (const InternalError&) {
        c.platform.messageBox->show(QStringLiteral("fail control") + QString::number(rec.cmd) + u' ', ProgramTitle,
                                    mb::OkOnly);
        RestoreLobbyWindow(c);
        c.platform.process->end(0);
    }
}

} // namespace cpq
