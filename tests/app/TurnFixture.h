#pragma once
// The whole client at a table with the own hand laid out, for the turn's tests: messages go
// straight to the dispatcher, blocks sent are read back from the send ring.
#include "app/StartupFixture.h"
#include "protocol/Commands.h"
#include "dispatch/Dispatcher.h"
#include "support/Blocks.h"

#include <vector>

namespace cpq::test {

struct TurnFixture : TableFixture, ::testing::Test {
    static constexpr int kHandLeft = 100, kHandTop = 600;

    TurnFixture() { start(playerLine()); }
    struct NotLoaded {};
    explicit TurnFixture(NotLoaded) {}

    // Starts the client with the command line and seats the local player at bit 2.
    void start(const QString& line)
    {
        load(line);
        c.connection.pump.isInGame = true;
        c.dispatcher.state.AnNiuLocked[2] = true;
        c.table.state.custom[0].seat = 2;
        c.table.state.custom[1].seat = 1;
        c.table.state.custom[2].seat = 4;
        c.connection.transport.SendRing.reset();
    }

    PlayerRecord& own() { return c.table.state.custom[0]; }
    kit::ImageItem& img(int i) { return f.table.MJ_Image(i); }
    kit::ImageItem& op(int i) { return f.table.Operation(i); }

    // The own concealed run: slot 4 + k holds codes[k] on picture k, laid by the row rule.
    void hand(const std::vector<int>& codes)
    {
        PlayerRecord& r = own();
        r.handLeft = kHandLeft;
        r.handTop = kHandTop;
        r.firstConcealed = 4;
        r.meldCursor = 3;
        r.sum = static_cast<std::int16_t>(codes.size());
        r.sum2 = r.sum;
        int k = 0;
        for (int code : codes) {
            const int s = 4 + k;
            r.tileSlots[static_cast<std::size_t>(s)] = {1, static_cast<std::int16_t>(code), static_cast<std::int16_t>(k)};
            img(k).setGeometry(kHandLeft + s * 48, kHandTop, 48, 78);
            img(k).show();
            ++k;
        }
    }

    static Message message(const Packet& p)
    {
        Message m;
        m.raw = p;
        m.info.cmd = p[packet::CmdLow];
        m.info.flag = p[packet::Flag];
        m.info.seat = static_cast<std::uint8_t>(p[packet::Seat] & 0x0F);
        m.info.seq = p[packet::Seq];
        for (int i = 0; i < 4; ++i)
            m.info.Value[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(packet::Values + 2 * i + 1)];
        return m;
    }
    void deliver(const Packet& p) { Control(c.dispatcher, message(p)); }

    // An operation prompt: seat, operation bits, sequence, countdown byte.
    static BlockBuilder prompt(int seat, int bits, int seq = 0x37, int seconds = 0)
    {
        BlockBuilder b(CMD_OPERATION_PROMPT);
        b.seat(seat).seq(seq).value(0, bits).byte(100, seconds);
        return b;
    }

    // Every block in the send ring, oldest first.
    std::vector<Packet> sent() const
    {
        std::vector<Packet> out;
        const ByteRing& ring = c.connection.transport.SendRing;
        for (int at = 0; at + PacketSize <= ring.waiting(); at += PacketSize) {
            Packet b{};
            for (int k = 0; k < PacketSize; ++k)
                b[static_cast<std::size_t>(k)] = ring.peek(at + k);
            out.push_back(b);
        }
        return out;
    }
    static QByteArray hex(const Packet& b, int from, int to)
    {
        return QByteArray(reinterpret_cast<const char*>(b.data() + from), to - from).toHex(' ');
    }
};

} // namespace cpq::test
