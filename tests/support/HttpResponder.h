#pragma once
// A loopback HTTP server for download tests: each path gets its own status and body, an
// answer held back until the test releases it, one trickled a byte every 100 ms, or none at
// all; every other path gets 404.
// It records the requests it was sent and how many were open at the same time.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <vector>

class QTcpSocket;

namespace cpq::test {

class HttpResponder {
public:
    enum class Mode { Answer, Late, Never, Trickle };
    struct Route {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Answer;
        QString location; // sent as the Location header when not empty
    };

    HttpResponder();
    ~HttpResponder();

    void route(const QString& path, int status, const QByteArray& body, Mode mode = Mode::Answer);
    // Answers `path` with "302 Found" to `location`.
    void redirect(const QString& path, const QString& location);
    QString url(const QString& path) const;
    quint16 port() const;

    // Paths in the order their requests arrived (the request line's target).
    QStringList requests;
    int openNow() const { return open_; }
    int maxOpen() const { return maxOpen_; }

    // Answers every request held back by a Late route.
    void releaseLate();
    // Runs the event loop until `count` requests have arrived; the deadline is a safety net
    // that a machine busy with other work meets.
    bool waitForRequests(int count, int ms = 60000);

private:
    void onConnection();
    void onRead(QTcpSocket* s);
    void answer(QTcpSocket* s, const Route& r);
    void trickle(QTcpSocket* s, const Route& r);

    QTcpServer server_;
    QHash<QString, Route> routes_;
    QHash<QTcpSocket*, QByteArray> pending_;
    std::vector<std::pair<QTcpSocket*, Route>> late_;
    QSet<QTcpSocket*> openSockets_;
    int open_ = 0;
    int maxOpen_ = 0;
};

} // namespace cpq::test
