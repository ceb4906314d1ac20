#include "connection/LinkLeave.h"

#include "connection/Connection.h"
#include "connection/Lobby.h"
#include "connection/SocketError.h"
#include "connection/Reconnect.h"
#include "connection/Socks5.h"
#include "media/Utility.h"
#include "platform/Socket.h"
#include "protocol/Commands.h"

namespace cpq {

void PutLinkAtRest(Connection& c)
{
    c.transport.isSendPending = false;
    c.transport.isRecvPending = false;
    c.pump.isLoginPending = false;
    c.pump.isLinkWatch = false;
    c.pump.LinkCheckTicks = 0;
    c.pump.isTurnCountdown = false;
    // A proxy attempt still under way belongs to the table being left: its answer time
    // must not run out in the lobby. So does a silent reconnect: its attempts must not seat
    // the player again at the table left, nor turn the next table's login into a reconnect.
    EndProxyAttempt(c);
    UnloadReconnectWindow(c);
}

void SendLeaveBlock(Connection& c)
{
    ISocket* s = c.platform.socket;
    if (IsConnected(s)) {
        QByteArray leave(PacketSize, '\0');
        leave[packet::CmdLow] = static_cast<char>(CMD_CONTINUE);
        leave[packet::Seat] = static_cast<char>(c.host.ownSeat());
        s->sendData(leave);
    }
    PutLinkAtRest(c);
    c.pump.TimerBong.setEnabled(false);
    if (!c.host.isMatchTable())
        c.pump.TimerKeepAlive.setEnabled(false);
    DelaySeconds(*c.platform.clock, *c.platform.waits, c.host.isReconnected() ? 0.8f : 0.4f);
    c.pump.g_bCanRecon = false;
}

void CloseLink(Connection& c)
{
    PutLinkAtRest(c);
    c.pump.TimerBong.setEnabled(false);
    c.pump.TimerKeepAlive.setEnabled(false);
    c.pump.isHeartbeatMode = false;
    // A closed link has no accepted login, and nothing to reconnect to.
    c.pump.isInGame = false;
    c.pump.g_bCanRecon = false;
    if (ISocket* s = c.platform.socket) {
        s->close();
        c.pump.isLoginAwaited = false;
        while (s->state() == sck::Connected)
            c.platform.waits->processEvents();
    } else {
        c.pump.isLoginAwaited = false;
    }
}

void EndWithErrorBox(Connection& c, const QString& text)
{
    if (!StopLinkForEnd(c))
        return;
    ShowErrorEndBox(c.platform, text, ProgramTitle, mb::OkOnly);
    RestoreLobbyBeforeErrorEnd(c);
    c.platform.process->end(ExitOnError);
}

bool StopLinkForEnd(Connection& c)
{
    if (c.pump.isEnding)
        return false;
    c.pump.isEnding = true;
    PutLinkAtRest(c);
    c.pump.TimerBong.setEnabled(false);
    // The tick that decided the end (if one did) does not switch the pump on again.
    c.pump.isStoppedInTick = true;
    c.pump.TimerKeepAlive.setEnabled(false);
    c.pump.g_bCanRecon = false;
    if (ISocket* s = c.platform.socket)
        s->close();
    return true;
}

} // namespace cpq
