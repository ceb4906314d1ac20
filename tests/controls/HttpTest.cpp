// The HTTP downloads behind remote GIF loads: which addresses are fetched at all, and
// what a real transfer over loopback reports.
#include "platform/HttpQt.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using cpq::isHttpUrl;
using cpq::IHttp;
using cpq::QtHttp;

TEST(Http, OnlyHttpAndHttpsAddressesWithAHost)
{
    struct Case {
        const char* url;
        bool fetched;
    } cases[] = {
        {"http://example.org/a.gif", true},
        {"HTTPS://Example.org:8443/a.gif?x=1", true},
        {"ftp://example.org/a.gif", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http:///a.gif", false},
        {"http:example.org/a.gif", false},
        {"example.org/a.gif", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isHttpUrl(c.url), c.fetched) << c.url;

    // A refused address makes get() return false at once and never call the callback, so the
    // caller has nothing to wait for.
    QtHttp http;
    bool called = false;
    EXPECT_FALSE(http.get("file:///etc/passwd", [&](bool, const QByteArray&) { called = true; }));
    EXPECT_FALSE(called);
}

namespace {

// Answers every request on one loopback port with a fixed response.
class OneAnswerServer {
public:
    explicit OneAnswerServer(QByteArray response) : response_(std::move(response))
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // Passing s as the context ties the lambda to the socket, so it goes away when
                // deleteLater destroys the socket.
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    request_ += s->readAll();
                    if (request_.contains("\r\n\r\n")) {
                        s->write(response_);
                        s->disconnectFromHost();
                    }
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

private:
    QTcpServer server_;
    QByteArray response_;
    QByteArray request_;
};

struct Result {
    bool ok;
    QByteArray bytes;
};

// Fetches `url` with get(), or with a limit of its own through getFromHost().
std::optional<Result> fetch(const QString& url, qint64 limit = 0)
{
    QtHttp http;
    std::optional<Result> r;
    int calls = 0;
    // Counts every call so that a doubled callback shows. r is set only here, so it stays empty
    // when the request never finished.
    const IHttp::Done done = [&](bool ok, const QByteArray& bytes) {
        ++calls;
        r = Result{ok, bytes};
    };
    if (!(limit > 0 ? http.getFromHost(url, "127.0.0.1", limit, done) : http.get(url, done)))
        return std::nullopt;
    QDeadlineTimer deadline(60000); // a safety net for a machine busy with other work
    // Pumps events in slices of at most 50 ms until the callback has run or the deadline passes; a
    // timeout leaves r empty and the caller's ASSERT fails.
    while (!r && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents(); // a second call would come now
    EXPECT_EQ(calls, 1) << url.toStdString();
    return r;
}

} // namespace

// A status other than 200 fails with no bytes even when a body follows, and a redirect whose
// Location is a file address also ends in failure.
TEST(Http, TransfersOverLoopback)
{
    struct Case {
        const char* what;
        QByteArray response;
        bool ok;
        QByteArray bytes;
        qint64 limit = 0; // the caller's, 0 for get()'s
    } cases[] = {
        {"200", "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nGIF89a", true,
         "GIF89a"},
        {"404 with a body", "HTTP/1.1 404 Not Found\r\nContent-Length: 6\r\nConnection: close\r\n\r\nGIF89a",
         false, ""},
        {"500", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false, ""},
        {"redirect to another scheme",
         "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         false, ""},
    };
    // big is one byte over HttpAnswerMax and fails both with a Content-Length that announces it
    // and with a body that only ends at close; justFits, at exactly HttpAnswerMax, arrives whole,
    // so the limit is inclusive.
    const QByteArray big(cpq::HttpAnswerMax + 1, 'x');
    const QByteArray justFits(cpq::HttpAnswerMax, 'y');
    const Case more[] = {
        {"an answer beyond the limit",
         "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(big.size()) + "\r\nConnection: close\r\n\r\n" + big,
         false, ""},
        {"beyond the limit without a length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big, false, ""},
        {"exactly the limit",
         "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(justFits.size()) + "\r\nConnection: close\r\n\r\n" +
             justFits,
         true, justFits},
    };
    // A caller's own limit, far below get()'s.
    const QByteArray kilobyte(1000, 'z');
    const QByteArray ok200 = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    // With the caller's limit of 1000, a body of 1001 bytes fails and one of 1000 succeeds;
    // neither response sends a Content-Length.
    const Case limited[] = {
        {"beyond the caller's limit", ok200 + kilobyte + 'z', false, "", 1000},
        {"exactly the caller's limit", ok200 + kilobyte, true, kilobyte, 1000},
    };
    // The three tables run in one loop; cases that give no limit keep the default 0 and go through
    // get().
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(more), std::end(more));
    all.insert(all.end(), std::begin(limited), std::end(limited));
    for (const Case& c : all) {
        // Each case gets a fresh server, so request_ from an earlier exchange cannot make it
        // answer before the headers are in.
        OneAnswerServer server(c.response);
        const std::optional<Result> r = fetch(server.url("/a.gif"), c.limit);
        ASSERT_TRUE(r.has_value()) << c.what;
        EXPECT_EQ(r->ok, c.ok) << c.what;
        EXPECT_EQ(r->bytes, c.bytes) << c.what;
    }
}
