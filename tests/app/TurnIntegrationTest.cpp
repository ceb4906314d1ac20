// The turn over a real socket after a real login: the scripted table server deals, prompts,
// the player clicks the drawn tile and later pungs, and the server reads the blocks.
#include "PlayedTableFixture.h"

#include "claims/Turn.h"
#include "connection/Pump.h"

#include <algorithm>

namespace cpq::test {
namespace {

TEST(TurnIntegrationTest, DiscardThenPungByTheirHandlers)
{
    using P = PlayedTable;
    PlayedTable t;
    QStringList script = P::seating();
    // A hand with a pair of &H25; after a round of discards the own seat draws &H23, its code in
    // Value(3).
    script << "pause 300" << P::deal({0x21, 0x22, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46}, 0x88);
    script << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x88}) << P::line(CMD_DRAW, 4)
           << P::line(CMD_DISCARD, 4, {0, 0, 0, 0x12}) << P::line(CMD_DRAW, 1)
           << P::line(CMD_DISCARD, 1, {0, 0, 0, 0x13}) << P::line(CMD_DRAW, 2, {0, 0, 0, 0x23});
    script << "send 6 seat=2 seq=0x37 v=1,0,0,0 at=100:0F at=260:5A,A5"
           << "expect 7 timeout=20000"
           << "expect 2 timeout=20000"
           << "send 2 seat=2 v=0,1,0,0x23 at=260:5A,A6"
           << P::line(CMD_DRAW, 4)
           << "send 2 seat=4 v=0,1,0,0x25 at=260:5A,A7"
           << "send 6 seat=2 seq=0x38 v=9,0,0,0 at=100:0F at=260:5A,A8"
           << "expect 7 timeout=20000";
    t.fp.random.values = {0.5};
    t.begin(script);
    Client& c = t.c;
    kit::ImageItem& pass = c.form.table.Operation(5);
    ASSERT_TRUE(t.handledUntil(P::SeatingMessages + P::DealMessages + 6)) << t.server->failure().toStdString();
    EXPECT_EQ(t.st().custom[0].sum, 14);
    ASSERT_TRUE(t.tickUntil([&] { return pass.isVisible(); })) << t.server->failure().toStdString();
    EXPECT_EQ(pass.pictureId(), 157);

    // The player clicks the drawn &H23, the newest tile, set apart from the hand.
    const PlayerRecord& own = t.st().custom[0];
    const TileSlot& newest = own.tileSlots[static_cast<std::size_t>(own.firstConcealed + own.sum - 1)];
    ASSERT_EQ(newest.code, 0x23);
    const int drawn = newest.image;
    EXPECT_EQ(t.st().DrawnTileImage, drawn);
    MJ_Image_MouseDown(c.claims, drawn, kit::LeftButton);
    QByteArray passBlock, discard;
    ASSERT_TRUE(t.tickUntil([&] { return t.server->waitForBlock(CMD_DISCARD, 0, &discard); }));
    ASSERT_TRUE(t.server->waitForBlock(CMD_OPERATION, 0, &passBlock));
    EXPECT_EQ(passBlock.mid(2, 14).toHex(' '), "00 07 00 00 02 37 00 01 00 00 00 00 00 00");
    EXPECT_EQ(passBlock.mid(260, 2).toHex(' '), "5a a5");
    // The drawn tile: Value(1) 0.
    EXPECT_EQ(discard.mid(2, 14).toHex(' '), "00 02 00 00 02 37 00 00 00 00 00 00 40 23");
    const auto order = t.server->commands();
    EXPECT_LT(std::find(order.begin(), order.end(), CMD_OPERATION) - order.begin(),
              std::find(order.begin(), order.end(), CMD_DISCARD) - order.begin());

    // The echo of the discard, the right seat's &H25 and the prompt with pung.
    ASSERT_TRUE(t.tickUntil([&] { return c.claims.state.canDa[1] == 2; })) << t.server->failure().toStdString();
    EXPECT_EQ(t.st().LastDiscardTile, 0x25);
    EXPECT_EQ(c.form.table.Operation(1).pictureId(), 145);
    t.shoot("turn-prompt");
    Operation_Click(c.claims, 1);
    ASSERT_TRUE(t.tickUntil([&] { return t.server->finished(); })) << t.server->failure().toStdString();
    EXPECT_TRUE(t.server->failure().isEmpty()) << t.server->failure().toStdString();
    QByteArray pung;
    for (const auto& b : t.server->blocks())
        if (b.command() == CMD_OPERATION)
            pung = b.bytes;
    EXPECT_EQ(pung.mid(2, 14).toHex(' '), "00 07 00 00 02 38 00 08 20 25 20 25 20 25");
}

TEST(TurnIntegrationTest, ADiscardAfterTheThirdBlinkStepLeavesTheOneBeforeItVisible)
{
    using P = PlayedTable;
    PlayedTable t;
    QStringList script = P::seating();
    // The right seat discards D1; the left seat's draw lays it into the right seat's row, where
    // it blinks. D2, the left seat's discard, comes when the client asks for it.
    script << "pause 300" << P::deal({0x21, 0x22, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46}, 0x88)
           << P::line(CMD_DISCARD, 4, {0, 0, 0, 0x12}) << P::line(CMD_DRAW, 1) << "expect 24 timeout=20000"
           << P::line(CMD_DISCARD, 1, {0, 0, 0, 0x13}) << "pause 300";
    t.begin(script);
    Client& c = t.c;
    TableState& st = t.st();
    ASSERT_TRUE(t.handledUntil(P::SeatingMessages + P::DealMessages + 2)) << t.server->failure().toStdString();
    ASSERT_GE(st.BlinkCount, 2) << "the draw starts the blink"; // its first step may come in the same tick
    const int d1 = st.LastDiscardImage;
    ASSERT_GE(d1, 0);
    const int face = t.img(d1).pictureId();
    const QRectF row = t.img(d1).geometry();

    // The three steps of the blink, 400 ms apart: hidden, shown, hidden.
    std::vector<bool> seen;
    int count = 3;
    ASSERT_TRUE(t.tickUntil([&] {
        if (st.BlinkCount != count) {
            count = st.BlinkCount;
            seen.push_back(t.img(d1).isVisible());
        }
        return st.BlinkCount == 0;
    }));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));

    // D2 arrives before the fourth step, 1.6 s after the draw.
    TimerKeepAlive_Timer(c.connection);
    t.tick(); // the block that asks for D2 goes out
    int ticks = 1;
    for (int i = 0; i < 500 && c.connection.transport.RecvRing.waiting() < PacketSize; ++i)
        t.sock.step(20);
    const std::size_t handled = t.handled.size();
    while (t.handled.size() == handled && ticks < 8) {
        t.tick();
        ++ticks;
    }
    ASSERT_EQ(t.handled.size(), handled + 1) << t.server->failure().toStdString();
    ASSERT_LT(ticks, 8) << "no blink step came between";
    const int d2 = st.LastDiscardImage;
    ASSERT_NE(d2, d1);
    EXPECT_FALSE(t.img(d1).isVisible());

    // The fourth step: D1 visible again in its row, D2 in the middle.
    ASSERT_TRUE(t.tickUntil([&] { return st.BlinkTicks == 0; }, 8));
    EXPECT_TRUE(t.img(d1).isVisible()) << "D1 shows again at once";
    EXPECT_EQ(t.img(d1).pictureId(), face);
    EXPECT_EQ(t.img(d1).geometry(), row);
    EXPECT_TRUE(t.img(d2).isVisible());
    t.run(2000);
    EXPECT_TRUE(t.img(d1).isVisible());
}

TEST(TurnIntegrationTest, AFaultInTheTimedOutTurnEndsWithFailFool)
{
    using P = PlayedTable;
    PlayedTable t;
    QStringList script = P::seating();
    script << "pause 300" << P::deal({0x21, 0x22, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46}, 0x88);
    script << "send 6 seat=2 seq=0x37 v=1,0,0,0 at=100:01 at=260:5A,A5" // one second to act
           << "pause 5000";
    t.begin(script);
    Client& c = t.c;
    ASSERT_TRUE(t.handledUntil(P::SeatingMessages + P::DealMessages + 1)) << t.server->failure().toStdString();
    ASSERT_TRUE(c.connection.pump.isTurnCountdown);
    // A hand record no hand can leave: its last tile would lie past the last slot.
    t.st().custom[0].firstConcealed = 17;
    int status = -1;
    for (int i = 0; i < 400 && status < 0; ++i) {
        try {
            t.tick();
        } catch (const ProcessEnded& e) {
            status = e.code;
        }
    }
    EXPECT_EQ(status, ExitOnError) << "the time-out ends the client";
    ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
    EXPECT_EQ(t.fp.messageBox.shown[0].text, "FailFool");
    EXPECT_EQ(t.fp.messageBox.shown[0].title, "翠屏雀");
    EXPECT_EQ(t.fp.messageBox.shown[0].style, mb::OkOnly);
    EXPECT_EQ(t.lobby.restored, std::vector<WindowHandle>{t.lobbyWindow});
}

} // namespace
} // namespace cpq::test
