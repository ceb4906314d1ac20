// Chat: a received chat block was handled completely by the chat's receive path while it
// was decoded.
#include "dispatch/Handlers.h"

namespace cpq {

void OnChat(Dispatcher&, const Message&) {}

} // namespace cpq
