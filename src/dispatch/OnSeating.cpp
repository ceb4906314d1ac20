// Players arriving at the table: their names and user details.
#include "dispatch/Handlers.h"

namespace cpq {

void OnPlayerName(Dispatcher& d, const Message&)
{
    if (!d.link.commandLine.isSpectator && d.tournament.state.G_MatchType <= 1)
        d.link.pump.TimerKeepAlive.setEnabled(false);
}

void OnUserInfo(Dispatcher&, const Message&) {}

} // namespace cpq
