#include "plugin/PropHost.h"

#include "plugin/PluginState.h"

namespace cpq {

void ExitPropPlugin(PluginState& p, std::int16_t code)
{
    if (p.PropState <= 0)
        return;
    if (p.InitExit)
        p.InitExit(code);
    p.PropState = 0;
}

void Rec_MSG(PluginState&, const Packet&) {}

void ReleasePropObject(PluginState& p)
{
    p.rec_state = {};
    p.InitExit = {};
    p.FixBuffPos = {};
    p.UpdataMyProp = {};
}

} // namespace cpq
