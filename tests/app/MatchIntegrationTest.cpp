// The match configuration over real sockets: a login at the scripted table server, then
// command 80 naming a file on a loopback HTTP server.
#include "MatchFixture.h"

#include "connection/Encoder.h"
#include "connection/Lobby.h"
#include "connection/StartupSteps.h"
#include "connection/Pump.h"
#include "platform/HttpQt.h"
#include "support/HttpResponder.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

using tableserver::TableServer;

TEST(MatchIntegration, ConfigurationDownloadedOnceThenCachedThenRefused)
{
    HttpResponder web;
    web.route("/cfg/match.xml", 200, matchConfigXml());
    const QString url = web.url("/cfg/match.xml");
    const QString md5 = md5Hex(matchConfigXml());
    const QString newMd5 = md5Hex("another file");

    std::vector<tableserver::Step> steps;
    QString error;
    const QString script = QStringLiteral(R"(
        accept timeout=5000
        expect 18 timeout=5000
        send 18 v=0,8,0,1
        %1
        expect 24 timeout=10000
        %1
        expect 24 timeout=10000
        %2
        expect 24 timeout=10000
    )")
                               .arg(configBuilder(md5, url).sendLine(), configBuilder(newMd5, url).sendLine());
    ASSERT_TRUE(tableserver::parseScript(script, steps, error)) << error.toStdString();
    TableServer server(std::move(steps));
    ASSERT_TRUE(server.start());

    FakePlatform fp;
    QueuedSocket sock;
    FakeLobbyLink lobby;
    QtHttp http;
    fp.platform.socket = &sock;
    fp.platform.lobby = &lobby;
    fp.platform.http = &http;
    lobby.addWindow("栎舟山庄");
    Client c{fp.platform};
    c.connection.commandLine.LobbyTitle = "栎舟山庄";
    c.connection.commandLine.ServerHost = "127.0.0.1";
    c.connection.commandLine.ServerPort = server.port();
    c.connection.commandLine.ownName = "abc";
    c.connection.commandLine.loginTicket = "T1CKET";
    int configs = 0;
    c.dispatcher.hooks.seen = [&](const Message& m) { configs += m.info.cmd == 80; };
    InitTransport(c.connection);
    ConnectAtStartup(c.connection);
    TournamentState& s = c.tournament.state;
    const QString cached = fp.folder.path() + "/matchcache/match.xml";

    const auto tickUntil = [&](auto done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            sock.step(10);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            TimerBong_Timer(c.connection);
        }
        return done();
    };
    const auto keepAlive = [&] {
        MsgRecord r;
        r.cmd = 24;
        Bianma(c.connection.transport, r);
    };

    // The first announcement: one GET, the file cached, the definitions loaded.
    ASSERT_TRUE(tickUntil([&] { return s.MatchFileLoaded; }));
    EXPECT_EQ(web.requests, QStringList{"/cfg/match.xml"});
    QFile f(cached);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), matchConfigXml());
    f.close();
    EXPECT_EQ(s.AllMatchNum, 2);
    EXPECT_EQ(s.RoomChipCount, 3);

    // The same announcement again: the cache is current, nothing is fetched.
    s.MatchFileLoaded = false;
    keepAlive();
    ASSERT_TRUE(tickUntil([&] { return configs == 2; }));
    EXPECT_TRUE(s.MatchFileLoaded);
    EXPECT_EQ(web.requests.size(), 1);

    // A new MD5 whose file the server does not have: the feature goes off, the cache stays.
    web.route("/cfg/match.xml", 404, "gone");
    keepAlive();
    ASSERT_TRUE(tickUntil([&] { return configs == 3 && !s.MatchDownloading; }));
    EXPECT_EQ(web.requests.size(), 2);
    EXPECT_FALSE(s.MatchFileLoaded);
    EXPECT_FALSE(s.MatchListShown);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), matchConfigXml());
    keepAlive();
    EXPECT_TRUE(tickUntil([&] { return server.waitFinished(0); }));
    EXPECT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
}

} // namespace
} // namespace cpq::test
