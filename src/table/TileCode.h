#pragma once
// Tile codes, slot states, picture numbers and the table's small arithmetic.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace cpq {

// Slot states of a seat record.
inline constexpr std::int16_t SLOT_EMPTY = 0;
inline constexpr std::int16_t SLOT_HAND = 1;
inline constexpr std::int16_t SLOT_CHOW = 2;
inline constexpr std::int16_t SLOT_PUNG = 3;
inline constexpr std::int16_t SLOT_DIRECT_KONG = 4;
inline constexpr std::int16_t SLOT_CONCEALED_KONG = 5;
inline constexpr std::int16_t SLOT_ADDED_KONG = 6;

// Suit bits, the high nibble of a tile code.
inline constexpr int SUIT_HONOURS = 1;
inline constexpr int SUIT_BAMBOO = 2;
inline constexpr int SUIT_CHARACTERS = 4;
inline constexpr int SUIT_DOTS = 8;

// Flags of tile codes in outgoing values.
inline constexpr int DISCARD_TILE_FLAG = 0x4000;
inline constexpr int CLAIM_TILE_FLAG = 0x2000;

inline int tileSuit(int code) { return (code / 16) % 16; }
inline int tileNumber(int code) { return code % 16; }
// log2 of a suit bit (0 and 1 give 0).
inline int suitIndexOf(int suitBit)
{
    int n = 0;
    for (unsigned b = static_cast<unsigned>(suitBit) & 0xFF; b > 1; b >>= 1)
        ++n;
    return n;
}
// suit index × 9 + number − 1: the tile's place inside a view of 36 pictures.
inline int tileFaceOffset(int code) { return suitIndexOf(tileSuit(code)) * 9 + tileNumber(code) - 1; }
inline int tilePicture(int view, int code) { return view * 36 + tileFaceOffset(code); }

// A size from a design value and a scale, as a 16-bit field keeps it: to the nearest whole
// number, halves to the even one (37.5 -> 38, 28.125 -> 28, 38.5 -> 38).
inline std::int16_t roundSize(double v)
{
    const double r = std::nearbyint(v); // the default rounding mode is to nearest, ties to even
    if (r > 32767)
        return 32767;
    if (r < -32768)
        return -32768;
    return static_cast<std::int16_t>(r);
}

// The wall: 84 images, stacks 2k (upper) and 2k + 1 (lower).
inline constexpr int WallSize = 84;
// The back end's next image after b: the lower tile of the same stack after the upper one,
// then the upper tile of the stack before.
inline int nextBackImage(int b) { return b % 2 == 0 ? (b + 1) % WallSize : (b + WallSize - 3) % WallSize; }
inline int nextFrontImage(int f) { return (f + 1) % WallSize; }

// Where the front end starts for the dealer at position p with the four dice (each 1..6).
inline int wallFrontFromDice(int p, int d0, int d1, int d2, int d3)
{
    int m = (p + 13 - d0 - d1) % 4; // p + 13 - 12 >= 1: never negative
    return ((m * 17 + d2 + d3) * 2) % WallSize;
}
inline int wallBackFromFront(int front) { return (front + WallSize - 2) % WallSize; }

// The entries of the right seat's discard list brought to the front, in order, once the list
// holds n entries: inside each row of six the earlier discard lies over the later, the second
// row over the first and everything from the 13th on over the second row.
inline std::vector<int> rightRestackOrder(int n)
{
    std::vector<int> v;
    if (n <= 6) {
        for (int i = n - 1; i >= 0; --i)
            v.push_back(i);
    } else if (n <= 12) {
        for (int i = n - 1; i >= 6; --i)
            v.push_back(i);
    } else {
        for (int i = 11; i >= 6; --i)
            v.push_back(i);
        for (int i = n - 1; i >= 12; --i)
            v.push_back(i);
    }
    return v;
}

// Whether tile a goes after tile b in a hand: higher suit bits first, then lower numbers.
inline bool tileSortsAfter(int a, int b)
{
    const int sa = tileSuit(a), sb = tileSuit(b);
    return sa < sb || (sa == sb && tileNumber(a) > tileNumber(b));
}

// The countdowns' second gate: a step is due when a second or more has passed since the
// stamp, or the clock went back past midnight.
inline bool secondDue(double now, double stamp)
{
    const double d = now - stamp;
    return d >= 1 || d < 0;
}

// A die from a block: 1..6 kept, anything else read as 1.
inline int dieFace(int v) { return v >= 1 && v <= 6 ? v : 1; }

} // namespace cpq
