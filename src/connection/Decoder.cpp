#include "connection/Decoder.h"

#include "connection/ChatReceive.h"
#include "connection/Rings.h"
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "shell/Client.h"

namespace cpq {
namespace {

constexpr int kPlayerName = 3;
constexpr int kOperationPrompt = 6;
constexpr int kHandResult = 17;
constexpr int kChat = 19;
constexpr int kReconnectReply = 29;

constexpr int kNameAt = 16;
constexpr int kNameMax = 16;

// log2 of a one-bit seat byte: 0 for 0 and 1, 1 for 2, 2 for 4, 3 for 8.
int seatIndex(std::uint8_t bit)
{
    int i = 0;
    while (bit > 1) {
        bit >>= 1;
        ++i;
    }
    return i;
}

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
        if (command != kChat && command != kReconnectReply)
            t.RawMsg = block;
        if (command == kOperationPrompt)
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
                command == kHandResult ? static_cast<std::int16_t>(static_cast<std::uint16_t>(hi << 8 | lo))
                                       : static_cast<std::int16_t>(lo);
        }

        if (command == kPlayerName) {
            // A player's name replaces the seat's entry, so a name sent twice stays one name.
            at(t.SeatNames, seatIndex(r.seat)) = gbk::nameFromBlock(block.data() + kNameAt, kNameMax);
        }

        if (command == kChat)
            ReceiveChatBlock(c, block);
    } catch (const InternalError&) {
        // The block's handling stops where it failed; the stream's framing holds below.
    }

    t.RecvReadPos = (p + PacketSize) % RingSize;
}

void RefreshEchoStamp(TransportState& t)
{
    const int command = t.RawMsg[packet::CmdLow];
    if (command == kReconnectReply || (command >= 71 && command <= 99))
        return;
    t.EchoStamp[0] = t.RawMsg[packet::EchoStamp];
    t.EchoStamp[1] = t.RawMsg[packet::EchoStamp + 1];
}

} // namespace cpq
