/*
 * Leaves a table from the Client's side. exitBianma tells the server and stops the pump, while
 * DisconnectAndReset closes the socket and resets the table. Each ends in the table side of
 * shell/Leave.h.
 */
#include "connection/LobbyLeave.h"

#include "dispatch/Commands.h"
#include "media/Utility.h"
#include "platform/Socket.h"
#include "shell/Client.h"
#include "shell/Leave.h"

namespace cpq {
namespace {

// The pump's flags and counters to rest.
void pumpToRest(Client& c)
{
    c.transport.isSendPending = false;
    c.transport.isRecvPending = false;
    c.pump.isLoginPending = false;
    c.pump.isLinkWatch = false;
    c.pump.LinkCheckTicks = 0;
    // The next-game countdown armed at the table just left must not start a game after it.
    c.shell.isAutoStartArmed = false;
}

} // namespace

void exitBianma(Client& c)
{
    ISocket* s = c.platform.socket;
    if (IsConnected(s)) {
        // Built by hand and sent straight to the socket, so it skips the send ring and goes ahead
        // of any queued block.
        QByteArray leave(272, '\0');
        leave[3] = static_cast<char>(CMD_CONTINUE);
        leave[6] = static_cast<char>(c.table.custom[0].seat);
        s->sendData(leave);
    }
    pumpToRest(c);
    c.pump.TimerBong.setEnabled(false);
    c.pump.DBQS_Num = 0;
    if (c.tournament.G_MatchType < 2)
        c.pump.TimerKeepAlive.setEnabled(false);
    DelaySeconds(*c.platform.clock, *c.platform.waits, c.dispatch.isReconnected ? 0.8f : 0.4f);
    c.pump.g_bCanRecon = false;
    FinishLeaveMessage(c);
}

void DisconnectAndReset(Client& c)
{
    c.pump.isLinkWatch = false;
    c.dispatch.isPlaying = false;
    c.mainWindow.AnNiuLocked[2] = true;
    pumpToRest(c);
    c.pump.TimerBong.setEnabled(false);
    c.pump.TimerKeepAlive.setEnabled(false);
    c.pump.DBQS_Num = 0;
    c.pump.isHeartbeatMode = false;
    // Messages parked at the table just left are dropped, so none reaches the next table.
    c.pump.ParkedUserLeft.clear();
    if (ISocket* s = c.platform.socket) {
        s->close();
        c.pump.isLoginAwaited = false;
        // Events run while waiting, so the socket's state can change; a socket that never leaves
        // Connected keeps this loop going.
        while (s->state() == sck::Connected)
            c.platform.waits->processEvents();
    } else {
        c.pump.isLoginAwaited = false;
    }
    ResetTableAfterLeave(c);
}

} // namespace cpq
