/*
 * Lays the local seat's claimed melds and any seat's shown hand onto the tile board. Each
 * Show*Meld routine builds an Own helper over the own record custom[0] and checks every slot and
 * picture it will touch. It then sets size slot 0 to the meld size while it places the meld
 * pictures at the meld cursor. It switches back to the hand size while it shifts concealed slots
 * and their pictures. LayOutShownHand sets size slots 0..2 itself, writes covered and face-up
 * codes and pictures, and leaves the order of the row to the board's sortHand.
 */
#include "table/MeldDisplay.h"

#include <algorithm>

namespace cpq {
namespace {

struct Own {
    MeldContext& m;
    PlayerRecord& r;
    // Sizes come from design values at scale 1.0: meld tiles 45 x 60 and hand tiles 48 x 78. pitch
    // packs meld tiles 2 units closer than their width, so at scale 1.0 they sit 43 apart. raise
    // lifts a kong's fourth tile 18 units.
    double MW, MH, HW, HH, pitch, raise;
    explicit Own(MeldContext& ctx)
        : m(ctx), r(ctx.custom[0]), MW(melds::size(45 * ctx.scaleX)), MH(melds::size(60 * ctx.scaleY)),
          HW(melds::size(48 * ctx.scaleX)), HH(melds::size(78 * ctx.scaleY)), pitch(MW - 2 * ctx.scaleX),
          raise(18 * ctx.scaleY)
    {
    }
    TileSlot& slot(int i) { return r.tileSlots[static_cast<std::size_t>(i)]; }
    int image(int i) { return slot(i).image; }
    // Meld slot k starts one pitch per slot after handLeft, so at scale 1.0 slot 2 lies 129 right
    // of handLeft.
    double meldLeft(int k) const { return r.handLeft + (k + 1) * pitch; }
    void moveBy(int img, double d)
    {
        m.board.move(img, m.board.left(img) + d, m.board.top(img), m.board.width(img), m.board.height(img));
    }
    // Size slot 0 holds whichever size the own row is being drawn at, and every meld routine below
    // leaves it at the hand size when it returns true.
    void meldSizes()
    {
        m.TileWidth[0] = static_cast<std::int16_t>(MW);
        m.TileHeight[0] = static_cast<std::int16_t>(MH);
    }
    void handSizes()
    {
        m.TileWidth[0] = static_cast<std::int16_t>(HW);
        m.TileHeight[0] = static_cast<std::int16_t>(HH);
    }
    // Whether slots lo..hi are in the record and the images of slots lo..hi on the table.
    bool slotsOk(int lo, int hi, bool images)
    {
        // An empty range passes, so a zero-length run needs no valid endpoints.
        if (lo > hi)
            return true;
        // Only the two ends are checked against the slot range, while the image of every slot
        // between them is checked when images is set.
        if (!isSlotIndex(lo) || !isSlotIndex(hi))
            return false;
        if (images)
            for (int i = lo; i <= hi; ++i)
                if (!isImageIndex(image(i)))
                    return false;
        return true;
    }
    // The three meld tiles of a chow or a pung: faces of the list, meld size, to the front.
    // picture: -1 gives each tile the face of its list entry.
    void layThree(const ClaimTiles& tiles, bool front, bool setSize, int picture)
    {
        // The meld takes slots meldCursor-2..meldCursor: tiles[0] goes to the first, tiles[2] to
        // the cursor slot. With setSize false the pictures keep their current size.
        const int c = r.meldCursor;
        for (int j = 2; j >= 0; --j) {
            const int img = image(c - j);
            const double w = setSize ? MW : m.board.width(img);
            const double h = setSize ? MH : m.board.height(img);
            m.board.move(img, meldLeft(c - j), r.handTop, w, h);
            m.board.setTilePicture(img, picture != -1 ? picture : melds::face(tiles[static_cast<std::size_t>(2 - j)]));
            if (front)
                m.board.toFront(img);
        }
    }
    void layFourth(int img, int code)
    {
        // The fourth kong tile sits over the meld's middle tile, lifted by raise, always at meld
        // size and in front.
        const int mid = image(r.meldCursor - 1);
        m.board.move(img, m.board.left(mid), r.handTop - raise, MW, MH);
        m.board.toFront(img);
        m.board.setTilePicture(img, melds::face(code));
    }
};

} // namespace

// a and b are the concealed slots of the two hand tiles used, with a < b. Each slot copy carries
// both code and picture index, and the picture then moves by the same number of hand widths.
bool ShowChowMeld(MeldContext& ctx, int a, int b, const ClaimTiles& tiles)
{
    Own o(ctx);
    const int c = o.r.meldCursor, f = o.r.firstConcealed, n = o.r.sum;
    if (!o.slotsOk(c - 2, c, true) || !o.slotsOk(f, f + n - 1, true) || !isSlotIndex(f + n) || a < f || b <= a ||
        b > f + n - 1)
        return false;
    o.meldSizes();
    o.layThree(tiles, true, true, -1);
    o.handSizes();
    // Slots a+1..b-1 move one right over b; with f = 3, a = 5, b = 8, slots 7 and 6 go to 8 and 7,
    // then the next loop moves 4 and 3 to 6 and 5.
    for (int i = b; i >= a + 2; --i) {
        o.slot(i) = o.slot(i - 1);
        o.moveBy(o.image(i), o.HW);
    }
    for (int i = a + 1; i >= f + 2; --i) {
        o.slot(i) = o.slot(i - 2);
        o.moveBy(o.image(i), 2 * o.HW);
    }
    // The run from f+2 moves one slot right, up to slot f+n.
    for (int i = f + n; i >= f + 3; --i) {
        o.slot(i) = o.slot(i - 1);
        o.moveBy(o.image(i), o.HW);
    }
    return true;
}

bool ShowPungMeld(MeldContext& ctx, const ClaimTiles& tiles)
{
    Own o(ctx);
    const int c = o.r.meldCursor, f = o.r.firstConcealed, n = o.r.sum;
    if (!o.slotsOk(c - 2, c, true) || !o.slotsOk(f, f + n - 1, true) || !isSlotIndex(f + n))
        return false;
    int p = 0;
    // The pair is the first two neighbouring concealed slots whose codes both equal the low byte
    // of tiles[0]; p stays 0 when none matches.
    for (int i = f; i <= f + n - 2; ++i)
        if (o.slot(i).code == (tiles[0] & 0xFF) && o.slot(i).code == o.slot(i + 1).code) {
            p = i;
            break;
        }
    o.meldSizes();
    o.layThree(tiles, true, true, -1);
    o.handSizes();
    // Slots f..p-1 move two slots right, over the pair.
    for (int i = p + 1; i >= f + 2; --i) {
        o.slot(i) = o.slot(i - 2);
        o.moveBy(o.image(i), 2 * o.HW);
    }
    for (int i = f + n; i >= f + 3; --i) {
        o.slot(i) = o.slot(i - 1);
        o.moveBy(o.image(i), o.HW);
    }
    return true;
}

bool ShowDirectKongMeld(MeldContext& ctx, int p, const ClaimTiles& tiles)
{
    Own o(ctx);
    const int c = o.r.meldCursor, f = o.r.firstConcealed, n = o.r.sum;
    if (!o.slotsOk(c - 2, c, true) || !o.slotsOk(f, f + n - 1, true) || p < f || p + 2 > f + n - 1 ||
        !isImageIndex(ctx.LastDiscardImage))
        return false;
    o.meldSizes();
    // -1 would make layThree use each list entry's face, so a faceless tiles[2] is passed as -2
    // and all three tiles get the one picture.
    o.layThree(tiles, false, false, melds::face(tiles[2]) == -1 ? -2 : melds::face(tiles[2]));
    // The claimed discard's picture becomes the raised fourth tile; the three meld pictures keep
    // their current size.
    o.layFourth(ctx.LastDiscardImage, tiles[2]);
    o.handSizes();
    // Slots f..p-1 move three right, over the three used tiles.
    for (int i = p + 2; i >= f + 3; --i) {
        o.slot(i) = o.slot(i - 3);
        o.moveBy(o.image(i), 3 * o.HW);
    }
    return true;
}

bool ShowConcealedKongMeld(MeldContext& ctx, int p, const ClaimTiles& tiles)
{
    Own o(ctx);
    const int c = o.r.meldCursor, f = o.r.firstConcealed, n = o.r.sum;
    if (!o.slotsOk(c - 2, c, true) || !o.slotsOk(f, f + n - 1, true) || p < f || p + 3 > f + n - 1)
        return false;
    o.meldSizes();
    // All three meld tiles get picture 8, the picture LayOutShownHand also gives covered triplets.
    o.layThree(tiles, false, true, 8);
    // LastDiscardImage is written first because layFourth is handed it: the fourth concealed
    // tile's picture becomes the raised one.
    ctx.LastDiscardImage = static_cast<std::int16_t>(o.image(p + 3));
    o.layFourth(ctx.LastDiscardImage, tiles[2]);
    o.handSizes();
    // Slots f..p-1 move four right without moving pictures. The next loop pulls slots one left and
    // places each at handLeft plus i hand widths, so slot 5 lands 240 right of handLeft at scale
    // 1.0.
    for (int i = p + 3; i >= f + 4; --i)
        o.slot(i) = o.slot(i - 4);
    for (int i = f + 3; i <= f + n - 2; ++i) {
        o.slot(i) = o.slot(i + 1);
        ctx.board.move(o.image(i), o.r.handLeft + i * o.HW, o.r.handTop, o.HW, o.HH);
    }
    return true;
}

bool ShowAddedKongMeld(MeldContext& ctx, int p)
{
    Own o(ctx);
    const int c = o.r.meldCursor, f = o.r.firstConcealed, n = o.r.sum;
    if (!o.slotsOk(c - 2, c - 2, true) || !o.slotsOk(f, f + n - 1, true) || p < f || p > f + n - 1)
        return false;
    // No meld picture moves here: the picture at meldCursor-2 and the code at p are left in
    // LastDiscardImage and LastDiscardTile, and the tiles after p move one left over it.
    ctx.LastDiscardImage = static_cast<std::int16_t>(o.image(c - 2));
    ctx.LastDiscardTile = o.slot(p).code;
    o.handSizes();
    for (int i = p; i <= f + n - 2; ++i) {
        o.slot(i) = o.slot(i + 1);
        o.moveBy(o.image(i), -o.HW);
    }
    return true;
}

void LayOutShownHand(ShownHandContext& ctx, const ShownHandMessage& msg, int s, int n, bool fromMessage)
{
    MeldContext& m = ctx.m;
    // The size slots are set before any check, so even an early return leaves seat 0 at 45 x 60
    // and seats 1 and 2 at 45 x 35 (scale 1.0).
    m.TileWidth[0] = melds::size(45 * m.scaleX);
    m.TileHeight[0] = melds::size(60 * m.scaleY);
    m.TileWidth[1] = m.TileWidth[2] = melds::size(45 * m.scaleX);
    m.TileHeight[1] = m.TileHeight[2] = melds::size(35 * m.scaleY);
    if (s < 0 || s > 2)
        return;
    PlayerRecord& r = m.custom[static_cast<std::size_t>(s)];
    const int f = r.firstConcealed, total = r.sum;
    // The run must fit within the 18 slots of a record.
    if (!isSlotIndex(f) || total < 0 || f + total > 18)
        return;
    auto slot = [&](int i) -> TileSlot& { return r.tileSlots[static_cast<std::size_t>(i)]; };
    // The covered triplets and the face-up tiles that the record can hold.
    n = std::clamp(n, 0, std::min(4, total / 3));
    // For total = 7 at most two triplets stay covered; the face-up count must fit behind them and
    // within the 26 message bytes, so with f = 2 and n = 2 it is at most 10.
    const int c = std::clamp(msg.faceUpCount, 0, std::min<int>(18 - (f + 3 * n), msg.faceUp.size()));
    // The own seat uses view 0, seat 1 view 1 and seat 2 view 3; faceUp gives view × 36 + face,
    // e.g. face 10 for seat 2 is picture 118, and -1 for a code with no face.
    const int view = s == 0 ? 0 : s == 1 ? 1 : 3;
    auto faceUp = [&](int code) {
        const int o = melds::face(code);
        return o < 0 || o > 35 ? -1 : view * 36 + o;
    };
    auto setPicture = [&](int i, int pic) {
        if (isImageIndex(slot(i).image))
            m.board.setTilePicture(slot(i).image, pic);
    };

    if (s == 0) {
        r.selectFirst = static_cast<std::int16_t>(f);
        if (!fromMessage) {
            for (int j = 0; j < n; ++j) {
                const int q = r.selectFirst;
                const int a = ctx.AnDaoChosen[static_cast<std::size_t>(j)].slot;
                if (!isSlotIndex(a) || !isSlotIndex(a + 2))
                    continue;
                // Only codes are swapped: the chosen triplet's codes move to the next three front
                // slots, which get picture 8, and the front codes go where the triplet was; no
                // picture moves.
                std::array<std::int16_t, 3> kept{slot(a).code, slot(a + 1).code, slot(a + 2).code};
                for (int k = 0; k < 3; ++k)
                    slot(a + k).code = slot(q + k).code;
                for (int k = 0; k < 3; ++k) {
                    slot(q + k).code = kept[static_cast<std::size_t>(k)];
                    setPicture(q + k, 8);
                }
                r.selectFirst = static_cast<std::int16_t>(q + 3);
            }
            // Every slot behind the covered triplets shows its face.
            for (int i = r.selectFirst; i <= f + total - 1; ++i)
                setPicture(i, faceUp(slot(i).code));
        } else {
            if (ctx.hideTripletFrames)
                ctx.hideTripletFrames();
            for (int j = 0; j < n; ++j) {
                const int q = r.selectFirst;
                for (int k = 0; k < 3; ++k) {
                    slot(q + k).code = ctx.AnDaoChosen[static_cast<std::size_t>(j)].code;
                    setPicture(q + k, 8);
                }
                r.selectFirst = static_cast<std::int16_t>(q + 3);
            }
            const int q = r.selectFirst;
            for (int j = 0; j < c; ++j) {
                TileSlot& t = slot(q + j);
                // The high byte of the slot's code is kept and only the low byte comes from the
                // message.
                t.code = static_cast<std::int16_t>((t.code & 0xFF00) | msg.faceUp[static_cast<std::size_t>(j)]);
                setPicture(q + j, faceUp(t.code));
            }
            m.board.sortHand(0, c);
        }
        // Every own picture returns to the row's top, keeping its left and size.
        for (int i = f; i <= f + total - 1; ++i) {
            const int img = slot(i).image;
            if (isImageIndex(img))
                m.board.move(img, m.board.left(img), r.handTop, m.board.width(img), m.board.height(img));
        }
        return;
    }

    const int h = std::clamp(msg.hintCount, 0, 18);
    if (h > 0) {
        auto& list = ctx.HintTiles[static_cast<std::size_t>(s)];
        // Entry 0 holds the count and entries 1..h the tiles, h being at most 18 for the 19-entry
        // list.
        list[0] = static_cast<std::int16_t>(h);
        for (int k = 1; k <= h; ++k)
            list[static_cast<std::size_t>(k)] = msg.hints[static_cast<std::size_t>(k - 1)];
        // The marks are drawn only while ownHandShown is not 1.
        if (ctx.ownHandShown != 1)
            m.board.highlightHintTiles(s);
    }
    for (int j = 0; j < c; ++j)
        slot(f + 3 * n + j).code = msg.faceUp[static_cast<std::size_t>(j)];
    const double w = m.TileWidth[static_cast<std::size_t>(s)];
    const double ht = m.TileHeight[static_cast<std::size_t>(s)];
    const int covered = s == 1 ? 44 : 116;
    for (int i = f; i <= f + total - 1; ++i) {
        const int img = slot(i).image;
        if (!isImageIndex(img))
            continue;
        m.board.move(img, m.board.left(img), m.board.top(img), w, ht);
        m.board.setTilePicture(img, i < f + 3 * n ? covered : faceUp(slot(i).code));
    }
    // For the sort the record names only the face-up tiles as its run, and both fields are
    // restored right after.
    r.firstConcealed = static_cast<std::int16_t>(f + 3 * n);
    r.sum = static_cast<std::int16_t>(total - 3 * n);
    m.board.sortHand(s, total - 3 * n);
    r.firstConcealed = static_cast<std::int16_t>(f);
    r.sum = static_cast<std::int16_t>(total);
}

} // namespace cpq
