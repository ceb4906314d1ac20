/*
 * Serves loopback HTTP requests from a table of routes keyed by the request line's target path.
 * Each accepted socket gets a buffer in pending_ until its header block ends; onRead then records
 * the path, counts the request as open and answers, holds, trickles or ignores it by the route's
 * mode. A request counts in open_ until its answer is done or its socket disconnects, and maxOpen_
 * keeps the highest count seen. Held requests wait in late_ until releaseLate, and a socket that
 * disconnects first is dropped from it.
 */
#include "support/HttpResponder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace cpq::test {

HttpResponder::HttpResponder()
{
    // With no port given, the server picks a free one; url and port read it back.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { onConnection(); });
}

HttpResponder::~HttpResponder()
{
    server_.close();
}

void HttpResponder::route(const QString& path, int status, const QByteArray& body, Mode mode)
{
    routes_.insert(path, Route{status, body, mode});
}

void HttpResponder::redirect(const QString& path, const QString& location)
{
    routes_.insert(path, Route{302, QByteArray(), Mode::Answer, location});
}

QString HttpResponder::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

quint16 HttpResponder::port() const
{
    return server_.serverPort();
}

void HttpResponder::onConnection()
{
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        pending_.insert(s, QByteArray());
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { onRead(s); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
            pending_.remove(s);
            // The set guards the count: a socket whose answer already lowered open_ is not counted
            // down again here.
            if (openSockets_.remove(s))
                --open_;
            for (auto it = late_.begin(); it != late_.end();)
                it = it->first == s ? late_.erase(it) : it + 1;
            s->deleteLater();
        });
    }
}

void HttpResponder::onRead(QTcpSocket* s)
{
    QByteArray& buf = pending_[s];
    buf += s->readAll();
    // Bytes gather until the blank line ending the headers; whatever follows it stays in the
    // buffer.
    const int end = buf.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QByteArray line = buf.left(buf.indexOf("\r\n"));
    buf.remove(0, end + 4);
    const QList<QByteArray> parts = line.split(' ');
    // A request line of fewer than two words records an empty path.
    const QString path = parts.size() >= 2 ? QString::fromLatin1(parts[1]) : QString();
    requests << path;
    openSockets_.insert(s);
    ++open_;
    maxOpen_ = std::max(maxOpen_, open_);
    // Any path without a route gets 404 with the body "not found".
    const Route r = routes_.value(path, Route{404, QByteArrayLiteral("not found"), Mode::Answer});
    if (r.mode == Mode::Answer)
        answer(s, r);
    else if (r.mode == Mode::Late)
        late_.emplace_back(s, r);
    else if (r.mode == Mode::Trickle)
        trickle(s, r);
    // Never: the request stays open until the client gives up.
}

void HttpResponder::answer(QTcpSocket* s, const Route& r)
{
    // Only 200, 404 and 302 get their own reason phrase; every other status is sent with "Error".
    const QByteArray reason = r.status == 200 ? "OK" : r.status == 404 ? "Not Found" : r.status == 302 ? "Found" : "Error";
    const QByteArray location = r.location.isEmpty() ? QByteArray() : "Location: " + r.location.toUtf8() + "\r\n";
    s->write("HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason + "\r\n" + location + "Content-Length: " +
             QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body);
    if (openSockets_.remove(s))
        --open_;
    s->disconnectFromHost();
}

void HttpResponder::trickle(QTcpSocket* s, const Route& r)
{
    // The headers at once, then the body a byte at a time: never silent for long, never done
    // soon.
    s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(r.body.size()) +
             "\r\nConnection: close\r\n\r\n");
    auto* timer = new QTimer(s);
    // The count is shared by every run of the timer's lambda. A 3-byte body takes three ticks,
    // about 300 ms; the third also stops the timer and closes. An empty body closes on the first
    // tick.
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, s, [this, s, timer, sent, body = r.body] {
        if (*sent < body.size())
            s->write(body.mid((*sent)++, 1));
        if (*sent < body.size())
            return;
        timer->stop();
        if (openSockets_.remove(s))
            --open_;
        s->disconnectFromHost();
    });
    timer->start(100);
}

void HttpResponder::releaseLate()
{
    // late_ is emptied before answering, so the disconnect handler's erasures cannot touch the
    // entries being walked.
    auto late = std::move(late_);
    late_.clear();
    for (auto& [s, r] : late)
        answer(s, r);
}

bool HttpResponder::waitForRequests(int count, int ms)
{
    QDeadlineTimer deadline(ms);
    // The server's sockets live on this thread, so nothing arrives unless events are processed
    // here, at most 20 ms a turn.
    while (requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return requests.size() >= count;
}

} // namespace cpq::test
