#pragma once
// The web page panes of the main window, WebBrowser1 to WebBrowser3, by number. A pane
// reports its page's events to the handlers it is given. Where the build has no browser
// engine the null pane (platform/NullSeams.h) takes every call, draws nothing and reports
// nothing.
#include <QString>

#include <functional>

namespace cpq {

struct WebPaneEvents {
    // A download of the pane finished; its page is now the pane's current document.
    std::function<void()> downloadComplete;
    // A document (the page, or one of its frames) finished loading.
    std::function<void(const QString& url)> documentComplete;
    // A navigation failed.
    std::function<void(const QString& url, int statusCode)> navigateError;
};

class IWebPane {
public:
    virtual ~IWebPane() = default;
    virtual void navigate(int pane, const QString& url) = 0;
    virtual void show(int pane) = 0;
    virtual void bringToFront(int pane) = 0;
    // The handlers of the pane's events (replacing any before).
    virtual void setEvents(int pane, WebPaneEvents events) = 0;
    // Asked when the pane's current document wants a context menu; false cancels the menu.
    // It is the current document's: the next document has none until it is given one.
    virtual void hookContextMenu(int pane, std::function<bool()> onContextMenu) = 0;
};

// Only an absolute http or https address with a host reaches a pane.
bool isWebPageAddress(const QString& url);

} // namespace cpq
