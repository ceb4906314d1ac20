// The spectator's table: deals and draws, discards, claims and kongs on a face-down table.
#include "app/StartupFixture.h"
#include "spectator/SpectatorTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cpq::test {
namespace {

constexpr double Eps = 1e-9;

class SpectatorTableTest : public ::testing::Test {
protected:
    TableFixture t;
    Client& c = t.c;
    Spectator& s = t.c.spectator;
    TableState& st = t.c.table.state;
    std::vector<QString> voices;

    void SetUp() override
    {
        t.load(QStringLiteral("看客$t$127.0.0.1$8000$翠屏厅$123456"));
        s.hooks.playVoice = [this](const QString& f) { voices.push_back(f); };
        st.custom[0].seat = 2; // watched: seat 2; left: seat 1; right: seat 4
        newHand();
    }
    // The start of a hand as the table lays it out.
    void newHand()
    {
        const int handLeft[] = {19, 163, 942}, handTop[] = {564, 192, 560};
        for (int p = 0; p < 3; ++p) {
            PlayerRecord& r = st.custom[p];
            r.tileSlots = {};
            r.handLeft = handLeft[p];
            r.handTop = handTop[p];
            r.meldCursor = p == 0 ? 3 : 4;
            r.firstConcealed = 4;
            r.sum = 0;
            r.kongTopCount = 0;
        }
        st.KongTopImages = {};
        st.RightSeatDiscards.clear();
        st.RightSeatDiscardCount = 0;
        st.DrawFromFront = true;
        st.WallFront = 0;
        st.WallBack = 82;
    }
    kit::ImageItem& img(int i) { return c.form.table.MJ_Image(i); }
    int z(int i)
    {
        const auto& items = c.form.Pic1->items();
        return static_cast<int>(std::find(items.begin(), items.end(), &img(i)) - items.begin());
    }
    void deal(int seat, std::array<std::int16_t, 4> codes = {0x11, 0x12, 0x13, 0x14})
    {
        SpectatorDrawFromWall(s, static_cast<std::uint8_t>(seat), 4, codes);
    }
    void draw(int seat, std::array<std::int16_t, 4> codes = {0, 0, 0, 0x21})
    {
        SpectatorDrawFromWall(s, static_cast<std::uint8_t>(seat), 1, codes);
    }
    // Gives the seat at position p n hand tiles, images from `first` on.
    void hand(int p, int n, int first)
    {
        PlayerRecord& r = st.custom[p];
        for (int k = 0; k < n; ++k)
            r.tileSlots[static_cast<std::size_t>(r.firstConcealed + k)] = {1, 0, static_cast<std::int16_t>(first + k)};
        r.sum = static_cast<std::int16_t>(n);
    }
    // The exit status when f ends the client, else -1.
    int endsWith(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const ProcessEnded& e) {
            return e.code;
        }
        return -1;
    }
};

TEST_F(SpectatorTableTest, DealsAndDrawsLayTheRowsFaceDown)
{
    st.DrawFromFront = false;
    st.WallFront = 10;
    deal(2, {0x11, 0x22, 0x44, 0x88});
    EXPECT_EQ(st.WallFront, 14) << "a deal comes from the front whatever DrawFromFront holds";
    for (int k = 0; k < 4; ++k) {
        const TileSlot& slot = st.custom[0].tileSlots[4 + k];
        EXPECT_EQ(slot.image, 10 + k);
        EXPECT_EQ(slot.state, 1);
        EXPECT_EQ(img(10 + k).pictureId(), 208);
        EXPECT_NEAR(img(10 + k).left(), 19 + 48.0 * (4 + k), Eps);
        EXPECT_NEAR(img(10 + k).top(), 564, Eps);
        EXPECT_EQ(img(10 + k).width(), 48);
        EXPECT_EQ(img(10 + k).height(), 78);
    }
    EXPECT_EQ(st.custom[0].tileSlots[7].code, 0x88);
    EXPECT_TRUE(st.DrawFromFront);

    // A replacement from the back stands half a tile apart; a draw's code is Value(3), or Value(0).
    st.DrawFromFront = false;
    st.WallBack = 40;
    draw(2, {0, 0, 0, 0x29});
    EXPECT_EQ(st.custom[0].tileSlots[8].image, 40);
    EXPECT_EQ(st.custom[0].tileSlots[8].code, 0x29);
    EXPECT_NEAR(img(40).left(), 19 + 48.0 * 8 + 24, Eps);
    EXPECT_TRUE(st.DrawFromFront);
    EXPECT_EQ(st.WallBack, 41);
    draw(2, {0x35, 0, 0, 0});
    EXPECT_EQ(st.custom[0].tileSlots[9].code, 0x35);
    EXPECT_EQ(st.custom[0].tileSlots[9].image, 14);

    // The left column steps 5 left and W/2 down, each tile in front; the right column steps
    // 5 left and W/2 up, each behind; neither records codes.
    deal(1);
    for (int k = 0; k < 4; ++k) {
        const int i = 15 + k, slot = 4 + k;
        EXPECT_NEAR(img(i).left(), 163 - 5.0 * slot, Eps);
        EXPECT_NEAR(img(i).top(), 192 + 17.5 * slot, Eps);
        EXPECT_EQ(img(i).pictureId(), 244);
        EXPECT_EQ(st.custom[1].tileSlots[slot].code, 0);
    }
    EXPECT_GT(z(18), z(17));
    deal(4);
    for (int k = 0; k < 4; ++k) {
        const int i = 19 + k, slot = 4 + k;
        EXPECT_NEAR(img(i).left(), 942 - 5.0 * (slot + 1), Eps);
        EXPECT_NEAR(img(i).top(), 560 - 17.5 * (slot + 1), Eps);
        EXPECT_EQ(img(i).pictureId(), 316);
    }
    EXPECT_LT(z(22), z(21));

    // Seat bit 0 counts as seat bit 1 (the left seat here).
    draw(0);
    EXPECT_EQ(st.custom[1].sum, 5);
}

TEST_F(SpectatorTableTest, TheWallEnds)
{
    st.WallFront = 83;
    draw(1);
    EXPECT_EQ(st.WallFront, 0);
    struct Back {
        int from, to;
    } backs[] = {{0, 1}, {1, 82}, {5, 2}};
    for (const Back& b : backs) {
        st.WallFront = 50;
        st.WallBack = static_cast<std::int16_t>(b.from);
        st.DrawFromFront = false;
        draw(1);
        EXPECT_EQ(st.WallBack, b.to) << b.from;
    }
    // Four back draws from f take f - 2, f - 1, f - 4, f - 3.
    newHand();
    st.WallFront = 60; // the deal has moved the front on
    st.WallBack = 20 - 2;
    std::vector<int> taken;
    for (int i = 0; i < 4; ++i) {
        st.DrawFromFront = false;
        draw(1);
        taken.push_back(st.custom[1].tileSlots[4 + i].image);
    }
    EXPECT_EQ(taken, (std::vector<int>{18, 19, 16, 17}));

    // Where the ends meet, neither takes an image twice.
    newHand();
    st.WallFront = 10;
    st.WallBack = 11;
    draw(1);
    EXPECT_EQ(st.custom[1].tileSlots[4].image, 11);
    EXPECT_EQ(st.WallFront, 12);
    st.WallBack = 9;
    st.WallFront = 10;
    st.DrawFromFront = false;
    draw(1);
    EXPECT_EQ(st.custom[1].tileSlots[5].image, 10);
    EXPECT_EQ(st.WallBack, 11);
}

TEST_F(SpectatorTableTest, ATileBeyondTheLastSlotEndsTheClient)
{
    st.custom[1].firstConcealed = 15;
    EXPECT_EQ(endsWith([&] { deal(1); }), ExitOnError);
    EXPECT_FALSE(t.lobby.restored.empty());
    EXPECT_TRUE(t.fp.messageBox.shown.empty());
}

TEST_F(SpectatorTableTest, DiscardsRunInRowsAndColumns)
{
    // The watched seat: rows of 8 to the right, the ninth a row higher and behind.
    hand(0, 13, 0);
    st.custom[0].discardLeft = st.custom[0].discardStartLeft = 300;
    st.custom[0].discardTop = st.custom[0].discardStartTop = 440;
    for (int i = 0; i < 9; ++i)
        SpectatorDaPai(s, 2, 0x45, -1);
    EXPECT_EQ(st.LastDiscardImage, 4);
    EXPECT_NEAR(img(4).left(), 300, Eps);
    EXPECT_NEAR(img(4).top(), 440 - 32, Eps);
    EXPECT_LT(z(4), z(5));
    EXPECT_EQ(img(4).pictureId(), 201 + 2 * 9 + 4);
    EXPECT_EQ(img(4).width(), 36);
    EXPECT_EQ(st.custom[0].sum, 4);
    EXPECT_EQ(st.LastDiscardPos, 0);
    EXPECT_EQ(st.LastDiscardLeft, 300);
    EXPECT_EQ(st.LastDiscardTop, 440 - 32);

    // The left seat: 18 down and 5 left; the ninth opens a column 43 right, in front.
    hand(1, 13, 20);
    st.custom[1].discardLeft = st.custom[1].discardStartLeft = 200;
    st.custom[1].discardTop = st.custom[1].discardStartTop = 150;
    for (int i = 0; i < 9; ++i)
        SpectatorDaPai(s, 1, 0x11, -1);
    EXPECT_NEAR(img(31).left(), 200 - 5, Eps);
    EXPECT_NEAR(img(31).top(), 150 + 18, Eps);
    EXPECT_NEAR(img(24).left(), 243, Eps);
    EXPECT_NEAR(img(24).top(), 150, Eps);
    EXPECT_GT(z(24), z(25));

    // The right seat: 18 up and 5 left; the ninth opens a column 43 left; the restacking.
    hand(2, 13, 40);
    st.custom[2].discardLeft = st.custom[2].discardStartLeft = 800;
    st.custom[2].discardTop = st.custom[2].discardStartTop = 500;
    for (int i = 0; i < 9; ++i)
        SpectatorDaPai(s, 4, 0x25, -1);
    EXPECT_NEAR(img(51).left(), 795, Eps);
    EXPECT_NEAR(img(51).top(), 482, Eps);
    EXPECT_NEAR(img(44).left(), 757, Eps);
    EXPECT_NEAR(img(44).top(), 500, Eps);
    EXPECT_GT(z(44), z(45)) << "after the ninth discard entry 8 is brought to the front";
    SpectatorDaPai(s, 4, 0x25, -1);
    EXPECT_GT(z(44), z(43)) << "then 9 and 8";
    EXPECT_EQ(st.RightSeatDiscardCount, 10);
    EXPECT_EQ(voices.back().right(6), "25.wav");

    // Voice digits: 4 and 8 swapped; the seat's own voice fields.
    st.Detail[1].voiceset = "27";
    st.Detail[1].voicesub = "10";
    st.Detail[1].sex = 0;
    st.Detail[1].voicevariant = 2;
    const std::pair<int, const char*> digits[] = {{0x45, "85"}, {0x85, "45"}, {0x25, "25"}, {0x11, "11"}};
    for (const auto& [code, text] : digits) {
        SpectatorDaPai(s, 1, static_cast<std::int16_t>(code), -1);
        EXPECT_TRUE(voices.back().endsWith(QStringLiteral("/v271002%1.wav").arg(text))) << voices.back().toStdString();
    }
}

TEST_F(SpectatorTableTest, TheSmallLayoutAndTheRightSeatsLongRow)
{
    s.hooks.scaleX = s.hooks.scaleY = [] { return 0.78125; };
    hand(0, 13, 0);
    st.custom[0].discardLeft = st.custom[0].discardStartLeft = 300;
    st.custom[0].discardTop = st.custom[0].discardStartTop = 440;
    for (int i = 0; i < 9; ++i)
        SpectatorDaPai(s, 2, 0x11, -1);
    EXPECT_EQ(img(4).width(), 28);
    EXPECT_EQ(img(4).height(), 39);
    EXPECT_NEAR(img(4).top(), 440 - 25, Eps);

    hand(1, 13, 20);
    st.custom[1].discardLeft = st.custom[1].discardStartLeft = 200;
    st.custom[1].discardTop = st.custom[1].discardStartTop = 150;
    for (int i = 0; i < 9; ++i)
        SpectatorDaPai(s, 1, 0x11, -1);
    EXPECT_EQ(img(32).width(), 38);
    EXPECT_EQ(img(32).height(), 27);
    EXPECT_NEAR(img(31).top(), 150 + 14, Eps);
    EXPECT_NEAR(img(24).left(), 234, Eps);

    // Every discard of a hand is kept for the right seat: a 25th too.
    st.custom[2].tileSlots = {};
    st.custom[2].firstConcealed = 0;
    for (int i = 0; i < 25; ++i) {
        st.custom[2].sum = 1;
        st.custom[2].tileSlots[0] = {1, 0, static_cast<std::int16_t>(50 + i % 30)};
        SpectatorDaPai(s, 4, 0x21, -1);
    }
    EXPECT_EQ(st.RightSeatDiscardCount, 25);
    EXPECT_EQ(st.RightSeatDiscards[24], 50 + 24);
}

TEST_F(SpectatorTableTest, ChowAndPung)
{
    // The left seat's pung of &H23 on the right seat's discard.
    hand(1, 13, 20);
    st.custom[2].discardLeft = 700;
    st.LastDiscardImage = 60;
    st.LastDiscardPos = 2;
    st.LastDiscardLeft = 757;
    st.LastDiscardTop = 480;
    st.RightSeatDiscardCount = 5;
    SpectatorApplyOperationResult(s, 8, 1, {0x23, 0x23, 0x23});
    const PlayerRecord& p = st.custom[1];
    EXPECT_EQ(p.tileSlots[2].image, 20);
    EXPECT_EQ(p.tileSlots[3].image, 21);
    EXPECT_EQ(p.tileSlots[4].image, 60);
    for (int k = 2; k <= 4; ++k) {
        EXPECT_EQ(p.tileSlots[k].state, 3);
        EXPECT_EQ(p.tileSlots[k].code, 0x23);
        const int i = p.tileSlots[k].image;
        EXPECT_NEAR(img(i).top(), 192 + k * (35 - 17.0), Eps);
        EXPECT_NEAR(img(i).left(), 163 - 5.0 * k, Eps);
        EXPECT_EQ(img(i).pictureId(), 201 + 36 + 9 + 2);
    }
    EXPECT_EQ(p.tileSlots[17].image, 22);
    EXPECT_EQ(p.sum, 11);
    EXPECT_EQ(p.firstConcealed, 7);
    EXPECT_EQ(p.meldCursor, 7);
    EXPECT_EQ(st.custom[2].discardLeft, 757);
    EXPECT_EQ(st.custom[2].discardTop, 480);
    EXPECT_EQ(st.RightSeatDiscardCount, 4);
    // The moved hand image stands at its new slot's place in the column.
    EXPECT_NEAR(img(22).left(), 163 - 5.0 * 17, Eps);
    EXPECT_NEAR(img(22).top(), 192 + 17.5 * 17, Eps);

    // The watched seat's first chow uses slots 1 to 3 and keeps the copied states and codes.
    hand(0, 13, 0);
    st.custom[0].tileSlots[4].code = 0x21;
    st.LastDiscardImage = 61;
    st.LastDiscardPos = 1;
    SpectatorApplyOperationResult(s, 4, 2, {0x21, 0x22, 0x23});
    const PlayerRecord& w = st.custom[0];
    EXPECT_EQ(w.tileSlots[1].image, 0);
    EXPECT_EQ(w.tileSlots[1].code, 0x21);
    EXPECT_EQ(w.tileSlots[1].state, 1);
    EXPECT_EQ(w.tileSlots[3].image, 61);
    EXPECT_EQ(w.tileSlots[3].state, 0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(img(w.tileSlots[k].image).left(), 19 + k * (45 - 2.0), Eps);
    EXPECT_EQ(st.RightSeatDiscardCount, 4) << "not the right seat's discard";

    // A pass, a win or 0: the closing pass only; the left column ends with its lowest tile in front.
    const auto before = st.custom[1];
    for (std::int16_t op : {1, 0x80, 0})
        SpectatorApplyOperationResult(s, op, 1, {0, 0, 0});
    EXPECT_EQ(st.custom[1].sum, before.sum);
    EXPECT_GT(z(st.custom[1].tileSlots[17].image), z(st.custom[1].tileSlots[16].image));

    // A claim with no discard image moves nothing, and the client watches on.
    st.LastDiscardImage = -1;
    const auto right = st.custom[2];
    EXPECT_EQ(endsWith([&] { SpectatorApplyOperationResult(s, 8, 4, {0x11, 0x11, 0x11}); }), -1);
    EXPECT_EQ(st.custom[2].meldCursor, right.meldCursor);
    EXPECT_EQ(st.custom[2].sum, right.sum);
}

TEST_F(SpectatorTableTest, Kongs)
{
    // The left seat's direct kong on its first meld.
    hand(1, 13, 20);
    st.LastDiscardImage = 70;
    st.LastDiscardPos = 0;
    st.LastDiscardLeft = 300;
    st.LastDiscardTop = 440;
    SpectatorApplyOperationResult(s, 0x10, 1, {0x31, 0x31, 0x31});
    const PlayerRecord& l = st.custom[1];
    EXPECT_EQ(l.sum, 10);
    EXPECT_EQ(l.firstConcealed, 7);
    EXPECT_EQ(l.meldCursor, 7);
    EXPECT_EQ(l.tileSlots[4].image, 20);
    EXPECT_EQ(l.tileSlots[2].image, 22);
    EXPECT_NEAR(img(70).top(), img(l.tileSlots[3].image).top() - 18, Eps);
    EXPECT_NEAR(img(70).left(), img(l.tileSlots[3].image).left(), Eps);
    EXPECT_EQ(st.custom[0].discardLeft, 300);
    EXPECT_FALSE(st.DrawFromFront);

    // The next draw comes from the back.
    st.WallBack = 30;
    draw(1);
    EXPECT_EQ(st.custom[1].tileSlots[17].image, 30);

    // The watched seat's direct kong from cursor 3: all four show tiles(2).
    hand(0, 13, 0);
    st.LastDiscardImage = 71;
    SpectatorApplyOperationResult(s, 0x10, 2, {0x14, 0x14, 0x14});
    const PlayerRecord& w = st.custom[0];
    EXPECT_EQ(w.meldCursor, 6);
    EXPECT_EQ(w.firstConcealed, 7);
    EXPECT_EQ(w.sum, 10);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(img(w.tileSlots[k].image).pictureId(), 201 + 3);
        EXPECT_NEAR(img(w.tileSlots[k].image).left(), 19 + k * 43.0, Eps);
    }
    EXPECT_EQ(img(71).pictureId(), 201 + 3);
    EXPECT_NEAR(img(71).left(), img(w.tileSlots[2].image).left(), Eps);
    EXPECT_NEAR(img(71).top(), 564 - 18, Eps);

    // The right seat's kong of a discard while its count is 5.
    newHand();
    hand(0, 13, 0);
    st.RightSeatDiscardCount = 5;
    st.LastDiscardPos = 2;
    st.LastDiscardImage = 72;
    SpectatorApplyOperationResult(s, 0x10, 2, {0x14, 0x14, 0x14});
    EXPECT_EQ(st.RightSeatDiscardCount, 4);

    // The watched seat's concealed kong: three backs under its face-up top.
    newHand();
    hand(0, 13, 0);
    SpectatorApplyOperationResult(s, 0x20, 2, {0x17, 0x17, 0x17});
    EXPECT_EQ(st.LastDiscardImage, 12);
    EXPECT_EQ(st.custom[0].sum, 9);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(img(st.custom[0].tileSlots[k].image).pictureId(), 201 + 8);
    EXPECT_EQ(img(12).pictureId(), 201 + 6);

    // The right seat's concealed kong: all four picture 116.
    hand(2, 13, 40);
    SpectatorApplyOperationResult(s, 0x20, 4, {0x17, 0x17, 0x17});
    for (int k = 2; k <= 4; ++k)
        EXPECT_EQ(img(st.custom[2].tileSlots[k].image).pictureId(), 201 + 116);
    EXPECT_EQ(img(52).pictureId(), 201 + 116);
}

TEST_F(SpectatorTableTest, AddedKongsAndTheRedDragonPile)
{
    // The watched seat's pungs at slots 1-3 and 4-6 (cursor 9); the added tile lies on the
    // middle tile of the matching pung.
    hand(0, 8, 0);
    PlayerRecord& w = st.custom[0];
    w.meldCursor = 9;
    for (int k = 1; k <= 6; ++k)
        w.tileSlots[k] = {3, static_cast<std::int16_t>(k <= 3 ? 0x22 : 0x33), static_cast<std::int16_t>(60 + k)};
    SpectatorApplyOperationResult(s, 0x40, 2, {0, 0, 0x22});
    EXPECT_NEAR(img(7).left(), 19 + 2 * 43.0, Eps);
    EXPECT_NEAR(img(7).top(), 564 - 18, Eps);
    EXPECT_EQ(w.sum, 7);
    EXPECT_EQ(w.meldCursor, 9);
    SpectatorApplyOperationResult(s, 0x40, 2, {0, 0, 0x33});
    EXPECT_NEAR(img(6).left(), 19 + 5 * 43.0, Eps);

    // No pung of that tile: only the slot, the size and the count change.
    const double left = img(5).left();
    SpectatorApplyOperationResult(s, 0x40, 2, {0, 0, 0x44});
    EXPECT_EQ(img(5).left(), left);
    EXPECT_EQ(w.sum, 5);

    // Three 红中 of the left seat pile up at the row's first place, never matched to a pung.
    hand(1, 13, 20);
    PlayerRecord& l = st.custom[1];
    l.tileSlots[2] = {3, 0x15, 50};
    l.meldCursor = 7;
    for (int i = 0; i < 3; ++i)
        SpectatorApplyOperationResult(s, 0x40, 1, {0, 0, 0x15});
    EXPECT_EQ(l.kongTopCount, 3);
    EXPECT_EQ(l.meldCursor, 7);
    EXPECT_EQ(l.tileSlots[0].image, 32);
    for (int m = 0; m < 3; ++m) {
        const int i = st.KongTopImages[1][m];
        EXPECT_EQ(i, 32 - m);
        EXPECT_NEAR(img(i).left(), 163, Eps);
        EXPECT_NEAR(img(i).top(), 192 - 18.0 * m, Eps);
    }
    EXPECT_GT(z(30), z(31)) << "the pile ends in front, the last one frontmost";
}

} // namespace
} // namespace cpq::test
