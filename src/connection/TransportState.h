#pragma once
// The state of the game connection: the three byte rings, the echo stamp, the blocks
// kept for the handlers and the flags the encoder, the socket's data event and the pump
// share. One instance lives in the Client for the whole run.
#include "connection/Packet.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace cpq {

// The receive and send rings hold 139,264 bytes (512 blocks) each.
inline constexpr int RingSize = 0x22000;
// The ring that takes the proxy's handshake replies.
inline constexpr int ProxyRingSize = 1024;

struct TransportState {
    // Byte rings. A ring is empty when its two indexes are equal, so it holds at most
    // size - 1 bytes; the contents are never cleared, only the indexes reset. The storage
    // is allocated once here and never resized.
    std::vector<std::uint8_t> RecvRing = std::vector<std::uint8_t>(RingSize);
    std::int32_t RecvReadPos = 0;
    std::int32_t RecvWritePos = 0;

    std::vector<std::uint8_t> SendRing = std::vector<std::uint8_t>(RingSize);
    std::int32_t SendReadPos = 0;
    std::int32_t SendWritePos = 0;

    std::array<std::uint8_t, ProxyRingSize> ProxyRing{};
    std::int16_t ProxyWritePos = 0;
    std::int32_t ProxyReadPos = 0; // only ever set back to 0 before a handshake request

    // Blocks that the send ring refused because it was full (nothing is overwritten).
    int RefusedSendBlocks = 0;

    // Written into bytes 260-261 of every block the client queues; refreshed from each
    // received block before it is dispatched. Zero at start, never reset.
    std::array<std::uint8_t, 2> EchoStamp{};

    // Pump flags the encoder and the data event touch.
    bool isSendPending = false; // a block was queued since the ring was last found short
    int SendIdleTicks = 0;      // ticks since the last block was queued
    bool isRecvPending = false; // bytes have arrived on the socket
    int RecvIdleTicks = 0;      // ticks since the last arrival
    bool isProxyDone = false;   // arriving bytes belong to the game, not the proxy handshake

    // The receive decoder's output.
    MsgRecord Rinfo;  // header of the last received block
    Packet RawMsg{};  // the last received block (chat and reconnect replies leave it alone)
    Packet PromptMsg{}; // the last operation prompt
    // Player names from the player-name messages, by seat index; one byte per character.
    std::array<QString, 3> SeatNames;

    // The login block built at start-up; the reconnect block reuses the same array.
    Packet LoginPacket{};
};

} // namespace cpq
