/*
 * Reads little-endian numbers and GBK texts from a tournament block, and builds zeroed request
 * blocks. Each reader compares its position with the block's size and returns nothing, or a
 * clipped text, instead of throwing, so a bad offset from the wire only empties the field.
 */
#include "protocol/MatchFields.h"

#include "platform/Gbk.h"

#include <algorithm>

namespace cpq {

std::optional<std::uint32_t> matchULong(const Packet& raw, int p)
{
    // The field's last byte must lie inside the block: p = 268 reads bytes 268 to 271, while p =
    // 269 returns nothing.
    if (p < 0 || p + 3 >= static_cast<int>(raw.size()))
        return std::nullopt;
    const auto b = [&](int i) { return static_cast<std::uint32_t>(raw[static_cast<std::size_t>(p + i)]); };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

std::optional<std::int32_t> matchSignedLong(const Packet& raw, int p)
{
    const auto v = matchULong(raw, p);
    if (!v)
        return std::nullopt;
    // Every bit pattern is accepted, so 0xFFFFFFFF becomes -1 here, where matchLong returns
    // nothing.
    return static_cast<std::int32_t>(*v);
}

std::optional<std::int32_t> matchLong(const Packet& raw, int p)
{
    const auto v = matchULong(raw, p);
    // Refusing the top bit keeps a value such as 0x80000000 from turning negative.
    if (!v || *v >= 0x80000000u)
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<std::uint16_t> matchU16(const Packet& raw, int p)
{
    if (p < 0 || p + 1 >= static_cast<int>(raw.size()))
        return std::nullopt;
    return static_cast<std::uint16_t>(raw[static_cast<std::size_t>(p)] |
                                      (raw[static_cast<std::size_t>(p + 1)] << 8));
}

MatchText matchText(const Packet& raw, int first, int last)
{
    const int size = static_cast<int>(raw.size());
    // A start outside the block gives an empty text whose end is the start itself, or 0 when the
    // start is negative.
    if (first < 0 || first >= size)
        return {QString(), std::max(first, 0)};
    last = std::min(last, size - 1);
    int p = first;
    while (p <= last) {
        const std::uint8_t b = raw[static_cast<std::size_t>(p)];
        if (b == 0)
            break;
        if (b < 0x80) {
            ++p;
        } else {
            // The trail byte is taken unchecked, so p can step one past `last`, as the header
            // allows for a lead byte there.
            p += 2;
            if (p > size) // a lead byte on the block's last byte has nothing after it
                p = size;
        }
    }
    MatchText t;
    t.end = p;
    // Exactly the bytes walked are decoded, so a lone lead byte clipped at the block's end is
    // passed on its own.
    t.text = gbk::decodePairs(raw.data() + first, p - first);
    return t;
}

Packet matchRequest(std::uint8_t cmd)
{
    Packet b{};
    // Only byte 3 is set, and byte 2, the command's high byte, stays zero.
    b[3] = cmd;
    return b;
}

Packet matchRequest(std::uint8_t cmd, std::int32_t id)
{
    Packet b = matchRequest(cmd);
    const auto v = static_cast<std::uint32_t>(id);
    // The id is written least significant byte first: 0x01020304 gives bytes 16 to 19 as 04 03 02
    // 01.
    for (int i = 0; i < 4; ++i)
        b[static_cast<std::size_t>(16 + i)] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
}

} // namespace cpq
