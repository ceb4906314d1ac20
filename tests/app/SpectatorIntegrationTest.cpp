// A spectator at the scripted table server: a real login, then the watched table's seats,
// the hand start as the table lays it out, deals, draws, discards, a pung and a kong over
// loopback. The watcher sends nothing of its own; the table can be saved as a picture.
#include "support/Names.h"
#include "PlayedTableFixture.h"
#include "app/StartupFixture.h"
#include "connection/Pump.h"
#include "protocol/Commands.h"
#include "support/Blocks.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QPixmap>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

QString line(int cmd, int seat, std::array<int, 4> v)
{
    return QStringLiteral("send %1 seat=%2 v=%3,%4,%5,%6").arg(cmd).arg(seat).arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

TEST(SpectatorIntegrationTest, AWatcherSeesTheTableMoveAndSendsNothing)
{
    QStringList script{"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1",
                       seatedUserLine(1, bytesOf(LiSi), LiSi, 7), seatedUserLine(2, bytesOf(QuYou), QuYou, 123456), seatedUserLine(4, bytesOf(Long16), WangWu, 9),
                       "pause 400", line(CMD_HAND_START, 2, {0, 3, 4, 0})};
    for (int seat : {2, 1, 4})
        script << line(CMD_DEAL, seat, {0x11, 0x12, 0x13, 0x14});
    for (int seat : {2, 1, 4})
        script << line(CMD_DEAL, seat, {0x14, 0x14, 0x23, 0x23});
    script << line(CMD_DRAW, 2, {0, 0, 0, 0x29})   // the code in Value(3)
           << line(CMD_DISCARD, 2, {0, 0, 0, 0x29})
           << line(CMD_DRAW, 4, {0, 0, 0, 0})
           << line(CMD_DISCARD, 4, {0, 0, 0, 0x23})
           << line(CMD_OPERATION, 1, {8, 0x23, 0x23, 0x23}) // the left seat's pung
           << line(CMD_DISCARD, 1, {0, 0, 0, 0x14})
           << line(CMD_OPERATION, 2, {0x10, 0x14, 0x14, 0x14}) // the watched seat's kong
           << line(CMD_DRAW, 2, {0x35, 0, 0, 0})            // its replacement, code in Value(0)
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
    std::vector<int> handled;
    c.dispatcher.hooks.seen = [&](const Message& m) { handled.push_back(m.info.cmd); };
    t.load(QStringLiteral("看客$t$127.0.0.1$%1$翠屏厅$123456").arg(server.port()));
    ASSERT_TRUE(c.connection.commandLine.isSpectator);
    auto tickUntil = [&](std::size_t count) {
        for (int i = 0; i < 3000 && handled.size() < count; ++i) { // a minute's safety net
            sock.step(20);
            TimerBong_Timer(c.connection);
        }
        return handled.size() >= count;
    };

    // The login reply, the three seats and the hand start.
    ASSERT_TRUE(tickUntil(5)) << server.failure().toStdString();
    TableState& st = c.table.state;
    EXPECT_EQ(st.custom[0].seat, 2);
    EXPECT_EQ(st.custom[1].name, nameOf(LiSi));
    EXPECT_EQ(st.custom[2].name, nameOf(Long16));

    // The hand as the table laid it out at its start: the rows of the three seats, each
    // discard row beside the end of the wall side in front of it, and the wall's two ends
    // from the dice. The watched seat (position 0) deals with the dice 0, 3, 4, 0, shown and
    // counted as 1, 3, 4, 1: the front end ((0 + 13 - 1 - 3) mod 4 * 17 + 4 + 1) * 2 = 44,
    // the back end 42.
    const int handLeft[] = {19, 163, 942}, handTop[] = {564, 192, 560};
    const int discardLeft[] = {392, 314, 688}, discardTop[] = {443, 285, 380};
    for (int p = 0; p < 3; ++p) {
        const PlayerRecord& r = st.custom[p];
        EXPECT_EQ(r.handLeft, handLeft[p]) << p;
        EXPECT_EQ(r.handTop, handTop[p]) << p;
        EXPECT_EQ(r.discardLeft, discardLeft[p]) << p;
        EXPECT_EQ(r.discardStartLeft, discardLeft[p]) << p;
        EXPECT_EQ(r.discardTop, discardTop[p]) << p;
        EXPECT_EQ(r.discardStartTop, discardTop[p]) << p;
        EXPECT_EQ(r.meldCursor, p == 0 ? 3 : 4) << p;
        EXPECT_EQ(r.firstConcealed, 4) << p;
    }
    EXPECT_TRUE(st.custom[0].isDealer);
    const int front = 44, back = 42;
    EXPECT_EQ(st.WallFront, front);
    EXPECT_EQ(st.WallBack, back);

    ASSERT_TRUE(tickUntil(5 + 6 + 8)) << server.failure().toStdString();
    const PlayerRecord& w = st.custom[0];
    const PlayerRecord& l = st.custom[1];
    const PlayerRecord& r = st.custom[2];
    const TableView& v = c.form.table;
    auto img = [&](int i) -> const kit::ImageItem& { return v.MJ_Image(i); };

    // The deals: the watched seat's codes, every hand face down, the front end moved on 24.
    EXPECT_EQ(w.tileSlots[4].code, 0x11);
    EXPECT_EQ(w.tileSlots[8].code, 0x14);
    EXPECT_EQ(r.tileSlots[4].code, 0) << "no codes for the other seats";

    EXPECT_EQ(w.tileSlots[4].image, front) << "the first deal takes the front end's image";
    EXPECT_EQ(st.WallFront, front + 24 + 2) << "24 dealt, 2 drawn";

    // The watched seat drew 0x29 (the front end's image after the deals) and discarded it:
    // the drawn image lies in its row.
    const int drawn = front + 24;
    EXPECT_EQ(img(drawn).pictureId(), 201 + 36 * 0 + 1 * 9 + 9 - 1);
    EXPECT_NEAR(img(drawn).left(), 392, 1e-9);
    EXPECT_NEAR(img(drawn).top(), 443, 1e-9);
    EXPECT_EQ(w.discardLeft, 392 + 36);

    // The right seat's discard (the next image) was punged by the left seat.
    EXPECT_EQ(l.meldCursor, 7);
    EXPECT_EQ(l.tileSlots[4].image, drawn + 1);
    for (int k = 2; k <= 4; ++k) {
        const kit::ImageItem& m = img(l.tileSlots[k].image);
        EXPECT_NEAR(m.top(), 192 + k * (35 - 17.0), 1e-9);
        EXPECT_NEAR(m.left(), 163 - 5.0 * k, 1e-9);
        EXPECT_EQ(m.pictureId(), 201 + 36 + 9 + 2);
    }
    EXPECT_EQ(r.discardLeft, 688) << "the claimed tile's place is the right seat's next";
    EXPECT_EQ(r.discardTop, 380);
    EXPECT_EQ(st.RightSeatDiscardCount, 0);

    // The watched seat's kong of the left seat's 0x14, then its replacement from the back end.
    EXPECT_EQ(w.meldCursor, 6);
    EXPECT_EQ(w.firstConcealed, 7);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(img(w.tileSlots[k].image).pictureId(), 201 + 3);
    EXPECT_EQ(l.discardLeft, 314);
    const TileSlot& replacement = w.tileSlots[w.firstConcealed + w.sum - 1];
    EXPECT_EQ(replacement.image, back) << "the back end's first image";
    EXPECT_EQ(replacement.code, 0x35);
    EXPECT_NEAR(img(back).left(), 19 + 48.0 * (w.firstConcealed + w.sum - 1) + 24, 1e-9);
    EXPECT_EQ(st.WallBack, back + 1);
    EXPECT_TRUE(st.DrawFromFront);

    // After its login the watcher sent nothing but keep-alive blocks.
    const auto blocks = server.blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front().command(), CMD_LOGIN);
    for (std::size_t i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i].command(), CMD_KEEPALIVE);

    const QString out = qEnvironmentVariable("CPQ_SCREENSHOT_DIR");
    if (!out.isEmpty())
        c.form.surface()->grab().save(out + "/spectator-table.png");
}

// A watcher of the table "看客" over loopback, with the watched user id 123456 at seat bit 2,
// 李四 at 1 (left) and 王五 at 4 (right).
struct Watcher : PlayedTable {
    int endedWith = -1; // the exit status once the client ended

    static QStringList seating()
    {
        return {"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1",
                seatedUserLine(1, bytesOf(LiSi), LiSi, 7), seatedUserLine(2, bytesOf(QuYou), QuYou, 123456),
                seatedUserLine(4, bytesOf(Long16), WangWu, 9)};
    }
    // A hand from its start with the watched seat dealing: three rounds of deals, the four
    // draws of the deal, then a pung, a direct kong with its replacement, a concealed kong,
    // an added kong and a chow, each on the table as a watcher sees a whole hand.
    static QStringList wholeHand()
    {
        QStringList s{line(CMD_HAND_START, 2, {0, 3, 4, 0})};
        for (int round = 0; round < 3; ++round)
            for (int seat : {2, 4, 1})
                s << line(CMD_DEAL, seat, {0x11, 0x12, 0x13, 0x14});
        s << line(CMD_DRAW, 2, {0, 0, 0, 0x21}) << line(CMD_DRAW, 4, {}) << line(CMD_DRAW, 1, {})
          << line(CMD_DRAW, 2, {0, 0, 0, 0x22});
        s << line(CMD_DISCARD, 2, {0, 0, 0, 0x23}) << line(CMD_OPERATION, 4, {8, 0x23, 0x23, 0x23})
          << line(CMD_DISCARD, 4, {0, 0, 0, 0x14}) << line(CMD_OPERATION, 1, {0x10, 0x14, 0x14, 0x14})
          << line(CMD_DRAW, 1, {}) << line(CMD_OPERATION, 1, {0x20, 0x16, 0x16, 0x16})
          << line(CMD_DRAW, 1, {}) << line(CMD_DISCARD, 1, {0, 0, 0, 0x29})
          << line(CMD_DRAW, 2, {0, 0, 0, 0x23}) << line(CMD_OPERATION, 2, {0x40, 0, 0, 0x15})
          << line(CMD_DRAW, 2, {0, 0, 0, 0x27}) << line(CMD_DISCARD, 2, {0, 0, 0, 0x27})
          << line(CMD_OPERATION, 4, {4, 0x26, 0x27, 0x28});
        return s;
    }
    static std::size_t sends(const QStringList& script)
    {
        return static_cast<std::size_t>(std::count_if(script.begin(), script.end(),
                                                      [](const QString& l) { return l.startsWith("send "); }));
    }

    void watch(const QStringList& script)
    {
        begin(script, QStringLiteral("看客$t$127.0.0.1$%1$翠屏厅$123456"));
        ASSERT_TRUE(c.connection.commandLine.isSpectator);
    }
    // Runs the pump until the dispatcher has handled `count` messages or the client ended.
    bool watchUntil(std::size_t count)
    {
        for (int i = 0; i < 3000 && handled.size() < count && endedWith < 0; ++i) {
            try {
                tick();
            } catch (const ProcessEnded& e) {
                endedWith = e.code;
            }
        }
        return handled.size() >= count;
    }

    // What the watcher sees of the 84 tiles: shown or not, the picture and the place.
    struct Tile {
        bool visible;
        int picture;
        QRectF place;
        bool operator==(const Tile&) const = default;
    };
    std::vector<Tile> tiles()
    {
        std::vector<Tile> v;
        for (int i = 0; i < 84; ++i) {
            const kit::ImageItem& m = c.form.table.MJ_Image(i);
            v.push_back({m.isVisible(), m.pictureId(), m.geometry()});
        }
        return v;
    }
};

// A differing tile, for the failure message.
std::string firstDifference(const std::vector<Watcher::Tile>& a, const std::vector<Watcher::Tile>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!(a[i] == b[i]))
            return QStringLiteral("tile %1: shown %2/%3, picture %4/%5, at %6,%7/%8,%9")
                .arg(i).arg(a[i].visible).arg(b[i].visible).arg(a[i].picture).arg(b[i].picture)
                .arg(a[i].place.left()).arg(a[i].place.top()).arg(b[i].place.left()).arg(b[i].place.top())
                .toStdString();
    return {};
}

TEST(SpectatorIntegrationTest, AWatcherWhoJoinsMidHandKeepsWatchingAndSeesTheNextHandWhole)
{
    // What a watcher from the hand's start sees of it.
    std::vector<Watcher::Tile> whole;
    {
        Watcher ref;
        const QStringList script = Watcher::seating() + Watcher::wholeHand() + QStringList{"pause 300"};
        ref.watch(script);
        ASSERT_TRUE(ref.watchUntil(Watcher::sends(script))) << ref.server->failure().toStdString();
        EXPECT_EQ(ref.endedWith, -1);
        whole = ref.tiles();
        EXPECT_EQ(ref.c.table.state.custom[1].meldCursor, 10) << "the left seat's two kongs";
    }

    // The same hand seen by a watcher who came in while the hand before it ran: it knows no
    // tile of the seats that had theirs before it came, and sees claims and kongs of them.
    Watcher w;
    const QStringList midHand{
        line(CMD_DISCARD, 4, {0, 0, 0, 0x23}),              // the right seat: no tile here
        line(CMD_OPERATION, 1, {8, 0x23, 0x23, 0x23}),      // its pung by the left seat
        line(CMD_DISCARD, 1, {0, 0, 0, 0x14}),
        line(CMD_OPERATION, 2, {0x10, 0x14, 0x14, 0x14}),   // the watched seat's kong of it
        line(CMD_DRAW, 2, {0, 0, 0, 0x25}),                 // its replacement: one tile known
        line(CMD_OPERATION, 2, {0x20, 0x25, 0x25, 0x25}),   // a concealed kong of four
        line(CMD_OPERATION, 4, {0x40, 0, 0, 0x15}),         // the right seat sets a red dragon aside
        line(CMD_DISCARD, 2, {0, 0, 0, 0x25}),              // the known tile: shown in its row
        line(CMD_OPERATION, 1, {4, 0x24, 0x25, 0x26}),      // a chow of it by the left seat
        line(CMD_DRAW, 1, {}), line(CMD_DRAW, 1, {}), line(CMD_DRAW, 1, {}),
        line(CMD_DRAW, 2, {0, 0, 0, 0x26}), line(CMD_DISCARD, 2, {0, 0, 0, 0x26}),
        line(CMD_DISCARD, 4, {0, 0, 0, 0x17}),              // again a seat with no tile here
        line(CMD_OPERATION, 1, {8, 0x17, 0x17, 0x17}),      // punged by a seat with three known
    };
    const QStringList script = Watcher::seating() + midHand + QStringList{"pause 2000"} + Watcher::wholeHand() +
                               QStringList{"pause 300"};
    w.watch(script);
    const std::size_t seated = Watcher::sends(Watcher::seating());
    ASSERT_TRUE(w.watchUntil(seated)) << w.server->failure().toStdString();
    TableState& st = w.c.table.state;
    const std::vector<Watcher::Tile> before = w.tiles();
    const PlayerRecord left = st.custom[1];

    // Up to the watched seat's discard of its one known tile: nothing moved but that tile.
    ASSERT_TRUE(w.watchUntil(seated + 8)) << w.server->failure().toStdString();
    ASSERT_EQ(w.endedWith, -1) << "a claim of a tile this table does not show ends nothing";
    const int shown = st.LastDiscardImage;
    ASSERT_GE(shown, 0);
    EXPECT_EQ(w.img(shown).pictureId(), 201 + 1 * 9 + 5 - 1) << "the watched seat's 0x25 face up";
    EXPECT_TRUE(w.img(shown).isVisible());
    std::vector<Watcher::Tile> now = w.tiles();
    for (int i = 0; i < 84; ++i)
        if (i != shown)
            EXPECT_EQ(now[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]) << "tile " << i;
    for (const PlayerRecord& r : st.custom)
        EXPECT_GE(r.sum, 0) << "no seat's count goes below none";

    // A chow of it by a seat with no tile here; the watched seat's next discard; then the pung
    // of a discard that is not on the table by a seat that holds three tiles here: both
    // discards of the watched seat stay in their row.
    ASSERT_TRUE(w.watchUntil(seated + 14)) << w.server->failure().toStdString();
    const int second = st.LastDiscardImage;
    ASSERT_GE(second, 0);
    ASSERT_NE(second, shown);
    const QRectF firstPlace = w.img(shown).geometry(), secondPlace = w.img(second).geometry();
    ASSERT_TRUE(w.watchUntil(seated + midHand.size())) << w.server->failure().toStdString();
    ASSERT_EQ(w.endedWith, -1);
    EXPECT_EQ(w.img(shown).geometry(), firstPlace);
    EXPECT_EQ(w.img(shown).pictureId(), 201 + 1 * 9 + 5 - 1);
    EXPECT_EQ(w.img(second).geometry(), secondPlace);
    EXPECT_EQ(w.img(second).pictureId(), 201 + 1 * 9 + 6 - 1);
    EXPECT_EQ(st.custom[1].sum, 3);
    EXPECT_EQ(st.custom[1].meldCursor, left.meldCursor) << "no meld was laid";
    EXPECT_EQ(st.custom[1].firstConcealed, left.firstConcealed);

    // The next hand, shown as to a watcher who saw it from its start.
    ASSERT_TRUE(w.watchUntil(Watcher::sends(script))) << w.server->failure().toStdString();
    ASSERT_EQ(w.endedWith, -1);
    EXPECT_EQ(st.custom[1].meldCursor, 10);
    const std::vector<Watcher::Tile> next = w.tiles();
    EXPECT_TRUE(next == whole) << firstDifference(next, whole);
    for (const auto& b : w.server->blocks())
        EXPECT_TRUE(b.command() == CMD_LOGIN || b.command() == CMD_KEEPALIVE) << b.command();
}

TEST(SpectatorIntegrationTest, AnImpossibleTableEndsWithTheErrorStatusAndTheLobbyBack)
{
    struct Case {
        const char* what;
        QStringList lines;
    };
    QStringList pastLastSlot, pastLastPile;
    for (int k = 0; k < 4; ++k) // 16 tiles from slot 4 on: the fourth deal passes slot 17
        pastLastSlot << line(CMD_DEAL, 1, {0x11, 0x12, 0x13, 0x14});
    for (int k = 0; k < 3; ++k)
        pastLastPile << line(CMD_DEAL, 1, {0x15, 0x15, 0x15, 0x15});
    for (int k = 0; k < 9; ++k) // eight places on a seat's red-dragon pile
        pastLastPile << line(CMD_OPERATION, 1, {0x40, 0, 0, 0x15});
    const Case cases[] = {{"a slot past 17", pastLastSlot}, {"a pile entry past 7", pastLastPile}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Watcher w;
        const QStringList script = Watcher::seating() + QStringList{line(CMD_HAND_START, 2, {0, 3, 4, 0})} + k.lines +
                                   QStringList{"pause 300"};
        w.watch(script);
        w.watchUntil(Watcher::sends(script) + 1);
        EXPECT_EQ(w.handled.size(), Watcher::sends(script)) << "the last message ends the client";
        EXPECT_EQ(w.endedWith, ExitOnError);
        EXPECT_EQ(w.lobby.restored, std::vector<WindowHandle>{w.lobbyWindow});
        EXPECT_TRUE(w.fp.messageBox.shown.empty()) << "the watcher's end shows no box";
    }
}

} // namespace
} // namespace cpq::test
