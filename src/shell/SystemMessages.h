#pragma once
// The system-message lists Sysmsg(0) and Sysmsg(1): one object writes the lines the client
// keeps and the window's list boxes together.
#include "connection/SystemLines.h"
#include "shell/MainForm.h"
#include "shell/MainWindowState.h"

namespace cpq {

class SystemMessages : public SystemLines {
public:
    SystemMessages(MainWindowState& state, MainForm& form) : state_(state), form_(form) {}

    void showAlone(int lists, const QString& line) override;
    void add(int list, const QString& line) override;
    void clear() override;
    void clearList(int list) override;
    void ticker(const QString& line) override;

private:
    MainWindowState& state_;
    MainForm& form_;
};

} // namespace cpq
