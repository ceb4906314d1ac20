#pragma once
// Field readers of the tournament channel's blocks: 32-bit values least significant byte
// first, 16-bit values low byte first, GBK texts ended by a zero byte. No reader goes past
// the block's last byte: a field that would returns nothing.
#include "protocol/Packet.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace cpq {

// A value whose top byte is below 0x80 (0 to 2147483647); nothing for a larger top byte.
std::optional<std::int32_t> matchLong(const Packet& raw, int p);
// The four bytes as an unsigned value.
std::optional<std::uint32_t> matchULong(const Packet& raw, int p);
// The four bytes as a two's-complement signed value (match scores may be negative).
std::optional<std::int32_t> matchSignedLong(const Packet& raw, int p);
// Low byte first, unsigned.
std::optional<std::uint16_t> matchU16(const Packet& raw, int p);

struct MatchText {
    QString text;
    int end = 0; // the position after the text: its zero byte, or the byte after its last
};
// Reads from `first` up to `last`: a zero byte ends the text; a byte below 0x80 is one
// character; a byte of 0x80 or more and the next are one double-byte character, so a lead
// byte on `last` takes the byte after it (within the block).
MatchText matchText(const Packet& raw, int first, int last);

// A request of the tournament channel: all zero, the command in byte 3, and an id at
// bytes 16-19 when given.
Packet matchRequest(std::uint8_t cmd);
Packet matchRequest(std::uint8_t cmd, std::int32_t id);

} // namespace cpq
