// Leaving a table: the leave message, its wait, and the reset that empties the table but
// keeps the client loaded.
#include "support/Names.h"
#include "StartupFixture.h"

#include "app/Leave.h"
#include "connection/Lobby.h"
#include "protocol/UserDetail.h"
#include "shell/FrmExit.h"
#include "shell/MainFormEvents.h"

#include "platform/SocketQt.h"

#include "TableServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// A client at a table: started, connected, seated as seat bit 2 with two neighbours, a
// hand played, the windows of the table filled.
struct SeatedFixture : TableFixture {
    SeatedFixture()
    {
        // The constructor builds every kind of state a leave has to undo: seat 2, three filled
        // detail records, captions and list items in the table and result windows, a hand counter,
        // the playing flag, the keep-alive timer and an info.dv file. The values are non-zero, so
        // a test can see whether the reset cleared each one.
        load(playerLine());
        // The peer accepts before any test runs, so the leave message has an open socket to go out
        // on. TwoLeavesInARowAreHarmless counts exactly that one block in socket.sent.
        socket.peerAccepts();
        c.table.state.custom[0].seat = 2;
        for (int i = 0; i < 3; ++i) {
            const QString names[3] = {QuYou, LiSi, Long16};
            c.table.state.custom[i].name = nameOf(names[i]);
            UserDetail& d = c.table.state.Detail[i];
            d.username = c.table.state.custom[i].name;
            // Login name, user id, tag and the three voice fields are the details a reset keeps,
            // while username, points, wins, viplevel and title are the ones it must empty. Every
            // value differs from zero or empty, so either outcome shows.
            d.loginname = nameOf(names[i] + "号");
            d.points = 100;
            d.wins = 3;
            d.viplevel = 2;
            d.title = "雀圣";
            d.tag = "[A]";
            d.voiceset = "27";
            d.voicesub = "1";
            d.voicevariant = 3;
            d.userid = 1000 + i;
            f.table.Nid(i).setCaption(d.username.text());
            f.table.OK(i).show();
            c.results.windows.Hero().ID(i).setCaption(d.username.text());
            // Score rows from State(4) to State(6) get one item each, and
            // ResetEmptiesTheTableAndKeepsTheIdentityOfTheDetails expects all three emptied.
            c.results.windows.Score().State(i + 4).addItem("+8");
        }
        c.results.windows.Hero().addRow(1, "1", {});
        c.results.windows.Hero().show();
        Talk(c.chat).Text1->addItem("p1: 你好");
        f.Sysmsg(1).addItem("系统消息");
        c.dispatcher.state.HandNumber = 3;
        c.dispatcher.state.isPlaying = true;
        // The keep-alive is switched on here so that DisconnectAndReset visibly turns it off.
        c.connection.pump.TimerKeepAlive.setEnabled(true);
        // The QFile goes out of scope when the constructor ends, so info.dv is on disk before any
        // leave. The reset test expects it deleted.
        QFile history(folder.file("/info.dv"));
        history.open(QIODevice::WriteOnly);
        history.write("[1]\n");
    }

    // This is the full leave in its order: exitBianma sends the leave message and waits, then
    // DisconnectAndReset closes the socket and empties the table.
    void leave()
    {
        exitBianma(c);
        DisconnectAndReset(c);
    }
};

// This runs end to end on a real QtSocket against a scripted TableServer, instead of the fixture's
// recording socket.
TEST(LeaveTest, TheLeaveBlockReachesTheTableServer)
{
    std::vector<tableserver::Step> steps;
    QString error;
    // The server runs the script lines in order: accept, wait for the login block 18, answer with
    // values 0,8,0,1, then wait for the leave block 16. Each wait gives up after 10 s.
    ASSERT_TRUE(tableserver::parseScript(QStringLiteral("accept timeout=10000\n"
                                                        "expect 18 timeout=10000\n"
                                                        "send 18 v=0,8,0,1\n"
                                                        "expect 16 timeout=10000\n"),
                                         steps, error))
        << error.toStdString();
    tableserver::TableServer server(std::move(steps));
    ASSERT_TRUE(server.start());

    TableFixture t;
    QtSocket socket;
    t.fp.platform.socket = &socket;
    // Waits inside the client spin the Qt event loop, so the real socket can write and read while
    // exitBianma is waiting.
    t.fp.waits.onProcessEvents = [] { QCoreApplication::processEvents(); };
    t.load(t.playerLine(0, QString::number(server.port())));
    // A safety net for a machine busy with other work: the login goes at once.
    const QDeadlineTimer deadline(60000);
    // The zero timeout makes waitForBlock a poll. Each turn waits up to 10 ms for socket I/O,
    // delivers Qt events, and fires TimerBong by hand whenever it is enabled.
    while (!server.waitForBlock(18, 0) && !deadline.hasExpired()) {
        socket.waitForIo(10);
        QCoreApplication::processEvents();
        if (t.c.connection.pump.TimerBong.enabled())
            t.c.connection.pump.TimerBong.fire();
    }
    // The check is repeated after the loop, so a run that hit the 60 s deadline fails with a
    // message instead of going on.
    ASSERT_TRUE(server.waitForBlock(18, 0)) << "the login never reached the server";

    // The seat value 2 is what the leave block must carry at byte 6.
    t.c.table.state.custom[0].seat = 2;
    ShowFrmExit(t.c.shell);
    // The close button of the exit dialog is the path under test. It must send block 16, close the
    // socket, minimize the main window and restore the lobby window exactly once.
    FrmExit_pbCloseMe_Click(t.c.shell);
    QByteArray block;
    ASSERT_TRUE(server.waitForBlock(16, 5000, &block));
    ASSERT_EQ(block.size(), 272);
    EXPECT_EQ(block[6], 2);
    EXPECT_EQ(block[260], 0);
    EXPECT_EQ(block[261], 0);
    EXPECT_EQ(socket.state(), sck::Closed);
    EXPECT_TRUE(IsMainWindowMinimized(t.f));
    EXPECT_EQ(t.lobby.restored, std::vector<WindowHandle>{t.lobbyWindow});
}

TEST(LeaveTest, LeaveMessageWaitsLongerAfterAReconnect)
{
    // Both reconnect states run in the same test, each on a fresh SeatedFixture.
    for (bool reconnected : {false, true}) {
        SCOPED_TRACE(reconnected ? "after a reconnect" : "ordinary");
        SeatedFixture t;
        t.c.dispatcher.state.isReconnected = reconnected;
        const qint64 before = t.fp.clock.ms;
        exitBianma(t.c);
        // The fake clock moves during the wait. The wait must pass the wanted time by 1 or 2 ms:
        // for example 401 or 402 on the ordinary path, 801 or 802 after a reconnect.
        const qint64 waited = t.fp.clock.ms - before;
        const qint64 wanted = reconnected ? 800 : 400;
        EXPECT_GT(waited, wanted);
        EXPECT_LE(waited, wanted + 2);

        // exitBianma sends exactly one block here, with command 16 at byte 3 and the seat at byte
        // 6.
        ASSERT_EQ(t.socket.sent.size(), 1u);
        const QByteArray& block = t.socket.sent[0];
        ASSERT_EQ(block.size(), 272);
        EXPECT_EQ(block[3], 16);
        EXPECT_EQ(block[6], 2);
        EXPECT_EQ(block[260], 0);
        // Even on the ordinary path, TimerBong ends stopped and g_bCanRecon cleared.
        EXPECT_FALSE(t.c.connection.pump.TimerBong.enabled());
        EXPECT_FALSE(t.c.connection.pump.g_bCanRecon);
    }
}

TEST(LeaveTest, LeavingPutsThePumpAndTheNextGameCountdownToRest)
{
    SeatedFixture t;
    // arm() sets every flag and counter a leave must clear. It runs before each of the two calls,
    // so each call is shown to clear them on its own.
    const auto arm = [&t] {
        t.c.connection.transport.isSendPending = true;
        t.c.connection.transport.isRecvPending = true;
        t.c.connection.pump.isLoginPending = true;
        t.c.connection.pump.isLinkWatch = true;
        t.c.connection.pump.LinkCheckTicks = 7;
        t.c.shell.state.isAutoStartArmed = true;
        t.c.connection.pump.isTurnCountdown = true;
        t.c.table.state.isBlinkOn = true;
        t.c.table.turn.isBubbleShown = true;
    };
    const auto expectAtRest = [&t] {
        EXPECT_FALSE(t.c.connection.transport.isSendPending);
        EXPECT_FALSE(t.c.connection.transport.isRecvPending);
        EXPECT_FALSE(t.c.connection.pump.isLoginPending);
        EXPECT_FALSE(t.c.connection.pump.isLinkWatch);
        EXPECT_EQ(t.c.connection.pump.LinkCheckTicks, 0);
        EXPECT_FALSE(t.c.shell.state.isAutoStartArmed) << "a countdown armed at the old table must not start a game";
        EXPECT_FALSE(t.c.connection.pump.isTurnCountdown);
        EXPECT_FALSE(t.c.table.state.isBlinkOn) << "the blink waits for the next table's first hand";
        EXPECT_FALSE(t.c.table.turn.isBubbleShown);
    };
    t.c.tournament.state.G_MatchType = 2; // a tournament table keeps its keep-alive through the message
    arm();
    exitBianma(t.c);
    expectAtRest();
    // The keep-alive survives exitBianma here only because of G_MatchType 2. DisconnectAndReset
    // then stops it even at this tournament table.
    EXPECT_TRUE(t.c.connection.pump.TimerKeepAlive.enabled());

    // Re-arming proves that DisconnectAndReset clears the flags by itself and does not merely find
    // them already cleared.
    arm();
    DisconnectAndReset(t.c);
    expectAtRest();
    EXPECT_FALSE(t.c.connection.pump.TimerKeepAlive.enabled());
}

TEST(LeaveTest, ResetEmptiesTheTableAndKeepsTheIdentityOfTheDetails)
{
    SeatedFixture t;
    int pluginExit = -1;
    t.c.plugin.state.PropState = 1;
    // InitExit records its code. The reset must call it with 0 when PropState is 1, and then set
    // PropState to 0.
    t.c.plugin.state.InitExit = [&](std::int16_t code) { pluginExit = code; };
    // The exit dialog is loaded first, so FindFrmExit returning null afterwards shows that the
    // reset unloaded it.
    LoadFrmExit(t.c.shell);
    t.leave();

    EXPECT_EQ(t.socket.state(), sck::Closed);
    EXPECT_FALSE(t.c.connection.pump.TimerKeepAlive.enabled());
    EXPECT_TRUE(IsMainWindowMinimized(t.f));
    EXPECT_EQ(FindFrmExit(t.c.shell), nullptr);
    EXPECT_FALSE(QFile::exists(t.folder.file("/info.dv")));
    EXPECT_EQ(pluginExit, 0);
    EXPECT_EQ(t.c.plugin.state.PropState, 0);
    EXPECT_EQ(t.c.dispatcher.state.HandNumber, 0);
    EXPECT_FALSE(t.c.dispatcher.state.isPlaying);
    EXPECT_TRUE(t.c.shell.state.isFirstGame);
    // At seat 2 the AnNiu button ends locked and showing AnNiuPicIds[4].
    EXPECT_TRUE(t.c.dispatcher.state.AnNiuLocked[2]);
    EXPECT_EQ(t.f.AnNiu(2).pictureId(), t.c.resourceIds.AnNiuPicIds[4]);
    EXPECT_EQ(t.f.table.lbwealth->caption(), "0");
    EXPECT_FALSE(t.f.table.lbwealth->isVisible());
    EXPECT_EQ(t.f.Sysmsg(0).listCount(), 0);
    EXPECT_EQ(t.f.Sysmsg(1).listCount(), 0);
    EXPECT_EQ(Talk(t.c.chat).Text1->listCount(), 0);
    EXPECT_FALSE(t.c.results.windows.Hero().isVisible());
    EXPECT_EQ(t.c.results.windows.Hero().Num->listCount(), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(t.c.table.state.custom[i].name.isEmpty());
        EXPECT_EQ(t.c.table.state.custom[i].seat, 0);
        EXPECT_TRUE(t.f.table.Nid(i).caption().isEmpty());
        EXPECT_FALSE(t.f.table.OK(i).isVisible());
        EXPECT_TRUE(t.c.results.windows.Hero().ID(i).caption().isEmpty());
        EXPECT_EQ(t.c.results.windows.Score().State(i + 4).listCount(), 0);
        const UserDetail& d = t.c.table.state.Detail[i];
        EXPECT_TRUE(d.username.isEmpty());
        EXPECT_EQ(d.points, 0);
        EXPECT_EQ(d.wins, 0);
        EXPECT_EQ(d.viplevel, 0);
        EXPECT_TRUE(d.title.isEmpty());
        // Kept: the account name, the user id, the tag and the voice fields.
        EXPECT_EQ(d.userid, 1000 + i);
        // The expected login name is rebuilt per index the same way the fixture built it.
        EXPECT_EQ(d.loginname, nameOf((i == 0 ? QuYou : i == 1 ? LiSi : Long16) + "号"));
        EXPECT_EQ(d.tag, "[A]");
        EXPECT_EQ(d.voiceset, "27");
        EXPECT_EQ(d.voicesub, "1");
        EXPECT_EQ(d.voicevariant, 3);
    }
}

TEST(LeaveTest, TwoLeavesInARowAreHarmless)
{
    SeatedFixture t;
    t.leave();
    // The second leave finds the socket closed and sends nothing. endCalls of 0 shows that neither
    // leave ends the process.
    t.leave(); // e.g. the exit dialog followed by the lobby's quit message
    EXPECT_EQ(t.socket.sent.size(), 1u) << "the second leave finds the socket closed";
    EXPECT_EQ(t.socket.state(), sck::Closed);
    EXPECT_EQ(t.c.dispatcher.state.HandNumber, 0);
    EXPECT_EQ(t.fp.process.endCalls, 0);
}

} // namespace
} // namespace cpq::test

namespace cpq::test {
namespace {

// A proxy attempt that has not been answered yet belongs to the table: every way of
// leaving ends it and its answer time, so nothing fires in the lobby 20 seconds later.
TEST(LeaveTest, EveryLeaveEndsARunningProxyAttempt)
{
    struct Path {
        const char* name;
        std::function<void(TableFixture&)> leave;
    };
    // There are five ways of leaving: the two reset calls, two lobby messages sent to the lobby
    // window, and the exit dialog's close button.
    const Path paths[] = {
        {"exitBianma", [](TableFixture& t) { exitBianma(t.c); }},
        {"DisconnectAndReset", [](TableFixture& t) { DisconnectAndReset(t.c); }},
        {"lobby quit", [](TableFixture& t) { t.lobby.send(WM_GAME_QUIT, t.lobbyWindow); }},
        {"lobby close query", [](TableFixture& t) { t.lobby.send(WM_GAME_CLOSE_QUERY, t.lobbyWindow); }},
        {"exit dialog", [](TableFixture& t) {
             ShowFrmExit(t.c.shell);
             FrmExit_pbCloseMe_Click(t.c.shell);
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        // Each path gets a fresh fixture, so one path cannot leave state behind that hides
        // another's effect.
        TableFixture t;
        t.load(t.playerLine(5));
        // playerLine(5) gives a start with a proxy attempt running and its answer timer on, as
        // these two checks confirm before the leave.
        ASSERT_TRUE(t.c.connection.proxy.isAttemptRunning);
        ASSERT_TRUE(t.c.connection.proxy.TimerProxyAnswer.enabled());
        p.leave(t);
        EXPECT_FALSE(t.c.connection.proxy.isAttemptRunning);
        EXPECT_FALSE(t.c.connection.proxy.TimerProxyAnswer.enabled());
        // Even a tick that was already due does nothing.
        EXPECT_NO_THROW(t.c.connection.proxy.TimerProxyAnswer.fire());
        // Firing the stopped answer timer shows no message box.
        EXPECT_TRUE(t.fp.messageBox.shown.empty());
    }
}

// One rule for a blank lobby title: it names no window to go back to, and that never
// ends the process, whether the link check or the exit dialog looks.
TEST(LeaveTest, TheExitDialogWithABlankLobbyTitleDoesNotEndTheProcess)
{
    TableFixture t;
    t.load(t.playerLine());
    t.socket.peerAccepts();
    // A title of spaces only counts as blank.
    t.c.connection.commandLine.LobbyTitle = QStringLiteral("  ");
    ShowFrmExit(t.c.shell);
    EXPECT_NO_THROW(FrmExit_pbCloseMe_Click(t.c.shell));
    EXPECT_EQ(t.fp.process.endCalls, 0);
}

} // namespace
} // namespace cpq::test
