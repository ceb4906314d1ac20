#pragma once
// The state of the game connection: the three byte rings, the echo stamp, the blocks
// kept for the handlers and the flags the encoder, the socket's data event and the pump
// share. One instance lives in the Client for the whole run.
#include "platform/UserName.h"
#include "protocol/Packet.h"
#include "protocol/Ring.h"

#include <QString>

#include <array>
#include <deque>
#include <cstdint>
#include <vector>

namespace cpq {

// The receive and send rings hold 139,264 bytes (512 blocks) each.
inline constexpr int RingSize = 0x22000;
// The ring that takes the proxy's handshake replies.
inline constexpr int ProxyRingSize = 1024;

struct TransportState {
    // The byte rings: what arrived from the server, what waits to be sent, and the proxy's
    // handshake replies.
    ByteRing RecvRing{RingSize};
    ByteRing SendRing{RingSize};
    ByteRing ProxyRing{ProxyRingSize};

    // Blocks that the send ring refused because it was full (nothing is overwritten).
    int RefusedSendBlocks = 0;

    // Written into bytes 260-261 of every block the client queues; refreshed from each
    // received block before it is dispatched. Zero at start, never reset.
    std::array<std::uint8_t, 2> EchoStamp{};

    // The sequence byte of the last operation prompt to the own seat: the dispatcher keeps
    // it here, and every discard and operation the encoder builds carries it.
    std::uint8_t PromptSeq = 0;

    // Pump flags the encoder and the data event touch.
    bool isSendPending = false; // a block was queued since the ring was last found short
    int SendIdleTicks = 0;      // ticks since the last block was queued
    bool isRecvPending = false; // bytes have arrived on the socket
    int RecvIdleTicks = 0;      // ticks since the last arrival
    bool isProxyDone = false;   // arriving bytes belong to the game, not the proxy handshake
    // The server has said the table is over (the exit notice): what still arrives is read
    // off the socket and dropped, so that a server that goes on sending cannot fill the
    // receive ring while the player looks at the stopped table. A new connection ends it.
    bool isReceiveOver = false;

    // The pump's tick count, and the tick at which each whole block waiting in the receive
    // ring became whole (oldest first): a block that has waited too long is decoded even
    // while the socket is never quiet.
    int PumpTick = 0;
    std::deque<int> RecvBlockTicks;

    // Player names from the player-name messages, by seat index.
    std::array<UserName, 3> SeatNames;

    // The login block built at start-up; the reconnect block reuses the same array.
    Packet LoginPacket{};
    // From the continue message; sent with a reconnect.
    std::int32_t ReconnectId = 0;
};

} // namespace cpq
