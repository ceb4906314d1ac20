#pragma once
// The senders' way onto the wire: a record is encoded into one block and queued on the
// send ring; the pump sends at most one block per tick.
#include "connection/Packet.h"

namespace cpq {

struct Client;
struct TransportState;

// Encodes `rec` into a block and queues it, with the current echo stamp in bytes 260-261.
//  - command 19 (chat) carries ChatSendText (cut to 100 characters, GBK from byte 16) and,
//    for kinds 1-3 (quick phrases and emoticons), the own name from byte 217; an empty
//    ChatSendText queues nothing. ChatSendText is emptied once the block is built.
//  - commands 2 and 7 carry PromptSeq in byte 7 whatever the record's seq.
//  - command 7 carries the show-hand list once while isShowHandPending is set and
//    isShowHandSelectMode is not, and clears isShowHandPending.
// A value that does not fit its byte is left 0; the block is still queued. Returns false
// only when the send ring was full and refused the block.
bool Bianma(Client& c, MsgRecord& rec);

// Stamps a complete block with the echo stamp (the caller's array is changed) and
// queues it. Returns false when the send ring was full and refused it.
bool QueueRawMessage(TransportState& t, Packet& block);

} // namespace cpq
