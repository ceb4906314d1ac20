#pragma once
// A SOCKS5 proxy for tests: microsocks on a loopback port with user name and password.
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cpq::test {

// A loopback port nobody listens on right now.
inline quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 p = probe.serverPort();
    probe.close();
    return p;
}

// A loopback port that refuses every connection for as long as this lives: it is bound and
// never listened on, so no other program can take it and no client's own end can be given it
// (a connection to a free port in the ephemeral range can meet itself).
class RefusingPort {
public:
    RefusingPort()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~RefusingPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    quint16 port() const { return port_; }
private:
    int fd_ = -1;
    quint16 port_ = 0;
};

class Microsocks {
public:
    // False when microsocks is not installed or did not come up.
    bool start(const QString& user, const QString& password)
    {
        const QString exe = QStandardPaths::findExecutable("microsocks");
        if (exe.isEmpty())
            return false;
        // The port is free when probed but another test may take it before the proxy binds
        // it: then the proxy ends at once, and another port is tried.
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = freePort();
            proc_.start(exe, {"-i", "127.0.0.1", "-p", QString::number(port_), "-u", user, "-P", password});
            if (!proc_.waitForStarted(3000))
                return false;
            // A safety net of a minute for a machine busy with other work.
            for (const QDeadlineTimer deadline(60000); !deadline.hasExpired() && proc_.state() == QProcess::Running;) {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port_);
                if (probe.waitForConnected(100))
                    return true;
                QThread::msleep(20);
            }
            proc_.kill();
            proc_.waitForFinished(3000);
        }
        return false;
    }
    ~Microsocks()
    {
        proc_.kill();
        proc_.waitForFinished(3000);
    }
    quint16 port() const { return port_; }

private:
    QProcess proc_;
    quint16 port_ = 0;
};

} // namespace cpq::test
