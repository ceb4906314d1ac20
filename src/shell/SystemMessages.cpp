/*
 * Every method changes the client's stored lines (state_.Sysmsg) and the form's list boxes alike,
 * with list numbers clamped into the lists that exist.
 */
#include "shell/SystemMessages.h"

#include <algorithm>

namespace cpq {

void SystemMessages::showAlone(int lists, const QString& line)
{
    // A count below 1 still clears list 0, and a count above the list total clears them all.
    lists = std::clamp(lists, 1, static_cast<int>(state_.Sysmsg.size()));
    for (int i = 0; i < lists; ++i) {
        state_.Sysmsg[static_cast<std::size_t>(i)].clear();
        form_.Sysmsg(i).clear();
    }
    add(0, line);
}

void SystemMessages::clearList(int list)
{
    list = std::clamp(list, 0, static_cast<int>(state_.Sysmsg.size()) - 1);
    state_.Sysmsg[static_cast<std::size_t>(list)].clear();
    form_.Sysmsg(list).clear();
}

void SystemMessages::add(int list, const QString& line)
{
    list = std::clamp(list, 0, static_cast<int>(state_.Sysmsg.size()) - 1);
    state_.Sysmsg[static_cast<std::size_t>(list)].append(line);
    form_.Sysmsg(list).addItem(line);
}

void SystemMessages::ticker(const QString& line)
{
    auto put = [this](int i, const QString& text) {
        state_.Sysmsg[static_cast<std::size_t>(i)] = QStringList{text};
        form_.Sysmsg(i).clear();
        form_.Sysmsg(i).addItem(text);
    };
    // Two-line scroll: list 1's newest line moves to list 0 and the new line replaces list 1. With
    // only list 0 filled, the new line goes to list 1; with both empty, it goes to list 0.
    if (!state_.Sysmsg[1].isEmpty()) {
        put(0, state_.Sysmsg[1].last());
        put(1, line);
    } else if (!state_.Sysmsg[0].isEmpty()) {
        put(1, line);
    } else {
        put(0, line);
    }
}

void SystemMessages::clear()
{
    for (int i = 0; i < static_cast<int>(state_.Sysmsg.size()); ++i) {
        state_.Sysmsg[static_cast<std::size_t>(i)].clear();
        form_.Sysmsg(i).clear();
    }
}

} // namespace cpq
