// The turn and the claims: the operation prompt, the claim results, piao and show-hand.
#include "dispatch/Handlers.h"

namespace cpq {

void OnOperationPrompt(Dispatcher&, const Message&) {}

void OnOperation(Dispatcher&, const Message&) {}

void OnPiao(Dispatcher&, const Message&) {}

void OnShowHandPrompt(Dispatcher&, const Message&) {}

} // namespace cpq
