#pragma once
// A client at a scripted table server over a real loopback socket: the server started with
// its script, the client's link going through a socket the test steps.
#include "app/StartupFixture.h"
#include "protocol/Commands.h"
#include "support/Blocks.h"
#include "support/Names.h"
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

// A player at the table: the login the server names it by, and its nickname.
struct Seated {
    QByteArray login;
    QString nick;
};

// The seating of 雀友 at seat bit 2 between 李四 (1) and 王五 (4), whose login fills its 16
// bytes: the own record (seat field 15), the two others arriving (0), the names of seats 1, 2
// and 4, then the three records with their seat bits. `user(seat, player)` makes a record.
template <class User>
QStringList seatingOf(User user)
{
    const Seated own{bytesOf(QuYou), QuYou}, left{bytesOf(LiSi), LiSi}, right{bytesOf(Long16), WangWu};
    const auto name = [](int seat, const Seated& p) {
        return BlockBuilder(CMD_PLAYER_NAME).seat(seat).bytes(16, p.login).sendLine();
    };
    return {user(15, own), user(0, left), user(0, right), name(1, left), name(2, own),
            name(4, right), user(1, left), user(2, own), user(4, right)};
}

} // namespace cpq::test
