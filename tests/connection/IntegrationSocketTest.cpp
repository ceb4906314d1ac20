// The socket adapter over a real loopback connection: the classic states, events and
// error numbers.
#include "support/QueuedSocket.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace cpq::test {
namespace {

// Turns each handler call into one text entry, so a test can compare the whole sequence of events
// in a single check. The data entry reads the bytes with getData inside the handler, so it holds
// whatever was pending at that moment.
struct Recorder {
    std::vector<QString> events;
    explicit Recorder(ISocket& s)
    {
        ISocket::Handlers h;
        h.connected = [this] { events.push_back("connected"); };
        // The handler ignores its int argument and takes the bytes as Latin-1 text.
        h.dataArrival = [this, &s](int) { events.push_back("data " + QString::fromLatin1(s.getData())); };
        h.closed = [this] { events.push_back("closed"); };
        h.error = [this](int n, const QString&) { events.push_back(QString("error %1").arg(n)); };
        s.setHandlers(std::move(h));
    }
};

// Steps the socket (and lets a peer in this thread take its connection) until `done`; the
// deadline is a safety net for a machine busy with other work.
template <typename Pred>
bool stepUntil(QueuedSocket& s, Pred done, int ms = 60000)
{
    // Each pass steps the socket for up to 20 ms. The final done() call lets a predicate that
    // became true on the last step count as success even if the deadline has just expired.
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        s.step(20);
    return done();
}

TEST(IntegrationSocketTest, StatesEventsAndTheNumbersForDeadSockets)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QueuedSocket s;
    Recorder r(s);
    EXPECT_EQ(s.state(), sck::Closed);
    s.sendData("x"); // never connected
    // Events are queued and run only by deliver or step, so without this call the recorder would
    // still be empty.
    s.deliver();
    EXPECT_EQ(r.events, std::vector<QString>{"error 10057"});
    r.events.clear();

    s.setRemoteHost("127.0.0.1");
    s.setRemotePort(server.serverPort());
    s.connect();
    // The test accepts either in-between state, because connect returns before the attempt has
    // finished.
    EXPECT_TRUE(s.state() == sck::Connecting || s.state() == sck::ResolvingHost);
    ASSERT_TRUE(stepUntil(s, [&] { return s.state() == sck::Connected; }));
    // The server runs in this thread, so the pending connection is taken only after the client
    // reports Connected.
    ASSERT_TRUE(server.waitForNewConnection(60000));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    s.sendData("ping");
    ASSERT_TRUE(peer->waitForReadyRead(60000));
    EXPECT_EQ(peer->readAll(), QByteArray("ping"));
    peer->write("pong");
    peer->flush();
    // Waits for two entries: the connected event and the pong, both delivered through stepping.
    ASSERT_TRUE(stepUntil(s, [&] { return r.events.size() >= 2; }));
    EXPECT_EQ(r.events, (std::vector<QString>{"connected", "data pong"}));

    // The peer closes: the close event, state 8, and a send now reports 10058.
    peer->disconnectFromHost();
    ASSERT_TRUE(stepUntil(s, [&] { return s.state() == sck::Closing; }));
    s.sendData("late");
    s.deliver();
    EXPECT_EQ(r.events.back(), "error 10058");
    // The closed event comes before the error raised by the late send.
    EXPECT_EQ(r.events[r.events.size() - 2], "closed");
    s.close();
    EXPECT_EQ(s.state(), sck::Closed);
}

TEST(IntegrationSocketTest, ConnectFailures)
{
    // The probe server is destroyed at the end of this block, so the port it was given is left
    // with no listener.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    struct Case {
        QString host;
        int port;
        int number;
    };
    // Each case expects exactly one error event carrying its own number.
    for (const Case& k : {Case{"127.0.0.1", closedPort, 10061}, Case{"no-such-host.invalid", 80, 11001}}) {
        SCOPED_TRACE(k.host.toStdString());
        QueuedSocket s;
        Recorder r(s);
        s.setRemoteHost(k.host);
        s.setRemotePort(k.port);
        s.connect();
        ASSERT_TRUE(stepUntil(s, [&] { return !r.events.empty(); }));
        EXPECT_EQ(r.events, std::vector<QString>{QString("error %1").arg(k.number)});
        // A failed connect leaves the socket in Error until close().
        EXPECT_EQ(s.state(), sck::Error);
        s.close();
        EXPECT_EQ(s.state(), sck::Closed);
    }
}

TEST(IntegrationSocketTest, AnAttemptStillUnderWayAtTheConnectTimeOutFailsWith10060)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QueuedSocket s;
    Recorder r(s);
    s.setRemoteHost("127.0.0.1");
    s.setRemotePort(server.serverPort());
    s.connect();
    // The assert holds only because events run when stepped, not inside connect.
    ASSERT_EQ(s.state(), sck::Connecting); // no event has run yet
    s.connectTimedOut();
    EXPECT_EQ(r.events, std::vector<QString>{"error 10060"});
    EXPECT_EQ(s.state(), sck::Error);
    // Once connected, the time-out's tick changes nothing.
    s.close();
    // The second connect reuses the host and port that were already set.
    s.connect();
    ASSERT_TRUE(stepUntil(s, [&] { return s.state() == sck::Connected; }));
    r.events.clear();
    s.connectTimedOut();
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(s.state(), sck::Connected);
}

} // namespace
} // namespace cpq::test
