#pragma once
// The message block of the game connection and the record it decodes to.
//
// Every message in either direction is one block of 272 bytes: no length field, no
// delimiter, no checksum, no cipher. The stream is framed by counting 272 bytes.
//
//   0-1      spare
//   2-3      command, high byte first (receivers read byte 3 only)
//   4        spare
//   5        flag
//   6        seat bit (low nibble); some commands put flags in the high nibble
//   7        sequence number of an operation prompt
//   8-15     four 16-bit values, high byte first
//   16-271   payload, by command
//   260-261  the echo stamp, on every block the client queues
//   268-271  the reconnect id (command 28), little-endian
#include <array>
#include <cstdint>

namespace cpq {

inline constexpr int PacketSize = 272;

// One 272-byte block, offsets 0 to 271.
using Packet = std::array<std::uint8_t, PacketSize>;

// Offsets inside a block.
namespace packet {
inline constexpr int CmdHigh = 2;
inline constexpr int CmdLow = 3;
inline constexpr int Flag = 5;
inline constexpr int Seat = 6;
inline constexpr int Seq = 7;
inline constexpr int Values = 8;   // Value(i) at 8 + 2i (high) and 9 + 2i (low)
inline constexpr int Payload = 16;
inline constexpr int EchoStamp = 260; // two bytes
inline constexpr int ReconnectId = 268; // four bytes, little-endian
} // namespace packet

// A game message as senders fill it and as the decoder leaves it.
struct MsgRecord {
    std::int16_t cmd = 0;
    std::uint8_t flag = 0;
    // The seat bit (1, 2 or 4). A received record keeps the low nibble of byte 6 only;
    // a received chat record holds the sender's position relative to the local player.
    std::uint8_t seat = 0;
    std::uint8_t seq = 0;
    std::array<std::int16_t, 4> Value{};
};

} // namespace cpq
