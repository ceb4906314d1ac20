// The dispatcher over a real loopback socket, after a real login to the scripted table
// server: the echo stamp that keep-alives carry back, a refused login, a reconnect reply.
#include "support/Names.h"
#include "app/Client.h"
#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "protocol/Commands.h"
#include "support/Blocks.h"
#include "support/FakeLobbyLink.h"
#include "support/FakePlatform.h"
#include "support/FakeWebPane.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

using tableserver::TableServer;

// Fixture wiring a real Client to fake platform pieces and a queued socket; each test scripts a
// TableServer, then drives the client by ticking.
class DispatchIntegrationTest : public ::testing::Test {
protected:
    FakePlatform fp;
    QueuedSocket sock;
    FakeLobbyLink lobby;
    FakeWebPane panes;
    Client c{fp.platform};
    WindowHandle lobbyWin = 0;
    std::vector<int> handled; // every command the dispatcher handled, in order

    DispatchIntegrationTest()
    {
        fp.platform.socket = &sock;
        fp.platform.lobby = &lobby;
        fp.platform.webPane = &panes;
        // The window title matches LobbyTitle below, so this handle is the one a refused login is
        // expected to restore.
        lobbyWin = lobby.addWindow("栎舟山庄");
        c.connection.commandLine.LobbyTitle = "栎舟山庄";
        c.connection.commandLine.ServerHost = "127.0.0.1";
        c.connection.commandLine.ownName = nameOf(QuYou);
        c.connection.commandLine.loginTicket = "T1CKET";
        c.table.state.custom[0].seat = 2;
        // Runs for every message the dispatcher handles, so tests can assert on order and counts
        // through handled.
        c.dispatcher.hooks.seen = [this](const Message& m) { handled.push_back(m.info.cmd); };
        // The transport is initialised here, but nothing connects until start() has set the server
        // port.
        InitTransport(c.connection);
    }

    // Parses the script, starts the server and only then connects, because ServerPort must hold
    // the server's port before ConnectAtStartup runs. A parse or start failure is recorded through
    // EXPECT and the test carries on.
    std::unique_ptr<TableServer> start(const QStringList& script)
    {
        std::vector<tableserver::Step> steps;
        QString error;
        EXPECT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
        auto s = std::make_unique<TableServer>(std::move(steps));
        // Setting this variable sends the server's log to stderr when a script needs debugging.
        if (qEnvironmentVariableIsSet("CPQ_TABLESERVER_LOG"))
            s->setLog(stderr);
        EXPECT_TRUE(s->start());
        c.connection.commandLine.ServerPort = s->port();
        ConnectAtStartup(c.connection);
        return s;
    }
    // Each tick advances the socket by 20 and then runs the client's timer handler, which
    // processes whatever arrived. At 20 ms a tick, 3000 ticks give the minute mentioned below.
    void tick()
    {
        sock.step(20);
        TimerBong_Timer(c.connection);
    }
    // The ticks wait for the socket only: 3000 of them are a minute's safety net for a
    // machine busy with other work.
    template <typename Pred>
    bool tickUntil(Pred done, int maxTicks = 3000)
    {
        for (int i = 0; i < maxTicks && !done(); ++i)
            tick();
        // Rechecks after the loop, so a condition met on the last tick still counts as success.
        return done();
    }
    bool handledCount(int cmd, std::size_t n) const
    {
        // Uses at least n rather than exactly n, so a repeated command still satisfies the check.
        return static_cast<std::size_t>(std::count(handled.begin(), handled.end(), cmd)) >= n;
    }
    // The next keep-alive the server receives: its echo stamp.
    QByteArray nextKeepAliveStamp(TableServer& s)
    {
        // Only blocks after this index are searched, so keep-alives sent earlier cannot supply the
        // stamp.
        const std::size_t before = s.blocks().size();
        // Fires the keep-alive timer directly instead of waiting for its interval.
        c.connection.pump.TimerKeepAlive.fire();
        QByteArray stamp;
        tickUntil([&] {
            const auto blocks = s.blocks();
            for (std::size_t k = before; k < blocks.size(); ++k)
                if (blocks[k].command() == CMD_KEEPALIVE) {
                    // The echo stamp is the two bytes at offsets 260 and 261. If no keep-alive
                    // arrives within the ticks, the stamp stays empty.
                    stamp = blocks[k].bytes.mid(260, 2);
                    return true;
                }
            return false;
        });
        return stamp;
    }
};

TEST_F(DispatchIntegrationTest, KeepAlivesCarryTheStampOfTheLastStampingMessage)
{
    // The second value, 5, is what CountdownStart is expected to hold once the login is handled.
    const QString accepted = BlockBuilder(CMD_LOGIN).values({0, 5, 0, 1}).stamp(0xAB, 0xCD).byte(268, 1).sendLine();
    auto server = start({
        "accept timeout=5000",
        "expect 18 timeout=5000",
        accepted,
        "expect 24 timeout=10000",
        BlockBuilder(12).stamp(0x12, 0x34).sendLine(),
        BlockBuilder(CMD_CHAT).seat(4).stamp(0x99, 0x99).sendLine(),
        BlockBuilder(CMD_ITEM_LIST).stamp(0x55, 0x55).sendLine(),
        "expect 24 timeout=10000",
        BlockBuilder(120).stamp(0x77, 0x88).sendLine(),
        "expect 24 timeout=10000",
    });

    ASSERT_TRUE(tickUntil([&] { return handledCount(CMD_LOGIN, 1); }));
    EXPECT_EQ(lobby.postedNumbers().back(), WM_GAME_LOGGED_IN);
    EXPECT_TRUE(c.connection.pump.isInGame);
    EXPECT_EQ(c.connection.pump.CountdownStart, 5);
    EXPECT_EQ(c.mainWindow.Sysmsg[0], QStringList{"连接服务器成功！"});
    ASSERT_TRUE(c.connection.pump.TimerKeepAlive.enabled());
    // The first keep-alive echoes the stamp of the accepted login.
    EXPECT_EQ(nextKeepAliveStamp(*server), QByteArray("\xAB\xCD", 2));

    ASSERT_TRUE(tickUntil([&] { return handledCount(CMD_ITEM_LIST, 1); }));
    EXPECT_TRUE(handledCount(12, 1));
    EXPECT_TRUE(handledCount(CMD_CHAT, 1));
    // The stamp stays 12 34 after the chat and item-list blocks, so neither of those commands
    // replaces it.
    EXPECT_EQ(nextKeepAliveStamp(*server), QByteArray("\x12\x34", 2));

    ASSERT_TRUE(tickUntil([&] { return handledCount(120, 1); }));
    // Command 120 does replace the stamp, so the third keep-alive carries 77 88.
    EXPECT_EQ(nextKeepAliveStamp(*server), QByteArray("\x77\x88", 2));
    // Passes only if the server consumed its whole script, including the final expected
    // keep-alive.
    ASSERT_TRUE(server->waitFinished(3000)) << server->failure().toStdString();
    EXPECT_TRUE(fp.messageBox.shown.empty());
}

TEST_F(DispatchIntegrationTest, ARefusedLoginTellsTheLobbyAndEnds)
{
    // A value of 2 at index 3 makes the login a refusal. The pause keeps the server alive while
    // the client shuts itself down.
    auto server = start({
        "accept timeout=5000",
        "expect 18 timeout=5000",
        BlockBuilder(CMD_LOGIN).value(3, 2).sendLine(),
        "pause 2000",
    });
    // Cleared so that only a restore caused by the refusal is counted.
    lobby.restored.clear();
    // The predicate is never true, so the loop can only stop through ProcessEnded. Running all
    // 3000 ticks without it fails the test.
    EXPECT_THROW(tickUntil([] { return false; }), ProcessEnded);
    EXPECT_EQ(handled, std::vector<int>{CMD_LOGIN});
    EXPECT_EQ(lobby.postedNumbers().back(), WM_GAME_LOGIN);
    EXPECT_EQ(lobby.restored, std::vector<WindowHandle>{lobbyWin});
    EXPECT_EQ(c.mainWindow.Sysmsg[0], QStringList{"启动游戏失败，请重新在大厅就座后进入游戏！"});
    EXPECT_TRUE(fp.messageBox.shown.empty());
}

TEST_F(DispatchIntegrationTest, AReconnectReplyResumesThePlay)
{
    auto server = start({
        "accept timeout=5000",
        "expect 18 timeout=5000",
        BlockBuilder(CMD_CONTINUE).bytes(268, {0x34, 0x12}).stamp(0xAB, 0xCD).sendLine(),
        BlockBuilder(CMD_LOGIN).value(3, 1).stamp(0xAB, 0xCD).sendLine(),
        "pause 300",
        "close",
        "accept timeout=20000",
        "expect 28 timeout=10000",
        BlockBuilder(CMD_RECONNECT_REPLY).value(3, 1).stamp(0x11, 0x11).sendLine(),
    });
    // The login with value 1 followed by the server's close makes reconnecting possible.
    ASSERT_TRUE(tickUntil([&] { return c.connection.pump.g_bCanRecon; }));
    ASSERT_TRUE(tickUntil([&] { return c.connection.reconnect.isLoaded; }));
    EXPECT_FALSE(c.connection.pump.isInGame);
    // The reconnect timers are fired by hand so the new connection starts without waiting for
    // their intervals.
    c.connection.reconnect.TimerReconnect.fire();
    c.connection.reconnect.TimerCount.fire();
    // Polls until the reconnect reply has been dispatched.
    ASSERT_TRUE(tickUntil([&] { return c.dispatcher.state.isReconnected; }));
    EXPECT_TRUE(c.connection.pump.isInGame);
    EXPECT_EQ(c.mainWindow.Sysmsg[0], QStringList{"正在重连服务器，请等待...！"});
    EXPECT_EQ(c.connection.transport.EchoStamp[0], 0xAB); // 29 keeps the stamp
    // The server script may not have finished here, so the test checks only that no step has
    // failed so far.
    EXPECT_TRUE(server->failure().isEmpty()) << server->failure().toStdString();
}

} // namespace
} // namespace cpq::test
