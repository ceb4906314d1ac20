// Whole hands over a real socket after a real login: the table server seats the client,
// deals from a seeded shuffle and plays the two other seats; the client's turns are played
// by its own automatic play when the countdown runs out, and the new-game button asks for
// the next hand. Checked after each hand: the server's account of the client's blocks, the
// table state, the score sheet and the history file.
#include "TurnFixture.h"

#include "connection/Pump.h"
#include "results/HandHistory.h"
#include "results/ScoreWindow.h"
#include "shell/ButtonBar.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QImage>

namespace cpq::test {
namespace {

using tableserver::HandSummary;
using tableserver::TableServer;

// The demo table's login and seating: 雀友 at seat bit 2 between 李四 (1) and 王五 (4).
const QString Seating = QStringLiteral(R"(
accept timeout=10000
expect 18 timeout=10000
send 18 v=0,3,0,1
send 20 seat=15 at=16:c8,b8,d3,d1 at=48:6d,33 at=64:01 at=96:e0,2e,00,00,00,00,00,00 at=112:c8,b8,ca,a5 at=168:c8,b8,d3,d1 at=184:56,49,50 at=208:00,02
send 20 seat=0 at=16:c0,ee,cb,c4 at=48:77,33 at=64:00 at=96:60,22,00,00,00,00,00,00 at=112:b8,df,ca,d6 at=168:6c,69,73,69 at=208:00,05
send 20 seat=0 at=16:cd,f5,ce,e5 at=48:6d,37 at=64:01 at=96:00,80,c6,a4,7e,8d,03,00 at=112:d0,c2,ca,d6 at=168:77,61,6e,67,77,75 at=184:e8,dd,d6,db at=208:00,00
send 3 seat=1 at=16:6c,69,73,69
send 3 seat=2 at=16:c8,b8,d3,d1
send 3 seat=4 at=16:77,61,6e,67,77,75
send 20 seat=1 at=16:c0,ee,cb,c4 at=48:77,33 at=64:00 at=96:60,22,00,00,00,00,00,00 at=112:b8,df,ca,d6 at=168:6c,69,73,69 at=208:00,05
send 20 seat=2 at=16:c8,b8,d3,d1 at=48:6d,33 at=64:01 at=96:e0,2e,00,00,00,00,00,00 at=112:c8,b8,ca,a5 at=168:c8,b8,d3,d1 at=184:56,49,50 at=208:00,02
send 20 seat=4 at=16:cd,f5,ce,e5 at=48:6d,37 at=64:01 at=96:00,80,c6,a4,7e,8d,03,00 at=112:d0,c2,ca,d6 at=168:77,61,6e,67,77,75 at=184:e8,dd,d6,db at=208:00,00
pause 300
)");

struct Wired {
    QueuedSocket sock;
};

struct WholeHands : Wired, TurnFixture {
    std::unique_ptr<TableServer> server;
    std::vector<int> handled; // the commands the dispatcher handled, in order

    WholeHands() : TurnFixture(NotLoaded{}) {}

    void begin(const QString& play)
    {
        std::vector<tableserver::Step> steps;
        QString error;
        ASSERT_TRUE(tableserver::parseScript(Seating + play, steps, error)) << error.toStdString();
        server = std::make_unique<TableServer>(std::move(steps));
        if (qEnvironmentVariableIsSet("CPQ_TABLESERVER_LOG"))
            server->setLog(stderr);
        ASSERT_TRUE(server->start());
        fp.platform.socket = &sock;
        load(playerLine(0, QString::number(server->port())));
        c.dispatcher.hooks.seen = [this](const Message& m) { handled.push_back(m.info.cmd); };
    }

    // One pump tick: a little real socket time, 50 ms of the client's clock.
    void tick()
    {
        sock.step(5);
        fp.clock.advance(50);
        TimerBong_Timer(c.connection);
    }

    // Plays until the server has finished `hands` hands; the new-game button is pressed
    // once the score sheet of a hand is up. Returns false when the ticks ran out.
    bool playThrough(std::size_t hands, int maxTicks = 40000)
    {
        std::int16_t pressedFor = 0;
        for (int i = 0; i < maxTicks; ++i) {
            if (server->hands().size() >= hands)
                return true;
            tick();
            DispatchState& d = c.dispatcher.state;
            if (!d.AnNiuLocked[2] && !d.isPlaying && d.HandNumber > pressedFor) {
                shot(QStringLiteral("score-sheet-%1").arg(d.HandNumber));
                pressedFor = d.HandNumber;
                AnNiu_Click(c.shell, 2);
            }
        }
        return false;
    }

    void shot(const QString& name)
    {
        if (qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR"))
            return;
        const QString dir = qEnvironmentVariable("CPQ_SHOT_DIR");
        f.surface()->grab().toImage().save(dir + "/whole-" + name + ".png");
        if (ScoreWindow* w = c.results.windows.scoreIfLoaded(); w && w->isVisible())
            w->surface()->grab().toImage().save(dir + "/whole-" + name + "-score.png");
    }

    std::vector<QByteArray> received(int cmd) const
    {
        std::vector<QByteArray> out;
        for (const auto& b : server->blocks())
            if (b.command() == cmd)
                out.push_back(b.bytes);
        return out;
    }
};

TEST_F(WholeHands, TwoHandsPlayedThroughByTheClientsOwnTimeOutPlay)
{
    begin("play 2 seed=3 me=2 turn=3 pace=0 draws=12 wait=20000\n");
    ASSERT_TRUE(playThrough(2)) << "hands finished: " << server->hands().size();
    const std::vector<HandSummary> hands = server->hands();
    for (const HandSummary& h : hands) {
        SCOPED_TRACE(h.text().toStdString());
        // Every prompt of the client was answered in time, with the prompt's sequence byte,
        // and the client asked for the next hand.
        EXPECT_EQ(h.clientTimeouts, 0);
        EXPECT_EQ(h.seqMismatches, 0);
        EXPECT_GT(h.clientPasses, 0);
        EXPECT_TRUE(h.continued);
    }
    EXPECT_GT(hands[0].clientDiscards + hands[1].clientDiscards, 0);

    // The client's blocks carry the stamp of the server's blocks back; its discards name
    // a tile with the discard flag, its continue asks for the next hand.
    for (int cmd : {2, 7, 16})
        for (const QByteArray& b : received(cmd)) {
            EXPECT_EQ(static_cast<unsigned char>(b[260]), 0x5A) << "cmd " << cmd;
            EXPECT_EQ(static_cast<unsigned char>(b[6]), 2) << "cmd " << cmd;
        }
    for (const QByteArray& b : received(2))
        EXPECT_EQ(static_cast<unsigned char>(b[14]) & 0x40, 0x40);
    const auto continues = received(16);
    ASSERT_EQ(continues.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(continues[0][15]), 1);

    // The table: two hands numbered, each dealt and ended by three results.
    EXPECT_EQ(c.dispatcher.state.HandNumber, 2);
    EXPECT_EQ(std::count(handled.begin(), handled.end(), CMD_HAND_START), 2);
    EXPECT_EQ(std::count(handled.begin(), handled.end(), CMD_HAND_RESULT), 6);

    // The score sheet and the history file: each hand's own total as the server scored it.
    const QString path = folder.file(HandHistoryFile);
    for (std::int16_t hand = 1; hand <= 2; ++hand) {
        const HandSummary& h = hands[static_cast<std::size_t>(hand - 1)];
        ScoreLists lists;
        ScoreHeads heads;
        ASSERT_TRUE(loadHandHistory(path, hand, lists, heads)) << hand;
        EXPECT_TRUE(lists.State[0].contains(QStringLiteral("房间底金:  10")));
        EXPECT_TRUE(lists.State[0].contains(QStringLiteral("总分：%1金币").arg(h.scores[1])))
            << lists.State[0].join('|').toStdString();
        EXPECT_EQ(lists.State[0].contains(QStringLiteral("黄庄")), h.winner == 0);
        EXPECT_EQ(heads.names[0], QStringLiteral("雀友"));
    }
}

} // namespace
} // namespace cpq::test
