#pragma once
// Builds server blocks for tests: header, values, bytes and texts at offsets.
//
//   Packet p = BlockBuilder(CMD_DRAW).seat(2).values({0, 0, 0, 0x21}).stamp(0x12, 0x34).packet();
#include "platform/Gbk.h"
#include "protocol/Commands.h"
#include "protocol/Message.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace cpq::test {

class BlockBuilder {
public:
    explicit BlockBuilder(int cmd) { p_[packet::CmdLow] = static_cast<std::uint8_t>(cmd & 0xFF); }

    BlockBuilder& cmdHigh(int v) { return byte(packet::CmdHigh, v); }
    BlockBuilder& flag(int v) { return byte(packet::Flag, v); }
    BlockBuilder& seat(int v) { return byte(packet::Seat, v); }
    BlockBuilder& seq(int v) { return byte(packet::Seq, v); }
    // The four 16-bit values, high byte first.
    BlockBuilder& values(std::array<int, 4> v)
    {
        for (int i = 0; i < 4; ++i)
            u16be(packet::Values + 2 * i, v[static_cast<std::size_t>(i)]);
        return *this;
    }
    BlockBuilder& value(int i, int v) { return u16be(packet::Values + 2 * i, v); }
    BlockBuilder& byte(int at, int v)
    {
        p_[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v & 0xFF);
        return *this;
    }
    BlockBuilder& bytes(int at, std::initializer_list<int> v)
    {
        for (int b : v)
            byte(at++, b);
        return *this;
    }
    BlockBuilder& bytes(int at, const QByteArray& v)
    {
        for (char b : v)
            byte(at++, static_cast<unsigned char>(b));
        return *this;
    }
    BlockBuilder& u16be(int at, int v) { return byte(at, v >> 8).byte(at + 1, v); }
    BlockBuilder& u32le(int at, std::uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            byte(at + k, static_cast<int>(v >> (8 * k)));
        return *this;
    }
    BlockBuilder& u64le(int at, std::uint64_t v)
    {
        for (int k = 0; k < 8; ++k)
            byte(at + k, static_cast<int>(v >> (8 * k)));
        return *this;
    }
    // A GBK text followed by its zero byte.
    BlockBuilder& gbk(int at, const QString& text)
    {
        const QByteArray b = gbk::encode(text);
        return bytes(at, b).byte(at + static_cast<int>(b.size()), 0);
    }
    BlockBuilder& stamp(int hi, int lo) { return byte(packet::EchoStamp, hi).byte(packet::EchoStamp + 1, lo); }

    Packet packet() const { return p_; }
    // The block as the decoder hands it on: its bytes and the header's record.
    Message message() const
    {
        Message m;
        m.raw = p_;
        m.info.cmd = static_cast<std::int16_t>(p_[packet::CmdLow]);
        m.info.seat = static_cast<std::uint8_t>(p_[packet::Seat] & 0x0F);
        for (int i = 0; i < 4; ++i)
            m.info.Value[static_cast<std::size_t>(i)] = p_[static_cast<std::size_t>(packet::Values + 1 + 2 * i)];
        return m;
    }
    QByteArray data() const { return QByteArray(reinterpret_cast<const char*>(p_.data()), PacketSize); }
    // The table server's script line that sends this block: the command, and every byte up
    // to the last one that is not zero laid over it from offset 0.
    QString sendLine() const
    {
        int last = PacketSize - 1;
        while (last > packet::CmdLow && p_[static_cast<std::size_t>(last)] == 0)
            --last;
        QStringList hex;
        for (int k = 0; k <= last; ++k)
            hex << QStringLiteral("%1").arg(p_[static_cast<std::size_t>(k)], 2, 16, QLatin1Char('0'));
        return QStringLiteral("send %1 at=0:%2").arg(p_[packet::CmdLow]).arg(hex.join(u','));
    }

private:
    Packet p_{};
};

// The table server's line for a seated player's record: nickname, avatar "m2",
// sex 1, 5000 coins, login name and user id.
inline QString seatedUserLine(int seat, const QByteArray& login, const QString& nick, std::uint64_t userid)
{
    return BlockBuilder(CMD_USER_INFO)
        .seat(seat)
        .gbk(16, nick)
        .bytes(48, "m2")
        .byte(64, 1)
        .u64le(96, 5000)
        .bytes(168, login)
        .u64le(226, userid)
        .sendLine();
}

} // namespace cpq::test
