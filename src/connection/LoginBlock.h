#pragma once
// The login block, built once at start-up and sent by the pump when the socket connects.
#include "platform/UserName.h"
#include "protocol/Packet.h"

#include <QByteArray>
#include <QString>

namespace cpq {

// Fills `block`: command 18 in bytes 2-3, 1 in byte 14, at most the first 16 bytes of
// the own name in bytes 16-31, and the ticket from byte 32. The ticket is wiped from
// `ticket` afterwards. A ticket too long for the block (over 240 bytes) throws
// InternalError without writing it.
void BuildLoginPacket(Packet& block, const UserName& ownName, QByteArray& ticket);

} // namespace cpq
