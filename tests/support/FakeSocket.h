#pragma once
// A socket whose other end is the test: it records what is sent and raises the events the
// test asks for.
#include "platform/Socket.h"

#include <QByteArray>

#include <vector>

namespace cpq::test {

class FakeSocket : public ISocket {
public:
    int st = sck::Closed;
    int connectCalls = 0;
    int closeCalls = 0;
    std::vector<QByteArray> sent; // one entry per sendData on a connected socket
    QByteArray incoming;          // waiting for getData()
    // When set, connect() leaves the socket in this state at once (else 6, connecting).
    int stateAfterConnect = sck::Connecting;

    void setRemoteHost(const QString& h) override { host = h; }
    QString remoteHost() const override { return host; }
    void setRemotePort(int p) override { port = p; }
    int remotePort() const override { return port; }
    void connect() override
    {
        ++connectCalls;
        st = stateAfterConnect;
    }
    void close() override
    {
        ++closeCalls;
        st = sck::Closed;
    }
    int state() const override { return st; }
    void sendData(const QByteArray& b) override
    {
        if (st != sck::Connected) {
            raiseError(st == sck::Closing ? sckerr::Shutdown : sckerr::NotConnected, "not connected");
            return;
        }
        sent.push_back(b);
    }
    QByteArray getData() override
    {
        QByteArray out = incoming;
        incoming.clear();
        return out;
    }

    // The peer's side.
    void peerAccepts()
    {
        st = sck::Connected;
        raiseConnected();
    }
    void arrive(const QByteArray& bytes)
    {
        incoming += bytes;
        raiseDataArrival(static_cast<int>(incoming.size()));
    }
    void peerCloses()
    {
        st = sck::Closing;
        raiseClosed();
    }
    void fail(int number)
    {
        st = sck::Error;
        raiseError(number, "failed");
    }
    QByteArray allSent() const
    {
        QByteArray out;
        for (const auto& b : sent)
            out += b;
        return out;
    }

    QString host;
    int port = 0;
};

} // namespace cpq::test
