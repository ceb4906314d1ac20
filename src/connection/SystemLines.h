#pragma once
// The system-message lists of the main window, as the subsystems below the shell write
// them. The shell's one object behind it keeps the lines and the window's lists together.
#include <QString>

namespace cpq {

class SystemLines {
public:
    virtual ~SystemLines() = default;
    // Empties the first `lists` lists (1 or 2) and shows `line` alone in the first.
    virtual void showAlone(int lists, const QString& line) = 0;
    // Adds a line at the end of list 0 or 1.
    virtual void add(int list, const QString& line) = 0;
    // Empties both lists.
    virtual void clear() = 0;
    // Empties list 0 or 1.
    virtual void clearList(int list) = 0;
    // The two-line ticker: fills from the top, then scrolls by one with the newest line at
    // the bottom. Each list holds one line.
    virtual void ticker(const QString& line) = 0;
};

} // namespace cpq
