/*
 * Keeps the connection's byte rings: a reset that also drops the block stamps, a send queue that
 * counts refused blocks, and arrival storage that routes bytes to the proxy or receive ring and
 * stamps each whole block with the pump tick.
 */
#include "connection/Rings.h"

#include "connection/Connection.h"
#include "connection/LinkLeave.h"
#include "connection/Lobby.h"
#include "connection/SocketError.h"

#include <algorithm>

namespace cpq {

void ResetRings(TransportState& t)
{
    t.RecvRing.reset();
    t.SendRing.reset();
    t.RecvBlockTicks.clear();
}

bool AppendSendBlock(TransportState& t, const Packet& block)
{
    if (!t.SendRing.push(block)) {
        ++t.RefusedSendBlocks;
        return false;
    }
    return true;
}

Arrival AppendArrival(TransportState& t, const std::uint8_t* data, int n)
{
    n = std::max(n, 0);
    if (!t.isProxyDone)
        return t.ProxyRing.push(data, n) ? Arrival::ProxyStored : Arrival::Overflow;
    if (!t.RecvRing.push(data, n))
        return Arrival::Overflow;
    t.isRecvPending = true;
    t.RecvIdleTicks = 0;
    // One stamp per whole block: with one stamp held and 2.5 blocks waiting, one PumpTick stamp is
    // added and the half block waits unstamped.
    const auto whole = static_cast<std::size_t>(t.RecvRing.waiting() / PacketSize);
    while (t.RecvBlockTicks.size() < whole)
        t.RecvBlockTicks.push_back(t.PumpTick);
    return Arrival::Stored;
}

void EndOnRingOverflow(Connection& c) { EndWithErrorBox(c, RingOverflowText); }

} // namespace cpq
