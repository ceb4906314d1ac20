#pragma once
// What the transport reads and writes of the main window: the two system-message lists
// and the button bar's lock flags.
#include <QStringList>

#include <array>

namespace cpq {

struct MainWindowState {
    // The lines of the system-message lists Sysmsg(0) and Sysmsg(1).
    std::array<QStringList, 2> Sysmsg;
    // The button bar's locks by button; entry 2 is the new-game button.
    std::array<bool, 9> AnNiuLocked{};
    // The button bar's hover flags, one per button.
    std::array<bool, 9> AnNiuHover{};
};

} // namespace cpq
