// The table's messages: the deal, discards, the hand start and draws.
#include "connection/Encoder.h"
#include "dispatch/Handlers.h"
#include "plugin/PropHost.h"
#include "protocol/Commands.h"
#include "spectator/SpectatorTable.h"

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

namespace {

bool isWatching(const Dispatcher& d) { return d.link.commandLine.isSpectator; }

std::array<std::int16_t, 4> values(const Message& m) { return m.info.Value; }

} // namespace

void OnDeal(Dispatcher& d, const Message& m)
{
    if (d.plugin.state.PropState > 0 && d.table.state.custom[0].sum == 0)
        ResetPropIcons(d.plugin);
    if (isWatching(d))
        SpectatorDrawFromWall(d.spectator, m.info.seat, 4, values(m));
}

void OnDiscard(Dispatcher& d, const Message& m)
{
    if (isWatching(d))
        SpectatorDaPai(d.spectator, m.info.seat, m.info.Value[3], d.table.state.LastDiscardImage);
}

void OnHandStart(Dispatcher& d, const Message&)
{
    PumpState& p = d.link.pump;
    d.state.isPlaying = true;
    releaseHeld(d, p.CigaretteHeld, p.isCigaretteHold);
    releaseHeld(d, p.CigaretteShowHeld, p.isCigaretteShowHold);
    p.isCigaretteHold = false;
    p.isHeartbeatMode = false;
}

void OnDraw(Dispatcher& d, const Message& m)
{
    if (isWatching(d))
        SpectatorDrawFromWall(d.spectator, m.info.seat, 1, values(m));
}

} // namespace cpq
