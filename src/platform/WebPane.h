#pragma once
// The web page panes of the main window, WebBrowser1 to WebBrowser3, by number. The build
// has no browser engine: the null pane takes every call and shows nothing.
#include <QString>

namespace cpq {

class IWebPane {
public:
    virtual ~IWebPane() = default;
    virtual void navigate(int pane, const QString& url) = 0;
    virtual void show(int pane) = 0;
    virtual void bringToFront(int pane) = 0;
};

class NullWebPane : public IWebPane {
public:
    void navigate(int, const QString&) override {}
    void show(int) override {}
    void bringToFront(int) override {}
};

// The platform's pane, or the null pane where it has none.
inline IWebPane& webPaneOr(IWebPane* pane)
{
    static NullWebPane none;
    return pane ? *pane : none;
}

} // namespace cpq
