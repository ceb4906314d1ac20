#pragma once
// Sending a chat record: the text the chat hands to the encoder.
#include "connection/TransportState.h"
#include "platform/UserName.h"

#include <QString>

namespace cpq {

// Queues a chat record (command 19) carrying `ChatSendText`, cut to 100 characters, as GBK
// from byte 16 and, for kinds 1-3 (Value(0): quick phrases and emoticons), the own name
// from byte 217, cut to the 16 bytes of its field (a GBK pair is never split). An empty
// text queues nothing and returns true; the text is emptied once its block is built. False
// only when the send ring was full.
bool SendChatRecord(TransportState& t, const MsgRecord& rec, QString& ChatSendText, const UserName& ownName);

} // namespace cpq
