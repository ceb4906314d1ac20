/*
 * Decides whether an address may reach a pane: it must parse strictly, be absolute, use http or
 * https and name a host.
 */
#include "platform/WebPane.h"

#include <QUrl>

namespace cpq {

bool isWebPageAddress(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.isRelative())
        return false;
    const QString scheme = u.scheme().toLower();
    return (scheme == u"http" || scheme == u"https") && !u.host().isEmpty();
}

} // namespace cpq
