#pragma once
// The props plug-in host's owner: the plug-in's state, its controls on the main window,
// the seams it uses and the hooks into the subsystems above it.
#include "plugin/PluginState.h"
#include "plugin/PropView.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace cpq {

struct Connection;
struct Platform;
class SystemLines;

struct PluginHooks {
    // A line for the chat history, wrapped at `width` columns, the list scrolled to its end.
    std::function<void(const QString& text, int width)> historyLines;
    std::function<void()> showScoreSheet;         // the end-of-hand score sheet
    std::function<void(int index)> tou_Click;     // a click on avatar `index`: a whisper
    std::function<void(int keyCode)> pic1_KeyDown; // a key on the table, no shift keys
    std::function<void(int index)> tou_MouseMove; // the pointer over avatar `index`
    std::function<double()> scaleY;
    std::function<std::uint64_t()> mainWindowId;  // the main window's X11 id, 0 without one
};

struct Plugin {
    Plugin(PropView& v, Platform& p, Connection& link, SystemLines& lines);
    PropView& view;
    Platform& platform;
    Connection& link;
    SystemLines& lines;
    PluginState state;
    PluginHooks hooks;
};

} // namespace cpq
