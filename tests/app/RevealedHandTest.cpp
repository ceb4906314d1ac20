// The hands laid open at the end of a hand (command 15): the recording of the other seats'
// tiles, the faces and sizes, the winner's last tile and the winning discard.
#include "TurnFixture.h"

#include "table/TileCode.h"

#include <algorithm>

namespace cpq::test {
namespace {

struct RevealedHand : TurnFixture {
    // Own seat bit 2; seat bit 1 sits at position 1, seat bit 4 at position 2. Positions 1
    // and 2 hold 13 covered tiles in slots 4..16, on images 20.. and 40...
    RevealedHand() { lay(); }

    void lay()
    {
        c.table.state.RevealedTiles = {};
        hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
        for (int p = 1; p <= 2; ++p)
            cover(p, 13);
    }

    void cover(int p, int n)
    {
        PlayerRecord& r = c.table.state.custom[static_cast<std::size_t>(p)];
        r.firstConcealed = 4;
        r.sum = static_cast<std::int16_t>(n);
        for (int i = 0; i < n; ++i) {
            const int image = 20 * p + i;
            r.tileSlots[static_cast<std::size_t>(4 + i)] = {1, 0, static_cast<std::int16_t>(image)};
            img(image).setGeometry(p == 1 ? 60 : 900, 100 + 20 * i, 40, 30);
        }
    }

    // A reveal message of the seat with the tile bytes from byte 16.
    static Packet reveal(int seat, const std::vector<int>& tiles)
    {
        BlockBuilder b(CMD_REVEAL_HAND);
        b.seat(seat);
        for (std::size_t k = 0; k < tiles.size(); ++k)
            b.byte(static_cast<int>(16 + k), tiles[k]);
        return b.packet();
    }

    int pic(int image) { return img(image).pictureId(); }
    static int face(int view, int code) { return 201 + tilePicture(view, code); }
    std::vector<int> codes(int p)
    {
        std::vector<int> v;
        const PlayerRecord& r = c.table.state.custom[static_cast<std::size_t>(p)];
        for (int k = r.firstConcealed; k < 18 && r.tileSlots[static_cast<std::size_t>(k)].code != 0; ++k)
            v.push_back(r.tileSlots[static_cast<std::size_t>(k)].code);
        return v;
    }
    std::ptrdiff_t stackPlace(const kit::ImageItem& i)
    {
        const auto& items = f.Pic1->items();
        return std::find(items.begin(), items.end(), &i) - items.begin();
    }
};

const std::vector<int> kLeft = {0x45, 0x11, 0x29, 0x83, 0x21, 0x47, 0x13, 0x81, 0x22, 0x23, 0x24, 0x25, 0x26};
const std::vector<int> kRight = {0x12, 0x44, 0x44, 0x44, 0x27, 0x27, 0x85, 0x86, 0x87, 0x16, 0x16, 0x16, 0x49};

TEST_F(RevealedHand, OwnSeatChangesOnlyTheSizes)
{
    TableState& s = c.table.state;
    s.TileWidth[3] = 7;
    const int before = pic(0);
    deliver(reveal(2, {0x11, 0x12}));
    EXPECT_EQ(s.TileWidth, (std::array<std::int16_t, 4>{48, 45, 45, 7}));
    EXPECT_EQ(s.TileHeight[0], 60);
    EXPECT_EQ(s.TileHeight[1], 35);
    EXPECT_EQ(s.TileHeight[2], 35);
    EXPECT_EQ(pic(0), before);
    EXPECT_EQ(s.RevealedTiles, (std::array<std::array<std::int16_t, 18>, 2>{}));
    EXPECT_TRUE(s.isHandRevealed);
}

TEST_F(RevealedHand, TheFirstSeatWaitsAndTheSecondLaysAllThreeOpen)
{
    TableState& s = c.table.state;
    const int before0 = pic(0), before20 = pic(20), before40 = pic(40);
    std::vector<int> longer = kLeft;
    longer.push_back(0x31); // one more than the seat holds: not read
    deliver(reveal(1, longer));
    EXPECT_EQ(s.custom[1].sum, 0);
    EXPECT_EQ(s.RevealedTiles[0][0], 0x45);
    EXPECT_EQ(s.RevealedTiles[0][12], 0x26);
    EXPECT_EQ(s.RevealedTiles[0][13], 0);
    EXPECT_EQ(s.custom[1].tileSlots[17].code, 0);
    EXPECT_EQ(pic(20), before20) << "nothing shown while the other seat is covered";
    EXPECT_EQ(pic(0), before0);

    // A message ended early leaves the seat waiting.
    deliver(reveal(4, {0x12, 0x44, 0, 0x44}));
    EXPECT_EQ(s.custom[2].sum, 11);
    EXPECT_EQ(pic(40), before40);

    // The next message starts again at the seat's first slot and is read for the 11 tiles left.
    deliver(reveal(4, kRight));
    EXPECT_EQ(s.custom[2].sum, 0);
    EXPECT_EQ(s.RevealedTiles[1][10], 0x16);
    EXPECT_EQ(s.RevealedTiles[1][11], 0);
    // Own tiles face up where they stand.
    EXPECT_EQ(pic(0), face(0, 0x21));
    EXPECT_EQ(pic(12), face(0, 0x45));
    EXPECT_DOUBLE_EQ(img(0).width(), 48);
    // Position 1 sorted (higher suit bits first, then lower numbers), faces from 36 on, 45 × 35 in place.
    EXPECT_EQ(codes(1), (std::vector<int>{0x81, 0x83, 0x45, 0x47, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x29, 0x11,
                                          0x13}));
    EXPECT_EQ(pic(20), face(1, 0x81));
    EXPECT_EQ(pic(32), face(1, 0x13));
    EXPECT_EQ(img(25).geometry(), QRectF(60, 200, 45, 35));
    EXPECT_EQ(pic(40), face(3, 0x85));
    EXPECT_EQ(img(50).geometry(), QRectF(900, 300, 45, 35));
    EXPECT_EQ(img(51).geometry(), QRectF(900, 320, 40, 30)) << "beyond the revealed tiles";
}

TEST_F(RevealedHand, AWinnerWithFourteenKeepsTheWinningTileLast)
{
    TableState& s = c.table.state;
    s.WinnerSeatBits = 4;
    s.isWinDiscardPending = true;
    s.LastDiscardImage = 70;
    s.LastDiscardTile = 0x31;
    img(70).setGeometry(500, 400, 36, 50);
    cover(2, 14);
    std::vector<int> won = kRight;
    won.push_back(0x81); // the drawn winning tile, one that would sort first
    deliver(reveal(1, kLeft));
    deliver(reveal(4, won));
    const auto right = codes(2);
    ASSERT_EQ(right.size(), 14u);
    EXPECT_EQ(right.back(), 0x81);
    EXPECT_TRUE(std::is_sorted(right.begin(), right.end() - 1, [](int a, int b) { return tileSortsAfter(b, a); }));
    EXPECT_EQ(pic(53), face(3, 0x81));
    EXPECT_EQ(pic(40), face(3, 0x85));
    EXPECT_DOUBLE_EQ(img(53).width(), 45);
    // A self-drawn win: the last discard stays where it is.
    EXPECT_EQ(img(70).geometry(), QRectF(500, 400, 36, 50));
    EXPECT_TRUE(s.isWinDiscardPending);
}

TEST_F(RevealedHand, TheWinningDiscardGoesBesideItsWinnerOnce)
{
    struct Case {
        const char* name;
        int winners;
        QRectF at;
        int face;
        bool front;
    };
    // Own last tile (slot 16, image 12) at 100 + 16 × 48; position 1's last at (60, 340),
    // position 2's at (900, 340).
    const std::vector<Case> cases = {
        {"own seat", 2, {100 + 16 * 48 + 72, 600, 36, 50}, face(0, 0x31), true},
        {"position 1", 1, {55, 362, 45, 35}, face(1, 0x31), true},
        {"position 2", 4, {895, 318, 45, 35}, face(3, 0x31), false},
        {"own seat before position 1", 3, {100 + 16 * 48 + 72, 600, 36, 50}, face(0, 0x31), true},
        {"position 1 before position 2", 5, {55, 362, 45, 35}, face(1, 0x31), true},
        {"nobody", 0, {500, 400, 36, 50}, 0, true},
    };
    RevealedHand& t = *this;
    TableState& s = c.table.state;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        lay();
        s.WinnerSeatBits = static_cast<std::int16_t>(k.winners);
        s.isWinDiscardPending = true;
        s.LastDiscardImage = 70;
        s.LastDiscardTile = 0x31;
        t.img(70).setGeometry(500, 400, 36, 50);
        t.img(70).hide();
        const int before = t.pic(70);
        t.deliver(reveal(4, kRight));
        t.deliver(reveal(1, kLeft));
        EXPECT_EQ(t.img(70).geometry(), k.at);
        EXPECT_EQ(t.pic(70), k.face == 0 ? before : k.face);
        EXPECT_EQ(s.isWinDiscardPending, k.winners == 0);
        if (k.winners != 0) {
            const auto place = t.stackPlace(t.img(70));
            EXPECT_EQ(place, k.front ? static_cast<std::ptrdiff_t>(t.f.Pic1->items().size()) - 1 : 0);
        }
        // Again: the display runs again, the discard is not moved a second time.
        t.img(70).move(1, 1);
        t.deliver(reveal(1, {0x11}));
        EXPECT_EQ(t.img(70).left(), 1);
    }
}

TEST_F(RevealedHand, ASpectatorSeesTheWatchedHandSortedAtFullSize)
{
    c.connection.commandLine.isSpectator = true;
    for (int k = 0; k < 13; ++k)
        img(k).setGeometry(100 + k * 36, 600, 36, 50);
    deliver(reveal(1, kLeft));
    deliver(reveal(4, kRight));
    EXPECT_EQ(codes(0), (std::vector<int>{0x41, 0x42, 0x43, 0x44, 0x45, 0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28,
                                          0x29}));
    EXPECT_EQ(pic(0), face(4, 0x41));
    EXPECT_EQ(img(3).geometry(), QRectF(100 + 3 * 36, 600, 48, 60));
}

TEST_F(RevealedHand, RecordsOutsideTheSlotsAreLeftAlone)
{
    // Counts and first slots no deal would leave: the reveal reads no slot beyond the record.
    TableState& s = c.table.state;
    s.custom[1].firstConcealed = 15;
    s.custom[1].sum = 40;
    s.custom[2].firstConcealed = -3;
    s.custom[2].sum = 0;
    s.RevealedTiles[1].fill(0x21); // a stale row of 18
    s.custom[0].firstConcealed = 16;
    s.custom[0].sum = 9;
    s.WinnerSeatBits = 7;
    s.isWinDiscardPending = true;
    s.LastDiscardImage = 200;
    const std::vector<int> many(40, 0x21);
    EXPECT_NO_THROW(deliver(reveal(1, many)));
    EXPECT_EQ(s.custom[1].sum, 37) << "slots 15..17 only";
    s.custom[1].sum = 0;
    EXPECT_NO_THROW(deliver(reveal(0x7F, many)));
    EXPECT_NO_THROW(deliver(reveal(4, many)));
    EXPECT_FALSE(s.isWinDiscardPending);
    c.connection.commandLine.isSpectator = true;
    EXPECT_NO_THROW(deliver(reveal(1, many)));
}

} // namespace
} // namespace cpq::test
