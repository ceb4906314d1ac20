#include "connection/Rings.h"

#include <algorithm>

namespace cpq {

void ResetRings(TransportState& t)
{
    t.RecvReadPos = 0;
    t.RecvWritePos = 0;
    t.SendReadPos = 0;
    t.SendWritePos = 0;
}

bool AppendSendBlock(TransportState& t, const Packet& block)
{
    // Room for the whole block while keeping one byte free: a ring whose write index
    // caught up with its read index would look empty and lose every waiting block.
    if (SendWaiting(t) + PacketSize > RingSize - 1) {
        ++t.RefusedSendBlocks;
        return false;
    }
    std::int32_t w = ((t.SendWritePos % RingSize) + RingSize) % RingSize;
    for (std::uint8_t b : block) {
        t.SendRing[static_cast<std::size_t>(w)] = b;
        w = (w + 1) % RingSize;
    }
    t.SendWritePos = w;
    return true;
}

namespace {

// Stores bytes one by one; false when a byte would make the write index reach the read
// index (that byte and the rest are dropped).
template <typename Ring, typename WritePos>
bool storeBytes(Ring& ring, int size, WritePos& writePos, std::int32_t readPos, const std::uint8_t* data,
                int n)
{
    int w = ((static_cast<int>(writePos) % size) + size) % size;
    const int r = ((readPos % size) + size) % size;
    for (int i = 0; i < n; ++i) {
        const int next = (w + 1) % size;
        if (next == r) {
            writePos = static_cast<WritePos>(w);
            return false;
        }
        ring[static_cast<std::size_t>(w)] = data[i];
        w = next;
    }
    writePos = static_cast<WritePos>(w);
    return true;
}

} // namespace

Arrival AppendArrival(TransportState& t, const std::uint8_t* data, int n)
{
    n = std::max(n, 0);
    if (!t.isProxyDone) {
        if (!storeBytes(t.ProxyRing, ProxyRingSize, t.ProxyWritePos, t.ProxyReadPos, data, n))
            return Arrival::Overflow;
        return Arrival::ProxyStored;
    }
    if (!storeBytes(t.RecvRing, RingSize, t.RecvWritePos, t.RecvReadPos, data, n))
        return Arrival::Overflow;
    t.isRecvPending = true;
    t.RecvIdleTicks = 0;
    return Arrival::Stored;
}

} // namespace cpq
