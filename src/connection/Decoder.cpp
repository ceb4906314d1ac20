#include "connection/Decoder.h"

#include "connection/ChatReceive.h"
#include "connection/Rings.h"
#include "dispatch/Commands.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "shell/Client.h"

namespace cpq {
namespace {

constexpr int kNameAt = 16;
constexpr int kNameMax = 16;

} // namespace

void ReceiveMessage(Client& c)
{
    TransportState& t = c.transport;
    const std::int32_t p = ((t.RecvReadPos % RingSize) + RingSize) % RingSize;

    Packet block;
    for (int k = 0; k < PacketSize; ++k)
        block[static_cast<std::size_t>(k)] = t.RecvRing[static_cast<std::size_t>((p + k) % RingSize)];

    try {
        const int command = block[packet::CmdLow];
        if (command != CMD_CHAT && command != CMD_RECONNECT_REPLY)
            t.RawMsg = block;
        if (command == CMD_OPERATION_PROMPT)
            t.PromptMsg = block;

        MsgRecord& r = t.Rinfo;
        r.cmd = static_cast<std::int16_t>(command);
        r.flag = block[packet::Flag];
        r.seat = block[packet::Seat] & 0x0F;
        r.seq = block[packet::Seq];
        for (int i = 0; i < 4; ++i) {
            const int hi = block[static_cast<std::size_t>(packet::Values + 2 * i)];
            const int lo = block[static_cast<std::size_t>(packet::Values + 2 * i + 1)];
            r.Value[static_cast<std::size_t>(i)] =
                command == CMD_HAND_RESULT ? static_cast<std::int16_t>(static_cast<std::uint16_t>(hi << 8 | lo))
                                       : static_cast<std::int16_t>(lo);
        }

        if (command == CMD_PLAYER_NAME) {
            // A player's name replaces the seat's entry, so a name sent twice stays one name.
            at(t.SeatNames, BitIndex(r.seat)) = gbk::nameFromBlock(block.data() + kNameAt, kNameMax);
        }

        if (command == CMD_CHAT)
            ReceiveChatBlock(c, block);
    } catch (const InternalError&) {
        // The block's handling stops where it failed; the stream's framing holds below.
    }

    t.RecvReadPos = (p + PacketSize) % RingSize;
}

void RefreshEchoStamp(TransportState& t)
{
    const int command = t.RawMsg[packet::CmdLow];
    if (command == CMD_RECONNECT_REPLY || (command >= 71 && command <= 99))
        return;
    t.EchoStamp[0] = t.RawMsg[packet::EchoStamp];
    t.EchoStamp[1] = t.RawMsg[packet::EchoStamp + 1];
}

} // namespace cpq
