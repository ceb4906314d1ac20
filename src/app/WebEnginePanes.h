#pragma once
// The main window's web page panes on the browser engine's module. The module is loaded, and
// a pane's view made inside the host box the window gives for it, on that pane's first
// navigation: a table without advertisement pages never loads the engine.
#include "platform/WebPane.h"

#include <QLibrary>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

namespace cpq::kit {
class HostBox;
}

namespace cpq {

class WebEnginePanes : public IWebPane {
public:
    // modulePath: the engine's module (in the program's folder).
    explicit WebEnginePanes(QString modulePath);
    WebEnginePanes(const WebEnginePanes&) = delete;
    WebEnginePanes& operator=(const WebEnginePanes&) = delete;

    // The host box of pane 1..3, or null while the window does not have it.
    std::function<kit::HostBox*(int pane)> hostOf;

    void navigate(int pane, const QString& url) override;
    void show(int pane) override;
    void bringToFront(int pane) override;
    void setEvents(int pane, WebPaneEvents events) override;
    void hookContextMenu(int pane, std::function<bool()> onContextMenu) override;

    // The engine cannot run as the superuser without its sandbox switched off by the user
    // (QTWEBENGINE_DISABLE_SANDBOX): there the program keeps its panes empty.
    static bool canRunHere();

private:
    struct Pane {
        QPointer<QWidget> view;
        WebPaneEvents events;
        std::function<bool()> onContextMenu;
    };
    Pane* paneAt(int pane);
    QWidget* viewOf(int pane);
    bool loadModule();

    QLibrary module_;
    bool moduleTried_ = false;
    void* create_ = nullptr;
    void* load_ = nullptr;
    std::array<Pane, 3> panes_;
};

} // namespace cpq
