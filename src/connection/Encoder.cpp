/*
 * Builds outgoing blocks. The record's fields go big-endian into the header, and a payload writer
 * may add its bytes. Every block then gets the current echo stamp before it joins the send ring,
 * where the pump takes it.
 */
#include "connection/Encoder.h"

#include "connection/Rings.h"
#include "protocol/Commands.h"

namespace cpq {
namespace {

// Stamps, queues, and marks a block as waiting for the pump.
bool stampAndQueue(TransportState& t, Packet& block)
{
    block[packet::EchoStamp] = t.EchoStamp[0];
    block[packet::EchoStamp + 1] = t.EchoStamp[1];
    if (!AppendSendBlock(t, block))
        return false;
    // Pending with idle ticks at 0: the next pump tick raises SendIdleTicks to 1, so sendStep can
    // take the block then.
    t.isSendPending = true;
    t.SendIdleTicks = 0;
    return true;
}

} // namespace

bool Bianma(TransportState& t, const MsgRecord& rec, const PayloadWriter& payload)
{
    Packet block{};
    // A command of 300 gives byte 2 = 1 and byte 3 = 44. A negative command gives a negative high
    // part and leaves byte 2 at 0.
    const int high = rec.cmd / 256;
    if (high >= 0 && high <= 255)
        block[packet::CmdHigh] = static_cast<std::uint8_t>(high);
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
    if (command == CMD_DISCARD || command == CMD_OPERATION)
        block[packet::Seq] = t.PromptSeq;
    if (payload)
        payload(block);
    return stampAndQueue(t, block);
}

bool QueueRawMessage(TransportState& t, Packet& block)
{
    return stampAndQueue(t, block);
}

} // namespace cpq
