// The table's messages: the deal, discards, the hand start and draws.
#include "connection/Encoder.h"
#include "dispatch/Handlers.h"
#include "protocol/Commands.h"

namespace cpq {
namespace {

// A block held back while the hand's heartbeat ran goes out now, unless it is held again.
void releaseHeld(Dispatcher& d, Packet& held, bool holdFlag)
{
    if (held[packet::CmdLow] != 0 && !holdFlag) {
        held[packet::Seat] = d.table.state.custom[0].seat;
        QueueRawMessage(d.link.transport, held);
        held[packet::CmdLow] = 0;
    }
}

} // namespace

void OnDeal(Dispatcher&, const Message&) {}

void OnDiscard(Dispatcher&, const Message&) {}

void OnHandStart(Dispatcher& d, const Message&)
{
    PumpState& p = d.link.pump;
    d.state.isPlaying = true;
    releaseHeld(d, p.CigaretteHeld, p.isCigaretteHold);
    releaseHeld(d, p.CigaretteShowHeld, p.isCigaretteShowHold);
    p.isCigaretteHold = false;
    p.isHeartbeatMode = false;
}

void OnDraw(Dispatcher&, const Message&) {}

} // namespace cpq
