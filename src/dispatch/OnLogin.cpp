// The login and reconnect replies.
#include "connection/Lobby.h"
#include "dispatch/Handlers.h"

namespace cpq {

void OnLogin(Dispatcher& d, const Message& m)
{
    PumpState& p = d.link.pump;
    p.isLoginAwaited = false;
    p.isHeartbeatMode = false;
    p.isCigaretteHold = false;
    p.isCigaretteShowHold = false;
    p.CigaretteHeld.fill(0);
    p.CigaretteShowHeld.fill(0);
    p.TimerKeepAlive.setEnabled(true);
    if (m.info.Value[3] == 1) {
        p.isInGame = true;
        p.g_bCanRecon = true;
        PostToLobby(d.link, WM_GAME_LOGGED_IN);
    } else {
        PostToLobby(d.link, WM_GAME_LOGIN);
    }
}

void OnReconnectReply(Dispatcher& d, const Message& m)
{
    if (m.info.Value[3] == 1) {
        d.link.pump.isInGame = true;
        d.state.isReconnected = true;
        d.link.transport.isSendPending = true;
        if (d.plugin.state.PropState > 0 && d.plugin.state.rec_state)
            d.plugin.state.rec_state(3, true, std::nullopt);
    }
}

} // namespace cpq
