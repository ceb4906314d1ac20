#include "connection/Socks5.h"

#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "connection/Rings.h"
#include "connection/SocketError.h"
#include "platform/Socket.h"
#include "connection/Connection.h"
#include "connection/Reconnect.h"

#include <QStringList>

namespace cpq {
namespace {

// One byte per character in the single-byte range; anything else leaves its byte 0.
QByteArray singleBytes(const QString& s)
{
    QByteArray out;
    for (QChar ch : s)
        out.append(ch.unicode() < 0x80 ? static_cast<char>(ch.unicode()) : '\0');
    return out;
}

// The four parts of a dotted IPv4 address; false when the text is not one.
bool dottedAddress(const QString& host, unsigned char (&out)[4])
{
    const QStringList parts = host.split('.');
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        if (!ok || v < 0 || v > 255 || parts[i].isEmpty())
            return false;
        out[i] = static_cast<unsigned char>(v);
    }
    return true;
}

int proxyWaiting(const TransportState& t)
{
    return t.ProxyRing.waiting();
}

std::uint8_t proxyByte(const TransportState& t, int offset)
{
    return t.ProxyRing.peek(offset);
}

// Takes `n` bytes from the proxy ring.
QByteArray takeProxyBytes(TransportState& t, int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        out.append(static_cast<char>(proxyByte(t, 0)));
        t.ProxyRing.take(1);
    }
    return out;
}

// The length of the connect reply by its address type; 0 while too little is there to
// tell, -1 for an address type that has no length.
int connectReplyLength(const TransportState& t)
{
    const int have = proxyWaiting(t);
    if (have < 4)
        return 0;
    switch (proxyByte(t, 3)) {
    case 1: return 4 + 4 + 2;
    case 4: return 4 + 16 + 2;
    case 3: return have < 5 ? 0 : 4 + 1 + proxyByte(t, 4) + 2;
    default: return -1;
    }
}

void endAttempt(Connection& c)
{
    c.proxy.isAttemptRunning = false;
    c.proxy.isAwaitingConnect = false;
    c.proxy.TimerProxyAnswer.setEnabled(false);
}

void fail(Connection& c, const QString& text)
{
    endAttempt(c);
    // A proxy that refuses a silent reconnect would refuse the next attempt too: the
    // reconnect ends here, before the box, so that no attempt (and no second box) follows
    // while it waits. The client is then idle, as after a refusal at start-up.
    if (c.reconnect.isLoaded) {
        UnloadReconnectWindow(c);
        c.pump.g_bCanRecon = false;
        c.pump.isLinkWatch = false;
        c.pump.LinkCheckTicks = 0;
    }
    c.platform.messageBox->show(text, ProgramTitle, mb::OkOnly);
    if (c.platform.socket)
        c.platform.socket->close();
}

} // namespace

QByteArray ProxyGreeting()
{
    return QByteArray("\x05\x02\x00\x02", 4);
}

QByteArray ProxyAuthRequest(const QString& user, const QString& password)
{
    const QByteArray u = singleBytes(user.left(255));
    const QByteArray p = singleBytes(password.left(255));
    QByteArray out;
    out.append('\x01');
    out.append(static_cast<char>(u.size()));
    out.append(u);
    out.append(static_cast<char>(p.size()));
    out.append(p);
    return out;
}

QByteArray ProxyConnectRequest(const QString& host, int port)
{
    QByteArray out("\x05\x01\x00", 3);
    unsigned char a[4] = {0, 0, 0, 0};
    const QByteArray name = host.toUtf8();
    if (dottedAddress(host, a) || name.isEmpty() || name.size() > 255) {
        out.append('\x01');
        out.append(reinterpret_cast<const char*>(a), 4);
    } else {
        out.append('\x03');
        out.append(static_cast<char>(name.size()));
        out.append(name);
    }
    const int p = port & 0xFFFF;
    out.append(static_cast<char>(p / 256));
    out.append(static_cast<char>(p % 256));
    return out;
}

void ResetProxyBuffer(Connection& c)
{
    c.transport.ProxyRing.reset();
}

void ConnectProxy(Connection& c, bool keepRings)
{
    if (!keepRings)
        ResetRings(c.transport);
    c.transport.isProxyDone = false;
    c.proxy.ProxyState = 0;
    c.proxy.isAttemptRunning = true;
    c.proxy.isAwaitingConnect = true;
    c.proxy.TimerProxyAnswer.setEnabled(true);
    ISocket* s = c.platform.socket;
    if (!s)
        return;
    s->setRemoteHost(c.commandLine.ProxyHost);
    s->setRemotePort(c.commandLine.ProxyPort);
    s->connect();
    if (s->state() == sck::Connected)
        ProxyConnected(c);
}

void ProxyConnected(Connection& c)
{
    if (!c.proxy.isAwaitingConnect)
        return;
    c.proxy.isAwaitingConnect = false;
    c.pump.isLoginAwaited = true;
    c.proxy.ProxyState = 1;
    SendProxyRequest(c);
    c.pump.isLinkWatch = true;
    c.pump.LinkCheckTicks = 0;
}

void SendProxyRequest(Connection& c)
{
    QByteArray request;
    switch (c.proxy.ProxyState) {
    case 1: request = ProxyGreeting(); break;
    case 3: request = ProxyAuthRequest(c.commandLine.ProxyUser, c.commandLine.ProxyPassword); break;
    case 5: request = ProxyConnectRequest(c.commandLine.ServerHost, c.commandLine.ServerPort); break;
    default: return;
    }
    c.proxy.ProxyState = static_cast<std::uint8_t>(c.proxy.ProxyState + 1);
    ResetProxyBuffer(c);
    // Each request gets the whole answer time again.
    c.proxy.TimerProxyAnswer.setEnabled(true);
    if (c.platform.socket)
        c.platform.socket->sendData(request);
    request.fill('\0');
}

void OnProxyData(Connection& c)
{
    TransportState& t = c.transport;
    ProxyHandshake& h = c.proxy;
    if (!h.isAttemptRunning)
        return;
    int length = 0;
    switch (h.ProxyState) {
    case 2:
    case 4: length = proxyWaiting(t) >= 2 ? 2 : 0; break;
    case 6: length = connectReplyLength(t); break;
    default: return;
    }
    if (length == 0)
        return; // not complete yet
    const std::uint8_t b0 = proxyByte(t, 0);
    const std::uint8_t b1 = proxyByte(t, 1);
    if (length < 0) {
        fail(c, ProxyConnectFailedText);
        return;
    }
    if (proxyWaiting(t) < length)
        return;
    takeProxyBytes(t, length);
    const QByteArray surplus = takeProxyBytes(t, proxyWaiting(t));

    switch (h.ProxyState) {
    case 2:
        if (b0 != 5 || (b1 != 0 && b1 != 2)) {
            fail(c, ProxyRequestFailedText);
            return;
        }
        h.ProxyState = b1 == 2 ? 3 : 5;
        break;
    case 4:
        if (b0 != 1 || b1 != 0) {
            fail(c, ProxyAuthFailedText);
            return;
        }
        h.ProxyState = 5;
        break;
    case 6: {
        if (b0 != 5 || b1 != 0) {
            fail(c, ProxyConnectFailedText);
            return;
        }
        endAttempt(c);
        t.isProxyDone = true;
        PostToLobby(c, WM_GAME_LOGGED_IN);
        c.host.showSystemLineAlone(1, ProxyConnectedLine);
        if (c.platform.socket)
            c.platform.socket->sendData(
                QByteArray(reinterpret_cast<const char*>(t.LoginPacket.data()), PacketSize));
        c.pump.TimerBong.setEnabled(true);
        // Game bytes that came with the reply belong to the game stream.
        if (!surplus.isEmpty()) {
            if (AppendArrival(t, reinterpret_cast<const std::uint8_t*>(surplus.constData()),
                              static_cast<int>(surplus.size())) == Arrival::Overflow)
                EndOnRingOverflow(c);
        }
        return;
    }
    }
    // Bytes beyond a method or authentication reply belong to no reply: the next reply
    // comes only after the next request, so they are dropped (the request resets the ring).
    SendProxyRequest(c);
}

void ProxyAnswerTimedOut(Connection& c)
{
    if (!c.proxy.isAttemptRunning) {
        c.proxy.TimerProxyAnswer.setEnabled(false);
        return;
    }
    endAttempt(c);
    if (c.platform.socket)
        c.platform.socket->close();
    // A silent reconnect tries again on its own: its window goes on counting.
    if (c.reconnect.isLoaded || c.pump.g_bCanRecon)
        return;
    Winsock1_Error(c, sckerr::ConnectionRefused);
}

void ProxyPeerClosed(Connection& c)
{
    ProxyHandshake& h = c.proxy;
    TransportState& t = c.transport;
    if (!h.isAttemptRunning)
        return;
    // The first two bytes of the step's reply are judged even when the rest never came: a
    // proxy that refuses and hangs up has said why.
    if (proxyWaiting(t) >= 2) {
        const std::uint8_t b0 = proxyByte(t, 0);
        const std::uint8_t b1 = proxyByte(t, 1);
        const QString* text = nullptr;
        switch (h.ProxyState) {
        case 2:
            if (b0 != 5 || (b1 != 0 && b1 != 2))
                text = &ProxyRequestFailedText;
            break;
        case 4:
            if (b0 != 1 || b1 != 0)
                text = &ProxyAuthFailedText;
            break;
        case 6:
            if (b0 != 5 || b1 != 0)
                text = &ProxyConnectFailedText;
            break;
        default: break;
        }
        if (text) {
            ResetProxyBuffer(c);
            fail(c, *text);
            return;
        }
    }
    ProxyAnswerTimedOut(c);
}

void EndProxyAttempt(Connection& c)
{
    endAttempt(c);
}

} // namespace cpq
