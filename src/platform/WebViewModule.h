#pragma once
// The browser engine lives in a module of its own, loaded on the first page a pane shows, so
// that the program starts, and sits at a table without advertisement pages, without the
// engine's libraries. The module's entries make a view inside a parent widget and load a page
// into it; the view reports through the calls it is given.
#include <QString>

class QWidget;

namespace cpq {

struct WebViewCalls {
    void* context = nullptr;
    // A new document starts loading.
    void (*loadStarted)(void* context) = nullptr;
    // The document finished: ok, or failed with the HTTP status or the engine's negative code.
    void (*loadFinished)(void* context, bool ok, const QString& url, int errorCode) = nullptr;
    // The document asks for its context menu; false refuses it.
    bool (*contextMenu)(void* context) = nullptr;
};

using CreateWebViewFn = QWidget* (*)(QWidget* parent, const WebViewCalls* calls);
using LoadWebViewFn = void (*)(QWidget* view, const QString& url);

inline constexpr char CreateWebViewEntry[] = "cpq_create_web_view";
inline constexpr char LoadWebViewEntry[] = "cpq_load_web_view";
// The module's file name in the program's folder.
inline constexpr char WebViewModuleName[] = "libcpqwebview.so";

} // namespace cpq
