#pragma once
// The receive side: the block at the head of the receive ring becomes a Message.
#include "protocol/Message.h"

#include <optional>

namespace cpq {

struct Connection;
struct TransportState;

// Takes the block at the head of the receive ring and decodes it, or nothing when less
// than a block waits:
//  - the record: the command from byte 3, flag, the low nibble of the seat byte, seq,
//    and the four values as their low bytes (0-255), or signed 16-bit for command 17;
//  - command 3 puts the name of bytes 16-31 into the seat's entry of SeatNames;
//  - command 19 runs the chat's receive path (the host's chatBlock) before it is returned.
// An error while handling the block ends that handling; the ring always moves on to the
// next block, so the framing of the stream holds.
std::optional<Message> ReceiveMessage(Connection& c);

// Copies the message's bytes 260-261 into EchoStamp unless it is command 19, 29 or one of
// 71-99. The dispatcher calls it before it handles each message.
void RefreshEchoStamp(TransportState& t, const Message& m);

} // namespace cpq
