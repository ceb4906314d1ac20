// The meld routines on a recording board: the own meld display, the other seats' melds and
// the shown-hand layout.
#include "claims/ClaimLogic.h"
#include "claims/OtherMelds.h"
#include "support/FakeTileBoard.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// State values stored in tileSlots for a pung and for a chow meld.
constexpr std::int16_t kPung = 3, kChow = 2;

// An own record with the concealed run `codes` from slot f, image i + 10 in slot i.
PlayerRecord ownRun(std::initializer_list<int> codes, int f = 4, int c = 3)
{
    PlayerRecord r;
    r.firstConcealed = static_cast<std::int16_t>(f);
    r.meldCursor = static_cast<std::int16_t>(c);
    r.sum = static_cast<std::int16_t>(codes.size());
    int i = f;
    for (int code : codes) {
        r.tileSlots[static_cast<std::size_t>(i)] = {
            1, static_cast<std::int16_t>(code), static_cast<std::int16_t>(i + 10)};
        ++i;
    }
    return r;
}

} // namespace

// Seat 0 is the own hand, and seats 1 and 2 are the others. The routines write the tile sizes
// tw/th and the lastImage/lastTile pair through the context, and the tests read them back. Both
// scales start at 1.0.
struct MeldFixture : ::testing::Test {
    std::array<PlayerRecord, 3> custom;
    FakeTileBoard board;
    std::array<std::int16_t, 4> tw{}, th{};
    std::int16_t lastImage = 60, lastTile = 0x25;
    MeldContext ctx{custom, board, 1.0, 1.0, tw, th, lastImage, lastTile};
    // own hand: handLeft 100, handTop 600, tiles laid by the row rule
    void own(std::initializer_list<int> codes, int f = 4, int c = 3)
    {
        // Slot i holds image i + 10, placed at left 100 + 48·i and sized 48 by 78, so slot 4 is at
        // 292.
        custom[0] = ownRun(codes, f, c);
        custom[0].handLeft = 100;
        custom[0].handTop = 600;
        for (int i = f; i < f + (int)codes.size(); ++i)
            board.img[i + 10] = {100.0 + i * 48, 600, 48, 78, 150, true};
    }
};

TEST_F(MeldFixture, FirstPungLaysAtTheLeftEndAndCompacts)
{
    own({0x22, 0x25, 0x25, 0x28, 0x29, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38});
    // A pung of 0x25 from slots 5 and 6 (images 15 and 16) plus the claimed image 60.
    writePungRequest(custom[0], 0x25, lastImage);
    ASSERT_TRUE(ShowPungMeld(ctx, {0x25, 0x25, 0x25}));
    // The meld is laid out in 43-pixel steps, at 186, 229 and 272, with each tile drawn 45 by 60.
    EXPECT_DOUBLE_EQ(board.img[15].l, 186);
    EXPECT_DOUBLE_EQ(board.img[16].l, 229);
    EXPECT_DOUBLE_EQ(board.img[60].l, 272);
    EXPECT_DOUBLE_EQ(board.img[60].w, 45);
    EXPECT_DOUBLE_EQ(board.img[60].h, 60);
    // the run after it starts at slot 7
    EXPECT_EQ(custom[0].tileSlots[7].code, 0x22);
    EXPECT_EQ(custom[0].tileSlots[7].image, 14);
    EXPECT_DOUBLE_EQ(board.img[14].l, 100 + 336);
    EXPECT_EQ(custom[0].tileSlots[8].code, 0x28);
    EXPECT_DOUBLE_EQ(board.img[custom[0].tileSlots[16].image].l, 100 + 16 * 48);
    EXPECT_EQ(tw[0], 48);
    EXPECT_EQ(th[0], 78);
}

TEST_F(MeldFixture, SmallScreenSizes)
{
    // Both scales are 0.78125.
    ctx.scaleX = 800.0 / 1024;
    ctx.scaleY = 600.0 / 768;
    own({0x25, 0x25, 0x28});
    writePungRequest(custom[0], 0x25, lastImage);
    ASSERT_TRUE(ShowPungMeld(ctx, {0x25, 0x25, 0x25}));
    EXPECT_DOUBLE_EQ(board.img[14].w, 35);
    EXPECT_DOUBLE_EQ(board.img[14].h, 47);
    EXPECT_DOUBLE_EQ(board.img[14].l, 100 + 2 * 33.4375);
    // 48 and 78 scaled give 37.5 and about 60.94, which are reported as 38 and 61.
    EXPECT_EQ(tw[0], 38);
    EXPECT_EQ(th[0], 61);
}

TEST_F(MeldFixture, ConcealedKongReplacesTheRun)
{
    own({0x11, 0x23, 0x23, 0x23, 0x23, 0x31});
    board.img[16].l = 999; // a drawn tile set apart
    // Four 0x23 in slots 5 to 8 (images 15 to 18) become a concealed kong.
    auto v = writeConcealedKongRequest(custom[0], 5);
    ASSERT_TRUE(v);
    ASSERT_TRUE(ShowConcealedKongMeld(ctx, 5, {0x23, 0x23, 0x23}));
    // The fourth image, 18, becomes lastImage and stands at the drawn tile's left, 18 above the
    // hand top. Image 15 gets face 8.
    EXPECT_EQ(lastImage, 18);
    EXPECT_EQ(board.img[15].pic, 8);
    EXPECT_DOUBLE_EQ(board.img[18].l, board.img[16].l);
    EXPECT_DOUBLE_EQ(board.img[18].t, 600 - 18);
    // the two tiles left stand at slots 7 and 8 by the row rule
    EXPECT_EQ(custom[0].tileSlots[7].code, 0x11);
    EXPECT_EQ(custom[0].tileSlots[8].code, 0x31);
    EXPECT_DOUBLE_EQ(board.img[custom[0].tileSlots[7].image].l, 100 + 7 * 48);
    EXPECT_DOUBLE_EQ(board.img[custom[0].tileSlots[8].image].l, 100 + 8 * 48);
}

TEST_F(MeldFixture, BadSlotsChangeNothing)
{
    own({0x25, 0x25, 0x28});
    // A meld cursor of 19 is out of range, so the call fails and nothing moves.
    custom[0].meldCursor = 19;
    PlayerRecord before = custom[0];
    EXPECT_FALSE(ShowPungMeld(ctx, {0x25, 0x25, 0x25}));
    EXPECT_EQ(before.tileSlots[5].image, custom[0].tileSlots[5].image);
    EXPECT_DOUBLE_EQ(board.img[14].l, 100 + 4 * 48);
}

TEST_F(MeldFixture, LeftPungAndRightConcealedKong)
{
    tw = {45, 45, 34, 45};
    th = {60, 35, 40, 35};
    PlayerRecord& l = custom[1];
    l.meldCursor = 4;
    l.firstConcealed = 4;
    l.sum = 13;
    l.handLeft = 50;
    l.handTop = 100;
    for (int i = 0; i < 13; ++i) {
        // Seat 1's hidden hand steps 5 left and 18 down per tile from (50, 100).
        l.tileSlots[4 + i] = {1, 0, (std::int16_t)(20 + i)};
        board.img[20 + i] = {50.0 - 5 * i, 100.0 + 18 * i, 33, 66, 43, true};
    }
    ASSERT_TRUE(ShowOtherChowPung(ctx, 1, OP_PUNG, {0x41, 0x41, 0x41}));
    // The pung takes images 20 and 21 and the claimed 60, placed at (40, 136), (35, 154) and (30,
    // 172). The hand loses two tiles, and both firstConcealed and meldCursor move from 4 to 7.
    EXPECT_DOUBLE_EQ(board.img[20].l, 40);
    EXPECT_DOUBLE_EQ(board.img[20].t, 136);
    EXPECT_DOUBLE_EQ(board.img[21].l, 35);
    EXPECT_DOUBLE_EQ(board.img[21].t, 154);
    EXPECT_DOUBLE_EQ(board.img[60].l, 30);
    EXPECT_DOUBLE_EQ(board.img[60].t, 172);
    EXPECT_EQ(board.img[60].pic, 36 + 2 * 9 + 0);
    EXPECT_EQ(l.sum, 11);
    EXPECT_EQ(l.firstConcealed, 7);
    EXPECT_EQ(l.meldCursor, 7);
    const int last = l.tileSlots[17].image, before = l.tileSlots[16].image;
    EXPECT_EQ(last, 22);
    // The hand's last tile, image 22 in slot 17, sits 5 to the left of and 29.25 below the one
    // before it.
    EXPECT_DOUBLE_EQ(board.img[last].l, board.img[before].l - 5);
    EXPECT_DOUBLE_EQ(board.img[last].t, board.img[before].t + 29.25);

    PlayerRecord& r = custom[2];
    r.meldCursor = 4;
    r.firstConcealed = 4;
    r.sum = 13;
    r.handLeft = 900;
    r.handTop = 500;
    for (int i = 0; i < 13; ++i)
        r.tileSlots[4 + i] = {1, 0, (std::int16_t)(40 + i)};
    ClaimsState hidden;
    // Seat 2's concealed kong turns images 40, 41, 42 and 52 to face 116 and takes four tiles from
    // the hand (13 to 9). It records image 52, with code 0x17 and seat position 2, as a hidden
    // kong.
    ASSERT_TRUE(ShowOtherKong(ctx, 2, OP_CONCEALED_KONG, {0x17, 0x17, 0x17}, hidden));
    for (int img : {40, 41, 42, 52})
        EXPECT_EQ(board.img[img].pic, 116);
    EXPECT_EQ(r.sum, 9);
    EXPECT_EQ(r.firstConcealed, 7);
    EXPECT_EQ(r.meldCursor, 7);
    EXPECT_EQ(hidden.HiddenKongCount, 1);
    EXPECT_EQ(hidden.HiddenKongImages[0], 52);
    EXPECT_EQ(hidden.HiddenKongCodes[0], 0x17);
    EXPECT_EQ(hidden.HiddenKongSeatPos[0], 2);
    // Image 41 lands at (875, 446), which is 25 left of and 54 above the hand origin, and image 52
    // sits another 18 higher.
    EXPECT_DOUBLE_EQ(board.img[41].l, 900 - 25);
    EXPECT_DOUBLE_EQ(board.img[41].t, 500 - 54);
    EXPECT_DOUBLE_EQ(board.img[52].t, 500 - 54 - 18);
}

TEST_F(MeldFixture, ShownHandOwnFromChoice)
{
    own({0x11, 0x12, 0x13, 0x14, 0x15, 0x25, 0x25, 0x25, 0x29});
    std::array<ConcealedTriplet, 4> chosen{};
    // The chosen triplet is the 0x25s at slot 9, image 19.
    chosen[0] = {19, 9, 0x25};
    std::array<std::array<std::int16_t, 19>, 3> hints{};
    ShownHandContext sh{ctx, chosen, hints, 0, {}};
    LayOutShownHand(sh, {}, 0, 1, false);
    std::vector<int> codes;
    for (int i = 4; i < 13; ++i)
        codes.push_back(custom[0].tileSlots[i].code);
    // The chosen triplet moves to slots 4 to 6 and the rest follows in the order shown.
    // selectFirst is 7, the slot just after the triplet.
    EXPECT_EQ(codes, (std::vector<int>{0x25, 0x25, 0x25, 0x14, 0x15, 0x11, 0x12, 0x13, 0x29}));
    EXPECT_EQ(board.img[14].pic, 8);
    EXPECT_EQ(board.img[17].pic, 3);
    EXPECT_EQ(custom[0].selectFirst, 7);
    // X A A A -> A A A X
    own({0x11, 0x25, 0x25, 0x25});
    chosen[0] = {15, 5, 0x25};
    LayOutShownHand(sh, {}, 0, 1, false);
    codes.clear();
    for (int i = 4; i < 8; ++i)
        codes.push_back(custom[0].tileSlots[i].code);
    EXPECT_EQ(codes, (std::vector<int>{0x25, 0x25, 0x25, 0x11}));
}

TEST_F(MeldFixture, ShownHandOtherSeat)
{
    PlayerRecord& r = custom[2];
    r.firstConcealed = 4;
    r.sum = 13;
    for (int i = 0; i < 13; ++i)
        r.tileSlots[4 + i] = {1, 0, (std::int16_t)(40 + i)};
    std::array<ConcealedTriplet, 4> chosen{};
    std::array<std::array<std::int16_t, 19>, 3> hints{};
    // Seat 2 keeps an earlier hint list, with count 2 and first code 0x11.
    hints[2][0] = 2;
    hints[2][1] = 0x11;
    ShownHandContext sh{ctx, chosen, hints, 0, {}};
    ShownHandMessage msg;
    msg.faceUpCount = 10;
    for (int j = 0; j < 10; ++j)
        msg.faceUp[j] = (std::uint8_t)(0x21 + j % 9);
    LayOutShownHand(sh, msg, 2, 1, false);
    EXPECT_EQ(board.img[40].pic, 116);
    EXPECT_EQ(board.img[42].pic, 116);
    // With ten face-up tiles, images 40 and 42 show face 116 and image 43 shows 108 + 9 sized 45
    // by 35. There is one sort call (2, 10) and no highlight, and the hand counts stay unchanged.
    EXPECT_EQ(board.img[43].pic, 108 + 9);
    EXPECT_DOUBLE_EQ(board.img[43].w, 45);
    EXPECT_DOUBLE_EQ(board.img[43].h, 35);
    EXPECT_EQ(r.firstConcealed, 4);
    EXPECT_EQ(r.sum, 13);
    ASSERT_EQ(board.sorts.size(), 1u);
    EXPECT_EQ(board.sorts[0], std::make_pair(2, 10));
    EXPECT_EQ(hints[2][0], 2); // hint count 0 keeps the old list
    EXPECT_TRUE(board.highlights.empty());
}

TEST_F(MeldFixture, CompactionCases)
{
    // chow with b = a + 1 and a = f: the run closes up behind the meld
    own({0x21, 0x22, 0x25, 0x26});
    custom[0].tileSlots[1] = custom[0].tileSlots[4];
    custom[0].tileSlots[2] = custom[0].tileSlots[5];
    // Slots 1 to 3 hold the chow: two tiles from slots 4 and 5, plus the claimed 0x23 with image
    // 60.
    custom[0].tileSlots[3] = {kChow, 0x23, lastImage};
    ASSERT_TRUE(ShowChowMeld(ctx, 4, 5, {0x23, 0x21, 0x22}));
    EXPECT_EQ(board.img[14].pic, 9 + 2); // the faces follow the server's order
    EXPECT_EQ(board.img[60].pic, 9 + 1);
    // The remaining 0x25 and 0x26 close up to slots 7 and 8.
    EXPECT_EQ(custom[0].tileSlots[7].code, 0x25);
    EXPECT_EQ(custom[0].tileSlots[8].code, 0x26);
    EXPECT_DOUBLE_EQ(board.img[custom[0].tileSlots[7].image].l, 100 + 7 * 48);
    // direct kong on the first three: nothing else moves
    own({0x25, 0x25, 0x25, 0x27, 0x28});
    // A direct kong on the three 0x25 in slots 4 to 6, after slots 1 to 3 are first given the meld
    // size 45 by 60.
    writeDirectKongRequest(custom[0], 4);
    for (int s = 1; s <= 3; ++s)
        board.img[custom[0].tileSlots[s].image].w = 45, board.img[custom[0].tileSlots[s].image].h = 60;
    ASSERT_TRUE(ShowDirectKongMeld(ctx, 4, {0x25, 0x25, 0x25}));
    EXPECT_EQ(custom[0].tileSlots[7].code, 0x27);
    EXPECT_DOUBLE_EQ(board.img[17].l, 100 + 7 * 48);
    // The fourth tile, image 60, takes image 15's left at top 582, which is 18 above the hand top,
    // and shows face 13.
    EXPECT_DOUBLE_EQ(board.img[60].l, board.img[15].l);
    EXPECT_DOUBLE_EQ(board.img[60].t, 582);
    EXPECT_EQ(board.img[60].pic, 9 + 4);
    // added kong on the last tile: nothing moves
    own({0x11, 0x12, 0x25}, 7, 6);
    // An added kong on slot 9 of a hand that starts at slot 7 with cursor 6.
    writeAddedKongRequest(custom[0], 9);
    ASSERT_TRUE(ShowAddedKongMeld(ctx, 9));
    // lastImage becomes 19, which is slot 9's image, and lastTile becomes 0x25.
    EXPECT_EQ(lastImage, 19);
    EXPECT_EQ(lastTile, 0x25);
    EXPECT_DOUBLE_EQ(board.img[17].l, 100 + 7 * 48);
    EXPECT_DOUBLE_EQ(board.img[18].l, 100 + 8 * 48);
}

TEST_F(MeldFixture, LeftDirectAndAddedKong)
{
    tw = {45, 45, 34, 45};
    th = {60, 35, 40, 35};
    PlayerRecord& l = custom[1];
    l.meldCursor = 4;
    l.firstConcealed = 4;
    l.sum = 13;
    l.handLeft = 50;
    l.handTop = 100;
    for (int i = 0; i < 13; ++i)
        l.tileSlots[4 + i] = {1, 0, (std::int16_t)(20 + i)};
    ClaimsState hidden;
    ASSERT_TRUE(ShowOtherKong(ctx, 1, OP_DIRECT_KONG, {0x17, 0x17, 0x17}, hidden));
    // A direct kong is not recorded as hidden.
    EXPECT_EQ(hidden.HiddenKongCount, 0);
    // The fourth image goes 18 above image 21, at its left, with face 36 + 6, and the hand drops
    // from 13 to 10.
    EXPECT_DOUBLE_EQ(board.img[60].t, board.img[21].t - 18);
    EXPECT_DOUBLE_EQ(board.img[60].l, board.img[21].l);
    EXPECT_EQ(board.img[60].pic, 36 + 6);
    EXPECT_EQ(l.sum, 10);
    // an added kong on a pung in slots 2..4
    PlayerRecord& p = custom[1];
    p = {};
    p.meldCursor = 7;
    p.firstConcealed = 7;
    p.sum = 10;
    p.handLeft = 50;
    p.handTop = 100;
    for (int k = 2; k <= 4; ++k)
        p.tileSlots[k] = {kPung, 0x41, (std::int16_t)(30 + k)};
    for (int i = 0; i < 10; ++i)
        p.tileSlots[7 + i] = {1, 0, (std::int16_t)(40 + i)};
    // The record step takes the last concealed tile's image, 49, and hides it. The show step then
    // places it at (35, 137) and makes it visible, and the hand goes from 10 to 9.
    ASSERT_TRUE(RecordOtherAddedKong(ctx, 1, {0x41, 0x41, 0x41}));
    EXPECT_FALSE(board.img[49].vis);
    ShowOtherAddedKong(ctx, 1, {0x41, 0x41, 0x41});
    EXPECT_DOUBLE_EQ(board.img[49].l, 35);
    EXPECT_DOUBLE_EQ(board.img[49].t, 137);
    EXPECT_TRUE(board.img[49].vis);
    EXPECT_EQ(lastImage, 49);
    EXPECT_EQ(p.sum, 9);
}

TEST_F(MeldFixture, RestackOrder)
{
    custom[1].firstConcealed = 4;
    custom[1].sum = 3;
    custom[2].firstConcealed = 4;
    custom[2].sum = 3;
    for (int i = 0; i < 3; ++i) {
        custom[1].tileSlots[4 + i].image = (std::int16_t)(20 + i);
        custom[2].tileSlots[4 + i].image = (std::int16_t)(40 + i);
    }
    // After seat 1 and then seat 2 are restacked, seat 2's images lead the order in reverse (42,
    // 41, 40), and seat 1's close it in slot order (20, 21, 22).
    RestackOtherHand(ctx, 1);
    RestackOtherHand(ctx, 2);
    EXPECT_EQ(std::vector<int>(board.order.end() - 3, board.order.end()), (std::vector<int>{20, 21, 22}));
    EXPECT_EQ(std::vector<int>(board.order.begin(), board.order.begin() + 3), (std::vector<int>{42, 41, 40}));
}

} // namespace cpq::test
