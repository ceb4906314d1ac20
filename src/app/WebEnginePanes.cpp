/*
 * Loads the browser engine's module only when a pane is first navigated, and makes that pane's
 * view inside the host box `hostOf` returns for it. The module is tried once; its two entry points
 * are kept in `create_` and `load_` and called through casts. Each of the three panes keeps its
 * view, its event callbacks and a context-menu rule. The module's callbacks get the pane's address
 * as context, so they read that pane's current events and rule. `show` and `bringToFront` act only
 * on the host boxes and never make a view.
 */
#include "app/WebEnginePanes.h"

#include "platform/WebViewModule.h"
#include "platform/kit/Windowed.h"

#include <cstdio>
#include <unistd.h>

namespace cpq {
WebEnginePanes::WebEnginePanes(QString modulePath) : module_(std::move(modulePath)) {}

// Runs everywhere except as the superuser; there it runs only when the sandbox switch is set in
// the environment, whatever its value.
bool WebEnginePanes::canRunHere() { return geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"); }

WebEnginePanes::Pane* WebEnginePanes::paneAt(int pane)
{
    // Panes are numbered from 1: pane 2 is `panes_[1]`, and 0 or 4 gives null.
    if (pane < 1 || pane > 3)
        return nullptr;
    return &panes_[static_cast<std::size_t>(pane - 1)];
}

bool WebEnginePanes::loadModule()
{
    // One attempt only: after a failed load, later calls return false without trying again or
    // printing again.
    if (!moduleTried_) {
        moduleTried_ = true;
        if (module_.load()) {
            create_ = reinterpret_cast<void*>(module_.resolve(CreateWebViewEntry));
            load_ = reinterpret_cast<void*>(module_.resolve(LoadWebViewEntry));
        }
        // Either entry missing leaves every pane empty for the rest of the run.
        if (!create_ || !load_)
            std::fprintf(stderr, "web panes stay empty: %s\n", qPrintable(module_.errorString()));
    }
    return create_ && load_;
}

QWidget* WebEnginePanes::viewOf(int pane)
{
    Pane* p = paneAt(pane);
    if (!p)
        return nullptr;
    // `QPointer` reads null once the widget is destroyed, so a destroyed view is made again on the
    // next navigation.
    if (p->view)
        return p->view;
    // The host is asked for before the module, so a window without the box never loads the engine.
    kit::HostBox* host = hostOf ? hostOf(pane) : nullptr;
    if (!host || !loadModule())
        return nullptr;
    WebViewCalls calls;
    // The pane's address stays fixed: `panes_` is a member array and the object cannot be copied.
    calls.context = p;
    calls.loadStarted = [](void* c) {
        // The new document has no context-menu rule until it is given one.
        static_cast<Pane*>(c)->onContextMenu = {};
    };
    // `downloadComplete` fires on both outcomes: after `documentComplete` on success, and after
    // `navigateError` on failure.
    calls.loadFinished = [](void* c, bool ok, const QString& url, int code) {
        const WebPaneEvents& e = static_cast<Pane*>(c)->events;
        if (ok) {
            if (e.downloadComplete)
                e.downloadComplete();
            if (e.documentComplete)
                e.documentComplete(url);
            return;
        }
        if (e.navigateError)
            e.navigateError(url, code);
        if (e.downloadComplete)
            e.downloadComplete();
    };
    calls.contextMenu = [](void* c) {
        const Pane& q = *static_cast<Pane*>(c);
        // With no rule set the answer is true; otherwise it is whatever the rule returns.
        return !q.onContextMenu || q.onContextMenu();
    };
    // Made without a parent; `setContent` then places it in the host box.
    QWidget* view = reinterpret_cast<CreateWebViewFn>(create_)(nullptr, &calls);
    if (!view)
        return nullptr;
    host->setContent(view);
    p->view = view;
    return view;
}

void WebEnginePanes::navigate(int pane, const QString& url)
{
    // The address is checked before a view is made, so a rejected address loads no engine.
    if (!isWebPageAddress(url))
        return;
    if (QWidget* view = viewOf(pane))
        reinterpret_cast<LoadWebViewFn>(load_)(view, url);
}

void WebEnginePanes::show(int pane)
{
    // `paneAt` is checked first, so `hostOf` is only ever asked for panes 1 to 3.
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
    // Can be set before the view exists; the callbacks read the pane's events each time they fire.
    if (Pane* p = paneAt(pane))
        p->events = std::move(events);
}

void WebEnginePanes::hookContextMenu(int pane, std::function<bool()> onContextMenu)
{
    // `loadStarted` clears this rule, so a rule hooked before a navigation is lost once that page
    // starts loading.
    if (Pane* p = paneAt(pane))
        p->onContextMenu = std::move(onContextMenu);
}

} // namespace cpq
