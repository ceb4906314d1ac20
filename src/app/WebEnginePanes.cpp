#include "app/WebEnginePanes.h"

#include "platform/kit/Windowed.h"

#include <QMenu>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace cpq {

bool WebEnginePanes::canRunHere() { return geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"); }

WebEnginePanes::Pane* WebEnginePanes::paneAt(int pane)
{
    if (pane < 1 || pane > 3)
        return nullptr;
    return &panes_[static_cast<std::size_t>(pane - 1)];
}

QWebEngineView* WebEnginePanes::viewOf(int pane)
{
    Pane* p = paneAt(pane);
    if (!p)
        return nullptr;
    if (p->view)
        return p->view;
    kit::HostBox* host = hostOf ? hostOf(pane) : nullptr;
    if (!host)
        return nullptr;
    auto* view = new QWebEngineView;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [this, pane, view](const QPoint& at) {
        Pane* q = paneAt(pane);
        if (q && q->onContextMenu && !q->onContextMenu())
            return;
        QMenu* menu = view->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(view->mapToGlobal(at));
    });
    QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view, [this, pane](const QWebEngineLoadingInfo& i) {
        Pane* q = paneAt(pane);
        if (!q)
            return;
        const QString url = i.url().toString();
        switch (i.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            // The new document has no context-menu rule until it is given one.
            q->onContextMenu = {};
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            if (q->events.downloadComplete)
                q->events.downloadComplete();
            if (q->events.documentComplete)
                q->events.documentComplete(url);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // An HTTP failure carries its status code; others the engine's own (negative) code.
            if (q->events.navigateError)
                q->events.navigateError(url, i.errorCode());
            if (q->events.downloadComplete)
                q->events.downloadComplete();
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            break;
        }
    });
    host->setContent(view);
    p->view = view;
    return view;
}

void WebEnginePanes::navigate(int pane, const QString& url)
{
    if (!isWebPageAddress(url))
        return;
    if (QWebEngineView* view = viewOf(pane))
        view->load(QUrl(url));
}

void WebEnginePanes::show(int pane)
{
    if (kit::HostBox* host = hostOf && paneAt(pane) ? hostOf(pane) : nullptr)
        host->show();
}

void WebEnginePanes::bringToFront(int pane)
{
    if (kit::HostBox* host = hostOf && paneAt(pane) ? hostOf(pane) : nullptr)
        host->bringToFront();
}

void WebEnginePanes::setEvents(int pane, WebPaneEvents events)
{
    if (Pane* p = paneAt(pane))
        p->events = std::move(events);
}

void WebEnginePanes::hookContextMenu(int pane, std::function<bool()> onContextMenu)
{
    if (Pane* p = paneAt(pane))
        p->onContextMenu = std::move(onContextMenu);
}

} // namespace cpq
