#include "connection/Rings.h"

#include <algorithm>

namespace cpq {

void ResetRings(TransportState& t)
{
    t.RecvRing.reset();
    t.SendRing.reset();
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
    return Arrival::Stored;
}

} // namespace cpq
