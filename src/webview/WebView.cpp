// The browser engine's module: a web view that reports its loads through plain calls.
#include "platform/WebViewModule.h"

#include <QMenu>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// ReportingView keeps its own copy of the WebViewCalls, so the caller's struct need not outlive
// the view. Every call it makes is passed calls_.context. Any call left null is simply skipped.
class ReportingView : public QWebEngineView {
public:
    ReportingView(QWidget* parent, const cpq::WebViewCalls& calls) : QWebEngineView(parent), calls_(calls)
    {
        // With CustomContextMenu, Qt shows no menu of its own and emits customContextMenuRequested
        // instead. The lambda below then decides whether a menu appears.
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            // A contextMenu call that returns false suppresses the menu. A null contextMenu means
            // the standard menu is always shown.
            if (calls_.contextMenu && !calls_.contextMenu(calls_.context))
                return;
            QMenu* menu = createStandardContextMenu();
            // A new menu is created for each request, so WA_DeleteOnClose frees it once it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(mapToGlobal(at));
        });
        connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& i) {
            switch (i.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                if (calls_.loadStarted)
                    calls_.loadStarted(calls_.context);
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
            // Success and failure both report loadFinished; its flag is true only for
            // LoadSucceededStatus. A stopped load reports nothing.
            case QWebEngineLoadingInfo::LoadFailedStatus:
                if (calls_.loadFinished)
                    calls_.loadFinished(calls_.context, i.status() == QWebEngineLoadingInfo::LoadSucceededStatus,
                                        i.url().toString(), i.errorCode());
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
                break;
            }
        });
    }

private:
    cpq::WebViewCalls calls_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) QWidget* cpq_create_web_view(QWidget* parent,
                                                                             const cpq::WebViewCalls* calls)
{
    // A null calls pointer yields no view rather than one with nothing to report to.
    return calls ? new ReportingView(parent, *calls) : nullptr;
}

extern "C" __attribute__((visibility("default"))) void cpq_load_web_view(QWidget* view, const QString& url)
{
    // qobject_cast gives null for a widget that is not a QWebEngineView, so such a widget is left
    // untouched.
    if (auto* v = qobject_cast<QWebEngineView*>(view))
        v->load(QUrl(url));
}
