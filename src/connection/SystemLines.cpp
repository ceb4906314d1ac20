/*
 * Clears the main window's system-message lists and writes one line alone. The stored lines and
 * the form's widgets, when a form exists, stay in step.
 */
#include "connection/SystemLines.h"

#include "shell/Client.h"
#include "shell/MainForm.h"

#include <algorithm>

namespace cpq {

void ShowSystemLineAlone(Client& c, int lists, const QString& line)
{
    // A count of 0 clears only the first list, and a count above the list total clears them all.
    lists = std::clamp(lists, 1, static_cast<int>(c.mainWindow.Sysmsg.size()));
    for (int i = 0; i < lists; ++i) {
        c.mainWindow.Sysmsg[static_cast<std::size_t>(i)].clear();
        if (c.form)
            c.form->Sysmsg(i).clear();
    }
    c.mainWindow.Sysmsg[0].append(line);
    if (c.form)
        c.form->Sysmsg(0).addItem(line);
}

} // namespace cpq
