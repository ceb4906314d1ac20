#pragma once
// The command dispatcher: handles one decoded server message by its command number.
#include "connection/Packet.h"

namespace cpq {

struct Client;

// Refreshes the echo stamp from RawMsg, then handles the record. An internal error inside
// it shows "fail control" with the command, restores the lobby window and ends the process.
void Control(Client& c, MsgRecord& rec);

} // namespace cpq
