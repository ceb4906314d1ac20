#pragma once
// A received chat block (command 19) is handled completely inside the receive decoder,
// after Rinfo is decoded and before the dispatcher sees the record.
#include "connection/Packet.h"

namespace cpq {

struct Client;

// The chat receive path: props messages go to the plug-in; quick phrases get a bubble
// and a voice, emoticons are animated, lines reach the chat list and the ticker; it turns
// Rinfo.seat into the sender's position relative to the local player. `chatBlock` is the
// received block, which RawMsg does not take.
void ReceiveChatBlock(Client& c, const Packet& chatBlock);

} // namespace cpq
