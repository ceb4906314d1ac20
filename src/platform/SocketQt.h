#pragma once
// The production socket: the classic control's behaviour over QTcpSocket.
#include "platform/Socket.h"

#include <QAbstractSocket>
#include <QTcpSocket>
#include <QTimer>

namespace cpq {

class QtSocket : public ISocket {
public:
    QtSocket();
    ~QtSocket() override;

    void setRemoteHost(const QString& host) override { host_ = host; }
    QString remoteHost() const override { return host_; }
    void setRemotePort(int port) override { port_ = port; }
    int remotePort() const override { return port_; }

    void connect() override;
    void close() override;
    int state() const override;
    void sendData(const QByteArray& bytes) override;
    QByteArray getData() override;

    // Runs the socket's own I/O for at most `ms` milliseconds without the event loop (the
    // events are raised from inside this call). For tools and tests that step time
    // themselves; the program relies on the event loop instead.
    void waitForIo(int ms);

    // The classic number for a failure of the underlying socket.
    static int errorNumber(QAbstractSocket::SocketError e);

    // How long a connection attempt may take before it fails with 10060, as the classic
    // control's did; the system's own limit is far longer.
    static constexpr int ConnectTimeoutMs = 21000;
    // The connect time-out's tick: an attempt still under way fails with 10060.
    void connectTimedOut();

private:
    void onError(QAbstractSocket::SocketError e);

    QTcpSocket sock_;
    QTimer connectTimer_;
    QString host_;
    int port_ = 0;
    bool peerClosed_ = false; // state 8 until close()
    bool failed_ = false;     // state 9 until close() or connect()
    bool inWait_ = false;     // inside waitForIo
};

} // namespace cpq
