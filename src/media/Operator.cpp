#include "media/Operator.h"

#include "platform/WebPane.h"

#include <QUrl>

namespace cpq {
namespace {

// A host name or dotted address, with a port where one is given: letters, digits, "-" and
// "." before an optional ":" and digits. Nothing that could carry a path, a user or a
// second address.
bool isHostAndPort(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    const QString host = colon < 0 ? text : text.left(colon);
    const QString port = colon < 0 ? QString() : text.mid(colon + 1);
    if (host.isEmpty() || host.startsWith(u'.') || host.startsWith(u'-') || (colon >= 0 && port.isEmpty()))
        return false;
    for (QChar c : host)
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'.') ||
            c.unicode() > 0x7F)
            return false;
    bool ok = false;
    const int n = port.toInt(&ok);
    return colon < 0 || (ok && n > 0 && n <= 65535 && port.size() <= 5);
}

} // namespace

QString operatorSiteAddress(const OperatorSettings& s)
{
    if (!isWebPageAddress(s.OperatorSite))
        return {};
    const QUrl u(s.OperatorSite, QUrl::StrictMode);
    return u.port() < 0 ? u.host() : u.host() + u':' + QString::number(u.port());
}

QString operatorUpdatePage(const OperatorSettings& s, const QString& page)
{
    const QString host = s.UpdateHost.trimmed();
    if (!isHostAndPort(host))
        return {};
    return QStringLiteral("http://") + host + u'/' + page;
}

} // namespace cpq
