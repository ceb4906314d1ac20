#pragma once
// The melds laid on the table: the own meld display and the shown-hand layout. Every
// routine checks the slots and pictures it will use before it changes anything.
#include "table/ConcealedTriplet.h"
#include "table/TableState.h"
#include "table/TileBoard.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace cpq {

namespace melds {
// suit index × 9 + number − 1: the tile's face among the 36 pictures of a view; -1 and
// beyond 35 for a code that has no face.
inline int face(int code)
{
    const int suit = (code / 16) % 16;
    int index = 0;
    for (unsigned b = static_cast<unsigned>(suit); b > 1; b >>= 1)
        ++index;
    return index * 9 + code % 16 - 1;
}
inline bool hasFace(int code) { return face(code) >= 0 && face(code) < 36; }
// A size from a design value and a scale: to the nearest whole number, halves to even.
inline std::int16_t size(double v) { return static_cast<std::int16_t>(std::nearbyint(v)); }
} // namespace melds

// The three tile codes of a claim result, in the order they are laid into the meld's slots.
using ClaimTiles = std::array<std::int16_t, 3>;

// The table state the meld routines work on.
struct MeldContext {
    std::array<PlayerRecord, 3>& custom;
    TileBoard& board;
    double scaleX;
    double scaleY;
    std::array<std::int16_t, 4>& TileWidth;
    std::array<std::int16_t, 4>& TileHeight;
    std::int16_t& LastDiscardImage;
    std::int16_t& LastDiscardTile;
};

// The own meld display, for a meld the server confirmed: the meld's pictures move to the
// left end of the own row and the concealed run closes up behind it. The caller advances
// the counters. Each returns false, changing nothing, when a slot or picture it needs lies
// outside the record or the table.
bool ShowChowMeld(MeldContext& m, int a, int b, const ClaimTiles& tiles);
bool ShowPungMeld(MeldContext& m, const ClaimTiles& tiles);
bool ShowDirectKongMeld(MeldContext& m, int p, const ClaimTiles& tiles);
bool ShowConcealedKongMeld(MeldContext& m, int p, const ClaimTiles& tiles);
bool ShowAddedKongMeld(MeldContext& m, int p);

// What the shown-hand layout reads of the message that announced it.
struct ShownHandMessage {
    int faceUpCount = 0;                    // byte 18
    std::array<std::uint8_t, 26> faceUp{};  // bytes 20..45
    int hintCount = 0;                      // byte 46
    std::array<std::uint8_t, 18> hints{};   // bytes 47..64
};

struct ShownHandContext {
    MeldContext& m;
    const std::array<ConcealedTriplet, 4>& AnDaoChosen;
    std::array<std::array<std::int16_t, 19>, 3>& HintTiles;
    int ownHandShown;                       // isHandShown(0)
    std::function<void()> hideTripletFrames; // Img_An(0..3)
};

// Lays seat s's concealed run out as a shown hand: n covered triplets face down at its
// front, every other tile face up. For the own seat the tiles come from the message when
// fromMessage is set, else from the triplets chosen in the show-hand dialog.
void LayOutShownHand(ShownHandContext& ctx, const ShownHandMessage& msg, int s, int n, bool fromMessage);

} // namespace cpq
