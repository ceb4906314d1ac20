#pragma once
// Records what the client asks of its web panes, one line per call: "navigate 1 <url>",
// "show 2", "front 2"; and raises the panes' events as a browser would.
#include "platform/WebPane.h"

#include <QStringList>

#include <array>
#include <functional>

namespace cpq::test {

class FakeWebPane : public IWebPane {
public:
    QStringList calls;
    std::array<WebPaneEvents, 4> events{};                 // by pane number 1-3
    std::array<std::function<bool()>, 4> contextMenuHooks{}; // the current documents' hooks

    void navigate(int pane, const QString& url) override { calls << QStringLiteral("navigate %1 %2").arg(pane).arg(url); }
    void show(int pane) override { calls << QStringLiteral("show %1").arg(pane); }
    void bringToFront(int pane) override { calls << QStringLiteral("front %1").arg(pane); }
    void setEvents(int pane, WebPaneEvents e) override { events.at(static_cast<size_t>(pane)) = std::move(e); }
    void hookContextMenu(int pane, std::function<bool()> h) override
    {
        contextMenuHooks.at(static_cast<size_t>(pane)) = std::move(h);
    }

    // A page of the pane downloaded and loaded, as a browser reports it.
    void pageLoaded(int pane, const QString& url = QStringLiteral("http://ad.example/"))
    {
        downloadComplete(pane);
        if (auto& f = events.at(static_cast<size_t>(pane)).documentComplete)
            f(url);
    }
    void downloadComplete(int pane)
    {
        if (auto& f = events.at(static_cast<size_t>(pane)).downloadComplete)
            f();
    }
    void navigateError(int pane, const QString& url = QStringLiteral("http://ad.example/"), int status = 404)
    {
        if (auto& f = events.at(static_cast<size_t>(pane)).navigateError)
            f(url, status);
    }
    // A right click in the pane: whether the page's context menu opens.
    bool rightClick(int pane)
    {
        auto& h = contextMenuHooks.at(static_cast<size_t>(pane));
        return !h || h();
    }
};

} // namespace cpq::test
