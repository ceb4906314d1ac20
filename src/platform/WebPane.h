#pragma once
// The web page panes of the main window, WebBrowser1 to WebBrowser3, by number. The build
// has no browser engine: the null pane (platform/NullSeams.h) takes every call and shows
// nothing.
#include <QString>

namespace cpq {

class IWebPane {
public:
    virtual ~IWebPane() = default;
    virtual void navigate(int pane, const QString& url) = 0;
    virtual void show(int pane) = 0;
    virtual void bringToFront(int pane) = 0;
};

} // namespace cpq
