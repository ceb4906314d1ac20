#pragma once
// A received message as it travels from the decoder to the dispatcher and its handlers:
// the decoded record and the block it came from. It is a value; no handler reads a
// "current message" anywhere else.
#include "protocol/Packet.h"

namespace cpq {

struct Message {
    MsgRecord info; // the decoded header
    Packet raw{};   // the 272-byte block as it arrived
};

} // namespace cpq
