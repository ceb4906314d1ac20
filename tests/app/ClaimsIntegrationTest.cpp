// Claims at the scripted table server after a real login and a deal: the right seat pungs,
// the player pungs and the server confirms it, the left seat makes a direct kong of the
// player's discard and draws its replacement from the wall's back end.
#include "PlayedTableFixture.h"

#include "claims/Turn.h"
#include "results/ScoreWindow.h"
#include "table/TileCode.h"

namespace cpq::test {
namespace {

TEST(ClaimsIntegrationTest, PungsAKongAndTheReplacementFromTheBack)
{
    using P = PlayedTable;
    PlayedTable t;
    QStringList script = P::seating();
    script << "pause 300"
           << P::deal({0x25, 0x25, 0x17, 0x11, 0x12, 0x13, 0x21, 0x22, 0x41, 0x42, 0x43, 0x44, 0x88}, 0x47);
    script << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x88})
           << P::line(CMD_DRAW, 4) << P::line(CMD_DISCARD, 4, {0, 1, 0, 0x29})
           << P::line(CMD_DRAW, 1) << P::line(CMD_DISCARD, 1, {0, 0, 0, 0x48})
           // 1. The right seat pungs the left seat's &H48 and throws &H25.
           << P::line(CMD_OPERATION, 4, {8, 0x48, 0x48, 0x48})
           << P::line(CMD_DISCARD, 4, {0, 1, 0, 0x25})
           // 2. The player is offered the pung of it, takes it and the server confirms.
           << "send 6 seat=2 seq=0x38 v=9,0,0,0 at=100:0F at=260:5A,B1"
           << "expect 7 timeout=20000"
           << P::line(CMD_OPERATION, 2, {8, 0x25, 0x25, 0x25})
           // 3. The player's turn: the test throws &H17, the left seat makes a direct kong of it.
           << "send 6 seat=2 seq=0x39 v=1,0,0,0 at=100:0F at=260:5A,B2"
           << "expect 2 timeout=20000"
           << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x17})
           << P::line(CMD_OPERATION, 1, {0x10, 0x17, 0x17, 0x17})
           // 4. Its replacement from the back end.
           << P::line(CMD_DRAW, 1)
           << "pause 300";
    t.fp.random.values = {0.3};
    t.begin(script);
    Client& c = t.c;
    TableState& s = t.st();
    const PlayerRecord& own = s.custom[0];
    const PlayerRecord& left = s.custom[1];
    const PlayerRecord& right = s.custom[2];
    const std::size_t dealt = P::SeatingMessages + P::DealMessages;
    ASSERT_TRUE(t.handledUntil(dealt + 5)) << t.server->failure().toStdString();
    ASSERT_EQ(s.DealState, 3);
    const int claimed48 = s.LastDiscardImage;

    // 1. The right seat's pung: three tiles stepping up and in from its hand's corner, the bubble 945.
    ASSERT_TRUE(t.handledUntil(dealt + 6));
    EXPECT_EQ(right.meldCursor, 7);
    EXPECT_EQ(right.sum, 11);
    // A meld fills the slots before the cursor's old place: here 2, 3 and 4.
    const auto meldSlot = [](const PlayerRecord& r, int k) {
        return r.tileSlots[static_cast<std::size_t>(r.meldCursor - 5 + k)];
    };
    for (int k = 0; k < 3; ++k) {
        const kit::ImageItem& m = t.img(meldSlot(right, k).image);
        EXPECT_DOUBLE_EQ(m.left(), right.handLeft - 20 - 5 * k) << k;
        EXPECT_DOUBLE_EQ(m.top(), right.handTop - 36 - 18 * k) << k;
        EXPECT_EQ(m.pictureId(), 201 + 108 + tileFaceOffset(0x48)) << k;
    }
    EXPECT_EQ(meldSlot(right, 2).image, claimed48) << "the claimed discard joins the meld";
    EXPECT_TRUE(c.form.chat.Speak(1).isVisible());
    EXPECT_EQ(c.form.chat.Speak(1).pictureId(), 945);

    // 2. The own pung: offered, pressed, sent with the prompt's sequence, confirmed.
    ASSERT_TRUE(t.tickUntil([&] { return c.claims.state.canDa[1] == 2 && c.form.table.Operation(1).isVisible(); }));
    Operation_Click(c.claims, 1);
    ASSERT_TRUE(t.tickUntil([&] { return own.meldCursor == 6; })) << t.server->failure().toStdString();
    QByteArray pung;
    ASSERT_TRUE(t.server->waitForBlock(CMD_OPERATION, 0, &pung));
    EXPECT_EQ(pung.mid(2, 14).toHex(' '), "00 07 00 00 02 38 00 08 20 25 20 25 20 25");
    EXPECT_EQ(pung.mid(260, 2).toHex(' '), "5a b1");
    EXPECT_EQ(own.sum, 11);
    EXPECT_EQ(own.firstConcealed, 7);
    for (int k = 0; k < 3; ++k) {
        const kit::ImageItem& m = t.img(meldSlot(own, k).image);
        EXPECT_DOUBLE_EQ(m.left(), own.handLeft + 86 + 43 * k) << k;
        EXPECT_DOUBLE_EQ(m.width(), 45);
        EXPECT_EQ(meldSlot(own, k).code & 0xFF, 0x25);
    }

    // 3. The player throws &H17 by clicking it; the left seat kongs it.
    ASSERT_TRUE(t.tickUntil([&] { return c.claims.state.isDiscardAllowed && c.form.table.Operation(5).isVisible(); }));
    int image17 = -1;
    for (int k = own.firstConcealed; k < own.firstConcealed + own.sum; ++k)
        if (own.tileSlots[static_cast<std::size_t>(k)].code == 0x17)
            image17 = own.tileSlots[static_cast<std::size_t>(k)].image;
    ASSERT_GE(image17, 0);
    MJ_Image_MouseDown(c.claims, image17, kit::LeftButton);
    ASSERT_TRUE(t.handledUntil(dealt + 12)) << t.server->failure().toStdString();
    EXPECT_EQ(left.sum, 10);
    QByteArray discard;
    ASSERT_TRUE(t.server->waitForBlock(CMD_DISCARD, 0, &discard));
    EXPECT_EQ(discard.mid(14, 2).toHex(' '), "40 17");
    EXPECT_EQ(static_cast<unsigned char>(discard[7]), 0x39);
    // The kong: three tiles from the hand in the meld's places, the claimed fourth lying on the
    // middle one, 18 px higher, every face the claimed tile's.
    EXPECT_EQ(left.sum, 10);
    for (int k = 0; k < 3; ++k) {
        const kit::ImageItem& m = t.img(meldSlot(left, k).image);
        EXPECT_DOUBLE_EQ(m.left(), left.handLeft - 10 - 5 * k) << k;
        EXPECT_DOUBLE_EQ(m.top(), left.handTop + 36 + 18 * k) << k;
        EXPECT_EQ(m.pictureId(), 201 + 36 + tileFaceOffset(0x17)) << k;
    }
    const kit::ImageItem& middle = t.img(meldSlot(left, 1).image);
    EXPECT_DOUBLE_EQ(t.img(image17).left(), middle.left());
    EXPECT_DOUBLE_EQ(t.img(image17).top(), middle.top() - 18);
    EXPECT_EQ(t.img(image17).pictureId(), 201 + 36 + tileFaceOffset(0x17));
    EXPECT_FALSE(s.DrawFromFront);
    EXPECT_TRUE(s.isLastDiscardTaken);

    // 4. The replacement comes from the back end; the claimed discard is laid into no row.
    const int back = s.WallBack;
    const double ownRow = own.discardLeft;
    ASSERT_TRUE(t.tickUntil([&] { return t.server->finished(); })) << t.server->failure().toStdString();
    ASSERT_TRUE(t.handledUntil(dealt + 13));
    EXPECT_EQ(left.sum, 11);
    EXPECT_EQ(left.tileSlots[static_cast<std::size_t>(left.firstConcealed + left.sum - 1)].image, back);
    EXPECT_TRUE(s.DrawFromFront);
    EXPECT_DOUBLE_EQ(own.discardLeft, ownRow);
    EXPECT_DOUBLE_EQ(t.img(image17).top(), middle.top() - 18) << "still on the kong";
    EXPECT_TRUE(t.server->failure().isEmpty()) << t.server->failure().toStdString();

    t.shoot("claims-melds");
}

// A win announced on the table turns the Score window's three names green at once, with no
// hand result yet to colour them.
TEST(ClaimsIntegrationTest, AWinTurnsTheScoreWindowsNamesGreen)
{
    using P = PlayedTable;
    PlayedTable t;
    QStringList script = P::seating();
    script << "pause 300" << P::deal({0x25, 0x25, 0x17, 0x11, 0x12, 0x13, 0x21, 0x22, 0x41, 0x42, 0x43, 0x44, 0x88}, 0x47)
           << P::line(CMD_DISCARD, 2, {0, 1, 0, 0x88}) << P::line(CMD_OPERATION, 1, {0x80, 0x88, 0, 0}) << "pause 300";
    t.begin(script);
    const std::size_t dealt = P::SeatingMessages + P::DealMessages;
    ASSERT_TRUE(t.handledUntil(dealt + 2)) << t.server->failure().toStdString();
    EXPECT_EQ(t.st().WinnerSeatBits, 1);
    ScoreWindow* score = t.c.results.windows.scoreIfLoaded();
    ASSERT_TRUE(score) << "the names are the Score window's";
    EXPECT_FALSE(score->isVisible());
    for (int i = 0; i <= 2; ++i)
        EXPECT_EQ(score->ID(i).foreColor(), QColor(0, 255, 0)) << i;
    EXPECT_EQ(score->State(0).listCount(), 0) << "no score sheet has run";
}

} // namespace
} // namespace cpq::test
