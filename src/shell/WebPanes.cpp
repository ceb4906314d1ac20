/*
 * Routes the three embedded web panes' events. Pane numbers 1-3 map to the form's host boxes, and
 * every handler ignores any other number. Only panes 1 and 2 get document-complete handlers, which
 * move them over their placeholders unless a navigation error has marked them failed.
 */
#include "shell/WebPanes.h"

#include "platform/WebPane.h"
#include "shell/Shell.h"

namespace cpq {
namespace {

kit::HostBox* paneOf(Shell& s, int pane)
{
    switch (pane) {
    case 1:
        return s.form.WebBrowser1;
    case 2:
        return s.form.WebBrowser2;
    case 3:
        return s.form.WebBrowser3;
    default:
        return nullptr;
    }
}

} // namespace

void NavigateWebPane(Shell& s, int pane, const QString& url)
{
    if (isWebPageAddress(url) && paneOf(s, pane))
        s.platform.webPane->navigate(pane, url);
}

void WebBrowser_DownloadComplete(Shell& s, int pane)
{
    // The new document is the pane's; its context menu is refused from now on.
    if (paneOf(s, pane))
        s.platform.webPane->hookContextMenu(pane, [] { return false; });
}

void WebBrowser1_DocumentComplete(Shell& s)
{
    if (s.state.AdPane1Failed)
        return;
    MainForm& f = s.form;
    // Pane 1 sits 2 px inside Bird's corner, while pane 2 sits exactly on imgAd2.
    f.WebBrowser1->move(f.Bird->left() + 2, f.Bird->top() + 2);
    f.WebBrowser1->bringToFront();
    f.WebBrowser1->show();
}

void WebBrowser2_DocumentComplete(Shell& s)
{
    if (s.state.AdPane2Failed)
        return;
    MainForm& f = s.form;
    f.WebBrowser2->move(f.imgAd2->left(), f.imgAd2->top());
    f.WebBrowser2->show();
    f.WebBrowser2->bringToFront();
}

void WebBrowser_NavigateError(Shell& s, int pane)
{
    kit::HostBox* p = paneOf(s, pane);
    if (!p)
        return;
    p->hide();
    // Pane 3 is hidden but gets no failed flag.
    if (pane == 1)
        s.state.AdPane1Failed = true;
    else if (pane == 2)
        s.state.AdPane2Failed = true;
}

void WireWebPanes(Shell& s)
{
    for (int pane = 1; pane <= 3; ++pane) {
        WebPaneEvents e;
        // The handlers hold s by reference, so the Shell must outlive the registration.
        e.downloadComplete = [&s, pane] { WebBrowser_DownloadComplete(s, pane); };
        if (pane == 1)
            e.documentComplete = [&s](const QString&) { WebBrowser1_DocumentComplete(s); };
        else if (pane == 2)
            e.documentComplete = [&s](const QString&) { WebBrowser2_DocumentComplete(s); };
        e.navigateError = [&s, pane](const QString&, int) { WebBrowser_NavigateError(s, pane); };
        s.platform.webPane->setEvents(pane, std::move(e));
    }
}

} // namespace cpq
