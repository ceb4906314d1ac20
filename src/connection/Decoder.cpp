/*
 * Turns the block at the head of the receive ring into a Message. The header bytes become a
 * record, and two commands get side effects before the message is returned. RefreshEchoStamp later
 * keeps the echo stamp that the encoder copies into every block it queues.
 */
#include "connection/Decoder.h"

#include "connection/Connection.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "protocol/Commands.h"

namespace cpq {
namespace {

constexpr int kNameAt = 16;
constexpr int kNameMax = 16;

MsgRecord decodeRecord(const Packet& block)
{
    MsgRecord r;
    const int command = block[packet::CmdLow];
    r.cmd = static_cast<std::int16_t>(command);
    r.flag = block[packet::Flag];
    r.seat = block[packet::Seat] & 0x0F;
    r.seq = block[packet::Seq];
    for (int i = 0; i < 4; ++i) {
        const int hi = block[static_cast<std::size_t>(packet::Values + 2 * i)];
        const int lo = block[static_cast<std::size_t>(packet::Values + 2 * i + 1)];
        // Command 17 reads each value as signed 16 bits from its two bytes (hi 0xFF, lo 0xFE gives
        // -2). Every other command keeps the low byte only, so the same bytes give 254.
        r.Value[static_cast<std::size_t>(i)] = command == CMD_HAND_RESULT
                                                   ? static_cast<std::int16_t>(static_cast<std::uint16_t>(hi << 8 | lo))
                                                   : static_cast<std::int16_t>(lo);
    }
    return r;
}

} // namespace

std::optional<Message> ReceiveMessage(Connection& c)
{
    TransportState& t = c.transport;
    Message m;
    if (!t.RecvRing.popBlock(m.raw))
        return std::nullopt;
    // The oldest block's arrival tick leaves with the block, so receiveStep's overdue test then
    // measures the next block.
    if (!t.RecvBlockTicks.empty())
        t.RecvBlockTicks.pop_front();
    m.info = decodeRecord(m.raw);
    try {
        if (m.info.cmd == CMD_PLAYER_NAME) {
            // A player's name replaces the seat's entry, so a name sent twice stays one name.
            at(t.SeatNames, BitIndex(m.info.seat)) = UserName::fromBlock(m.raw.data() + kNameAt, kNameMax);
        }
        if (m.info.cmd == CMD_CHAT)
            c.host.chatBlock(m);
    } catch (const InternalError&) {
        // The block's handling stops where it failed; the stream's framing holds.
    }
    return m;
}

void RefreshEchoStamp(TransportState& t, const Message& m)
{
    const int command = m.raw[packet::CmdLow];
    if (command == CMD_CHAT || command == CMD_RECONNECT_REPLY || (command >= 71 && command <= 99))
        return;
    t.EchoStamp[0] = m.raw[packet::EchoStamp];
    t.EchoStamp[1] = m.raw[packet::EchoStamp + 1];
}

} // namespace cpq
