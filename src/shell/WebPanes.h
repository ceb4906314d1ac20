#pragma once
// The advertisement panes' own events: a finished page moves onto its placeholder and
// shows, a failed navigation hides its pane (and keeps the first two from showing again),
// and no page opens a context menu once its first download is in.
#include <QString>

namespace cpq {

struct Shell;

// Navigates pane 1-3 to a web page; any other address leaves the pane as it is.
void NavigateWebPane(Shell& s, int pane, const QString& url);

void WebBrowser_DownloadComplete(Shell& s, int pane);
void WebBrowser1_DocumentComplete(Shell& s);
void WebBrowser2_DocumentComplete(Shell& s);
void WebBrowser_NavigateError(Shell& s, int pane);

// Gives the three panes these handlers.
void WireWebPanes(Shell& s);

} // namespace cpq
