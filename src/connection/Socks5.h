#pragma once
// The SOCKS5 handshake (user name and password authentication) that puts the game
// connection through a proxy. It runs without a nested wait: the socket's connected and
// data events drive it, and a time-out ends an attempt that gets no answer.
#include "platform/Timer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace cpq {

struct Connection;

inline const QString ProxyRequestFailedText = QStringLiteral("请求代理失败！");
inline const QString ProxyAuthFailedText = QStringLiteral("代理服务器用户验证失败！");
inline const QString ProxyConnectFailedText = QStringLiteral("通过代理连接主站失败！");
inline const QString ProxyConnectedLine = QStringLiteral("连接代理服务器成功！");

// An attempt that gets no answer (no connection to the proxy, or no complete reply to a
// request) within this time fails like a refused connection.
inline constexpr int ProxyAnswerTimeoutMs = 20000;

struct ProxyHandshake {
    // 0 idle; 1 greeting to send; 2 method reply awaited; 3 authentication to send;
    // 4 its reply awaited; 5 connect request to send; 6 connect reply awaited (and done).
    std::uint8_t ProxyState = 0;
    bool isAttemptRunning = false;  // from ConnectProxy until success or failure
    bool isAwaitingConnect = false; // the TCP connection to the proxy is not made yet
    Timer TimerProxyAnswer{ProxyAnswerTimeoutMs};
};

// Starts an attempt: rings reset, arriving bytes for the handshake, the socket connected
// to ProxyHost:ProxyPort. A running attempt is replaced. The greeting goes out when the
// connection is made (ProxyConnected). A reconnect keeps the rings: whole blocks that
// arrived before the link was lost are still decoded, and queued blocks still sent.
void ConnectProxy(Connection& c, bool keepRings = false);

// The socket's connected event while an attempt waits for the proxy: the answer is
// awaited, the greeting is sent and the link is watched.
void ProxyConnected(Connection& c);

// Builds and sends the request of states 1, 3 or 5 and moves to 2, 4 or 6; any other
// state sends nothing.
void SendProxyRequest(Connection& c);

// The handshake's part of the data event: judges the reply once it is complete; an
// incomplete reply waits for more bytes. Exactly the reply is judged; what follows a
// method or authentication reply is dropped, what follows a successful connect reply goes
// to the receive ring.
void OnProxyData(Connection& c);

// ProxyWritePos and ProxyReadPos to 0.
void ResetProxyBuffer(Connection& c);

// The request bytes (exposed for tests of the byte layout).
QByteArray ProxyGreeting();
QByteArray ProxyAuthRequest(const QString& user, const QString& password);
QByteArray ProxyConnectRequest(const QString& host, int port);

// The time-out: the attempt ends like a refused connection, except during a silent
// reconnect, whose window tries again.
void ProxyAnswerTimedOut(Connection& c);

// The proxy hung up during an attempt: a reply whose first two bytes arrived is judged as
// if complete, and a failure shows its step's text and leaves the client idle; with
// nothing to judge (or a reply that said yes) the attempt ends like the time-out.
void ProxyPeerClosed(Connection& c);

// Ends a running attempt and its answer timer without a word (leaving the table).
void EndProxyAttempt(Connection& c);

} // namespace cpq
