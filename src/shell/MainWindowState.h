#pragma once
// What the transport reads and writes of the main window: the two system-message lists
// and the button bar's hover flags (its lock flags are the dispatcher's).
#include <QStringList>

#include <array>

namespace cpq {

struct MainWindowState {
    // The lines of the system-message lists Sysmsg(0) and Sysmsg(1).
    std::array<QStringList, 2> Sysmsg;
    // The button bar's hover flags, one per button.
    std::array<bool, 9> AnNiuHover{};
};

} // namespace cpq
