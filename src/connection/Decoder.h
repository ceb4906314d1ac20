#pragma once
// The receive side: the block at the head of the receive ring becomes Rinfo.
#include "connection/Packet.h"

namespace cpq {

struct Client;
struct TransportState;

// Decodes the block at RecvReadPos (the caller has checked that 272 bytes wait):
//  - RawMsg takes a copy, except for commands 19 and 29, which leave it unchanged;
//    command 6 is also copied into PromptMsg;
//  - Rinfo: the command from byte 3, flag, the low nibble of the seat byte, seq, and the
//    four values as their low bytes (0-255), or signed 16-bit for command 17;
//  - command 3 puts the name of bytes 16-31 into the seat's entry of SeatNames;
//  - command 19 runs the chat receive path.
// An error while handling the block ends its handling; the read index always moves to
// the next block, so the framing of the stream holds.
void ReceiveMessage(Client& c);

// Copies bytes 260-261 of RawMsg into EchoStamp unless RawMsg holds command 29 or one
// of 71-99. The dispatcher calls it before it handles each decoded record.
void RefreshEchoStamp(TransportState& t);

} // namespace cpq
