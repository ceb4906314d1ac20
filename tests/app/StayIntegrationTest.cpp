// A stay at the table and its end, over a real loopback socket to the scripted table server
// (directly or through microsocks): the lobby's quit and close query and the exit notice end
// a silent reconnect; a reconnect that connects and is dropped again counts on towards the
// give-up; the next table of the same process forms from nobody, whether the first was left
// at the lobby's request or by the player's click (on screen); an exit notice followed by
// a flood leaves the client at the stopped table; an end decided on an error path shows one
// box, with nothing acting while it waits.
#include "support/Names.h"
#include "app/StartupFixture.h"
#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "connection/Reconnect.h"
#include "connection/SocketError.h"
#include "dispatch/FrmOtherExit.h"
#include "protocol/Commands.h"
#include "shell/FrmExit.h"
#include "shell/MainFormEvents.h"
#include "support/Blocks.h"
#include "support/Microsocks.h"
#include "support/QueuedSocket.h"
#include "support/XInput.h"

#include "ServedTable.h"
#include "TableServer.h"

#include <gtest/gtest.h>

#include <QWindow>

#include <functional>
#include <memory>

namespace cpq::test {
namespace {

std::vector<tableserver::Step> parse(const QStringList& script)
{
    std::vector<tableserver::Step> steps;
    QString error;
    EXPECT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
    return steps;
}

QString userLine(int seat, const QByteArray& login, const QString& nick)
{
    return BlockBuilder(CMD_USER_INFO).seat(seat).gbk(16, nick).bytes(48, "m3").u64le(96, 12000).bytes(168, login).sendLine();
}

// 雀友 takes seat 2 (the own record first), 李四 seat 1 and 王五 seat 4.
QStringList seatingLines()
{
    return seatingOf([](int seat, const Seated& p) { return userLine(seat, p.login, p.nick); });
}

QString loginLines(int timeoutMs = 5000)
{
    return QStringLiteral("accept timeout=%1\nexpect 18 timeout=%1\nsend 18 v=0,8,0,1").arg(timeoutMs);
}

QString exitNoticeLine()
{
    return BlockBuilder(CMD_EXIT_NOTICE).gbk(16, QStringLiteral("本桌游戏已结束，欢迎再来！")).sendLine();
}

const QString FullTableLine = QStringLiteral("游戏将在15秒内开始");

enum class Via { Direct, Socks5 };

// The client at the scripted server; its clock runs only as the test ticks it.
struct Stay {
    std::unique_ptr<tableserver::TableServer> server;
    TableFixture t;
    QueuedSocket sock;
    Microsocks proxy;
    Client& c = t.c;
    std::vector<int> handled;
    int ticks = 0;
    int reconnectDue = 0, countDue = 0; // the ticks at which the window's timers next fire

    explicit Stay(const QStringList& script)
        : server(std::make_unique<tableserver::TableServer>(parse(script)))
    {
        t.fp.platform.socket = &sock;
        if (qEnvironmentVariableIsSet("CPQ_TABLESERVER_LOG"))
            server->setLog(stderr);
        c.dispatcher.hooks.seen = [this](const Message& m) { handled.push_back(m.info.cmd); };
    }
    // False when microsocks is wanted and missing.
    bool start(Via via)
    {
        if (!server->start())
            return false;
        QString line;
        if (via == Via::Socks5) {
            if (!proxy.start("usr", "secret"))
                return false;
            line = QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$5$127.0.0.1$%2$usr$secret$0$$$0$0$1$%3$")
                       .arg(server->port())
                       .arg(proxy.port())
                       .arg(t.goodsBase());
        } else {
            line = QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server->port()).arg(t.goodsBase());
        }
        t.load(line);
        c.dispatcher.hooks.showSeatDraw = [](int) {};
        return true;
    }
    // 50 ms of the client's clock: some socket time, the pump while it is on, and the
    // reconnect window's timers at their intervals while they are on.
    void tick()
    {
        sock.step(5);
        t.fp.clock.advance(50);
        ++ticks;
        if (c.connection.pump.TimerBong.enabled())
            TimerBong_Timer(c.connection);
        ReconnectWindow& r = c.connection.reconnect;
        runTimer(r.TimerReconnect, reconnectDue);
        runTimer(r.TimerCount, countDue);
    }
    // A timer fires one interval after it was found switched on, and then every interval.
    void runTimer(Timer& timer, int& due)
    {
        if (!timer.enabled()) {
            due = 0;
        } else if (due == 0) {
            due = ticks + timer.interval() / 50;
        } else if (ticks >= due) {
            due = ticks + timer.interval() / 50;
            timer.fire();
        }
    }
    template <class F>
    bool tickUntil(F done, int limit = 1500)
    {
        for (int i = 0; i < limit && !done(); ++i)
            tick();
        return done();
    }
    void runFor(int ms)
    {
        for (int i = 0; i < ms / 50; ++i)
            tick();
    }
    int count(int cmd) const { return static_cast<int>(std::count(handled.begin(), handled.end(), cmd)); }
    int received(int cmd) const
    {
        int n = 0;
        for (int k : server->commands())
            n += k == cmd;
        return n;
    }
    void lobbySends(int number) { t.lobby.send(number, t.lobbyWindow); }
    // The reconnect window neither loaded nor counting.
    bool reconnectGone() const
    {
        const ReconnectWindow& r = c.connection.reconnect;
        return !r.isLoaded && !r.TimerReconnect.enabled() && !r.TimerCount.enabled();
    }
};

const char* viaName(Via via) { return via == Via::Direct ? "direct" : "through microsocks"; }

// The link drops after the accepted login and the silent reconnect counts down; the lobby
// then asks the client to leave. The reconnect ends with the stay: no attempt follows, and
// the next table's login goes out as a login.
TEST(StayIntegration, TheLobbysQuitAndCloseQueryEndASilentReconnect)
{
    for (const Via via : {Via::Direct, Via::Socks5}) {
        for (const int request : {int(WM_GAME_QUIT), int(WM_GAME_CLOSE_QUERY)}) {
            SCOPED_TRACE(viaName(via));
            SCOPED_TRACE(request == WM_GAME_QUIT ? "quit" : "close query");
            Stay k({loginLines(), "pause 300", "close", loginLines(20000), "pause 60000"});
            if (!k.start(via))
                GTEST_SKIP() << "microsocks is not available";
            Client& c = k.c;
            ASSERT_TRUE(k.tickUntil([&] { return c.connection.pump.g_bCanRecon; }));
            ASSERT_TRUE(k.tickUntil([&] { return c.connection.reconnect.TimerCount.enabled(); }));

            const std::size_t posted = k.t.lobby.posts.size();
            const int connections = k.server->connections();
            k.lobbySends(request);
            EXPECT_TRUE(k.reconnectGone());
            ASSERT_EQ(k.t.lobby.posts.size(), posted + 1);
            EXPECT_EQ(k.t.lobby.posts.back().number, WM_GAME_QUIT);

            // Ten seconds in the lobby: no attempt, nothing told to the lobby.
            k.runFor(10000);
            EXPECT_EQ(k.sock.state(), sck::Closed);
            EXPECT_EQ(k.t.lobby.posts.size(), posted + 1);
            EXPECT_EQ(k.server->connections(), connections);

            // The lobby seats the player again: the new table's login is a login.
            k.lobbySends(WM_GAME_CONNECT);
            ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_LOGIN) == 2; })) << k.server->failure().toStdString();
            EXPECT_EQ(k.received(CMD_LOGIN), 2);
            EXPECT_EQ(k.received(CMD_RECONNECT), 0);
            EXPECT_EQ(c.connection.transport.LoginPacket[packet::CmdLow], CMD_LOGIN);
            EXPECT_TRUE(c.connection.pump.isInGame);
            EXPECT_TRUE(k.reconnectGone());
        }
    }
}

// The reconnect's connection is up and its block has gone when the server ends the table
// with the exit notice, then closes: the notice ends the reconnect, so the loss that
// follows is not reconnected.
TEST(StayIntegration, AnExitNoticeEndsASilentReconnect)
{
    for (const Via via : {Via::Direct, Via::Socks5}) {
        SCOPED_TRACE(viaName(via));
        Stay k({loginLines(), "pause 300", "close", "accept timeout=20000", "expect 28 timeout=20000", exitNoticeLine(),
                "expect 16 timeout=10000", "close", "pause 60000"});
        if (!k.start(via))
            GTEST_SKIP() << "microsocks is not available";
        Client& c = k.c;
        ASSERT_TRUE(k.tickUntil([&] { return c.connection.pump.g_bCanRecon; }));
        ASSERT_TRUE(k.tickUntil([&] { return k.received(CMD_RECONNECT) == 1; })) << k.server->failure().toStdString();
        ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_EXIT_NOTICE) == 1; })) << k.server->failure().toStdString();
        EXPECT_TRUE(k.reconnectGone());
        ASSERT_NE(FindFrmOtherExit(c.dispatcher), nullptr);
        EXPECT_TRUE(FindFrmOtherExit(c.dispatcher)->isVisible());

        ASSERT_TRUE(k.server->waitForBlock(CMD_CONTINUE, 5000));
        k.runFor(10000);
        EXPECT_TRUE(k.reconnectGone());
        EXPECT_EQ(k.server->connections(), 2);
        EXPECT_EQ(k.received(CMD_RECONNECT), 1);
        EXPECT_TRUE(FindFrmOtherExit(c.dispatcher)->isVisible());
    }
}

// A server (or the proxy before it) that accepts every reconnect, holds it for a while and
// hangs up before answering: the window stays loaded and its attempts count on, up to the
// give-up.
TEST(StayIntegration, AReconnectThatIsDroppedBeforeItsAnswerCountsOnToTheGiveUp)
{
    for (const Via via : {Via::Direct, Via::Socks5}) {
        SCOPED_TRACE(viaName(via));
        QStringList script{loginLines(), "pause 300", "close"};
        for (int i = 0; i < 5; ++i)
            script << "accept timeout=20000"
                   << "expect 28 timeout=20000"
                   << "pause 1500"
                   << "close";
        script << "pause 60000";
        Stay k(script);
        if (!k.start(via))
            GTEST_SKIP() << "microsocks is not available";
        Client& c = k.c;
        const ReconnectWindow& r = c.connection.reconnect;
        ASSERT_TRUE(k.tickUntil([&] { return c.connection.pump.g_bCanRecon; }));
        ASSERT_TRUE(k.tickUntil([&] { return r.isLoaded; }));

        // Three attempts connect, send their block and are dropped; the fourth follows.
        bool unloaded = false;
        std::int16_t tries = 0, least = 0;
        const bool counted = k.tickUntil(
            [&] {
                unloaded = unloaded || !r.isLoaded;
                least = std::min<std::int16_t>(least, r.ReconnectTries - tries);
                tries = r.ReconnectTries;
                return k.received(CMD_RECONNECT) == 3 && r.ReconnectTries >= 4;
            },
            8000);
        EXPECT_FALSE(unloaded);
        EXPECT_EQ(least, 0) << "the count started again";
        ASSERT_TRUE(counted) << k.server->failure().toStdString();

        // The count runs out as it would after 2001 attempts: once the link is dropped again
        // the client gives up.
        c.connection.reconnect.ReconnectTries = ReconnectMaxTries + 1;
        try {
            k.tickUntil([] { return false; }, 4000);
            ADD_FAILURE() << "no give-up";
        } catch (const ProcessEnded& e) {
            EXPECT_EQ(e.code, ExitOnError);
        }
        ASSERT_EQ(k.t.fp.messageBox.shown.size(), 1u);
        EXPECT_EQ(k.t.fp.messageBox.shown[0].text, ReconnectGiveUpText);
    }
}

// The first table seated (the own record, two newcomers, the names, the three records),
// optionally ended by the exit notice; the leave block; the second login with the own record
// and two newcomers.
QStringList twoTablesScript(bool exitNotice)
{
    QStringList script{loginLines()};
    script << seatingLines();
    if (exitNotice)
        script << exitNoticeLine();
    script << "expect 16 timeout=30000" << loginLines(30000) << userLine(15, bytesOf(QuYou), QuYou)
           << userLine(0, bytesOf(QStringLiteral("赵六")), QStringLiteral("赵六")) << userLine(0, bytesOf(QStringLiteral("钱七")), QStringLiteral("钱七"))
           << "pause 60000";
    return script;
}

// After the first table was left: a second in the lobby, then the lobby seats the player
// again. The own record and the first opponent leave the table minimised and say nothing;
// the second opponent brings it up over the lobby with the full table's line.
void secondTableComesUp(Stay& k, const std::function<bool()>& tableShown)
{
    Client& c = k.c;
    const auto infos = [&] { return k.count(CMD_USER_INFO); };
    k.runFor(1000);
    k.lobbySends(WM_GAME_CONNECT);
    ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_LOGIN) == 2; })) << k.server->failure().toStdString();
    const std::size_t lobbyMinimised = k.t.lobby.minimized.size();
    for (const int arrived : {7, 8}) {
        ASSERT_TRUE(k.tickUntil([&] { return infos() == arrived; })) << k.server->failure().toStdString();
        EXPECT_TRUE(IsMainWindowMinimized(c.form)) << arrived;
        EXPECT_FALSE(c.mainWindow.Sysmsg[0].contains(FullTableLine)) << arrived;
        EXPECT_EQ(k.t.lobby.minimized.size(), lobbyMinimised) << arrived;
    }
    ASSERT_TRUE(k.tickUntil([&] { return infos() == 9; })) << k.server->failure().toStdString();
    EXPECT_TRUE(tableShown());
    ASSERT_GT(k.t.lobby.minimized.size(), lobbyMinimised);
    EXPECT_EQ(k.t.lobby.minimized.back(), k.t.lobbyWindow);
    EXPECT_EQ(c.mainWindow.Sysmsg[0], QStringList{FullTableLine});
    EXPECT_EQ(c.dispatcher.state.OtherPlayerCount, 2);
    EXPECT_EQ(c.table.state.custom[1].name, nameOf(QStringLiteral("赵六")));
    EXPECT_EQ(c.table.state.custom[2].name, nameOf(QStringLiteral("钱七")));
}

// How the stay at the first table ends, before the lobby seats the player again.
enum class Leave { Quit, CloseQuery, ExitNoticeThenQuit };

// Two tables in one process, the first left at the lobby's request.
TEST(StayIntegration, TheSecondTableOfAStayComesUpWhenItsSecondOpponentSits)
{
    for (const Leave leave : {Leave::Quit, Leave::CloseQuery, Leave::ExitNoticeThenQuit}) {
        SCOPED_TRACE(int(leave));
        Stay k(twoTablesScript(leave == Leave::ExitNoticeThenQuit));
        ASSERT_TRUE(k.start(Via::Direct));
        Client& c = k.c;
        ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_USER_INFO) == 6; })) << k.server->failure().toStdString();
        EXPECT_FALSE(IsMainWindowMinimized(c.form));
        if (leave == Leave::ExitNoticeThenQuit)
            ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_EXIT_NOTICE) == 1; }));
        k.lobbySends(leave == Leave::CloseQuery ? WM_GAME_CLOSE_QUERY : WM_GAME_QUIT);
        EXPECT_TRUE(IsMainWindowMinimized(c.form));
        secondTableComesUp(k, [&] { return !IsMainWindowMinimized(c.form); });
    }
}

// The player leaves the first table with a click: the exit button of the button bar and the
// exit dialog's 确定, or, after the exit notice, the leave-table window's 返回大厅.
TEST(OnScreenStay, AfterALeaveByClickTheSecondTableComesUpWhenItsSecondOpponentSits)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    const auto exposed = [](const QWidget* w) {
        const QWindow* shown = w->window()->windowHandle();
        return w->isVisible() && shown && shown->isExposed();
    };
    const auto middle = [](const kit::Control& b) {
        return QPoint(int(b.left() + b.width() / 2), int(b.top() + b.height() / 2));
    };
    for (const bool byNotice : {false, true}) {
        SCOPED_TRACE(byNotice ? "leave-table window" : "exit dialog");
        Stay k(twoTablesScript(byNotice));
        ASSERT_TRUE(k.start(Via::Direct));
        Client& c = k.c;
        ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_USER_INFO) == 6; })) << k.server->failure().toStdString();
        QWidget* table = c.form.Pic1->surface();
        ASSERT_TRUE(XInput::waitUntil([&] { return exposed(table); }));

        if (byNotice) {
            ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_EXIT_NOTICE) == 1; }));
            FrmOtherExit* notice = FindFrmOtherExit(c.dispatcher);
            ASSERT_NE(notice, nullptr);
            ASSERT_TRUE(XInput::waitUntil([&] { return exposed(notice->surface()); }));
            input.click(notice->surface(), middle(*notice->imgOK));
        } else {
            input.click(table, middle(c.form.AnNiu(8)));
            ASSERT_TRUE(XInput::waitUntil([&] { return FindFrmExit(c.shell) && exposed(FindFrmExit(c.shell)->surface()); }));
            FrmExit& dialog = *FindFrmExit(c.shell);
            input.click(dialog.surface(), middle(*dialog.pbCloseMe));
        }
        ASSERT_TRUE(XInput::waitUntil([&] { return IsMainWindowMinimized(c.form); }));
        EXPECT_TRUE(k.reconnectGone());
        secondTableComesUp(k, [&] { return XInput::waitUntil([&] { return !IsMainWindowMinimized(c.form) && exposed(table); }); });
    }
}

// After the exit notice the server goes on sending, more than the receive ring holds: the
// client stays at the stopped table with the leave-table window, and no box shows.
TEST(StayIntegration, BlocksAfterTheExitNoticeDoNotEndTheClient)
{
    QStringList script{loginLines()};
    script << seatingLines() << exitNoticeLine() << "expect 16 timeout=10000"
           << "group";
    for (int i = 0; i < 600; ++i)
        script << userLine(0, bytesOf(QStringLiteral("赵六")), QStringLiteral("赵六"));
    script << "flush"
           << "pause 60000";
    Stay k(script);
    ASSERT_TRUE(k.start(Via::Direct));
    Client& c = k.c;
    ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_EXIT_NOTICE) == 1; })) << k.server->failure().toStdString();
    const int infos = k.count(CMD_USER_INFO);
    // Twenty seconds at the stopped table while the blocks arrive.
    EXPECT_NO_THROW(k.runFor(20000));
    EXPECT_TRUE(k.t.fp.messageBox.shown.empty());
    EXPECT_EQ(k.t.fp.process.endCalls, 0);
    ASSERT_NE(FindFrmOtherExit(c.dispatcher), nullptr);
    EXPECT_TRUE(FindFrmOtherExit(c.dispatcher)->isVisible());
    EXPECT_EQ(k.count(CMD_USER_INFO), infos); // nothing after the notice is handled

    // The lobby can still take the player back and seat him again.
    k.lobbySends(WM_GAME_QUIT);
    EXPECT_TRUE(IsMainWindowMinimized(c.form));
    EXPECT_EQ(k.t.fp.process.endCalls, 0);
}

// A message box that stands for the real one: while it waits for its OK, the event loop
// runs on (the socket, the pump and the reconnect window's timers, as their clock goes).
class WaitingBox : public FakeMessageBox {
public:
    std::function<void()> whileShown;
    int depth = 0;
    int show(const QString& text, const QString& title, int style) override
    {
        const int answer = FakeMessageBox::show(text, title, style);
        ++depth;
        if (depth == 1 && whileShown)
            whileShown();
        --depth;
        return answer;
    }
};

// The server accepts the login, then closes the link and stops listening: the reconnect's
// first attempt is refused. Its box is the only one: while it waits, nothing acts.
TEST(StayIntegration, AnEndOnAnErrorPathShowsOneBoxAndNothingActsWhileItWaits)
{
    Stay k({loginLines(), "pause 300", "close", "pause 60000"});
    WaitingBox box;
    k.t.fp.platform.messageBox = &box;
    ASSERT_TRUE(k.start(Via::Direct));
    Client& c = k.c;
    ASSERT_TRUE(k.tickUntil([&] { return c.connection.pump.g_bCanRecon; }));
    ASSERT_TRUE(k.tickUntil([&] { return c.connection.reconnect.isLoaded; }));
    k.server.reset(); // no one listens any more

    bool quietWhileShown = false;
    box.whileShown = [&] {
        const ReconnectWindow& r = c.connection.reconnect;
        const PumpState& p = c.connection.pump;
        quietWhileShown = !r.TimerReconnect.enabled() && !r.TimerCount.enabled() && !p.TimerBong.enabled() &&
                          !p.TimerKeepAlive.enabled();
        // Fifteen seconds before the player presses OK; the lobby asks to connect meanwhile.
        k.lobbySends(WM_GAME_CONNECT);
        k.runFor(15000);
    };
    try {
        k.runFor(15000);
        ADD_FAILURE() << "the client did not end";
    } catch (const ProcessEnded& e) {
        EXPECT_EQ(e.code, ExitOnError);
    }
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, SocketErrorMessage(10061));
    EXPECT_EQ(box.shown[0].title, SocketErrorTitle);
    EXPECT_TRUE(quietWhileShown);
}

} // namespace
} // namespace cpq::test
