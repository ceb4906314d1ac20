#pragma once
// The TCP socket as the connection code sees it: the classic socket control's remote host
// and port, connect, close, state numbers, send, take all received bytes, and the three
// events data arrival, close and error with the control's error numbers.
//
// Error numbers reported through the error event:
//   10061  the peer refused the connection
//   10060  the connection attempt timed out (the system said so, or 21 seconds passed)
//   11001  the host name could not be resolved
//   10057  send on a socket that is not connected (closed, or never connected)
//   10058  send after the peer has shut the connection down (state 8)
//   10054  the connection was reset while it was being made
//   10051  the network is unreachable
//   10013  access to the socket was refused
//   10055  no buffer space (out of socket resources)
//   10050  any other failure of the network layer
// 11053 ("connection time-out" in the user's words) is never raised by this adapter: no
// failure of the underlying socket maps to it. The connection code keeps its text for
// callers that report it themselves.
#include <QByteArray>
#include <QString>

#include <functional>

namespace cpq {

// State numbers of the classic control.
namespace sck {
enum State : int {
    Closed = 0,
    Open = 1,
    Listening = 2,
    ConnectionPending = 3,
    ResolvingHost = 4,
    HostResolved = 5,
    Connecting = 6,
    Connected = 7,
    Closing = 8, // the peer has closed; our side is still open until close()
    Error = 9,
};
} // namespace sck

namespace sckerr {
enum Number : int {
    AccessDenied = 10013,
    NetworkDown = 10050,
    NetworkUnreachable = 10051,
    ConnectionReset = 10054,
    NoBuffers = 10055,
    NotConnected = 10057,
    Shutdown = 10058,
    TimedOut = 10060,
    ConnectionRefused = 10061,
    HostNotFound = 11001,
    ConnectTimeOut = 11053,
};
} // namespace sckerr

class ISocket {
public:
    struct Handlers {
        std::function<void()> connected;                // the connection is made (state 7)
        std::function<void(int bytesTotal)> dataArrival; // bytes are waiting; take them with getData()
        std::function<void()> closed;                   // the peer closed the connection
        std::function<void(int number, const QString& description)> error;
    };

    virtual ~ISocket() = default;

    virtual void setRemoteHost(const QString& host) = 0;
    virtual QString remoteHost() const = 0;
    virtual void setRemotePort(int port) = 0;
    virtual int remotePort() const = 0;

    // Starts connecting to the remote host and port; whatever connection the socket held is
    // dropped first. The outcome arrives later: state 7, or the error event.
    virtual void connect() = 0;
    // Closes at once; the state is 0 afterwards. No event is raised.
    virtual void close() = 0;
    // One of sck::State.
    virtual int state() const = 0;
    // Queues the bytes for sending. On a socket that is not connected nothing is sent and
    // the error event reports 10057 (10058 after the peer has shut down).
    virtual void sendData(const QByteArray& bytes) = 0;
    // Takes every byte received so far.
    virtual QByteArray getData() = 0;

    void setHandlers(Handlers h) { handlers_ = std::move(h); }
    const Handlers& handlers() const { return handlers_; }

protected:
    void raiseConnected()
    {
        if (handlers_.connected)
            handlers_.connected();
    }
    void raiseDataArrival(int n)
    {
        if (handlers_.dataArrival)
            handlers_.dataArrival(n);
    }
    void raiseClosed()
    {
        if (handlers_.closed)
            handlers_.closed();
    }
    void raiseError(int number, const QString& description)
    {
        if (handlers_.error)
            handlers_.error(number, description);
    }

private:
    Handlers handlers_;
};

// Whether there is a socket and it is connected (state 7).
inline bool IsConnected(const ISocket* s)
{
    return s && s->state() == sck::Connected;
}

} // namespace cpq
