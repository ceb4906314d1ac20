// The end-of-hand rewards over a real loopback socket after a real login: the pool's value
// rolls into place, the jade banner and the own prize follow the hand, and the new-game
// press asks the scripted table server for the next hand exactly once.
#include "support/Names.h"
#include "PlayedTableFixture.h"
#include "app/StartupFixture.h"
#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "controls/Apng.h"
#include "protocol/Commands.h"
#include "rewards/PrizeRoll.h"
#include "rewards/RewardSequence.h"
#include "shell/ButtonBar.h"
#include "support/Blocks.h"
#include "support/QueuedSocket.h"
#include "support/XInput.h"

#include "TableServer.h"

#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <memory>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

QString prizeLine(int kind, const QString& text)
{
    return BlockBuilder(CMD_PRIZE_POOL).byte(16, kind).gbk(kind == 7 ? 19 : 18, text).sendLine();
}

// The login at a table and the seating as the players arrive: abc (the own record first), li
// and wang; their names for seats 1, 2 and 4; the three records again with their seat bits.
QStringList seatedAtATable(int acceptTimeoutMs = 5000)
{
    const auto user = [](int seat, const QByteArray& login) {
        return BlockBuilder(CMD_USER_INFO).seat(seat).bytes(16, login).u64le(96, 12000).bytes(168, login).sendLine();
    };
    const auto name = [](int seat, const QByteArray& login) {
        return BlockBuilder(CMD_PLAYER_NAME).seat(seat).bytes(16, login).sendLine();
    };
    return {QStringLiteral("accept timeout=%1").arg(acceptTimeoutMs), "expect 18 timeout=5000", "send 18 v=0,8,0,1",
            user(15, bytesOf(QuYou)), user(0, bytesOf(LiSi)), user(0, bytesOf(Long16)), name(1, bytesOf(LiSi)),
            name(2, bytesOf(QuYou)), name(4, bytesOf(Long16)), user(1, bytesOf(LiSi)), user(2, bytesOf(QuYou)),
            user(4, bytesOf(Long16))};
}

TEST(RewardsIntegration, PoolJadeAndPrizeThenOneContinueAfterTheNewGameHandler)
{
    QStringList script = seatedAtATable();
    // The hand's three settlements and results.
    for (int seat : {1, 2, 4})
        script << BlockBuilder(9).seat(seat).sendLine();
    for (int seat : {1, 2, 4})
        script << BlockBuilder(17).seat(seat).sendLine();
    script << prizeLine(1, "123456") << prizeLine(1, "123789") << prizeLine(7, "0;25000;0;12");
    script << "expect 16 timeout=20000"
           << "pause 300";
    std::vector<tableserver::Step> steps;
    QString error;
    ASSERT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
    tableserver::TableServer server(std::move(steps));
    ASSERT_TRUE(server.start());

    TableFixture t;
    QueuedSocket sock;
    t.fp.platform.socket = &sock;
    Client& c = t.c;
    int prizes = 0;
    c.dispatcher.hooks.seen = [&](const Message& m) { prizes += m.info.cmd == CMD_PRIZE_POOL; };
    std::vector<qint64> scoreShown;
    c.rewards.hooks.showScoreWindow = [&] { scoreShown.push_back(t.fp.clock.ms); };
    t.load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server.port()).arg(t.goodsBase()));
    RewardsView& v = c.form.rewards;
    const QString out = qEnvironmentVariable("CPQ_SCREENSHOT_DIR");

    const auto tick = [&] {
        sock.step(5);
        t.fp.clock.advance(50);
        TimerBong_Timer(c.connection);
    };
    const auto tickUntil = [&](auto done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i)
            tick();
        return done();
    };
    ASSERT_TRUE(tickUntil([&] { return prizes == 3; })) << server.failure().toStdString();
    EXPECT_EQ(c.table.state.custom[0].seat, 2);
    EXPECT_TRUE(c.rewards.jade.JadeShowing);
    EXPECT_TRUE(v.APNG_JadeKuang->isVisible());
    EXPECT_EQ(spriteOf(v.APNG_JadeNum(0)).frameIndex(), 1);
    EXPECT_EQ(spriteOf(v.APNG_JadeNum(1)).frameIndex(), 2);
    if (!out.isEmpty())
        c.form.surface()->grab().save(out + "/jade-banner.png");

    // The pool settles on the new value; the banner goes after 5 s and the roll begins.
    ASSERT_TRUE(tickUntil([&] { return !c.rewards.prize.PoolRolling; }));
    QString pool;
    for (int i = 6; i < 12; ++i)
        pool += v.Lb_prize(i).caption();
    EXPECT_EQ(pool, "123789");
    ASSERT_TRUE(tickUntil([&] { return c.rewards.prize.ReMyPrizeWeiState == 11; }));
    EXPECT_FALSE(v.APNG_JadeKuang->isVisible());
    EXPECT_TRUE(v.APNG_prize->isVisible());
    QString amount;
    for (int i = 6; i <= 10; ++i)
        amount += QString::number(spriteOf(v.APNG_prizenum(i)).frameIndex());
    EXPECT_EQ(amount, "25000");
    if (!out.isEmpty())
        c.form.surface()->grab().save(out + "/prize-frame.png");
    ASSERT_TRUE(tickUntil([&] { return !scoreShown.empty(); }));
    EXPECT_FALSE(v.APNG_prize->isVisible());

    // The new-game press, before the next-game countdown ran out: the continue goes out
    // 2000 ms later, once.
    ASSERT_FALSE(c.dispatcher.state.AnNiuLocked[2]);
    ASSERT_TRUE(c.shell.state.isAutoStartArmed);
    AnNiu_Click(c.shell, 2);
    EXPECT_TRUE(c.dispatcher.state.AnNiuLocked[2]);
    const qint64 pressed = t.fp.clock.ms;
    ASSERT_TRUE(tickUntil([&] { return server.finished(); }, 400)) << server.failure().toStdString();
    EXPECT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    int continues = 0;
    for (const auto& b : server.blocks())
        if (b.command() == CMD_CONTINUE) {
            ++continues;
            EXPECT_EQ(static_cast<unsigned char>(b.bytes[15]), 1);
            EXPECT_EQ(static_cast<unsigned char>(b.bytes[6]), 2);
        }
    EXPECT_EQ(continues, 1);
    EXPECT_GE(t.fp.clock.ms - pressed, 2000);
}

TEST(RewardsIntegration, LeavingDuringTheJadeBannerLeavesNoDigitForTheNextTable)
{
    QStringList script = seatedAtATable();
    for (int seat : {1, 2, 4})
        script << BlockBuilder(9).seat(seat).sendLine();
    for (int seat : {1, 2, 4})
        script << BlockBuilder(17).seat(seat).sendLine();
    script << prizeLine(7, "0;0;0;375");
    script << seatedAtATable(20000) << "pause 300"; // the next table, after the lobby's connect
    PlayedTable r;
    r.begin(script);
    Client& c = r.c;
    RewardsView& v = c.form.rewards;
    ASSERT_TRUE(r.tickUntil([&] { return c.rewards.jade.JadeShowing; })) << r.server->failure().toStdString();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(v.APNG_JadeNum(i).isVisible()) << "digit " << i;

    // The lobby asks the client to leave while the banner shows, then to connect again.
    r.lobby.send(WM_GAME_QUIT, r.lobbyWindow);
    ASSERT_TRUE(r.tickUntil([&] { return r.sock.state() == sck::Closed; }));
    r.run(1000);
    r.lobby.send(WM_GAME_CONNECT, r.lobbyWindow);
    ASSERT_TRUE(r.tickUntil([&] { return r.server->connections() == 2 && c.table.state.custom[2].name == nameOf(Long16); }))
        << r.server->failure().toStdString();
    for (kit::HostBox* d : v.APNG_JadeNum.all())
        EXPECT_FALSE(d->isVisible()) << "digit " << d->index() << " on the felt of the next table";
    EXPECT_FALSE(v.APNG_JadeKuang->isVisible());
}

// A hand's end at the scripted table server: the score sheet arms the next-game countdown,
// both others are ready first (so the table is cleared under it), and the countdown runs out
// and asks for the next hand.
void countdownOverAClearedTable(PlayedTable& r)
{
    const auto ready = [](int seat, const QByteArray& login) {
        return BlockBuilder(CMD_READY).seat(seat).byte(15, 1).bytes(16, login).sendLine();
    };
    QStringList script = seatedAtATable();
    script << QStringLiteral("send %1 seat=2 v=0,3,4,0").arg(CMD_HAND_START);
    for (int seat : {1, 2, 4})
        script << BlockBuilder(9).seat(seat).sendLine();
    for (int seat : {1, 2, 4})
        script << BlockBuilder(17).seat(seat).sendLine();
    script << ready(1, bytesOf(LiSi)) << ready(4, bytesOf(Long16)) << "expect 16 timeout=30000" << "pause 300";
    r.begin(script);
    Client& c = r.c;
    DispatchState& d = c.dispatcher.state;
    ASSERT_TRUE(r.tickUntil([&] { return c.shell.state.isAutoStartArmed && d.isTableCleared; }))
        << r.server->failure().toStdString();
    ASSERT_TRUE(c.form.table.OK(1).isVisible() && c.form.table.OK(2).isVisible());
    ASSERT_FALSE(d.AnNiuLocked[2]);
    ASSERT_TRUE(r.tickUntil([&] { return !c.shell.state.isAutoStartArmed; }, 800)) << "the countdown runs out";
    ASSERT_TRUE(r.tickUntil([&] { return r.server->finished(); }, 200)) << r.server->failure().toStdString();
}

TEST(RewardsIntegration, TheNextGameCountdownOverATableTheOthersClearedLeavesTheButtonFree)
{
    PlayedTable r;
    countdownOverAClearedTable(r);
    if (HasFatalFailure())
        return;
    DispatchState& d = r.c.dispatcher.state;
    EXPECT_FALSE(d.AnNiuLocked[2]) << "the new-game button stays free";
    EXPECT_FALSE(r.c.form.table.OK(0).isVisible());
    AnNiu_Click(r.c.shell, 2);
    EXPECT_TRUE(r.c.form.table.OK(0).isVisible()) << "the button acts";
    EXPECT_TRUE(d.AnNiuLocked[2]);
}

// The same table on a display of its own: the player's click on the new-game button, through
// the X server, still starts the next hand's readiness after the countdown ran out.
TEST(OnScreenNewGame, AClickAfterTheCountdownOverAClearedTableActs)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    PlayedTable r;
    countdownOverAClearedTable(r);
    if (HasFatalFailure())
        return;
    Client& c = r.c;
    QWidget* window = c.form.surface();
    window->window()->showNormal();
    ASSERT_TRUE(XInput::waitUntil([&] { return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed(); }));
    EXPECT_FALSE(c.form.table.OK(0).isVisible());
    const QPoint button = c.form.AnNiu(2).pixelRect().center().toPoint();
    input.click(window, button);
    EXPECT_TRUE(XInput::waitUntil([&] { return c.form.table.OK(0).isVisible(); })) << "the button acts";
    EXPECT_TRUE(c.dispatcher.state.AnNiuLocked[2]);
}

} // namespace
} // namespace cpq::test
