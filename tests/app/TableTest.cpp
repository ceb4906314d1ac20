// The table model's state, pictures, wall and hand-start animations on a laid-out table.
#include "support/Names.h"
#include "TableFixture.h"

#include "chat/Chat.h"
#include "table/GameDataReset.h"
#include "table/HandStartAnimations.h"
#include "table/TableLayout.h"
#include "table/TilePictures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// Own concealed tiles in slots 4.., slot k on image 60 + k.
void dealOwn(LaidTable& lt, std::initializer_list<int> codes, int firstImage = 60)
{
    PlayerRecord& r = lt.s().custom[0];
    r.firstConcealed = 4;
    r.sum = 0;
    int k = 4;
    for (int code : codes) {
        r.tileSlots[k] = {SLOT_HAND, static_cast<std::int16_t>(code), static_cast<std::int16_t>(firstImage + k)};
        ++k;
        ++r.sum;
    }
}

// ResetGameDataKeepDiscard must empty every seat's hand and clear state in the other subsystems,
// while keeping tile codes, names, seats and the last discarded tile. ResetGameData, called
// afterwards, also zeroes that last discarded tile.
TEST(TableResetTest, ResetGameDataClearsTheHandAndKeepsCodesNamesAndSeats)
{
    LaidTable lt;
    Client& c = *lt.client;
    TableState& s = lt.s();
    bool jadeHidden = false;
    std::vector<std::string> order;
    // The fixture's existing hook is captured and called first, so the original reset still runs.
    // Pushing "others" after it lets the test check that the jade-panel hook runs after the
    // chained reset.
    lt.t->hooks.resetGameData = [&, inner = lt.t->hooks.resetGameData] { inner(); order.push_back("others"); };
    lt.t->hooks.HideJadeTaskPanel = [&] { jadeHidden = true; order.push_back("jade"); };
    for (int p = 0; p < 3; ++p) {
        s.custom[p].name = nameOf(QStringLiteral("牌友%1").arg(p));
        s.custom[p].seat = static_cast<std::uint8_t>(1 << p);
        s.custom[p].isDealer = true;
        s.custom[p].sum = 5;
        for (TileSlot& slot : s.custom[p].tileSlots)
            slot = {SLOT_PUNG, 0x23, 7};
        c.connection.transport.SeatNames[p] = nameOf(LiSi);
    }
    s.LastDiscardTile = 0x35;
    s.DealState = 3;
    s.RightSeatDiscards = {1, 2, 3};
    s.RightSeatDiscardCount = 3;
    c.dispatcher.state.isPlaying = true;
    c.dispatcher.state.SeatInfoCount = 2;
    // These entries in other subsystems are set so the test can see that the table reset reaches
    // past the table's own state.
    c.results.state.HandResultTable[1][16] = 9;
    c.results.state.HandAmount[2] = 5;

    ResetGameDataKeepDiscard(lt.table());
    EXPECT_EQ(s.LastDiscardTile, 0x35);
    for (int p = 0; p < 3; ++p) {
        const PlayerRecord& r = s.custom[p];
        for (const TileSlot& slot : r.tileSlots) {
            EXPECT_EQ(slot.state, SLOT_EMPTY);
            EXPECT_EQ(slot.image, -1);
            EXPECT_EQ(slot.code, 0x23) << "codes stay until the table is cleared";
        }
        // After the reset the meld cursor differs by seat: 3 for the own seat (index 0) and 4 for
        // the two others.
        EXPECT_EQ(r.meldCursor, p == 0 ? 3 : 4);
        EXPECT_EQ(r.firstConcealed, 4);
        EXPECT_EQ(r.sum, 0);
        EXPECT_FALSE(r.isDealer);
        EXPECT_EQ(r.name, nameOf(QStringLiteral("牌友%1").arg(p)));
        EXPECT_EQ(r.seat, 1 << p);
        EXPECT_TRUE(c.connection.transport.SeatNames[p].isEmpty());
    }
    EXPECT_EQ(s.DealState, -1);
    EXPECT_TRUE(s.RightSeatDiscards.empty());
    EXPECT_EQ(s.RightSeatDiscardCount, 0);
    EXPECT_FALSE(c.dispatcher.state.isPlaying);
    EXPECT_EQ(c.dispatcher.state.SeatInfoCount, 0);
    EXPECT_EQ(c.results.state.HandResultTable[1][16], 0);
    EXPECT_EQ(c.results.state.HandAmount[2], 0);
    EXPECT_TRUE(jadeHidden);
    EXPECT_EQ(order.back(), "jade") << "the jade-task panel last";

    // The full reset differs from the keep-discard one only in the checked LastDiscardTile.
    ResetGameData(lt.table());
    EXPECT_EQ(s.LastDiscardTile, 0);
}

TEST(TilePictureTest, PicturesAndHighlightedFaces)
{
    LaidTable lt;
    Table& t = lt.table();
    // The expected id is 201 plus the picture number: 201 + 179 = 380.
    SetTilePicture(t, 3, 179);
    EXPECT_EQ(lt.picOf(3), 380);
    EXPECT_TRUE(lt.img(3).isVisible());
    // Each of the four following calls has an out-of-range or negative argument. All are ignored:
    // image 3 keeps 380.
    SetTilePicture(t, 84, 150); // no such image
    SetTilePicture(t, 3, 180);  // no such picture
    SetTilePicture(t, -1, 10);
    SetTilePicture(t, 3, -1);
    EXPECT_EQ(lt.picOf(3), 380);

    // Empty hint lists: the normal faces.
    SetTilePicture(t, 5, 178);
    EXPECT_EQ(lt.picOf(5), 379);
    // HintTiles[list][0] is the count and the codes follow from index 1. Here list 1 holds one
    // code, 0x88.
    lt.s().HintTiles[1][0] = 1;
    lt.s().HintTiles[1][1] = 0x88;
    SetTilePicture(t, 5, 178);
    // With 0x88 hinted, picture 178 gets the highlighted id 729 + 178 = 907. Picture 177, not
    // hinted, falls back to 201 + 177 = 378.
    EXPECT_EQ(lt.picOf(5), 907);
    SetTilePicture(t, 5, 177);
    EXPECT_EQ(lt.picOf(5), 378);
    SetTilePicture(t, 6, 42); // a side face is never highlighted
    EXPECT_EQ(lt.picOf(6), 243);
    // A hinted wind has no highlighted picture: its own face, not the image's old one.
    lt.s().HintTiles[2][0] = 1;
    lt.s().HintTiles[2][1] = 0x11;
    SetTilePicture(t, 5, 144);
    // The wind's normal face is 201 + 144 = 345. It does not keep 907, the highlighted id image 5
    // had before.
    EXPECT_EQ(lt.picOf(5), 345);
    // A count beyond the list is taken as 18.
    lt.s().HintTiles[1][0] = 30;
    // With the count clamped to 18, the first entry 0x88 is still found, so picture 178 still
    // reports as a hint.
    EXPECT_TRUE(IsHintPicture(t, 178));
}

TEST(TilePictureTest, HighlightHintTilesMarksBothLists)
{
    LaidTable lt;
    Table& t = lt.table();
    // Slots 4 to 7 hold 0x88, 0x23, 0x11, 0x45 on images 64 to 67.
    dealOwn(lt, {0x88, 0x23, 0x11, 0x45});
    lt.s().HintTiles[2][0] = 2;
    lt.s().HintTiles[2][1] = 0x23;
    lt.s().HintTiles[2][2] = 0x11;
    HighlightHintTiles(t, 1); // list 1 is empty
    // Calling with list 1 still runs a pass over list 2. 0x23 on image 65 gets highlighted id 729
    // + 144 + 11 = 884.
    EXPECT_EQ(lt.picOf(64 + 1), 144 + 9 + 2 + 729) << "list 2's match marked";
    // Fresh images have picture id 0, so 0 means the pass never drew image 64.
    EXPECT_EQ(lt.picOf(64), 0) << "non-matching tiles untouched by the other list's pass";

    lt.s().HintTiles[1][0] = 1;
    lt.s().HintTiles[1][1] = 0x88;
    HighlightHintTiles(t, 1);
    EXPECT_EQ(lt.picOf(64), 907);
    EXPECT_EQ(lt.picOf(65), 144 + 11 + 729) << "matches list 2: highlighted";
    EXPECT_EQ(lt.picOf(66), 345) << "a hinted wind keeps its normal face";
    // 0x45 is in neither list and gets the normal own-hand face, 201 + 144 + 22.
    EXPECT_EQ(lt.picOf(67), 201 + 144 + 18 + 4);
    // A hand reaching past slot 17 stops there.
    lt.s().custom[0].sum = 40;
    // No expectation follows. The call only has to return without reading slots past 17.
    HighlightHintTiles(t, 1);
}

TEST(SortHandTest, OrdersCodesKeepsImagesAndRedrawsWhatChanged)
{
    LaidTable lt;
    Table& t = lt.table();
    dealOwn(lt, {0x15, 0x23, 0x81, 0x21, 0x88});
    const PlayerRecord& r = lt.s().custom[0];
    lt.s().DealState = -1;
    SortHand(t, 0, 5);
    // The expected order for these five codes: the 0x8 group, then the 0x2 group, then the 0x1
    // group, each ascending.
    const std::vector<int> want{0x81, 0x88, 0x21, 0x23, 0x15};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(r.tileSlots[4 + k].code, want[k]);
        // Only codes move: each slot keeps its image, so image 64 + k shows whatever code slot 4 +
        // k ends up with.
        EXPECT_EQ(r.tileSlots[4 + k].image, 64 + k);
        EXPECT_EQ(lt.picOf(64 + k), 201 + 144 + tileFaceOffset(want[k]));
    }
    // Playing: only the slots whose code changed get a new picture.
    dealOwn(lt, {0x81, 0x23, 0x21});
    for (int k = 0; k < 3; ++k)
        lt.img(64 + k).clearPicture();
    lt.s().DealState = 3;
    SortHand(t, 0, 3);
    // 0x81 stays in slot 4, so image 64 is not redrawn. The swapped 0x23 and 0x21 are.
    EXPECT_EQ(lt.picOf(64), 0) << "unchanged";
    EXPECT_EQ(lt.picOf(65), 201 + 144 + tileFaceOffset(0x21));
    EXPECT_EQ(lt.picOf(66), 201 + 144 + tileFaceOffset(0x23));

    // The side seats use their own views.
    for (int p = 1; p <= 2; ++p) {
        PlayerRecord& o = lt.s().custom[p];
        o.firstConcealed = 4;
        o.sum = 13;
        for (int k = 0; k < 13; ++k)
            o.tileSlots[4 + k] = {SLOT_HAND, static_cast<std::int16_t>(0x81 + (k % 9)), static_cast<std::int16_t>(p * 20 + k)};
        SortHand(t, p, 13);
        for (int k = 0; k < 13; ++k) {
            // After removing the 201 base, seat 1's faces fall in 36 to 71 and seat 2's in 108 to
            // 143. Each side seat draws from its own 36-picture view.
            const int id = lt.picOf(p * 20 + k) - 201;
            EXPECT_GE(id, p == 1 ? 36 : 108);
            EXPECT_LE(id, p == 1 ? 71 : 143);
        }
    }
}

TEST(SortHandTest, ShowHandSelectionSortsTheUncoveredTilesWithLyingFaces)
{
    LaidTable lt;
    Table& t = lt.table();
    dealOwn(lt, {0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x15, 0x88, 0x81, 0x23, 0x45, 0x47, 0x16, 0x29});
    PlayerRecord& r = lt.s().custom[0];
    // With two covered groups chosen in show-hand mode, slots 4 to 9 hold the triplets.
    // selectFirst 10 marks where the uncovered tiles begin.
    lt.client->claims.state.AnDaoChosenCount = 2;
    lt.s().isShowHandMode = true;
    lt.s().DealState = 3;
    r.selectFirst = 10;
    // The count 99 is not used as the run length here. sum2 comes out as 8, the slots from 10 up
    // to the hand's end at 4 + 14 = 18.
    SortHand(t, 0, 99);
    EXPECT_EQ(r.sum2, 8);
    const std::vector<int> want{0x81, 0x88, 0x45, 0x47, 0x23, 0x29, 0x15, 0x16};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(r.tileSlots[10 + k].code, want[k]) << k;
        // A slot is only checked for a new picture if its code differs from the dealt one. The
        // comparison list is the dealt codes of slots 10 to 17.
        if (r.tileSlots[10 + k].code != std::vector<int>{0x15, 0x88, 0x81, 0x23, 0x45, 0x47, 0x16, 0x29}[k])
            EXPECT_EQ(lt.picOf(60 + 10 + k), 201 + tileFaceOffset(want[k])) << "lying face, view 0";
    }
    // Slot 4 lies before selectFirst, so its covered triplet is left in place.
    EXPECT_EQ(r.tileSlots[4].code, 0x11) << "the covered triplets stay";
}

TEST(SortHandTest, FindImageInHandSeesOnlyConcealedTiles)
{
    LaidTable lt;
    Table& t = lt.table();
    dealOwn(lt, {0x15, 0x23});
    PlayerRecord& r = lt.s().custom[0];
    // Slot 1 lies before firstConcealed 4. Its image 30 is outside the searched range even though
    // it is in the record.
    r.tileSlots[1] = {SLOT_PUNG, 0x33, 30}; // a meld
    EXPECT_EQ(FindImageInHand(t, 30), -1);
    EXPECT_FALSE(IsImageInHand(t, 30));
    EXPECT_EQ(FindImageInHand(t, 77), -1) << "a discard";
    // Image 65 is slot 5, because dealOwn places slot k on image 60 + k.
    EXPECT_EQ(FindImageInHand(t, 65), 5);
    EXPECT_TRUE(IsImageInHand(t, 64));
    // Even with sum far too large, the search stops at slot 17 and an image that is never placed
    // gives -1.
    r.sum = 60; // never past slot 17
    EXPECT_EQ(FindImageInHand(t, 999), -1);
}

TEST(TableLayoutTest, WallAndRowsOnTheFullScreen)
{
    LaidTable lt;
    Table& t = lt.table();
    // Both calls run on the default 1024 by 768 screen, so the positions below are unscaled table
    // pixels.
    ClearTable(t);
    ResetTableLayout(t);
    // Images 20 and 21 are the bottom side's last stack at x 320. The upper tile sits at 476 and
    // the lower one 22 below it.
    EXPECT_DOUBLE_EQ(lt.img(20).left(), 320);
    EXPECT_DOUBLE_EQ(lt.img(20).top(), 476);
    EXPECT_DOUBLE_EQ(lt.img(21).left(), 320);
    EXPECT_DOUBLE_EQ(lt.img(21).top(), 498);
    const PlayerRecord& own = lt.s().custom[0];
    EXPECT_EQ(own.discardLeft, 392);
    EXPECT_EQ(own.discardTop, 443);
    EXPECT_EQ(own.discardStartLeft, 392);
    EXPECT_EQ(own.handLeft, 19);
    EXPECT_EQ(own.handTop, 564);
    // Sides: left from (230, 400) upwards, top from (340, 192), right from (720, 260) downwards.
    EXPECT_DOUBLE_EQ(lt.img(40).left(), 230 + 9 * 4);
    EXPECT_DOUBLE_EQ(lt.img(40).top(), 400 - 9 * 15);
    EXPECT_DOUBLE_EQ(lt.img(63).left(), 340 + 10 * 30);
    EXPECT_DOUBLE_EQ(lt.img(63).top(), 192 + 16);
    EXPECT_DOUBLE_EQ(lt.img(83).top(), 260 + 9 * 15 + 20);
    EXPECT_EQ(lt.s().custom[1].discardLeft, 230 + 36 + 48);
    EXPECT_EQ(lt.s().custom[2].discardLeft, 720 + 36 - 48 - 20);
    EXPECT_EQ(lt.s().custom[2].discardTop, 260 + 135 + 20 - 35);
    for (int i = 0; i < 84; ++i) {
        EXPECT_FALSE(lt.img(i).isVisible());
        // Widths follow the 84 images' split by side: 0 to 21 bottom (36), 22 to 41 left (48), 42
        // to 63 top (30), 64 to 83 right (48). That is 11, 10, 11 and 10 stacks of two.
        const double w = i < 22 ? 36 : i < 42 ? 48 : i < 64 ? 30 : 48;
        EXPECT_DOUBLE_EQ(lt.img(i).width(), w) << i;
    }
    // Stacking: each bottom stack's upper tile over its lower one; on the bottom side the
    // upper tiles of later stacks lie higher; 43 and 45 at the bottom.
    const auto& items = lt.img(0).container()->items();
    // z is an image's position in its container's item list. The assertions read a later position
    // as drawn nearer the front.
    auto z = [&](int i) { return std::find(items.begin(), items.end(), &lt.img(i)) - items.begin(); };
    EXPECT_GT(z(2), z(3));
    EXPECT_GT(z(0), z(20)) << "images 0 and 2 brought to the front after the loop";
    EXPECT_GT(z(40), z(41)) << "the left side from its far end";
    EXPECT_GT(z(23), z(41));
    EXPECT_LT(z(45), z(47));
    EXPECT_LT(z(45), z(43)) << "43, then 45, sent to the back";
    EXPECT_GT(z(70), z(71)) << "right side: upper over lower";
}

TEST(TableLayoutTest, SmallScreenClearAndLayoutAlone)
{
    // On an 800-wide screen the scale is 800 / 1024 = 0.78125.
    LaidTable lt({800, 600});
    Table& t = lt.table();
    ClearTable(t);
    // (70, 300) scaled by 0.78125 gives (54.6875, 234.375). A 36-pixel tile width scales to 28.125
    // and is stored as 28.
    EXPECT_DOUBLE_EQ(lt.t->view.imgTing(1).left(), 54.6875);
    EXPECT_DOUBLE_EQ(lt.t->view.imgTing(1).top(), 234.375);
    EXPECT_EQ(lt.s().TileWidth[0], 28);
    EXPECT_EQ(lt.s().TileHeight[0], 39);
    EXPECT_EQ(lt.t->view.imgTing(1).toolTip(), QStringLiteral("亮倒"));

    // The exit paths lay the table out alone: tiles hidden, pictures and codes kept.
    ResetTableLayout(t);
    SetTilePicture(t, 5, 20);
    lt.s().custom[1].tileSlots[6].code = 0x34;
    lt.client->dispatcher.state.isWealthMutiple = 3;
    lt.t->view.lbwealth->setCaption(QStringLiteral("3"));
    lt.t->view.lbwealth->show();
    // A second layout keeps image 5's picture (201 + 20 = 221), seat 1's slot code and the wealth
    // label. The label stays because the multiplier is non-zero.
    ResetTableLayout(t);
    EXPECT_FALSE(lt.img(5).isVisible());
    EXPECT_EQ(lt.picOf(5), 221);
    EXPECT_EQ(lt.s().custom[1].tileSlots[6].code, 0x34);
    EXPECT_EQ(lt.t->view.lbwealth->caption(), QStringLiteral("3"));
    EXPECT_TRUE(lt.t->view.lbwealth->isVisible());
    lt.client->dispatcher.state.isWealthMutiple = 0;
    // With a zero multiplier the layout puts the caption back to "1" and hides the label.
    ResetTableLayout(t);
    EXPECT_EQ(lt.t->view.lbwealth->caption(), QStringLiteral("1"));
    EXPECT_FALSE(lt.t->view.lbwealth->isVisible());

    // Unlike the layout, ClearTable also zeroes every picture and every slot code.
    ClearTable(t);
    for (int i = 0; i < 84; ++i) {
        EXPECT_FALSE(lt.img(i).isVisible());
        EXPECT_EQ(lt.picOf(i), 0);
    }
    for (const PlayerRecord& r : lt.s().custom)
        for (const TileSlot& slot : r.tileSlots)
            EXPECT_EQ(slot.code, 0);
}

// ClearTable and ResetTableLayout each reset a different set of hand flags in the claims,
// dispatcher, results and plugin subsystems and in the chat views. The checks split the flags
// between the two calls.
TEST(TableLayoutTest, ResetsTheHandsFlagsOfOtherSubsystems)
{
    LaidTable lt;
    Client& c = *lt.client;
    Table& t = lt.table();
    c.claims.state.isShowHandChoosing = true;
    c.claims.state.AnDaoChosenCount = 2;
    lt.s().isShowHandMode = true;
    lt.s().DiscardCandidates[3] = 0x22;
    lt.s().isHandShown = {1, 1, 1};
    lt.s().LastDiscardImage = 7;
    lt.s().BlinkImage = 7;
    c.form.chat.tsSpeak(1).show();
    ClearTable(t);
    EXPECT_FALSE(c.claims.state.isShowHandChoosing);
    EXPECT_EQ(c.claims.state.AnDaoChosenCount, 0);
    EXPECT_FALSE(lt.s().isShowHandMode);
    EXPECT_EQ(lt.s().DiscardCandidates[3], 0);
    EXPECT_EQ(lt.s().isHandShown[2], 0);
    EXPECT_EQ(lt.s().LastDiscardImage, -1);
    EXPECT_EQ(lt.s().BlinkImage, -1);
    // ClearTable sets this flag rather than clearing it.
    EXPECT_TRUE(lt.s().isWinDiscardPending);
    EXPECT_FALSE(c.form.chat.tsSpeak(1).isVisible());

    c.dispatcher.state.isPiaoPrompt = true;
    c.dispatcher.state.KongVoiceFlag = 2;
    c.results.state.HandCoins[3] = 5;
    c.plugin.state.Prop_IconsReset = true;
    c.plugin.state.Prop_SheetPhase = 2;
    lt.s().HintTiles[2][4] = 0x33;
    lt.s().DrawnTileImage = 5;
    c.form.chat.Speak(0).show();
    Talk(c.chat).show();
    // Bank is hidden first, so the layout's showing it again is observable.
    c.plugin.view.Bank->hide();
    ResetTableLayout(t);
    EXPECT_FALSE(c.dispatcher.state.isPiaoPrompt);
    EXPECT_EQ(c.dispatcher.state.KongVoiceFlag, 0);
    EXPECT_EQ(c.results.state.HandCoins[3], 0);
    EXPECT_FALSE(c.plugin.state.Prop_IconsReset);
    EXPECT_EQ(c.plugin.state.Prop_SheetPhase, 0);
    EXPECT_EQ(lt.s().HintTiles[2][4], 0);
    EXPECT_EQ(lt.s().DrawnTileImage, -1);
    EXPECT_FALSE(c.form.chat.Speak(0).isVisible());
    EXPECT_FALSE(Talk(c.chat).isVisible());
    EXPECT_TRUE(c.plugin.view.Bank->isVisible());
}

TEST(HandStartTest, SeatDrawShowsTheWindBetweenTwoPaintedWaits)
{
    LaidTable lt;
    Table& t = lt.table();
    ClearTable(t);
    lt.fp.random.values = {0.6}; // the third tile turns
    ShowSeatDraw(t, 2);
    // Four 36-wide tiles centred on the 1024-wide table: 512 - 72 = 440, top 384 - 50 = 334.
    const double x0 = 1024 / 2 - 2 * 36;
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(lt.img(i).left(), x0 + 36 * i);
        EXPECT_DOUBLE_EQ(lt.img(i).top(), 768 / 2 - 50);
        EXPECT_FALSE(lt.img(i).isVisible());
        EXPECT_EQ(lt.picOf(i), i == 2 ? 346 : 208);
    }
    EXPECT_EQ(lt.fp.waits.sleeps, (std::vector<int>{500, 500}));
    EXPECT_EQ(lt.paints, (std::vector<size_t>{0, 1})) << "a paint before each wait";
}

TEST(HandStartTest, WallBuildingShowsEveryStackAndTellsTheLobbyOnce)
{
    // The test runs twice. The lobby message is only posted when a window with the lobby title
    // exists.
    for (bool withLobby : {true, false}) {
        LaidTable lt;
        Client& c = *lt.client;
        Table& t = lt.table();
        c.connection.commandLine.LobbyTitle = DefaultLobbyTitle;
        if (withLobby)
            lt.lobby.addWindow(DefaultLobbyTitle);
        ClearTable(t);
        ResetTableLayout(t);
        // The remaining flags are set by hand so the test can check that ShowWallBuilding clears
        // them.
        c.claims.state.HiddenKongCount = 3;
        c.claims.state.HiddenKongImages[2] = 9;
        c.claims.state.isShowHandPending = true;
        c.connection.pump.isShowHandCountdown = true;
        c.results.state.ResultCount = 3;
        c.claims.state.isTipShown = true;
        lt.t->view.img_tip->show();
        lt.s().isHandShown = {1, 0, 1};
        ShowWallBuilding(t);
        for (int i = 0; i < 84; ++i) {
            EXPECT_TRUE(lt.img(i).isVisible()) << i;
            // Each side's back picture is 36 ids after the previous one: 209, 245, 281, 317.
            const int back = i < 22 ? 209 : i < 42 ? 245 : i < 64 ? 281 : 317;
            EXPECT_EQ(lt.picOf(i), back) << i;
        }
        // Exactly one number, 0x467, reaches the lobby window per wall build.
        EXPECT_EQ(lt.lobby.postedNumbers(), withLobby ? std::vector<int>{0x467} : std::vector<int>{});
        EXPECT_EQ(c.claims.state.HiddenKongCount, 0);
        EXPECT_EQ(c.claims.state.HiddenKongImages[2], 0);
        EXPECT_FALSE(c.claims.state.isShowHandPending);
        EXPECT_FALSE(c.connection.pump.isShowHandCountdown);
        EXPECT_EQ(c.results.state.ResultCount, 0);
        EXPECT_FALSE(c.claims.state.isTipShown);
        EXPECT_FALSE(lt.t->view.img_tip->isVisible());
        EXPECT_EQ(lt.s().isHandShown[2], 0);
    }
}

TEST(HandStartTest, DiceStopOnTheServersFaces)
{
    // Each case holds the dice passed in, the first argument, the dice expected afterwards, the
    // faces painted before each wait, and the number of waits.
    struct Case {
        std::array<std::int16_t, 4> dice;
        int first;
        std::array<std::int16_t, 4> after;
        std::vector<int> shown; // the last faces of each roll, both dice
        size_t sleeps;
    };
    // Faces outside 1 to 6 (0, 9, 7, -2) are written back as 1, and each die paints as 160 plus
    // its face. With first 4 only dice 0 and 1 roll, with one wait. With 0 or 1 both pairs roll,
    // with three waits.
    const Case cases[] = {
        {{0, 5, 3, 6}, 0, {1, 5, 3, 6}, {161, 165, 163, 166}, 3},
        {{2, 2, 1, 1}, 4, {2, 2, 1, 1}, {162, 162}, 1},
        {{9, 3, 7, -2}, 1, {1, 3, 1, 1}, {161, 163, 161, 161}, 3},
    };
    for (const Case& k : cases) {
        LaidTable lt;
        Table& t = lt.table();
        std::vector<int> shown;
        // Each paint records both dice pictures, so shown grows by two entries per paint.
        lt.t->hooks.paintTable = [&] {
            shown.push_back(lt.t->view.Sai_Image(0).pictureId());
            shown.push_back(lt.t->view.Sai_Image(1).pictureId());
        };
        auto dice = k.dice;
        ShowDice(t, k.first, dice);
        EXPECT_EQ(dice, k.after);
        // The paints before the 0.6 s waits after each roll show the final faces.
        if (k.sleeps == 3)
            shown.erase(shown.begin() + 2, shown.begin() + 4); // the paint before the pause between the rolls
        EXPECT_EQ(shown, k.shown);
        EXPECT_EQ(lt.fp.waits.sleeps.size(), k.sleeps);
        EXPECT_FALSE(lt.t->view.Sai_Image(0).isVisible());
        // Die 0 ends hidden, and die 1 ends at left 560 in every case.
        EXPECT_DOUBLE_EQ(lt.t->view.Sai_Image(1).left(), 560);
    }
}

TEST(HandStartTest, ShuffleCaptionsCycle)
{
    LaidTable lt;
    Client& c = *lt.client;
    c.shell.state.ShuffleCaptions = {QStringLiteral("正在随机换座中.."), QStringLiteral("正在随机换座中..."),
                                     QStringLiteral("正在随机换座中...."), QStringLiteral("正在随机换座中.....")};
    // Index 0 makes the first fire show the two-dot caption.
    c.shell.state.ShuffleCaptionIndex = 0;
    std::vector<int> dots;
    for (int i = 0; i < 5; ++i) {
        c.form.TimerShuffle.fire();
        dots.push_back(c.form.LblShuffle->caption().count(u'.'));
    }
    // The fifth fire wraps back to the first caption.
    EXPECT_EQ(dots, (std::vector<int>{2, 3, 4, 5, 2}));
}

// The wall as the player sees it once built, at both screen sizes: each side's stacks lie on
// the felt where the wall's layout puts them (the first stack's upper tile at (680, 476) for
// the bottom side, (230, 400) left, (340, 192) top, (720, 260) right, the sides running 11, 10,
// 11 and 10 stacks), scaled with the window, and the felt shows just past each side's ends.
TEST(HandStartTest, TheWallOnTheFeltAsThePlayerSeesIt)
{
    // All points are in unscaled 1024-wide table pixels. The test scales them for each screen.
    struct Side {
        const char* name;
        QPointF first, last; // centres of the first and last stacks' upper tiles, table pixels
        QPointF pastLast, pastFirst; // felt just beyond the side's two ends
    };
    // Stack centres are the upper tile's corner plus half a tile, for example (680, 476) + (18,
    // 25) on the bottom side. The past points lie just outside each side's two end stacks.
    const Side sides[] = {
        {"bottom", {680 + 18, 476 + 25}, {320 + 18, 476 + 25}, {310, 500}, {726, 500}},
        {"left", {230 + 24, 400 + 17}, {266 + 24, 265 + 17}, {290, 252}, {254, 468}},
        {"top", {340 + 15, 192 + 18}, {640 + 15, 192 + 18}, {680, 210}, {330, 210}},
        {"right", {720 + 24, 260 + 17}, {756 + 24, 395 + 17}, {780, 462}, {744, 248}},
    };
    for (QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        LaidTable lt(screen);
        Table& t = lt.table();
        ClearTable(t);
        ResetTableLayout(t);
        // The felt is rendered before the wall is built, giving the baseline each pixel is
        // compared with.
        const QImage felt = lt.render();
        ShowWallBuilding(t);
        const QImage shot = lt.render();
        // The screenshot is saved in the working directory, one file per screen width.
        shot.save(QDir::current().filePath(QStringLiteral("table-wall-%1.png").arg(screen.width())));
        QWidget* table = lt.client->form.Pic1->widget();
        const double scale = screen.width() / 1024.0;
        // A table point is scaled by width / 1024 and then mapped from the table widget into the
        // rendered surface's coordinates.
        const auto at = [&](QPointF p) { return table->mapTo(lt.client->form.surface(), (p * scale).toPoint()); };
        for (const Side& side : sides) {
            // Both end stacks must change the felt's pixel, and the points just past them must
            // not. This bounds each side's length on screen.
            for (QPointF stack : {side.first, side.last})
                EXPECT_NE(shot.pixel(at(stack)), felt.pixel(at(stack))) << side.name << " side at " << screen.width();
            for (QPointF past : {side.pastLast, side.pastFirst})
                EXPECT_EQ(shot.pixel(at(past)), felt.pixel(at(past))) << side.name << " side at " << screen.width();
        }
    }
}

} // namespace
} // namespace cpq::test
