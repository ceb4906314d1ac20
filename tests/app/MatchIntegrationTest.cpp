// The match configuration over real sockets: a login at the scripted table server, then
// command 80 naming a file on a loopback HTTP server.
#include "support/Names.h"
#include "MatchFixture.h"

#include "connection/Encoder.h"
#include "connection/Lobby.h"
#include "connection/StartupSteps.h"
#include "connection/Pump.h"
#include "platform/HttpQt.h"
#include "support/HttpResponder.h"
#include "support/QueuedSocket.h"
#include "tournament/MatchControls.h"
#include "tournament/MatchRanking.h"

#include "TableServer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

using tableserver::TableServer;

// Any plain file name is cached, the name the download goes to first included.
class ConfigurationFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ConfigurationFile, DownloadedOnceThenCachedThenRefused)
{
    const QString path = QStringLiteral("/cfg/") + QLatin1String(GetParam());
    HttpResponder web;
    web.route(path, 200, matchConfigXml());
    const QString url = web.url(path);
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
    c.connection.commandLine.ownName = nameOf(QuYou);
    c.connection.commandLine.loginTicket = "T1CKET";
    int configs = 0;
    c.dispatcher.hooks.seen = [&](const Message& m) { configs += m.info.cmd == 80; };
    InitTransport(c.connection);
    ConnectAtStartup(c.connection);
    TournamentState& s = c.tournament.state;
    const QString cached = fp.folder.path() + "/matchcache/" + QLatin1String(GetParam());

    const auto tickUntil = [&](auto done) {
        for (int i = 0; i < 3000 && !done(); ++i) { // a minute's safety net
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
    EXPECT_EQ(web.requests, QStringList{path});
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
    web.route(path, 404, "gone");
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

INSTANTIATE_TEST_SUITE_P(MatchIntegration, ConfigurationFile, ::testing::Values("match.xml", "tmp.xml"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("match") : std::string("tmp");
                         });

// A whole run over real sockets: the list comes in after the login, the player signs up
// from the open panel, and the run's start, places, end and champion follow. Set
// CPQ_SHOT_DIR to keep the ranking panel and the champion's card as pictures.
TEST(MatchIntegration, AWholeRunAtTheTableServer)
{
    HttpResponder web;
    web.route("/cfg/match.xml", 200, matchConfigXml());
    const QString url = web.url("/cfg/match.xml");
    std::vector<std::pair<QString, int>> six;
    for (int k = 1; k <= 6; ++k)
        six.push_back({k == 3 ? QStringLiteral("玩家甲") : QStringLiteral("选手%1").arg(k), 200 - 20 * k});
    const QStringList script{
        "accept timeout=5000",
        "expect 18 timeout=5000",
        "send 18 v=0,8,0,1",
        configBuilder(md5Hex(matchConfigXml()), url).sendLine(),
        BlockBuilder(81).u32le(16, T0).sendLine(),
        list82({{258, Start, 1800, 3}}).sendLine(),
        mine74({}).sendLine(),
        "expect 72 timeout=20000",
        signup72(258, Start, 1, 5, 0, QStringLiteral("报名成功")).sendLine(),
        "expect 24 timeout=20000",
        state75(258, Start, 1).sendLine(),
        rank77(77, 258, Start, 3, 120).sendLine(),
        ranking79(258, Start, 1, six).sendLine(),
        "expect 24 timeout=20000",
        rank77(78, 258, Start, 1, 180).sendLine(),
        state75(258, Start, 2).sendLine(),
        BlockBuilder(89).u32le(16, 258).u32le(20, Start).gbk(24, QStringLiteral("选手1")).gbk(56, QStringLiteral("500金币")).sendLine(),
        "expect 24 timeout=20000",
    };
    std::vector<tableserver::Step> steps;
    QString error;
    ASSERT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
    TableServer server(std::move(steps));
    ASSERT_TRUE(server.start());

    TableFixture f;
    QueuedSocket sock;
    QtHttp http;
    f.fp.platform.socket = &sock;
    f.fp.platform.http = &http;
    Client& c = f.c;
    std::vector<int> handled;
    c.dispatcher.hooks.seen = [&](const Message& m) { handled.push_back(m.info.cmd); };
    std::vector<QString> lines;
    c.tournament.hooks.showSysMsg = [&](const QString& l) { lines.push_back(l); };
    f.load(QStringLiteral("玩家甲$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server.port()).arg(f.goodsBase()));
    c.table.state.Detail[0].username = nameOf(QStringLiteral("玩家甲"));
    TournamentState& s = c.tournament.state;
    MatchView& v = c.form.match;

    const auto count = [&](int cmd) { return std::count(handled.begin(), handled.end(), cmd); };
    const auto tickUntil = [&](auto done) {
        for (int i = 0; i < 3000 && !done(); ++i) { // a minute's safety net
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
    const auto render = [&](const QString& name) {
        const QString dir = qEnvironmentVariable("CPQ_SHOT_DIR");
        if (dir.isEmpty())
            return;
        c.form.show();
        EXPECT_TRUE(c.form.surface()->grab().save(dir + "/" + name));
    };

    // The list is in: the entry button shows; the panel opens on the run, and its sign-up
    // button asks the server.
    ASSERT_TRUE(tickUntil([&] { return count(74) == 1 && s.MatchListShown; })) << server.failure().toStdString();
    EXPECT_TRUE(v.ImgShowMatch->isVisible());
    ImgShowMatch_MouseDown(c.tournament);
    for (int i = 0; i < 20 && c.tournament.matchZoom.running(); ++i)
        c.tournament.matchZoom.step();
    ASSERT_TRUE(v.Pic_matchDetail->isVisible());
    ImgSign_Click(c.tournament);
    QByteArray request;
    ASSERT_TRUE(tickUntil([&] { return server.waitForBlock(72, 0, &request); }));
    QByteArray want(272, 0);
    want[3] = 72;
    want[16] = 2;
    want[17] = 1;
    EXPECT_EQ(request.toHex(), want.toHex());

    // The answer: signed up, the badge and the line.
    ASSERT_TRUE(tickUntil([&] { return count(72) == 1; }));
    EXPECT_EQ(v.ImgShowSign->pictureId(), 1526);
    EXPECT_EQ(lines.back(), QStringLiteral("报名(22:20:00)：报名成功"));
    keepAlive();

    // The start, the live place, the ranking's first page.
    ASSERT_TRUE(tickUntil([&] { return count(79) == 1; }));
    EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("22:20:00比赛开始了！")), lines.end());
    EXPECT_EQ(v.LblSortInfo(0).caption(), "3/5");
    ImgShowSort_MouseDown(c.tournament);
    for (int i = 0; i < 20 && c.tournament.sortZoom.running(); ++i)
        c.tournament.sortZoom.step();
    EXPECT_TRUE(v.Pic_sortDetail->isVisible());
    EXPECT_EQ(s.CurMatch.at(1).Place, 3);
    render("ranking-at-the-table-server.png");
    v.Pic_sortDetail->hide();
    keepAlive();

    // First place with its prize, the end, the champion and the finished run's card.
    ASSERT_TRUE(tickUntil([&] { return count(89) == 1; }));
    const std::vector<QString> tail(lines.end() - 6, lines.end());
    EXPECT_EQ(tail[0], QStringLiteral("恭喜您在22:20:00开始的比赛中取得第1名!"));
    EXPECT_EQ(tail[1], QStringLiteral("获得500金币+6个翡翠!"));
    EXPECT_EQ(tail[2], QStringLiteral("22:20:00比赛结束了！"));
    EXPECT_EQ(tail[3], QStringLiteral("冠军(22:20:00)：选手1"));
    EXPECT_TRUE(s.CurMatch.at(1).CLastFlg);
    ImgShowMatch_MouseDown(c.tournament);
    for (int i = 0; i < 20 && c.tournament.matchZoom.running(); ++i)
        c.tournament.matchZoom.step();
    render("champion-card-at-the-table-server.png");
    keepAlive();
    EXPECT_TRUE(tickUntil([&] { return server.waitFinished(0); }));
    EXPECT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
}

} // namespace
} // namespace cpq::test
