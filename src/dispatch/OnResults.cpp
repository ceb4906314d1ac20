// The end of a hand: the settlement, the hands laid open and the result.
#include "dispatch/Handlers.h"

namespace cpq {

void OnHandSettle(Dispatcher& d, const Message&)
{
    shopAtSettlement(d.rewards);
    PumpState& p = d.link.pump;
    p.TimerKeepAlive.setEnabled(true);
    if (!p.isHeartbeatMode) {
        p.isCigaretteHold = true;
        p.isCigaretteShowHold = true;
        p.CigaretteHeld.fill(0);
        p.CigaretteShowHeld.fill(0);
        p.isHeartbeatMode = true;
    }
}

void OnRevealHand(Dispatcher&, const Message&) {}

void OnHandResult(Dispatcher&, const Message&) {}

} // namespace cpq
