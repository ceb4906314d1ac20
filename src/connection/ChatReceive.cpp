#include "connection/ChatReceive.h"

namespace cpq {

void ReceiveChatBlock(Client&, const Packet&)
{
    // The chat display is not wired yet: a received chat block shows nothing, and Rinfo
    // keeps the sender's seat bit.
}

} // namespace cpq
