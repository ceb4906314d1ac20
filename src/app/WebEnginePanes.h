#pragma once
// The main window's web page panes on Qt WebEngine. A pane's view is made on its first
// navigation, inside the host box the window gives for that pane, so that a table without
// advertisement pages never starts the browser engine.
#include "platform/WebPane.h"

#include <QPointer>

#include <array>
#include <functional>

class QWebEngineView;

namespace cpq::kit {
class HostBox;
}

namespace cpq {

class WebEnginePanes : public IWebPane {
public:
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
        QPointer<QWebEngineView> view;
        WebPaneEvents events;
        std::function<bool()> onContextMenu;
    };
    Pane* paneAt(int pane);
    QWebEngineView* viewOf(int pane);

    std::array<Pane, 3> panes_;
};

} // namespace cpq
