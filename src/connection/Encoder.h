#pragma once
// The senders' way onto the wire: a record is encoded into one block and queued on the
// send ring; the pump sends at most one block per tick.
#include "protocol/Packet.h"

#include <functional>

namespace cpq {

struct TransportState;

// Writes a sender's own bytes into the block after its header (the chat's text, the
// show-hand list).
using PayloadWriter = std::function<void(Packet& block)>;

// Encodes `rec` into a block, lets `payload` add its bytes, and queues it with the
// current echo stamp in bytes 260-261. Commands 2 and 7 carry PromptSeq in byte 7
// whatever the record's seq. A command number that does not fit 16 bits leaves byte 2 at
// 0; the block is still queued. Returns false only when the send ring was full and
// refused the block.
bool Bianma(TransportState& t, const MsgRecord& rec, const PayloadWriter& payload = {});

// Stamps a complete block with the echo stamp (the caller's array is changed) and
// queues it. Returns false when the send ring was full and refused it.
bool QueueRawMessage(TransportState& t, Packet& block);

} // namespace cpq
