// Whole hands over a real socket after a real login: the table server seats the client,
// deals from a seeded shuffle and plays the two other seats; the client's turns are played
// by its own automatic play when the countdown runs out, and the new-game button asks for
// the next hand. Checked after each hand: the server's account of the client's blocks, the
// table state, the score sheet and the history file. Also: a hand through microsocks, hands
// with the link cut at random points (directly and through a proxy, inside its handshakes
// too), and a spectator watching a hand.
#include "app/StartupFixture.h"
#include "claims/FrmAnDao.h"
#include "claims/Turn.h"
#include "connection/Pump.h"
#include "connection/Reconnect.h"
#include "protocol/Commands.h"
#include "results/HandHistory.h"
#include "results/ScoreWindow.h"
#include "shell/ButtonBar.h"
#include "support/Microsocks.h"
#include "support/Blocks.h"
#include "support/Names.h"
#include "support/QueuedSocket.h"
#include "table/TileCode.h"

#include "Presses.h"
#include "TableServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <malloc.h>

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



// One client at the table server over a real socket, its clock stepped 50 ms per pump tick.
struct Session : TableFixture {
    QueuedSocket sock;
    std::unique_ptr<TableServer> server;
    std::vector<Message> handled; // every message the dispatcher handled, in order
    int ticks = 0;
    std::function<void()> everyTick; // the test's own moves, after each tick
    // A tick waits for the server's blocks only while the server may still send some: while
    // it waits for the client, the client's clock runs on without real time passing.
    bool eager = false;

    // Starts the server with the script and the client with its command line ("PORT" is
    // replaced by the server's port).
    bool begin(const QString& script, QString line = {})
    {
        std::vector<tableserver::Step> steps;
        QString error;
        if (!tableserver::parseScript(script, steps, error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        server = std::make_unique<TableServer>(std::move(steps));
        if (qEnvironmentVariableIsSet("CPQ_TABLESERVER_LOG"))
            server->setLog(stderr);
        if (!server->start())
            return false;
        fp.platform.socket = &sock;
        if (line.isEmpty())
            line = playerLine(0, QStringLiteral("PORT"));
        c.dispatcher.hooks.seen = [this](const Message& m) { handled.push_back(m); };
        load(line.replace(QStringLiteral("PORT"), QString::number(server->port())));
        return true;
    }

    // One pump tick: a little real socket time, 50 ms of the client's clock; the hidden
    // reconnect window's timers tick on the same clock.
    void tick()
    {
        sock.step(eager && server->waitsForClient(sock.bytesSent()) ? 0 : 3);
        fp.clock.advance(50);
        TimerBong_Timer(c.connection);
        ++ticks;
        ReconnectWindow& r = c.connection.reconnect;
        if (r.isLoaded && r.TimerReconnect.enabled() && ticks % 20 == 0)
            r.TimerReconnect.fire();
        if (r.isLoaded && r.TimerCount.enabled() && ticks % 60 == 0)
            r.TimerCount.fire();
        if (everyTick)
            everyTick();
    }

    // Plays until the server has finished `hands` hands; the new-game button is pressed
    // once the score sheet of a hand is up. Returns false when the ticks ran out.
    bool playThrough(std::size_t hands, bool pressNewGame = true, int maxTicks = 60000)
    {
        std::int16_t pressedFor = 0;
        for (int i = 0; i < maxTicks; ++i) {
            if (server->hands().size() >= hands)
                return true;
            tick();
            DispatchState& d = c.dispatcher.state;
            if (pressNewGame && !d.AnNiuLocked[2] && !d.isPlaying && d.HandNumber > pressedFor) {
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

    std::vector<QByteArray> received(int cmd) const { return server->received(cmd); }

    // The hands' blocks as the client handled them: everything but the login, the seating
    // and the reconnect reply.
    std::vector<QByteArray> handledHandBlocks() const
    {
        std::vector<QByteArray> out;
        for (const Message& m : handled) {
            const int cmd = m.info.cmd;
            if (cmd == CMD_LOGIN || cmd == CMD_USER_INFO || cmd == CMD_PLAYER_NAME || cmd == CMD_RECONNECT_REPLY)
                continue;
            out.emplace_back(reinterpret_cast<const char*>(m.raw.data()), static_cast<int>(m.raw.size()));
        }
        return out;
    }

    int count(int cmd) const
    {
        return static_cast<int>(std::count_if(handled.begin(), handled.end(),
                                              [cmd](const Message& m) { return m.info.cmd == cmd; }));
    }
};

// What every hand the client played must show: each prompt answered in time with the
// prompt's sequence byte, and the client's blocks stamped with the server's echo stamp.
void expectAnswered(const Session& s)
{
    for (const HandSummary& h : s.server->hands()) {
        SCOPED_TRACE(h.text().toStdString());
        EXPECT_EQ(h.clientTimeouts, 0);
        EXPECT_EQ(h.seqMismatches, 0);
        EXPECT_GT(h.clientPasses, 0);
    }
    for (int cmd : {2, 7, 16})
        for (const QByteArray& b : s.received(cmd)) {
            EXPECT_EQ(static_cast<unsigned char>(b[260]), 0x5A) << "cmd " << cmd;
            EXPECT_EQ(static_cast<unsigned char>(b[6]), 2) << "cmd " << cmd;
        }
    for (const QByteArray& b : s.received(2))
        EXPECT_EQ(static_cast<unsigned char>(b[14]) & 0x40, 0x40);
}

TEST(WholeHands, TwoHandsPlayedThroughByTheClientsOwnTimeOutPlay)
{
    Session s;
    ASSERT_TRUE(s.begin(Seating + "play 2 seed=3 me=2 turn=3 pace=0 draws=12 wait=20000\n"));
    ASSERT_TRUE(s.playThrough(2)) << "hands finished: " << s.server->hands().size();
    const std::vector<HandSummary> hands = s.server->hands();
    expectAnswered(s);
    EXPECT_TRUE(hands[0].continued);
    EXPECT_TRUE(hands[1].continued);
    EXPECT_GT(hands[0].clientDiscards + hands[1].clientDiscards, 0);
    const auto continues = s.received(16);
    ASSERT_EQ(continues.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(continues[0][15]), 1);

    // The table: two hands numbered, each dealt and ended by three results; every block of
    // the hands handled once, in the order sent.
    EXPECT_EQ(s.c.dispatcher.state.HandNumber, 2);
    EXPECT_EQ(s.count(CMD_HAND_START), 2);
    EXPECT_EQ(s.count(CMD_HAND_RESULT), 6);
    EXPECT_EQ(s.handledHandBlocks(), s.server->played());

    // The score sheet and the history file: each hand's own total as the server scored it.
    const QString path = s.folder.file(HandHistoryFile);
    for (std::int16_t hand = 1; hand <= 2; ++hand) {
        const HandSummary& h = hands[static_cast<std::size_t>(hand - 1)];
        ScoreLists lists;
        ScoreHeads heads;
        ASSERT_TRUE(loadHandHistory(path, hand, lists, heads)) << hand;
        EXPECT_TRUE(lists.State[0].contains(QStringLiteral("房间底金:  10")));
        EXPECT_TRUE(lists.State[0].contains(QStringLiteral("总分：%1金币").arg(h.scores[1])))
            << lists.State[0].join('|').toStdString();
        EXPECT_EQ(lists.State[0].contains(QStringLiteral("黄庄")), h.winner == 0);
        EXPECT_EQ(heads.names[0].text(), QStringLiteral("雀友"));
    }
}

TEST(WholeHands, AHandThroughMicrosocks)
{
    Microsocks proxy;
    if (!proxy.start("usr", "secret"))
        GTEST_SKIP() << "microsocks is not available";
    Session s;
    const QString line = QStringLiteral("雀友$secret$127.0.0.1$PORT$翠屏厅$5$127.0.0.1$%1$usr$secret$0$$$0$0$1$%2$")
                             .arg(proxy.port())
                             .arg(s.goodsBase());
    ASSERT_TRUE(s.begin(Seating + "play 1 seed=4 me=2 turn=3 pace=0 draws=9 wait=20000\n", line));
    ASSERT_TRUE(s.playThrough(1)) << s.server->failure().toStdString();
    expectAnswered(s);
    EXPECT_TRUE(s.server->hands()[0].continued);
    EXPECT_EQ(s.handledHandBlocks(), s.server->played());
    EXPECT_EQ(s.count(CMD_HAND_RESULT), 3);
}

// The demo table's seating behind a proxy that the table server plays: the first
// connection's SOCKS5 handshake (user name "usr", password "secret") is scripted.
const QString ProxiedSeating = QString(Seating).replace(QStringLiteral("accept timeout=10000\n"), QStringLiteral(R"(accept timeout=10000
mode raw
expectbytes 4 timeout=10000
raw 05 02
expectbytes 12 timeout=10000
raw 01 00
expectbytes 10 timeout=10000
raw 05 00 00 01 7F 00 00 01 1F 40
mode blocks
)"));

// Hands with the link cut before, inside and after blocks, spread over the hands, and,
// through the proxy, inside the proxy handshakes of reconnects: each cut is followed by a
// silent reconnect, the server answers it and sends what the client missed, and the client
// handles every block of the hands exactly once, in order. CPQ_CUTS, CPQ_CUT_SEED and
// CPQ_CUT_HANDS choose other runs (then with whole walls).
void rideOutCuts(bool proxied, int ciCuts)
{
    const bool ci = !qEnvironmentVariableIsSet("CPQ_CUTS");
    const int cuts = ci ? ciCuts : qEnvironmentVariableIntValue("CPQ_CUTS");
    const int seed = qEnvironmentVariableIsSet("CPQ_CUT_SEED") ? qEnvironmentVariableIntValue("CPQ_CUT_SEED") : 1;
    const int hands = qEnvironmentVariableIsSet("CPQ_CUT_HANDS") ? qEnvironmentVariableIntValue("CPQ_CUT_HANDS") : 2;
    Session s;
    const QString play = QStringLiteral("play %1 seed=6 me=2 turn=3 pace=0 draws=%2 wait=20000 cuts=%3 cutseed=%4 socks=%5\n")
                             .arg(hands)
                             .arg(ci ? 12 : 0)
                             .arg(cuts)
                             .arg(seed)
                             .arg(proxied ? 1 : 0);
    const QString line = proxied ? QStringLiteral("雀友$secret$127.0.0.1$8000$翠屏厅$5$127.0.0.1$PORT$usr$secret$0$$$0$0$1$%1$")
                                       .arg(s.goodsBase())
                                 : QString();
    ASSERT_TRUE(s.begin((proxied ? ProxiedSeating : Seating) + play, line));
    QElapsedTimer wall;
    wall.start();
    ASSERT_TRUE(s.playThrough(static_cast<std::size_t>(hands), true, 100000 * hands)) << s.server->failure().toStdString();
    int made = 0, inHandshakes = 0, handsCut = 0;
    for (const HandSummary& h : s.server->hands()) {
        std::printf("%s\n", qPrintable(h.text()));
        made += h.cuts;
        inHandshakes += h.handshakeCuts;
        handsCut += h.cuts > 0 ? 1 : 0;
        EXPECT_TRUE(h.continued) << h.hand;
    }
    std::printf("%d cuts (%d in a proxy handshake) in %d hands, %d connections, %lld ms\n", made, inHandshakes, hands,
                s.server->connections(), static_cast<long long>(wall.elapsed()));
    if (ci) {
        EXPECT_EQ(made, cuts);
        EXPECT_EQ(handsCut, hands);
        if (proxied)
            EXPECT_GE(inHandshakes, 1);
    }
    // One new connection per cut; a reconnect block and its reply for each that got
    // through its handshake.
    EXPECT_EQ(s.server->connections(), 1 + made);
    EXPECT_EQ(s.server->handshakeCuts(), inHandshakes);
    EXPECT_EQ(static_cast<int>(s.received(28).size()), made - inHandshakes);
    EXPECT_EQ(s.count(CMD_RECONNECT_REPLY), made - inHandshakes);
    EXPECT_EQ(s.handledHandBlocks(), s.server->played());
    expectAnswered(s);
    EXPECT_FALSE(s.c.connection.reconnect.isVisible);
}

TEST(WholeHands, LinkCutsInHandsAreRiddenOutBySilentReconnects)
{
    rideOutCuts(false, 5);
}

TEST(WholeHands, LinkCutsThroughAProxyAndInsideItsHandshakesAreRiddenOut)
{
    rideOutCuts(true, 6);
}

// The played block the client answered: the last prompt to its seat with that sequence byte.
QByteArray promptAnswered(const Session& s, const QByteArray& answer)
{
    QByteArray found;
    for (const QByteArray& b : s.server->played())
        if (static_cast<unsigned char>(b[3]) == 6 && b[6] == answer[6] && b[7] == answer[7])
            found = b;
    return found;
}

// The client claims through its own buttons: offered the piao question it clicks 漂, offered
// a kong it presses 杠, offered a pung it presses 碰 and, once the server has granted it, throws
// its last concealed tile by a click. The server plays kongs too (in this seed another seat
// kongs and the client is offered one); each claim carries the offering prompt's sequence
// byte and echo stamp, the server broadcasts the meld for the client's seat (a kong with its
// replacement draw), and the client lays the pung down. CPQ_CLAIM_SEED picks another seed.
TEST(OnScreenWholeHands, TheClientClaimsThroughItsButtonsAtATableThatPlaysKongsAndPiao)
{
    Session s;
    Presser hand;
    CPQ_NEEDS_SCREEN(hand.input);
    const int seed = qEnvironmentVariableIsSet("CPQ_CLAIM_SEED") ? qEnvironmentVariableIntValue("CPQ_CLAIM_SEED") : 90;
    ASSERT_TRUE(s.begin(Seating + QStringLiteral("play 1 seed=%1 me=2 turn=3 pace=0 draws=14 wait=20000 kongs=1 piao=1\n").arg(seed)));
    Client& c = s.c;
    ASSERT_TRUE(exposed(c.form));
    const PlayerRecord& own = c.table.state.custom[0];
    int pungsPressed = 0, kongsPressed = 0, piaoClicked = 0, thrown = 0;
    bool discardNext = false, ownPiaoShown = false;
    int shotAt = -1;
    std::vector<TileSlot> meldsSeen; // the own record's pung slots at the picture
    const auto ownMelds = [&](std::int16_t state) {
        int n = 0;
        for (const TileSlot& t : own.tileSlots)
            n += t.state == state;
        return n;
    };
    s.everyTick = [&] {
        ClaimsState& cs = c.claims.state;
        // The player's presses on the shown table.
        TableView& v = c.form.table;
        if (c.dispatcher.state.isPiaoPrompt && v.imgPiao->isVisible()) {
            hand.press(*v.imgPiao);
            ++piaoClicked;
        } else if (cs.canDa[2] == 2 && v.Operation(2).isVisible()) {
            hand.press(v.Operation(2));
            ++kongsPressed;
        } else if (v.Gang(0).isVisible()) {
            hand.press(v.Gang(0)); // the first of the kongs offered
        } else if (cs.canDa[1] == 2 && v.Operation(1).isVisible()) {
            hand.press(v.Operation(1));
            ++pungsPressed;
            discardNext = true;
        } else if (discardNext && cs.isDiscardAllowed && v.Operation(5).isVisible()) {
            discardNext = false;
            const TileSlot& last = own.tileSlots.at(static_cast<std::size_t>(own.firstConcealed + own.sum - 1));
            hand.press(v.MJ_Image(last.image));
            ++thrown;
        }
        // The picture: the own pung meld and another seat's kong with its replacement.
        const bool otherKong = std::any_of(s.handled.begin(), s.handled.end(), [](const Message& m) {
            return m.info.cmd == CMD_OPERATION && m.info.seat != 2 && (m.info.Value[0] == 0x10 || m.info.Value[0] == 0x20);
        });
        if (shotAt < 0 && otherKong && ownMelds(SLOT_PUNG) >= 3)
            shotAt = s.ticks + 20;
        ownPiaoShown = ownPiaoShown || c.form.table.Piaoimg(0).isVisible();
        if (s.ticks == shotAt) {
            s.shot("pung-and-kong");
            for (const TileSlot& t : own.tileSlots)
                if (t.state == SLOT_PUNG)
                    meldsSeen.push_back(t);
        }
    };
    ASSERT_TRUE(s.playThrough(1, false)) << s.server->failure().toStdString();
    const HandSummary h = s.server->hands()[0];
    std::printf("%s\n", qPrintable(h.text()));
    EXPECT_EQ(h.clientTimeouts, 0);
    EXPECT_EQ(h.seqMismatches, 0);
    EXPECT_EQ(piaoClicked, 1);
    EXPECT_TRUE(h.clientAnsweredPiao);
    EXPECT_TRUE(h.piaoSeats & 2) << "the client's piao is announced";
    EXPECT_TRUE(ownPiaoShown);
    EXPECT_GE(pungsPressed, 1);
    EXPECT_EQ(h.clientClaims, pungsPressed + kongsPressed);
    EXPECT_GE(h.kongs - h.clientKongs, 1) << "another seat konged";
    EXPECT_GT(shotAt, 0);

    // The client's pung blocks: the claimed tile flagged three times, the offering prompt's
    // sequence byte and echo stamp, the own seat; each granted by a meld broadcast for seat 2.
    std::vector<QByteArray> pungs;
    for (const QByteArray& b : s.received(CMD_OPERATION))
        if (static_cast<unsigned char>(b[9]) == 8)
            pungs.push_back(b);
    ASSERT_EQ(static_cast<int>(pungs.size()), pungsPressed);
    std::vector<int> granted;
    for (const QByteArray& b : s.server->played())
        if (static_cast<unsigned char>(b[3]) == 7 && b[6] == 2 && static_cast<unsigned char>(b[9]) == 8)
            granted.push_back(static_cast<unsigned char>(b[15]));
    ASSERT_EQ(granted.size(), pungs.size());
    for (std::size_t i = 0; i < pungs.size(); ++i) {
        const QByteArray& b = pungs[i];
        const QByteArray prompt = promptAnswered(s, b);
        ASSERT_FALSE(prompt.isEmpty()) << "no prompt with the sequence byte " << int(b[7]);
        EXPECT_EQ(static_cast<unsigned char>(prompt[9]) & 8, 8) << "the prompt offered the pung";
        EXPECT_EQ(b.mid(260, 2), prompt.mid(260, 2)) << "the prompt's echo stamp";
        EXPECT_EQ(static_cast<unsigned char>(b[6]), 2);
        const QByteArray tile(1, static_cast<char>(granted[i]));
        EXPECT_EQ(b.mid(10, 6).toHex(' '), (QByteArray("\x20") + tile).repeated(3).toHex(' '));
    }
    // Its kongs: the offered kind, with the prompt's echo stamp, granted and followed by the
    // replacement draw that names the tile to the client.
    int kongClaims = 0;
    const std::vector<QByteArray> played = s.server->played();
    for (const QByteArray& b : s.received(CMD_OPERATION)) {
        const int op = static_cast<unsigned char>(b[9]);
        if (op != 0x10 && op != 0x20)
            continue;
        ++kongClaims;
        const QByteArray prompt = promptAnswered(s, b);
        ASSERT_FALSE(prompt.isEmpty());
        EXPECT_EQ(static_cast<unsigned char>(prompt[9]) & op, op);
        EXPECT_EQ(b.mid(260, 2), prompt.mid(260, 2));
        EXPECT_EQ(static_cast<unsigned char>(b[10]), 0x20);
        const auto grant = std::find_if(played.begin(), played.end(), [&](const QByteArray& p) {
            return static_cast<unsigned char>(p[3]) == 7 && p[6] == 2 && static_cast<unsigned char>(p[9]) == op;
        });
        ASSERT_NE(grant, played.end());
        EXPECT_EQ((*grant)[15], b[11]) << "the kong of the tile the client named";
        ASSERT_NE(grant + 1, played.end());
        EXPECT_EQ(static_cast<unsigned char>((*(grant + 1))[3]), 5);
        EXPECT_EQ((*(grant + 1))[6], 2);
        EXPECT_NE((*(grant + 1))[9], 0);
    }
    EXPECT_EQ(kongClaims, kongsPressed);
    EXPECT_EQ(h.clientKongs, kongsPressed);
    if (!qEnvironmentVariableIsSet("CPQ_CLAIM_SEED"))
        EXPECT_EQ(kongsPressed, 1);

    // Its discard after the claim, by the click: the tile the server broadcast.
    EXPECT_EQ(thrown, pungsPressed);
    EXPECT_GE(h.clientDiscards, thrown);
    expectAnswered(s);

    // The table: the own pung meld laid down with the granted tile.
    int meldOfTile = 0;
    for (const TileSlot& t : meldsSeen)
        meldOfTile += (t.code & 0xFF) == granted.front();
    EXPECT_EQ(meldOfTile, 3);
    EXPECT_EQ(s.handledHandBlocks(), s.server->played());
}

// The client shows its hand (亮倒) through its button: offered show-hand with its allowed
// discards, it presses 亮, marks the triplet in the dialog to keep it covered and confirms;
// the declaration carries the triplet after the prompt's sequence byte and echo stamp, the
// server keeps the triplet covered (command 11 kind 2, a new list), and the countdown's expiry
// throws the list's first tile, which the server broadcasts as the client's show-hand discard.
// CPQ_SHOW_SEED picks another seed.
TEST(OnScreenWholeHands, TheClientShowsItsHandThroughItsButtonAndTheTripletDialog)
{
    Session s;
    Presser hand;
    CPQ_NEEDS_SCREEN(hand.input);
    const int seed = qEnvironmentVariableIsSet("CPQ_SHOW_SEED") ? qEnvironmentVariableIntValue("CPQ_SHOW_SEED") : 39;
    ASSERT_TRUE(s.begin(Seating + QStringLiteral("play 1 seed=%1 me=2 turn=3 pace=0 draws=16 wait=20000 showhand=1\n").arg(seed)));
    Client& c = s.c;
    ASSERT_TRUE(exposed(c.form));
    int pressed = 0, confirmed = 0, shotAt = -1;
    bool modeAtShot = false;
    s.everyTick = [&] {
        if (c.claims.state.canDa[3] == 2 && c.form.table.Operation(3).isVisible() && c.table.turn.InputState == 0) {
            hand.press(c.form.table.Operation(3));
            ++pressed;
        } else if (isFrmAnDaoVisible(c.claims) && exposed(*c.claims.frmAnDao)) {
            // The first triplet ticked, then OK (a single triplet goes at its tick).
            const std::shared_ptr<FrmAnDao> w = c.claims.frmAnDao;
            hand.press(w->Image_pai(0));
            if (isFrmAnDaoVisible(c.claims)) {
                EXPECT_TRUE(w->Image1(0).isVisible()) << "the tick";
                hand.press(*w->imgOK);
            }
            ++confirmed;
        }
        if (shotAt < 0 && c.table.state.isHandShown[0] == 1)
            shotAt = s.ticks + 10;
        if (s.ticks == shotAt) {
            s.shot("show-hand");
            modeAtShot = c.table.state.isShowHandMode;
        }
    };
    ASSERT_TRUE(s.playThrough(1, false)) << s.server->failure().toStdString();
    const HandSummary h = s.server->hands()[0];
    std::printf("%s\n", qPrintable(h.text()));
    EXPECT_EQ(h.clientTimeouts, 0);
    EXPECT_EQ(h.seqMismatches, 0);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(h.showHand, 2);
    EXPECT_GT(shotAt, 0) << "the own show-hand discard came back";

    // The declaration: a command 7 with the show-hand mark, the covered triplets and their
    // tiles, after the offering prompt's sequence byte and echo stamp.
    std::vector<QByteArray> declarations;
    for (const QByteArray& b : s.received(CMD_OPERATION))
        if (static_cast<unsigned char>(b[16]) == 1)
            declarations.push_back(b);
    ASSERT_EQ(declarations.size(), 1u);
    const QByteArray& d = declarations[0];
    const QByteArray prompt = promptAnswered(s, d);
    ASSERT_FALSE(prompt.isEmpty());
    EXPECT_EQ(static_cast<unsigned char>(prompt[16]), 1) << "the prompt offered show-hand";
    EXPECT_EQ(d.mid(260, 2), prompt.mid(260, 2));
    EXPECT_EQ(static_cast<unsigned char>(d[6]), 2);
    EXPECT_EQ(static_cast<unsigned char>(d[17]), confirmed);
    std::vector<int> list;
    for (int k = 0; k < static_cast<unsigned char>(d[17]); ++k)
        list.push_back(static_cast<unsigned char>(d[20 + k]));
    EXPECT_EQ(list, h.clientShowHandList);

    // The server's answer and the show-hand discard: 11 kind 2 when a triplet stays covered
    // (10 otherwise), then the client's discard from the answer's list, broadcast with the
    // show-hand mark; the client is in show-hand mode with its own hand shown (until the
    // next hand's table is cleared).
    const std::vector<QByteArray> played = s.server->played();
    const auto answer = std::find_if(played.begin(), played.end(), [](const QByteArray& b) {
        return static_cast<unsigned char>(b[3]) == 10 || static_cast<unsigned char>(b[3]) == 11;
    });
    ASSERT_NE(answer, played.end());
    EXPECT_EQ(static_cast<unsigned char>((*answer)[3]), list.empty() ? 10 : 11);
    const auto shown = std::find_if(answer, played.end(), [](const QByteArray& b) {
        return static_cast<unsigned char>(b[3]) == 2 && b[6] == 2 && b[16] == 1;
    });
    ASSERT_NE(shown, played.end());
    const QByteArray& allowed = list.empty() ? prompt : *answer;
    EXPECT_EQ((*shown)[15], allowed[20]) << "the countdown threw the list's first tile";
    EXPECT_EQ(static_cast<unsigned char>((*shown)[17]), list.size());
    EXPECT_TRUE(modeAtShot);
    expectAnswered(s);
    EXPECT_EQ(s.handledHandBlocks(), s.server->played());
}

// Whole hands at the demo table played by the player's presses only: a press on a chosen slot
// every own turn, every claim offered taken by its button (the first of several kongs), the
// other prompts passed by 过, piao chosen by 漂 and the next hand asked for by its button. The
// server never has to play a turn for the client, and counts the claims the client made.
TEST(OnScreenWholeHands, HandsAtTheDemoTablePlayedByPressesOnly)
{
    Session s;
    Presser hand;
    CPQ_NEEDS_SCREEN(hand.input);
    ASSERT_TRUE(s.begin(Seating + "play 2 seed=11 me=2 turn=3 pace=0 draws=40 wait=20000 kongs=1 showhand=1 piao=1\n"));
    Client& c = s.c;
    ASSERT_TRUE(exposed(c.form));
    int discards = 0, claims = 0, passes = 0, piao = 0, turns = 0;
    std::int16_t newGameFor = 0;
    s.everyTick = [&] {
        TableView& v = c.form.table;
        const ClaimsState& cs = c.claims.state;
        const DispatchState& d = c.dispatcher.state;
        const PlayerRecord& own = c.table.state.custom[0];
        const bool prompt = c.table.turn.InputState == 0;
        if (d.isPiaoPrompt && v.imgPiao->isVisible()) {
            hand.press(*v.imgPiao);
            ++piao;
        } else if (v.Gang(0).isVisible()) {
            hand.press(v.Gang(0));
        } else if (prompt && cs.canDa[4] == 2 && v.Operation(4).isVisible()) {
            hand.press(v.Operation(4));
            ++claims;
        } else if (prompt && cs.canDa[2] == 2 && v.Operation(2).isVisible()) {
            hand.press(v.Operation(2));
            ++claims;
        } else if (prompt && cs.canDa[1] == 2 && v.Operation(1).isVisible()) {
            hand.press(v.Operation(1));
            ++claims;
        } else if (cs.isDiscardAllowed && v.Operation(5).isVisible() && own.sum > 0) {
            // A slot chosen by the turn's number, the newest tile among them now and then.
            const int slot = 1 + (5 * turns++) % own.sum;
            hand.press(v.MJ_Image(own.tileSlots.at(static_cast<std::size_t>(own.firstConcealed + slot - 1)).image));
            ++discards;
        } else if (prompt && v.Operation(5).isVisible() && v.Operation(5).isEnabled()) {
            hand.press(v.Operation(5));
            ++passes;
        } else if (!d.AnNiuLocked[2] && !d.isPlaying && d.HandNumber > newGameFor && c.form.AnNiu(2).isVisible()) {
            newGameFor = d.HandNumber;
            hand.press(c.form.AnNiu(2));
        }
    };
    ASSERT_TRUE(s.playThrough(2, false)) << s.server->failure().toStdString();
    int serverDiscards = 0, serverClaims = 0;
    for (const HandSummary& h : s.server->hands()) {
        std::printf("%s\n", qPrintable(h.text()));
        EXPECT_EQ(h.clientTimeouts, 0);
        EXPECT_EQ(h.seqMismatches, 0);
        serverDiscards += h.clientDiscards;
        serverClaims += h.clientClaims;
    }
    EXPECT_TRUE(s.server->hands()[0].continued) << "the new-game button asked for the next hand";
    EXPECT_GT(discards, 10);
    EXPECT_EQ(serverDiscards, discards);
    EXPECT_EQ(serverClaims, claims);
    EXPECT_EQ(piao, 2);
}

// Another seat shows its hand with a discard: the client marks the seat's hand shown, keeps
// its hint list (the tiles it waits for) and lays its tiles face up, while its own turns go
// on by its time-out play.
TEST(WholeHands, AnotherSeatShowsItsHandToTheClient)
{
    Session s;
    ASSERT_TRUE(s.begin(Seating + "play 1 seed=1 me=2 turn=3 pace=0 draws=12 wait=20000 showhand=1\n"));
    Client& c = s.c;
    int shotAt = -1;
    TableState seen;
    s.everyTick = [&] {
        const TableState& t = c.table.state;
        if (shotAt < 0 && (t.isHandShown[1] == 1 || t.isHandShown[2] == 1)) {
            shotAt = s.ticks + 20;
            seen = t;
        }
        if (s.ticks == shotAt)
            s.shot("other-show-hand");
    };
    ASSERT_TRUE(s.playThrough(1, false)) << s.server->failure().toStdString();
    const HandSummary h = s.server->hands()[0];
    std::printf("%s\n", qPrintable(h.text()));
    ASSERT_EQ(h.showHand, 4);
    const std::vector<QByteArray> played = s.server->played();
    const auto shown = std::find_if(played.begin(), played.end(), [](const QByteArray& b) {
        return static_cast<unsigned char>(b[3]) == 2 && b[16] == 1;
    });
    ASSERT_NE(shown, played.end());
    EXPECT_EQ((*shown)[6], 4);
    ASSERT_GT(shotAt, 0);
    // Seat 4 sits at the right of seat 2: position 2.
    EXPECT_EQ(seen.isHandShown[2], 1);
    EXPECT_EQ(seen.isHandShown[0], 0);
    const int hints = static_cast<unsigned char>((*shown)[46]);
    ASSERT_GT(hints, 0);
    EXPECT_EQ(seen.HintTiles[2][0], hints);
    for (int k = 1; k <= hints; ++k)
        EXPECT_EQ(seen.HintTiles[2][static_cast<std::size_t>(k)], static_cast<unsigned char>((*shown)[46 + k])) << k;
    // Its face-up tiles are the block's.
    const PlayerRecord& right = seen.custom[2];
    const int open = static_cast<unsigned char>((*shown)[18]);
    ASSERT_EQ(right.sum, open);
    std::vector<int> laid, sent;
    for (int k = 0; k < open; ++k) {
        laid.push_back(right.tileSlots.at(static_cast<std::size_t>(right.firstConcealed + k)).code & 0xFF);
        sent.push_back(static_cast<unsigned char>((*shown)[20 + k]));
    }
    std::sort(laid.begin(), laid.end());
    EXPECT_EQ(laid, sent);
    expectAnswered(s);
    EXPECT_EQ(s.handledHandBlocks(), s.server->played());
}

// A spectator watching seat 2 sees the whole hand and sends nothing of the game.
TEST(WholeHands, ASpectatorWatchesAWholeHand)
{
    Session s;
    const QString script = QStringList{"accept timeout=10000", "expect 18 timeout=10000", "send 18 v=0,8,0,1",
                                       seatedUserLine(1, bytesOf(LiSi), LiSi, 7), seatedUserLine(2, bytesOf(QuYou), QuYou, 123456),
                                       seatedUserLine(4, bytesOf(Long16), WangWu, 9), "pause 300",
                                       "play 1 seed=8 me=2 watch=1 pace=0 draws=15"}
                               .join('\n');
    ASSERT_TRUE(s.begin(script, QStringLiteral("看客$t$127.0.0.1$PORT$翠屏厅$123456")));
    ASSERT_TRUE(s.c.connection.commandLine.isSpectator);
    ASSERT_TRUE(s.playThrough(1, false));
    // The last blocks reach the client after the server's summary.
    for (int i = 0; i < 2000 && s.handledHandBlocks().size() < s.server->played().size(); ++i)
        s.tick();
    EXPECT_EQ(s.handledHandBlocks(), s.server->played());
    EXPECT_EQ(s.c.table.state.custom[0].seat, 2);
    EXPECT_EQ(s.c.dispatcher.state.HandNumber, 1);
    EXPECT_EQ(s.count(CMD_HAND_RESULT), 3);
    for (int cmd : {2, 7, 16})
        EXPECT_TRUE(s.received(cmd).empty()) << "cmd " << cmd;
    s.shot("spectator");
}

// Memory of this process in KiB: the resident set and its peak.
std::pair<long, long> memoryKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    long rss = -1, peak = -1;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n')) {
            if (l.startsWith("VmRSS:"))
                rss = l.mid(6).trimmed().split(' ').first().toLong();
            if (l.startsWith("VmHWM:"))
                peak = l.mid(6).trimmed().split(' ').first().toLong();
        }
    return {rss, peak};
}

// The soak, not run by default: CPQ_SOAK_HANDS=1000 plays that many whole hands in this
// one client as fast as the pacing allows and reports the memory after the tenth and the
// last hand, the peak, the hands finished and any hand that did not end within its time.
TEST(WholeHands, Soak)
{
    const int hands = qEnvironmentVariableIntValue("CPQ_SOAK_HANDS");
    if (hands <= 0)
        GTEST_SKIP() << "set CPQ_SOAK_HANDS to run the soak";
    Session s;
    ASSERT_TRUE(s.begin(Seating + QStringLiteral("play %1 seed=%2 me=2 turn=3 pace=0 wait=20000\n")
                                      .arg(hands)
                                      .arg(qEnvironmentVariableIsSet("CPQ_SOAK_SEED") ? qEnvironmentVariableIntValue("CPQ_SOAK_SEED") : 1)));
    // The table server runs in this process: it keeps no history, and neither does the
    // session, so the memory is the client's.
    s.server->keepHistory(false);
    s.c.dispatcher.hooks.seen = nullptr;
    s.eager = true;
    // A hand ends within 6000 ticks (300 s of the client's clock) or counts as stuck.
    constexpr int HandTicks = 6000;
    long afterTenth = -1;
    int stuck = 0;
    std::size_t done = 0;
    std::int16_t pressedFor = 0;
    int handStart = 0;
    QElapsedTimer wall;
    wall.start();
    while (done < static_cast<std::size_t>(hands)) {
        s.tick();
        // What the program's event loop does between its ticks: posted events (repaints,
        // layouts, deferred deletions) and the window system's (exposures of the windows
        // shown and hidden) are delivered, so they do not pile up. Timers and socket
        // notices stay with the test's clock and queued socket.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DispatchState& d = s.c.dispatcher.state;
        if (!d.AnNiuLocked[2] && !d.isPlaying && d.HandNumber > pressedFor) {
            pressedFor = d.HandNumber;
            AnNiu_Click(s.c.shell, 2);
        }
        const std::size_t now = s.server->handsFinished();
        if (now > done) {
            done = now;
            handStart = s.ticks;
            // The fakes' records of the client's waits and lobby posts are the test's, not
            // the client's memory.
            s.fp.waits.sleeps.clear();
            s.lobby.posts.clear();
            if (done == 10)
                afterTenth = memoryKiB().first;
            if (done == 10 || done % 50 == 0) {
                // The heap's own account beside the resident size: blocks in use, free
                // memory held in the heap, blocks mapped on their own.
                const struct mallinfo2 mi = mallinfo2();
                const auto [rss, peak] = memoryKiB();
                std::printf("soak: %zu hands, %lld s, rss %ld KiB (peak %ld), heap in use %zu KiB, free in heap %zu KiB, "
                            "mapped %zu KiB\n",
                            done, wall.elapsed() / 1000, rss, peak, mi.uordblks / 1024, mi.fordblks / 1024, mi.hblkhd / 1024);
                std::fflush(stdout);
            }
        } else if (s.ticks - handStart > HandTicks) {
            ++stuck;
            std::printf("soak: hand %zu did not end within its time\n", done + 1);
            break;
        }
    }
    const auto [last, peak] = memoryKiB();
    std::printf("soak: %zu hands finished in %lld s, %d stuck; rss after the tenth %ld KiB, after the last %ld KiB, "
                "peak %ld KiB\n",
                done, wall.elapsed() / 1000, stuck, afterTenth, last, peak);
    EXPECT_EQ(stuck, 0);
    EXPECT_EQ(done, static_cast<std::size_t>(hands));
    if (hands >= 10)
        EXPECT_LE(last - afterTenth, 1024);
}

} // namespace
} // namespace cpq::test
