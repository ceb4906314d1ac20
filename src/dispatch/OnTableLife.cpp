// Between hands and departures: the countdown animation, the continue question, players
// leaving, the exit notice and the ready marks.
#include "dispatch/Handlers.h"
#include "protocol/Blocks.h"

namespace cpq {

void OnCountdownAnim(Dispatcher&, const Message&) {}

void OnContinue(Dispatcher& d, const Message& m)
{
    PumpState& p = d.link.pump;
    d.link.transport.ReconnectId = blocks::i32le(m.raw, packet::ReconnectId);
    p.g_bCanRecon = false;
    p.TimerKeepAlive.setEnabled(false);
    p.TimerBong.setEnabled(false);
    shopAtContinue(d.rewards, m.info.Value[3]);
}

void OnUserLeft(Dispatcher& d, const Message&)
{
    shopAtUserLeft(d.rewards);
    if (!d.link.pump.TimerKeepAlive.enabled())
        d.link.pump.TimerKeepAlive.setEnabled(true);
}

void OnExitNotice(Dispatcher& d, const Message&)
{
    d.link.pump.TimerBong.setEnabled(false);
    d.state.isPlaying = false;
}

void OnReady(Dispatcher&, const Message&) {}

} // namespace cpq
