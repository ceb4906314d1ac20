#pragma once
// A private X server for tests that need a real display. The server picks a free display
// number itself and tells it once it accepts connections, so tests running side by side
// (or other programs' servers) never share one.
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace cpq::test {

class Xvfb {
public:
    ~Xvfb() { stop(); }

    static bool available() { return !QStandardPaths::findExecutable("Xvfb").isEmpty(); }

    // Starts the server with one screen of `geometry` ("1280x1024x24"); false when it did
    // not come up within a minute.
    bool start(const QString& geometry)
    {
        // No reset when the last client leaves: a program started just then would find no
        // server to connect to.
        process_.start(QStandardPaths::findExecutable("Xvfb"),
                       {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", geometry});
        // Bounds a machine running the whole suite in parallel meets; the wait ends as soon
        // as the server tells its display.
        if (!process_.waitForStarted(30000))
            return false;
        QDeadlineTimer deadline(60000);
        QByteArray out;
        while (!out.contains('\n') && !deadline.hasExpired() && process_.state() == QProcess::Running) {
            process_.waitForReadyRead(100);
            out += process_.readAllStandardOutput();
        }
        bool ok = false;
        const int n = out.trimmed().toInt(&ok);
        if (!out.contains('\n') || !ok)
            return false;
        display_ = QString(":%1").arg(n);
        return true;
    }

    void stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(3000))
                process_.kill();
        }
    }

    const QString& display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

} // namespace cpq::test
