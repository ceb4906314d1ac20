#pragma once
// The byte rings of the connection: reset, counting and appending.
#include "connection/TransportState.h"

#include <cstdint>

namespace cpq {

// Sets the four indexes of the receive and send rings to 0. Bytes still waiting in
// either ring are dropped; nothing else changes.
void ResetRings(TransportState& t);

// Bytes waiting between a read and a write index in a ring of `size` bytes.
inline int RingWaiting(std::int32_t readPos, std::int32_t writePos, int size)
{
    return static_cast<int>(((static_cast<long long>(writePos) + size - readPos) % size + size) % size);
}
inline int RecvWaiting(const TransportState& t) { return RingWaiting(t.RecvReadPos, t.RecvWritePos, RingSize); }
inline int SendWaiting(const TransportState& t) { return RingWaiting(t.SendReadPos, t.SendWritePos, RingSize); }

// Appends one block to the send ring at SendWritePos. A ring without room for the whole
// block (it holds at most RingSize - 1 bytes, so 511 waiting blocks) refuses it: nothing
// is written, RefusedSendBlocks is raised and the result is false. The pending flag and
// idle counter are the caller's business.
bool AppendSendBlock(TransportState& t, const Packet& block);

// What became of bytes that arrived on the socket.
enum class Arrival {
    Stored,      // game bytes went to the receive ring; isRecvPending set, RecvIdleTicks 0
    ProxyStored, // handshake bytes went to the proxy ring; the handshake should judge them now
    Overflow,    // the ring ran full: the rest of the arrival was dropped; the caller
                 // restores the lobby window and ends the process
};

// The data event's storing: while isProxyDone is false the bytes go to the proxy ring,
// else to the receive ring, one by one. A byte that would make the write index catch up
// with the read index is an overflow and is not stored (a ring keeps at most size - 1
// bytes waiting).
Arrival AppendArrival(TransportState& t, const std::uint8_t* data, int n);

} // namespace cpq
