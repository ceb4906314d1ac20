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

void InitPropPlugin(PluginState& p)
{
    // No plug-in library comes with the client: without an object, props are off for the
    // table.
    if (!p.isPropObjSet)
        p.PropState = -1;
}

void Rec_MSG(PluginState& p, const Packet& raw)
{
    if (p.PropState > 0 && p.Rec_MSG)
        p.Rec_MSG(raw);
}

void ReleasePropObject(PluginState& p)
{
    p.isPropObjSet = false;
    p.rec_state = {};
    p.SetUserinfo = {};
    p.ClearUser = {};
    p.InitExit = {};
    p.FixBuffPos = {};
    p.UpdataMyProp = {};
    p.Rec_MSG = {};
}

} // namespace cpq
