#include "connection/Encoder.h"

#include "connection/Rings.h"
#include "dispatch/Commands.h"
#include "platform/Gbk.h"
#include "shell/Client.h"

#include <algorithm>

namespace cpq {
namespace {

constexpr int kChatTextMax = 100;   // characters
constexpr int kChatNameAt = 217;
constexpr int kShowHandListAt = 20;

// Writes the bytes from `at`; a byte that would fall beyond the block is dropped.
void pack(Packet& block, int at, const QByteArray& bytes)
{
    for (int i = 0; i < bytes.size() && at + i < PacketSize; ++i)
        block[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(bytes[i]);
}

void putIfByte(Packet& block, int at, long long v)
{
    if (v >= 0 && v <= 255)
        block[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v);
}

// Stamps, queues, and marks a block as waiting for the pump.
bool stampAndQueue(TransportState& t, Packet& block)
{
    block[packet::EchoStamp] = t.EchoStamp[0];
    block[packet::EchoStamp + 1] = t.EchoStamp[1];
    if (!AppendSendBlock(t, block))
        return false;
    t.isSendPending = true;
    t.SendIdleTicks = 0;
    return true;
}

} // namespace

bool Bianma(Client& c, MsgRecord& rec)
{
    Packet block{};
    putIfByte(block, packet::CmdHigh, rec.cmd / 256);
    block[packet::CmdLow] = static_cast<std::uint8_t>(rec.cmd & 0xFF);
    block[packet::Flag] = rec.flag;
    block[packet::Seat] = rec.seat;
    block[packet::Seq] = rec.seq;
    for (int i = 0; i < 4; ++i) {
        const auto v = static_cast<std::uint16_t>(rec.Value[static_cast<std::size_t>(i)]);
        block[static_cast<std::size_t>(packet::Values + 2 * i)] = static_cast<std::uint8_t>(v >> 8);
        block[static_cast<std::size_t>(packet::Values + 2 * i + 1)] = static_cast<std::uint8_t>(v & 0xFF);
    }
    const int command = block[packet::CmdLow];

    if (command == CMD_CHAT) {
        QString& text = c.chat.ChatSendText;
        if (text.isEmpty())
            return true; // how a sender is stopped: nothing to send
        if (text.size() > kChatTextMax) {
            // Never split a surrogate pair at the cut.
            const int cut = text.at(kChatTextMax - 1).isHighSurrogate() ? kChatTextMax - 1 : kChatTextMax;
            text.truncate(cut);
        }
        pack(block, packet::Payload, gbk::encode(text));
        if (rec.Value[0] >= 1 && rec.Value[0] <= 3)
            pack(block, kChatNameAt, gbk::nameToBytes(c.table.custom[0].name));
        text.clear();
    }

    if (command == CMD_DISCARD || command == CMD_OPERATION)
        block[packet::Seq] = c.dispatch.PromptSeq;

    ClaimsState& claims = c.claims;
    if (command == CMD_OPERATION && claims.isShowHandPending && !claims.isShowHandSelectMode) {
        claims.isShowHandPending = false;
        const int n = std::clamp<int>(claims.AnDaoChosenCount, 0, static_cast<int>(claims.AnDaoChosen.size()));
        block[packet::Payload] = 1;
        block[packet::Payload + 1] = static_cast<std::uint8_t>(n);
        for (int i = 0; i < n; ++i)
            putIfByte(block, kShowHandListAt + i, claims.AnDaoChosen[static_cast<std::size_t>(i)].code);
    }

    return stampAndQueue(c.transport, block);
}

bool QueueRawMessage(TransportState& t, Packet& block)
{
    return stampAndQueue(t, block);
}

} // namespace cpq
