#pragma once
// The connection's use of its byte rings: reset, queueing a block to send, and storing
// what arrives on the socket.
#include "connection/TransportState.h"

namespace cpq {

// Empties the receive and send rings. Bytes still waiting in either are dropped; nothing
// else changes.
void ResetRings(TransportState& t);

// Appends one block to the send ring. A ring without room for the whole block (it holds
// at most RingSize - 1 bytes, so 511 waiting blocks) refuses it: nothing is written,
// RefusedSendBlocks is raised and the result is false. The pending flag and idle counter
// are the caller's business.
bool AppendSendBlock(TransportState& t, const Packet& block);

// What became of bytes that arrived on the socket.
enum class Arrival {
    Stored,      // game bytes went to the receive ring; isRecvPending set, RecvIdleTicks 0
    ProxyStored, // handshake bytes went to the proxy ring; the handshake should judge them now
    Overflow,    // the ring had no room for them: nothing was stored; the caller restores
                 // the lobby window and ends the process
};

// The data event's storing: while isProxyDone is false the bytes go to the proxy ring,
// else to the receive ring.
Arrival AppendArrival(TransportState& t, const std::uint8_t* data, int n);

struct Connection;

inline const QString RingOverflowText =
    QStringLiteral("服务器发来的数据过多，游戏无法继续，请您退出游戏并重新登陆！");

// An arrival the ring had no room for: the message, the lobby window restored, the end
// (with an error status).
void EndOnRingOverflow(Connection& c);

} // namespace cpq
