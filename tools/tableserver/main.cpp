// The scripted table server as a program: tableserver <script file> [port]
// Listens on 127.0.0.1, runs the script, prints every block it receives and every step.
#include "TableServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

// Reads the script named by the first argument, parses it into steps and runs a TableServer on
// them, logging to stdout, on the port from the second argument or 0. The process exits with 2 on
// bad usage, an unreadable file or a parse error, and with 1 if listening fails. Otherwise the
// event loop runs until a 100 ms poll finds the server finished, then exits with 0 if its failure
// text is empty and 1 if not.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tableserver <script file> [port]\n");
        return 2;
    }
    QFile f(args[1]);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tableserver: cannot read %s\n", qPrintable(args[1]));
        return 2;
    }
    std::vector<cpq::tableserver::Step> steps;
    QString error;
    if (!cpq::tableserver::parseScript(QString::fromUtf8(f.readAll()), steps, error)) {
        std::fprintf(stderr, "tableserver: %s\n", qPrintable(error));
        return 2;
    }
    cpq::tableserver::TableServer server(std::move(steps));
    server.setLog(stdout);
    // toUInt gives 0 for text that is not a number, and the cast to quint16 wraps larger values,
    // so 70000 becomes 4464.
    const quint16 port = args.size() > 2 ? static_cast<quint16>(args[2].toUInt()) : 0;
    if (!server.start(port)) {
        std::fprintf(stderr, "tableserver: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // Prints server.port() rather than the requested value, since the requested value may be 0.
    std::printf("listening on 127.0.0.1:%u\n", server.port());
    std::fflush(stdout);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (server.finished())
            app.exit(server.failure().isEmpty() ? 0 : 1);
    });
    poll.start(100);
    return app.exec();
}
