#pragma once
// The props plug-in host's owner: the plug-in's state and its controls on the main window.
#include "plugin/PluginState.h"
#include "plugin/PropView.h"

namespace cpq {

struct Plugin {
    explicit Plugin(PropView& v) : view(v) {}
    PropView& view;
    PluginState state;
};

} // namespace cpq
