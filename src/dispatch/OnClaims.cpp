// The turn and the claims: the operation prompt, the claim results, piao and show-hand.
#include "dispatch/Handlers.h"
#include "spectator/SpectatorTable.h"

namespace cpq {

void OnOperationPrompt(Dispatcher&, const Message&) {}

void OnOperation(Dispatcher& d, const Message& m)
{
    if (d.link.commandLine.isSpectator)
        SpectatorApplyOperationResult(d.spectator, m.info.Value[0], m.info.seat,
                                      {m.info.Value[1], m.info.Value[2], m.info.Value[3]});
}

void OnPiao(Dispatcher&, const Message&) {}

void OnShowHandPrompt(Dispatcher&, const Message&) {}

} // namespace cpq
