/*
 * Gives QTcpSocket the classic control's behaviour. Qt's signals are wired once in the constructor
 * and passed on as the connected, data, closed and error events. Two flags, peerClosed_ and
 * failed_, override Qt's state to report 8 and 9, and they suppress any later close or error
 * event. connect() and close() abort the socket and clear both flags. A 21 s single-shot timer
 * started by connect() fails an attempt that is still resolving or connecting.
 */
#include "platform/SocketQt.h"

#include <QElapsedTimer>

namespace cpq {

QtSocket::QtSocket()
{
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(ConnectTimeoutMs);
    QObject::connect(&connectTimer_, &QTimer::timeout, [this] { connectTimedOut(); });
    QObject::connect(&sock_, &QTcpSocket::connected, [this] {
        connectTimer_.stop();
        raiseConnected();
    });
    QObject::connect(&sock_, &QTcpSocket::readyRead, [this] {
        // bytesAvailable counts everything unread, so bytes left behind by the handler are counted
        // again at the next arrival.
        const qint64 n = sock_.bytesAvailable();
        if (n > 0)
            raiseDataArrival(static_cast<int>(n));
    });
    QObject::connect(&sock_, &QTcpSocket::disconnected, [this] {
        // Only a close by the peer raises the event; our own close() is silent.
        if (peerClosed_ || failed_)
            return;
        peerClosed_ = true;
        raiseClosed();
    });
    QObject::connect(&sock_, &QAbstractSocket::errorOccurred,
                     [this](QAbstractSocket::SocketError e) { onError(e); });
}

QtSocket::~QtSocket()
{
    // The signals are disconnected first, so the abort cannot run lambdas that use this
    // half-destroyed object.
    sock_.disconnect();
    sock_.abort();
}

int QtSocket::errorNumber(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return sckerr::ConnectionRefused;
    case QAbstractSocket::SocketTimeoutError: return sckerr::TimedOut;
    case QAbstractSocket::HostNotFoundError: return sckerr::HostNotFound;
    case QAbstractSocket::SocketAccessError: return sckerr::AccessDenied;
    case QAbstractSocket::SocketResourceError: return sckerr::NoBuffers;
    case QAbstractSocket::NetworkError: return sckerr::NetworkUnreachable; // see onError for time-outs
    case QAbstractSocket::RemoteHostClosedError: return sckerr::ConnectionReset;
    // Every unmapped error, including an unknown one, becomes 10050.
    default: return sckerr::NetworkDown;
    }
}

void QtSocket::onError(QAbstractSocket::SocketError e)
{
    // While still connecting, this error falls through and is reported as 10054.
    if (e == QAbstractSocket::RemoteHostClosedError && sock_.state() != QAbstractSocket::ConnectingState) {
        // A connection the peer ends is a close, not an error; `disconnected` raises it.
        return;
    }
    // A wait of waitForIo that simply ran out of time is no failure of the connection.
    if (e == QAbstractSocket::SocketTimeoutError && inWait_)
        return;
    // Only the first failure is raised; after a peer close or an earlier error, Qt's further
    // errors are dropped until connect() or close().
    if (peerClosed_ || failed_)
        return;
    connectTimer_.stop();
    failed_ = true;
    const QString text = sock_.errorString();
    int number = errorNumber(e);
    // The system's own connect time-out arrives as a network error.
    if (e == QAbstractSocket::NetworkError && text.contains(QStringLiteral("timed out"), Qt::CaseInsensitive))
        number = sckerr::TimedOut;
    raiseError(number, text);
}

void QtSocket::connectTimedOut()
{
    connectTimer_.stop();
    const QAbstractSocket::SocketState st = sock_.state();
    // The timer may tick after the attempt has already connected or failed; only an attempt still
    // resolving or connecting is ended.
    if (st != QAbstractSocket::HostLookupState && st != QAbstractSocket::ConnectingState)
        return;
    sock_.abort();
    failed_ = true;
    raiseError(sckerr::TimedOut, QStringLiteral("Connection timed out"));
}

void QtSocket::connect()
{
    sock_.abort();
    peerClosed_ = false;
    failed_ = false;
    sock_.connectToHost(host_, static_cast<quint16>(port_));
    connectTimer_.start();
}

void QtSocket::close()
{
    connectTimer_.stop();
    peerClosed_ = false;
    failed_ = false;
    sock_.abort();
}

int QtSocket::state() const
{
    // The flags win over Qt's own state, so after a failure the control shows 9 even though Qt may
    // already report unconnected.
    if (failed_)
        return sck::Error;
    if (peerClosed_)
        return sck::Closing;
    switch (sock_.state()) {
    case QAbstractSocket::HostLookupState: return sck::ResolvingHost;
    case QAbstractSocket::ConnectingState: return sck::Connecting;
    case QAbstractSocket::ConnectedState: return sck::Connected;
    case QAbstractSocket::BoundState: return sck::Open;
    case QAbstractSocket::ListeningState: return sck::Listening;
    case QAbstractSocket::ClosingState: return sck::Closing;
    default: return sck::Closed;
    }
}

void QtSocket::sendData(const QByteArray& bytes)
{
    const int s = state();
    if (s != sck::Connected) {
        // The refusal goes only through the error event; failed_ is left alone, so state() does
        // not turn to 9.
        if (s == sck::Closing)
            raiseError(sckerr::Shutdown, QStringLiteral("the connection was shut down"));
        else
            raiseError(sckerr::NotConnected, QStringLiteral("the socket is not connected"));
        return;
    }
    sock_.write(bytes);
    sock_.flush(); // hand the bytes to the system now, as the classic control did
}

QByteArray QtSocket::getData()
{
    return sock_.readAll();
}

void QtSocket::waitForIo(int ms)
{
    QElapsedTimer t;
    t.start();
    inWait_ = true;
    // Clears inWait_ on every return path, including the switch's early returns.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{inWait_};
    // Only the phase the socket is in now is waited for: a wait that ends while connecting returns
    // without also waiting for data.
    switch (sock_.state()) {
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        sock_.waitForConnected(ms);
        return;
    case QAbstractSocket::ConnectedState:
        if (sock_.bytesToWrite() > 0)
            sock_.waitForBytesWritten(ms);
        if (sock_.state() == QAbstractSocket::ConnectedState) {
            // The read wait gets only what is left of ms: for example, 500 with 120 spent writing
            // leaves 380, and an overrun leaves 0, which only polls.
            const int left = ms - static_cast<int>(t.elapsed());
            sock_.waitForReadyRead(left > 0 ? left : 0);
        }
        return;
    default:
        return;
    }
}

} // namespace cpq
