#include "StartupFixture.h"

#include "connection/Lobby.h"
#include "platform/Gbk.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

TEST(StartupTest, StepsRunInOrderAndTheLobbyIsHeardOnlyAtTheEnd)
{
    TableFixture t;
    UserName nameAtPrizeSetup(QByteArray("unset"));
    bool connectedBeforeShow = false;
    int postsWhileLoading = -1;
    Form_Load(t.c, t.instance, t.playerLine(), [&](const char* s) {
        t.steps.emplace_back(s);
        const std::string step = s;
        if (step == "InitPrizeChip")
            nameAtPrizeSetup = t.c.connection.commandLine.ownName;
        if (step == "show") {
            connectedBeforeShow = t.socket.connectCalls == 1;
            // A lobby message before the link is switched on is not acted on.
            t.lobby.send(WM_GAME_BUSY_QUERY, t.lobbyWindow);
            postsWhileLoading = static_cast<int>(t.lobby.posts.size());
        }
    });

    const std::vector<std::string> expected{
        "single instance", "ResetRings", "screen", "sound", "InitResourceIds", "LayoutTableControls",
        "initMatchData", "InitPrizeChip", "command line", "ShowMainFormByMatchType", "goods", "connect",
        "show", "LayoutTablePanels", "InitJadeTask", "lobby link"};
    EXPECT_EQ(t.steps, expected);
    EXPECT_TRUE(nameAtPrizeSetup.isEmpty()) << "the tournament and prize set-up ran after the command line";
    EXPECT_TRUE(connectedBeforeShow);
    EXPECT_EQ(postsWhileLoading, 0);

    t.lobby.send(WM_GAME_BUSY_QUERY, t.lobbyWindow);
    EXPECT_EQ(t.lobby.postedNumbers(), std::vector<int>{WM_GAME_QUIT});

    // The window is up and connecting directly; the ticket is gone once the block exists.
    EXPECT_TRUE(t.f.isVisible());
    EXPECT_EQ(t.socket.host, "127.0.0.1");
    EXPECT_EQ(t.socket.port, 8000);
    EXPECT_TRUE(t.c.connection.pump.TimerBong.enabled());
    EXPECT_EQ(t.c.connection.transport.LoginPacket[3], 18);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&t.c.connection.transport.LoginPacket[32]), 6), "secret");
    EXPECT_TRUE(t.c.connection.commandLine.loginTicket.isEmpty());
    EXPECT_EQ(t.c.table.state.custom[0].name.bytes(), gbk::encode(QStringLiteral("玩家甲")));
    EXPECT_EQ(t.f.Location->caption(), "翠屏厅");
    EXPECT_EQ(t.f.Sysmsg(0).listCount(), 1);
    EXPECT_EQ(t.f.Sysmsg(0).itemText(0), ConnectingLine);
    EXPECT_EQ(t.c.tournament.state.G_MatchType, 1);
    ASSERT_TRUE(t.c.rewards.windows.frmGoods);
    EXPECT_FALSE(t.c.rewards.windows.frmGoods->isVisible());
    EXPECT_TRUE(t.c.rewards.windows.frmGoods->Timer1.enabled());
    EXPECT_EQ(t.c.shell.state.ShuffleCaptions[0], "正在随机换座中..");
    EXPECT_EQ(t.c.shell.state.ShuffleCaptions[3], "正在随机换座中.....");
    // The lobby was never touched by a successful start.
    EXPECT_TRUE(t.lobby.restored.empty());
    EXPECT_EQ(t.fp.process.endCalls, 0);
}

// A lobby name of 17 bytes whose 16th byte is the lead byte of 将: the server, the seat,
// the chat sender and the plug-in all know the one name that the line was cut to.
TEST(StartupTest, TheOwnNameIsCutOnceAndIsTheOneNameEverywhere)
{
    TableFixture t;
    QString line = t.playerLine();
    line.replace(QStringLiteral("玩家甲"), QStringLiteral("a欧阳王五爱打麻将"));
    t.load(line);
    const QByteArray name = gbk::encode(QStringLiteral("a欧阳王五爱打麻"));
    EXPECT_EQ(UserName::fromBlock(&t.c.connection.transport.LoginPacket[16], 16).bytes(), name);
    EXPECT_EQ(t.c.table.state.custom[0].name.bytes(), name);
    EXPECT_EQ(t.c.plugin.state.Prop_UserName.bytes(), name);
}

TEST(StartupTest, SecondInstanceWarnsRestoresTheLobbyAndEnds)
{
    TableFixture t;
    t.instance.taken = true;
    t.c.connection.commandLine.LobbyTitle = DefaultLobbyTitle; // whatever title is known then
    EXPECT_EQ(t.loadEnds(t.playerLine()), 0);
    ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
    EXPECT_EQ(t.fp.messageBox.shown[0].text, "翠屏雀游戏已经运行！");
    EXPECT_EQ(t.fp.messageBox.shown[0].title, "警告");
    EXPECT_EQ(t.lobby.restored, std::vector<WindowHandle>{t.lobbyWindow});
    EXPECT_EQ(t.steps, std::vector<std::string>{"single instance"});
    EXPECT_EQ(t.socket.connectCalls, 0);
}

TEST(StartupTest, EmptyLineShowsItsMessageAndEndsWithoutTheLobby)
{
    for (const QString line : {QString(), QStringLiteral("   ")}) {
        TableFixture t;
        EXPECT_EQ(t.loadEnds(line), ExitOnError);
        ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
        EXPECT_EQ(t.fp.messageBox.shown[0].text, "本游戏需从游戏大厅中启动！");
        EXPECT_EQ(t.fp.messageBox.shown[0].title, "警告");
        EXPECT_TRUE(t.lobby.restored.empty());
        EXPECT_TRUE(t.lobby.minimized.empty());
        EXPECT_TRUE(t.lobby.posts.empty());
        EXPECT_EQ(t.socket.connectCalls, 0);
        EXPECT_FALSE(t.f.isVisible());
    }
}

TEST(StartupTest, PlayerWithoutAUsableCatalogueIsToldAndEnds)
{
    struct Case {
        const char* name;
        const char* xml; // null: no file at all
    };
    for (const Case& k : {Case{"missing", nullptr}, Case{"rootless", "<?xml version=\"1.0\"?>"},
                          Case{"not well-formed", "<root><download res=\"x\">"}}) {
        SCOPED_TRACE(k.name);
        TableFixture t;
        QFile::remove(t.goodsBase() + "/site1/iteminfo.xml");
        if (k.xml)
            t.writeCatalogue(QString::fromUtf8(k.xml));
        EXPECT_EQ(t.loadEnds(t.playerLine()), ExitOnError);
        ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
        EXPECT_EQ(t.fp.messageBox.shown[0].text, "请检查栎舟大厅配置文件！");
        EXPECT_EQ(t.fp.messageBox.shown[0].title, "警告");
        EXPECT_TRUE(t.lobby.restored.empty()) << "the lobby is not restored here";
        EXPECT_EQ(t.socket.connectCalls, 0);
        EXPECT_EQ(t.steps.back(), "goods");
    }
}

TEST(StartupTest, SpectatorWithoutCatalogueGoesOnWithoutGoods)
{
    TableFixture t;
    // The elements counted from the end are the location (as folder) and the port (as site).
    t.load(QStringLiteral("看客$t$127.0.0.1$8000$翠屏厅$123456"));
    EXPECT_EQ(t.fp.process.endCalls, 0);
    EXPECT_TRUE(t.fp.messageBox.shown.empty());
    EXPECT_TRUE(t.c.connection.commandLine.isSpectator);
    EXPECT_EQ(t.c.connection.commandLine.GoodsBaseDir, "翠屏厅");
    EXPECT_EQ(t.c.connection.commandLine.SiteNumber, 8000);
    EXPECT_EQ(t.c.rewards.goods.GoodsCount, 0);
    EXPECT_EQ(t.c.table.state.Detail[0].userid, 123456.0);
    EXPECT_EQ(t.c.connection.commandLine.ProxyMode, 0);
    EXPECT_EQ(t.socket.connectCalls, 1);
    EXPECT_EQ(t.c.connection.commandLine.LobbyTitle, DefaultLobbyTitle);
    EXPECT_EQ(t.steps.back(), "lobby link");

    // A port beyond a site number's range does not stop a spectator either.
    TableFixture u;
    u.load(QStringLiteral("看客$t$127.0.0.1$40000$翠屏厅$7"));
    EXPECT_EQ(u.fp.process.endCalls, 0);
    EXPECT_EQ(u.socket.port, 40000);
    EXPECT_EQ(u.c.connection.commandLine.SiteNumber, 0);
}

TEST(StartupTest, AnUnknownProxyModeIsABadLine)
{
    // Neither direct (0) nor SOCKS5 (5): no connection would ever start.
    for (const int mode : {3, -1, 12}) {
        SCOPED_TRACE(mode);
        TableFixture t;
        EXPECT_EQ(t.loadEnds(t.playerLine(mode)), ExitOnError);
        ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
        EXPECT_EQ(t.fp.messageBox.shown[0].text, BadCommandLineText(QStringLiteral("代理方式")));
        EXPECT_EQ(t.fp.messageBox.shown[0].title, "警告");
        EXPECT_EQ(t.socket.connectCalls, 0);
        EXPECT_FALSE(t.f.isVisible());
    }
}

TEST(StartupTest, ARuntimeFolderWhereTheLockCannotBeWrittenIsNoSecondInstance)
{
    TableFixture t;
    t.instance.readOnly = true;
    EXPECT_EQ(t.loadEnds(t.playerLine()), ExitOnError);
    ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
    EXPECT_EQ(t.fp.messageBox.shown[0].text, RuntimeFolderUnwritableText(QStringLiteral("runtime")));
    EXPECT_NE(t.fp.messageBox.shown[0].text, AlreadyRunningText);
    EXPECT_EQ(t.fp.messageBox.shown[0].title, "警告");
    EXPECT_EQ(t.steps, std::vector<std::string>{"single instance"});
    EXPECT_EQ(t.socket.connectCalls, 0);
}

TEST(StartupTest, FailuresOfItsOwnStepsTakeTheErrorPath)
{
    // A field that does not convert: the player is told which (the lobby title is not
    // known yet, so there is no lobby to restore).
    {
        TableFixture t;
        EXPECT_EQ(t.loadEnds(t.playerLine(0, QStringLiteral("port"))), ExitOnError);
        ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
        EXPECT_EQ(t.fp.messageBox.shown[0].text, BadCommandLineText(QStringLiteral("服务器端口")));
        EXPECT_TRUE(t.lobby.restored.empty());
        EXPECT_EQ(t.socket.connectCalls, 0);
        EXPECT_EQ(t.steps.back(), "command line");
    }
    // A bad field after the lobby's title: the lobby window it names is restored, whatever
    // the title flag says.
    for (const QString flag : {QStringLiteral("1"), QStringLiteral("0")}) {
        SCOPED_TRACE(flag.toStdString());
        TableFixture t;
        const WindowHandle named = t.lobby.addWindow(QStringLiteral("旧大厅"), 0x300);
        QString line = t.playerLine();
        line.replace(QStringLiteral("$0$$$0$0$1$"), QStringLiteral("$%1$旧大厅$$abc$0$1$").arg(flag));
        EXPECT_EQ(t.loadEnds(line), ExitOnError);
        ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
        EXPECT_EQ(t.fp.messageBox.shown[0].text, BadCommandLineText(QStringLiteral("道具开关")));
        EXPECT_EQ(t.lobby.restored, std::vector<WindowHandle>{named});
    }
}

TEST(StartupTest, ABrokenGoodsSetUpIsToldThenTakesTheErrorPath)
{
    // A catalogue broken inside, or a goods folder that cannot hold the pictures: the
    // catalogue's message, then the lobby restored (the title given in the line is known
    // by then; its default only comes when the window shows) and the process ended.
    const QString items = QStringLiteral("<root><download res=\"http://x/\"/><item n=\"%1\">"
                                         "<i1 id=\"1\" na=\"n\" des=\"d\" un=\"u\" sid1=\"s\" qlt=\"1\" "
                                         "exchange=\"0\" price1=\"1\"/></item></root>");
    struct Case {
        const char* what;
        QString catalogue;  // empty: the valid one
        QString folder;     // the goods folder field: "base" the fixture's, "file" a file there
    };
    const Case cases[] = {
        {"a negative quality count", "<root><download res=\"http://x/\"/><quality n=\"-2\"/></root>", "base"},
        {"item n -1", items.arg(-1), "base"},
        {"item n 99999999", items.arg(99999999), "base"},
        {"item n naming missing entries", items.arg(3), "base"},
        {"a goods folder that is missing", {}, "missing"},
        {"a goods folder that is a file", {}, "file"},
        {"an empty goods folder field", {}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TableFixture t;
        if (!k.catalogue.isEmpty())
            t.writeCatalogue(k.catalogue);
        QString folder = k.folder == "base" ? t.goodsBase() : k.folder;
        if (k.folder == "missing")
            folder = t.goodsBase() + "/nowhere";
        if (k.folder == "file") {
            folder = t.goodsBase() + "/a-file";
            QFile file(folder);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QString line = t.playerLine();
        line.replace(QStringLiteral("$0$$$0$0$1$") + t.goodsBase() + "$",
                     QStringLiteral("$0$栎舟山庄$$0$0$1$") + folder + "$");
        EXPECT_EQ(t.loadEnds(line), ExitOnError);
        ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
        EXPECT_EQ(t.fp.messageBox.shown[0].text, GoodsMissingText);
        EXPECT_EQ(t.fp.messageBox.shown[0].title, StartupWarningTitle);
        EXPECT_EQ(t.lobby.restored, std::vector<WindowHandle>{t.lobbyWindow});
        EXPECT_EQ(t.socket.connectCalls, 0);
        EXPECT_EQ(t.steps.back(), "goods");
    }
}

TEST(StartupTest, WindowSizeFrameAndScaleFollowTheScreen)
{
    struct Case {
        int w, h;
        double winW, winH;        // twips
        double picL, picT, picW, picH;
        float scale;
    };
    const Case cases[] = {
        {800, 600, 12000, 9000, 0, 0, 12000, 9000, 0.78125f},
        {1024, 768, 15360, 11520, 0, 0, 15360, 11520, 1.0f},
        {1280, 1024, 15600, 11940, 120, 300, 15360, 11520, 1.0f},
        {1280, 768, 15600, 11520, 120, 0, 15360, 11520, 1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h);
        TableFixture t;
        t.fp.screen.size = {k.w, k.h};
        t.load(t.playerLine());
        EXPECT_EQ(t.f.left(), 0);
        EXPECT_EQ(t.f.top(), 0);
        EXPECT_EQ(t.f.width(), k.winW);
        EXPECT_EQ(t.f.height(), k.winH);
        EXPECT_EQ(t.f.Pic1->left(), k.picL);
        EXPECT_EQ(t.f.Pic1->top(), k.picT);
        EXPECT_EQ(t.f.Pic1->width(), k.picW);
        EXPECT_EQ(t.f.Pic1->height(), k.picH);
        EXPECT_EQ(t.c.shell.state.ScaleX, k.scale);
        EXPECT_EQ(t.c.shell.state.ScaleY, k.scale);
        if (k.picL == 0 && k.picT == 0)
            continue;
        // The frame as it shows, painted at the window's final size on every side the window
        // is larger than the table, and its title bar placed for that size.
        const QImage shot = t.f.surface()->grab().toImage();
        ASSERT_EQ(shot.size(), QSize(int(k.winW / 15), int(k.winH / 15)));
        const int w = shot.width(), h = shot.height();
        std::vector<QPoint> band{{3, h / 2}, {w - 4, h / 2}, {3, 3}, {w - 4, h - 4}, {w - 4, 3}};
        if (k.picT > 0)
            band.insert(band.end(), {{w / 2, 10}, {w / 2, h - 4}});
        for (const QPoint& at : band)
            EXPECT_NE(shot.pixelColor(at), QColor(0, 0, 0)) << at.x() << "," << at.y() << " is not painted";
        EXPECT_DOUBLE_EQ(t.f.ImgClose(0).left(), k.winW - 310);
        EXPECT_DOUBLE_EQ(t.f.ImgMin(0).left(), k.winW - 580);
        EXPECT_DOUBLE_EQ(t.f.LbMove->width(), k.winW - 870);
    }
}

} // namespace
} // namespace cpq::test
