#pragma once
// Reading and writing the fields of a block. Every offset is checked: one outside the
// block throws InternalError, so a value from the wire can never reach past it.
//
// The game's own values are 16-bit, high byte first; tournament and goods messages carry
// 32-bit and 64-bit values little-endian and GBK texts ended by a zero byte.
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "protocol/Packet.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace cpq::blocks {

inline void checkRange(int offset, int length)
{
    if (offset < 0 || length < 0 || offset + length > PacketSize)
        throwSubscript(offset + length - 1, 0, PacketSize - 1);
}

inline int u8(const Packet& p, int offset)
{
    checkRange(offset, 1);
    return p[static_cast<std::size_t>(offset)];
}

inline int u16be(const Packet& p, int offset)
{
    checkRange(offset, 2);
    return p[static_cast<std::size_t>(offset)] << 8 | p[static_cast<std::size_t>(offset + 1)];
}

inline std::int16_t i16be(const Packet& p, int offset)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16be(p, offset)));
}

inline std::uint32_t u32le(const Packet& p, int offset)
{
    checkRange(offset, 4);
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = v << 8 | p[static_cast<std::size_t>(offset + k)];
    return v;
}

inline std::int32_t i32le(const Packet& p, int offset) { return static_cast<std::int32_t>(u32le(p, offset)); }

inline std::int64_t i64le(const Packet& p, int offset)
{
    checkRange(offset, 8);
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k)
        v = v << 8 | p[static_cast<std::size_t>(offset + k)];
    return static_cast<std::int64_t>(v);
}

// The bytes from `offset` up to the first zero byte, at most `maxLength` of them and never
// past the end of the block.
inline QByteArray bytesAt(const Packet& p, int offset, int maxLength)
{
    checkRange(offset, 0);
    QByteArray out;
    for (int k = offset; k < PacketSize && k < offset + maxLength; ++k) {
        const auto b = p[static_cast<std::size_t>(k)];
        if (b == 0)
            break;
        out.append(static_cast<char>(b));
    }
    return out;
}

// A GBK text ended by a zero byte (or by `maxLength` bytes).
inline QString gbkAt(const Packet& p, int offset, int maxLength) { return gbk::decode(bytesAt(p, offset, maxLength)); }

inline void putU8(Packet& p, int offset, int v)
{
    checkRange(offset, 1);
    p[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(v);
}

inline void putU16be(Packet& p, int offset, int v)
{
    checkRange(offset, 2);
    p[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    p[static_cast<std::size_t>(offset + 1)] = static_cast<std::uint8_t>(v & 0xFF);
}

inline void putU32le(Packet& p, int offset, std::uint32_t v)
{
    checkRange(offset, 4);
    for (int k = 0; k < 4; ++k)
        p[static_cast<std::size_t>(offset + k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

inline void putI64le(Packet& p, int offset, std::int64_t v)
{
    checkRange(offset, 8);
    const auto u = static_cast<std::uint64_t>(v);
    for (int k = 0; k < 8; ++k)
        p[static_cast<std::size_t>(offset + k)] = static_cast<std::uint8_t>(u >> (8 * k));
}

// Copies `bytes` to `offset`, cut to `maxLength` bytes (a zero byte follows when there is
// room for it inside `maxLength`).
inline void putBytes(Packet& p, int offset, const QByteArray& bytes, int maxLength)
{
    const int n = static_cast<int>(std::min<qsizetype>(bytes.size(), maxLength));
    checkRange(offset, n < maxLength ? n + 1 : n);
    for (int k = 0; k < n; ++k)
        p[static_cast<std::size_t>(offset + k)] = static_cast<std::uint8_t>(bytes[k]);
    if (n < maxLength)
        p[static_cast<std::size_t>(offset + n)] = 0;
}

inline void putGbk(Packet& p, int offset, const QString& text, int maxLength)
{
    putBytes(p, offset, gbk::encode(text), maxLength);
}

} // namespace cpq::blocks
