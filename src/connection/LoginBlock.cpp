#include "connection/LoginBlock.h"

#include "protocol/Commands.h"
#include "platform/Error.h"

#include <algorithm>

namespace cpq {
namespace {

constexpr int kNameAt = 16;
constexpr int kTicketAt = 32;

void wipe(QByteArray& secret)
{
    secret.fill('\0');
    secret.clear();
}

} // namespace

void BuildLoginPacket(Packet& block, const UserName& ownName, QByteArray& ticket)
{
    block.fill(0);
    block[packet::CmdLow] = CMD_LOGIN;
    block[14] = 1;

    // The name keeps to bytes 16-31 (the command line cut it to that field on a whole
    // character), so the ticket from byte 32 always reaches the server whole.
    const QByteArray& name = ownName.bytes();
    if (name.size() > UserName::FieldBytes) {
        wipe(ticket);
        throw InternalError(ErrSubscript, "user name does not fit the login block");
    }
    std::copy(name.cbegin(), name.cend(), reinterpret_cast<char*>(block.data() + kNameAt));

    if (kTicketAt + ticket.size() > PacketSize) {
        wipe(ticket);
        throw InternalError(ErrSubscript, "login ticket does not fit the login block");
    }
    std::copy(ticket.cbegin(), ticket.cend(), reinterpret_cast<char*>(block.data() + kTicketAt));
    wipe(ticket);
}

} // namespace cpq
