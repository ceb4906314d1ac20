#pragma once
// A client at a scripted table server over a real loopback socket: the server started with
// its script, the client's link going through a socket the test steps.
#include "app/StartupFixture.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QStringList>

#include <memory>

namespace cpq::test {

struct ServedTable {
    std::unique_ptr<tableserver::TableServer> server;
    TableFixture t;
    QueuedSocket sock;

    // Starts the server with the script and gives the client the test's socket; the client
    // is loaded with a line naming server->port() next. An error text when the script is
    // wrong or the server cannot listen.
    QString serve(const QStringList& script)
    {
        std::vector<tableserver::Step> steps;
        QString error;
        if (!tableserver::parseScript(script.join('\n'), steps, error))
            return error;
        server = std::make_unique<tableserver::TableServer>(std::move(steps));
        if (!server->start())
            return QStringLiteral("the server did not start");
        t.fp.platform.socket = &sock;
        return {};
    }
};

} // namespace cpq::test
