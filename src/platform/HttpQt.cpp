#include "platform/HttpQt.h"

#include <QDesktopServices>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

namespace cpq {

bool isHttpUrl(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    const QString scheme = u.scheme().toLower();
    return scheme == "http" || scheme == "https";
}

void openWebAddress(IUrlOpener& opener, const QString& url)
{
    if (isHttpUrl(url))
        opener.open(url);
}

void DesktopUrlOpener::open(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

int IHttp::start(const QString& url, const QString& host, qint64 maxBytes, Done done)
{
    const int id = ++lastRequest_;
    auto live = std::make_shared<bool>(true);
    live_[id] = live;
    const bool started = getFromHost(url, host, maxBytes, [this, id, live, done = std::move(done)](bool ok, const QByteArray& bytes) {
        if (!*live)
            return;
        live_.erase(id);
        if (done)
            done(ok, bytes);
    });
    if (!started) {
        live_.erase(id);
        return 0;
    }
    return id;
}

void IHttp::cancel(int request)
{
    const auto it = live_.find(request);
    if (it == live_.end())
        return;
    *it->second = false;
    live_.erase(it);
}

bool QtHttp::get(const QString& url, Done done) { return fetch(url, nullptr, HttpAnswerMax, std::move(done)); }

bool QtHttp::getFromHost(const QString& url, const QString& host, qint64 maxBytes, Done done)
{
    return fetch(url, &host, maxBytes, std::move(done));
}

bool QtHttp::fetch(const QString& url, const QString* host, qint64 maxBytes, Done done)
{
    if (!isHttpUrl(url))
        return false;
    QNetworkRequest request{QUrl(url)};
    // Redirects are followed only to addresses at least as safe (never https to http), and
    // with a host named, only to that host: each redirect is looked at before it is taken.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         host ? QNetworkRequest::UserVerifiedRedirectPolicy : QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::PreferNetwork);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager_.get(request);
    // The time-out counts the whole transfer, not only silence: a host that sends a few
    // bytes at a time holds nothing back for longer.
    QTimer::singleShot(timeoutMs, reply, [reply] { reply->abort(); });
    if (host)
        QObject::connect(reply, &QNetworkReply::redirected, reply,
                         [reply, host = *host, at = std::make_shared<QUrl>(request.url())](const QUrl& to) {
                             const bool lessSafe = at->scheme().toLower() == "https" && to.scheme().toLower() != "https";
                             if (isHttpUrl(to.toString()) && !lessSafe && to.host().compare(host, Qt::CaseInsensitive) == 0) {
                                 *at = to;
                                 emit reply->redirectAllowed();
                             } else {
                                 reply->abort();
                             }
                         });
    auto tooLong = std::make_shared<bool>(false);
    // An answer that announces or delivers more than the limit is cut off at once.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLong, maxBytes](qint64 received, qint64 total) {
        if (!*tooLong && (received > maxBytes || total > maxBytes)) {
            *tooLong = true;
            reply->abort();
        }
    });
    const std::optional<QString> onlyHost = host ? std::optional<QString>(*host) : std::nullopt;
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, tooLong, onlyHost, maxBytes, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A redirect to another scheme ends here too: only http and https are read.
        const bool ok = !*tooLong && reply->error() == QNetworkReply::NoError && status < 400 &&
                        isHttpUrl(reply->url().toString()) && reply->bytesAvailable() <= maxBytes &&
                        (!onlyHost || reply->url().host().compare(*onlyHost, Qt::CaseInsensitive) == 0);
        if (done)
            done(ok, ok ? reply->readAll() : QByteArray());
    });
    return true;
}

} // namespace cpq
