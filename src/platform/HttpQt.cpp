#include "platform/HttpQt.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace cpq {

bool isHttpUrl(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    const QString scheme = u.scheme().toLower();
    return scheme == "http" || scheme == "https";
}

bool QtHttp::get(const QString& url, Done done)
{
    if (!isHttpUrl(url))
        return false;
    QNetworkRequest request{QUrl(url)};
    // Redirects are followed only to addresses at least as safe (never https to http).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::PreferNetwork);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager_.get(request);
    auto tooLong = std::make_shared<bool>(false);
    // An answer that announces or delivers more than the limit is cut off at once.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLong](qint64 received, qint64 total) {
        if (!*tooLong && (received > HttpAnswerMax || total > HttpAnswerMax)) {
            *tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, tooLong, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A redirect to another scheme ends here too: only http and https are read.
        const bool ok = !*tooLong && reply->error() == QNetworkReply::NoError && status < 400 &&
                        isHttpUrl(reply->url().toString()) && reply->bytesAvailable() <= HttpAnswerMax;
        if (done)
            done(ok, ok ? reply->readAll() : QByteArray());
    });
    return true;
}

} // namespace cpq
