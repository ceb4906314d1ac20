// The messages the dispatcher passes on: the match-table roster and the tournament channel
// to the tournaments, everything it does not handle itself to the running plug-in.
#include "dispatch/Handlers.h"
#include "plugin/PropHost.h"

namespace cpq {

void OnMatchRoster(Dispatcher& d, const Message& m) { MsgDecode_47(d.tournament, m); }

void OnMatchChannel(Dispatcher& d, const Message& m) { MatchMsgDecode(d.tournament, m); }

void OnToPlugin(Dispatcher& d, const Message& m)
{
    if (d.plugin.state.PropState > 0)
        Rec_MSG(d.plugin.state, m.raw);
}

// The plug-in's end-of-hand score may be asked for from now on.
void OnPropsScore(Dispatcher& d, const Message& m)
{
    PropScoreAnnounced(d.plugin, m.raw);
}

} // namespace cpq
