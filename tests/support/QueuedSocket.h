#pragma once
// The real socket, with its events held back until the test delivers them from its own
// code (so that an ended process, thrown by the fake process seam, unwinds through test
// code and never through the socket's internals). `step` runs the socket's I/O for a
// while without the event loop, then delivers what happened.
#include "platform/SocketQt.h"

#include <deque>
#include <functional>

namespace cpq::test {

class QueuedSocket : public ISocket {
public:
    QueuedSocket()
    {
        Handlers h;
        h.connected = [this] { events_.push_back([this] { raiseConnected(); }); };
        h.dataArrival = [this](int n) { events_.push_back([this, n] { raiseDataArrival(n); }); };
        h.closed = [this] { events_.push_back([this] { raiseClosed(); }); };
        h.error = [this](int number, const QString& d) {
            events_.push_back([this, number, d] { raiseError(number, d); });
        };
        inner_.setHandlers(std::move(h));
    }

    void setRemoteHost(const QString& h) override { inner_.setRemoteHost(h); }
    QString remoteHost() const override { return inner_.remoteHost(); }
    void setRemotePort(int p) override { inner_.setRemotePort(p); }
    int remotePort() const override { return inner_.remotePort(); }
    void connect() override { inner_.connect(); }
    void close() override { inner_.close(); }
    int state() const override { return inner_.state(); }
    void sendData(const QByteArray& b) override
    {
        sent_ += b.size();
        inner_.sendData(b);
    }
    // Every byte handed to sendData.
    qint64 bytesSent() const { return sent_; }
    QByteArray getData() override { return inner_.getData(); }

    void connectTimedOut()
    {
        inner_.connectTimedOut();
        deliver();
    }

    void step(int ms)
    {
        inner_.waitForIo(ms);
        deliver();
    }
    void deliver()
    {
        while (!events_.empty()) {
            auto e = std::move(events_.front());
            events_.pop_front();
            e();
        }
    }

private:
    QtSocket inner_;
    qint64 sent_ = 0;
    std::deque<std::function<void()>> events_;
};

} // namespace cpq::test
