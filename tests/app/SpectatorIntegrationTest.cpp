// A spectator at the scripted table server: a real login, then the watched table's seats,
// deals, draws, discards, a pung and a kong over loopback. The watcher sends nothing of its
// own; the table can be saved as a picture.
#include "app/StartupFixture.h"
#include "connection/Pump.h"
#include "protocol/Commands.h"
#include "support/Blocks.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QPixmap>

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
                       seatedUserLine(1, "li", "李四", 7), seatedUserLine(2, "abc", "abc", 123456), seatedUserLine(4, "wang", "王五", 9),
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
        for (int i = 0; i < 600 && handled.size() < count; ++i) {
            sock.step(20);
            TimerBong_Timer(c.connection);
        }
        return handled.size() >= count;
    };

    // The login reply, the three seats and the hand start.
    ASSERT_TRUE(tickUntil(5)) << server.failure().toStdString();
    TableState& st = c.table.state;
    EXPECT_EQ(st.custom[0].seat, 2);
    EXPECT_EQ(st.custom[1].name, "li");
    EXPECT_EQ(st.custom[2].name, "wang");

    // The hand as the table lays it out at its start.
    const int handLeft[] = {19, 163, 942}, handTop[] = {564, 192, 560};
    const int discardLeft[] = {392, 230, 760}, discardTop[] = {443, 200, 480};
    for (int p = 0; p < 3; ++p) {
        PlayerRecord& r = st.custom[p];
        r.handLeft = handLeft[p];
        r.handTop = handTop[p];
        r.discardLeft = r.discardStartLeft = discardLeft[p];
        r.discardTop = r.discardStartTop = discardTop[p];
        r.meldCursor = p == 0 ? 3 : 4;
        r.firstConcealed = 4;
    }
    st.WallFront = 10;
    st.WallBack = (10 + 82) % 84;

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

    // The watched seat drew 0x29 (image 34) and discarded it: the drawn image lies in its row.
    EXPECT_EQ(img(34).pictureId(), 201 + 36 * 0 + 1 * 9 + 9 - 1);
    EXPECT_NEAR(img(34).left(), 392, 1e-9);
    EXPECT_NEAR(img(34).top(), 443, 1e-9);
    EXPECT_EQ(w.discardLeft, 392 + 36);

    // The right seat's discard (image 35) was punged by the left seat.
    EXPECT_EQ(l.meldCursor, 7);
    EXPECT_EQ(l.tileSlots[4].image, 35);
    for (int k = 2; k <= 4; ++k) {
        const kit::ImageItem& m = img(l.tileSlots[k].image);
        EXPECT_NEAR(m.top(), 192 + k * (35 - 17.0), 1e-9);
        EXPECT_NEAR(m.left(), 163 - 5.0 * k, 1e-9);
        EXPECT_EQ(m.pictureId(), 201 + 36 + 9 + 2);
    }
    EXPECT_EQ(r.discardLeft, 760) << "the claimed tile's place is the right seat's next";
    EXPECT_EQ(r.discardTop, 480);
    EXPECT_EQ(st.RightSeatDiscardCount, 0);

    // The watched seat's kong of the left seat's 0x14, then its replacement from the back end.
    EXPECT_EQ(w.meldCursor, 6);
    EXPECT_EQ(w.firstConcealed, 7);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(img(w.tileSlots[k].image).pictureId(), 201 + 3);
    EXPECT_EQ(l.discardLeft, 230);
    const TileSlot& replacement = w.tileSlots[w.firstConcealed + w.sum - 1];
    EXPECT_EQ(replacement.image, 8) << "the back end's first image";
    EXPECT_EQ(replacement.code, 0x35);
    EXPECT_NEAR(img(8).left(), 19 + 48.0 * (w.firstConcealed + w.sum - 1) + 24, 1e-9);
    EXPECT_EQ(st.WallBack, 9);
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

} // namespace
} // namespace cpq::test
