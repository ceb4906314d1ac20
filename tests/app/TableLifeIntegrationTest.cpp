// Between hands and departures over a real loopback socket, after a real login and the
// seating at the scripted table server: departures held through the hand's end, the ready
// marks, another player's exit and the exit notice with the leave block, and the own coin
// shortage closing the link.
#include "app/StartupFixture.h"
#include "connection/Pump.h"
#include "dispatch/FrmOtherExit.h"
#include "protocol/Commands.h"
#include "support/Blocks.h"
#include "support/Names.h"
#include "support/QueuedSocket.h"

#include "ServedTable.h"
#include "TableServer.h"

#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdio>

namespace cpq::test {
namespace {

// 雀友 takes seat 2 (the own record first), 李四 seat 1 and 王五 (whose login fills the
// 16-byte name field) seat 4: 李四 is position 1, 王五 position 2.
QStringList seatingScript()
{
    return QStringList{"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1"} +
           seatingOf([](int seat, const Seated& p) {
               return BlockBuilder(CMD_USER_INFO).seat(seat).gbk(16, p.nick).bytes(48, "m3").u64le(96, 12000).gbk(112, QStringLiteral("雀圣")).bytes(168, p.login).sendLine();
           });
}

struct LifeTable {
    tableserver::TableServer server;
    TableFixture t;
    QueuedSocket sock;
    Client& c = t.c;
    int infos = 0;
    std::vector<int> handled;

    explicit LifeTable(std::vector<tableserver::Step> steps) : server(std::move(steps))
    {
        t.fp.platform.socket = &sock;
        c.dispatcher.hooks.seen = [this](const Message& m) {
            handled.push_back(m.info.cmd);
            infos += m.info.cmd == CMD_USER_INFO;
        };
    }
    bool start()
    {
        if (!server.start())
            return false;
        t.load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server.port()).arg(t.goodsBase()));
        c.dispatcher.hooks.showSeatDraw = [](int) {};
        return tickUntil([this] { return infos == 6; });
    }
    // One pump tick as its timer gives it: only while the pump is on.
    void tick()
    {
        sock.step(5);
        t.fp.clock.advance(50);
        if (c.connection.pump.TimerBong.enabled())
            TimerBong_Timer(c.connection);
    }
    template <class F>
    bool tickUntil(F done, int limit = 1500)
    {
        for (int i = 0; i < limit && !done(); ++i)
            tick();
        return done();
    }
    int count(int cmd) const { return static_cast<int>(std::count(handled.begin(), handled.end(), cmd)); }

    // The main window with the leave-table window over it, as the player sees them.
    QImage screen()
    {
        QWidget* main = c.form.surface();
        QImage shot = main->grab().toImage();
        if (FrmOtherExit* n = FindFrmOtherExit(c.dispatcher); n && n->isVisible()) {
            QWidget* w = n->surface();
            QPainter p(&shot);
            p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - main->mapToGlobal(QPoint(0, 0)), w->grab());
        }
        return shot;
    }
};

std::vector<tableserver::Step> parse(const QStringList& script)
{
    std::vector<tableserver::Step> steps;
    QString error;
    EXPECT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
    return steps;
}

TEST(TableLifeIntegration, DeparturesWaitOutTheHandsEndThenEmptyTheirPanels)
{
    QStringList script = seatingScript();
    for (int seat : {1, 2, 4})
        script << BlockBuilder(CMD_HAND_SETTLE).seat(seat).sendLine();
    // 王五 (position 2) leaves with the 15-second countdown, 李四 (position 1) with the 10.
    script << BlockBuilder(CMD_USER_LEFT).seat(4).bytes(16, bytesOf(Long16)).sendLine();
    script << BlockBuilder(CMD_USER_LEFT).seat(1).byte(11, 1).bytes(16, bytesOf(LiSi)).sendLine();
    script << "expect 24 timeout=10000";
    for (int seat : {1, 2, 4})
        script << BlockBuilder(CMD_HAND_RESULT).seat(seat).sendLine();
    script << "pause 300";
    LifeTable k(parse(script));
    ASSERT_TRUE(k.start()) << k.server.failure().toStdString();
    Client& c = k.c;
    const TableView& v = c.form.table;

    // Both departures are held while the hand ends; the keep-alive goes on meanwhile.
    ASSERT_TRUE(k.tickUntil([&] { return c.dispatcher.state.ParkedUserLeft.size() == 2; }))
        << k.server.failure().toStdString();
    EXPECT_EQ(k.count(CMD_USER_LEFT), 0);
    EXPECT_EQ(v.Nid(1).caption(), QString::fromUtf8("[] 李四"));
    EXPECT_EQ(v.Nid(2).caption(), QString::fromUtf8("[] 王五"));
    ASSERT_TRUE(c.connection.pump.TimerKeepAlive.enabled());
    c.connection.pump.TimerKeepAlive.fire();
    ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_USER_LEFT) == 2; })) << k.server.failure().toStdString();

    // The sheet came first, then 王五's panel, then 李四's.
    const auto at = [&](int cmd, int nth) {
        int seen = 0;
        for (std::size_t i = 0; i < k.handled.size(); ++i)
            if (k.handled[i] == cmd && ++seen == nth)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(at(CMD_HAND_RESULT, 3), at(CMD_USER_LEFT, 1));
    EXPECT_TRUE(v.Nid(1).caption().isEmpty() && v.Nid(2).caption().isEmpty());
    EXPECT_TRUE(c.table.state.custom[1].name.isEmpty() && c.table.state.custom[2].name.isEmpty());
    ASSERT_EQ(c.mainWindow.Sysmsg[0].size(), 1);
    EXPECT_TRUE(c.mainWindow.Sysmsg[0][0].startsWith(QString::fromUtf8("李四退出了游戏 10:"))) << c.mainWindow.Sysmsg[0][0].toStdString();
    EXPECT_EQ(c.dispatcher.state.OtherPlayerCount, 0);
    EXPECT_EQ(v.Number->caption(), QStringLiteral("10")); // not the sheet's 15
    EXPECT_TRUE(v.Number->isVisible());
    EXPECT_TRUE(c.shell.state.isAutoStartArmed);
    EXPECT_TRUE(k.server.waitFinished(3000));
    EXPECT_TRUE(k.server.failure().isEmpty()) << k.server.failure().toStdString();
}

TEST(TableLifeIntegration, ReadyMarksAPlayersExitAndTheExitNoticeWithItsLeaveBlock)
{
    QStringList script = seatingScript();
    script << BlockBuilder(CMD_READY).value(3, 1).bytes(16, bytesOf(LiSi)).sendLine();
    script << BlockBuilder(CMD_READY).value(3, 1).bytes(16, bytesOf(Long16)).sendLine();
    script << "pause 500";
    // 王五 leaves: seats 1 and 2 stay.
    script << BlockBuilder(CMD_CONTINUE).seat(3).value(3, 1).sendLine();
    script << "pause 500";
    script << BlockBuilder(CMD_EXIT_NOTICE).gbk(16, QStringLiteral("本桌游戏已结束，欢迎再来！")).sendLine();
    script << "expect 16 timeout=10000"
           << "pause 500";
    LifeTable k(parse(script));
    ASSERT_TRUE(k.start()) << k.server.failure().toStdString();
    Client& c = k.c;
    const TableView& v = c.form.table;
    const QString out = qEnvironmentVariable("CPQ_SCREENSHOT_DIR");

    ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_READY) == 2; }));
    EXPECT_TRUE(v.OK(1).isVisible() && v.OK(2).isVisible());
    EXPECT_FALSE(v.OK(0).isVisible());
    if (!out.isEmpty())
        k.screen().save(out + "/ready-marks.png");

    ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_CONTINUE) == 1; }));
    FrmOtherExit* notice = FindFrmOtherExit(c.dispatcher);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Label1->caption(), QString::fromUtf8("玩家王五退出了游戏！游戏结束！"));
    EXPECT_TRUE(v.Nid(2).caption().isEmpty());
    EXPECT_FALSE(v.Nid(1).caption().isEmpty());
    EXPECT_TRUE(c.results.windows.Hero().isVisible());
    ASSERT_FALSE(c.mainWindow.Sysmsg[0].isEmpty());
    EXPECT_TRUE(c.mainWindow.Sysmsg[0][0].startsWith(QString::fromUtf8("王五退出了游戏！ ")));
    if (!out.isEmpty())
        k.screen().save(out + "/player-exit.png");

    ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_EXIT_NOTICE) == 1; }));
    EXPECT_EQ(FindFrmOtherExit(c.dispatcher)->Label1->caption(), QString::fromUtf8("本桌游戏已结束，欢迎再来！"));
    EXPECT_TRUE(c.dispatcher.state.isLeavePending);
    if (!out.isEmpty())
        k.screen().save(out + "/exit-notice.png");
    ASSERT_TRUE(k.server.waitFinished(5000)) << k.server.failure().toStdString();
    // The pump stays stopped: nothing follows the leave block.
    for (int i = 0; i < 100; ++i)
        k.tick();
    EXPECT_FALSE(c.connection.pump.TimerBong.enabled());
    const auto blocks = k.server.blocks();
    ASSERT_FALSE(blocks.empty());
    const QByteArray& leave = blocks.back().bytes;
    ASSERT_EQ(leave.size(), tableserver::BlockSize);
    for (int i = 0; i < leave.size(); ++i) {
        const int expected = i == 3 ? CMD_CONTINUE : i == 6 ? 2 : 0;
        EXPECT_EQ(static_cast<unsigned char>(leave[i]), expected) << "byte " << i;
    }
    EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.command() == CMD_CONTINUE; }), 1);
}

TEST(TableLifeIntegration, OwnCoinShortageClosesTheLinkWithoutALeaveBlock)
{
    QStringList script = seatingScript();
    // Seats 1 and 4 have enough: the own seat 2 is short.
    script << BlockBuilder(CMD_CONTINUE).seat(5).value(3, 3).sendLine();
    script << "pause 1500";
    LifeTable k(parse(script));
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    k.server.setLog(log);
    ASSERT_TRUE(k.start()) << k.server.failure().toStdString();
    Client& c = k.c;

    ASSERT_TRUE(k.tickUntil([&] { return k.count(CMD_CONTINUE) == 1; }));
    FrmOtherExit* notice = FindFrmOtherExit(c.dispatcher);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Label1->caption(), QString::fromUtf8("您的金币不够，请领取低保或充值后继续游戏！"));
    EXPECT_TRUE(c.form.table.Nid(1).caption().isEmpty() && c.form.table.Nid(2).caption().isEmpty());
    EXPECT_FALSE(c.connection.pump.TimerBong.enabled());
    ASSERT_TRUE(k.server.waitFinished(5000)) << k.server.failure().toStdString();

    std::rewind(log);
    QByteArray said;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, log))
        said.append(buf, static_cast<int>(n));
    // The log stays open: the server's thread may still write to it until it is gone.
    EXPECT_TRUE(said.contains("peer closed")) << said.toStdString();
    for (const auto& b : k.server.blocks())
        EXPECT_NE(b.command(), CMD_CONTINUE);
}

} // namespace
} // namespace cpq::test
