/*
 * Updates another seat's record and its table pictures when that seat melds. Each function builds
 * an Other view over the seat's PlayerRecord and checks every slot and picture index before
 * writing. It then moves tiles in the record: the meld area grows at meldCursor, and the concealed
 * run, which starts at firstConcealed with sum tiles, shrinks from its front. The display steps
 * picture and place the meld in the seat's column, which grows down for the left seat and up for
 * the right.
 */
#include "claims/OtherMelds.h"

#include "claims/ClaimOps.h"

#include <initializer_list>

namespace cpq {
namespace {
// The slot state stamped on a pung. ShowOtherAddedKong searches for it.
constexpr std::int16_t kSlotPung = 3;
} // namespace
} // namespace cpq

namespace cpq {
namespace {

// Per-seat geometry: s selects the tile size and the block of 36 pictures (1 for the left seat, 3
// for the right). back is the picture a concealed kong's tiles show.
struct Other {
    MeldContext& m;
    PlayerRecord& r;
    int p, s, block, back;
    Other(MeldContext& ctx, int pos)
        : m(ctx), r(ctx.custom[static_cast<std::size_t>(pos)]), p(pos), s(pos == 2 ? 3 : 1), block(s),
          back(pos == 2 ? 116 : 44)
    {
    }
    TileSlot& slot(int i) { return r.tileSlots[static_cast<std::size_t>(i)]; }
    int image(int i) { return slot(i).image; }
    double tw() const { return m.TileWidth[static_cast<std::size_t>(s)]; }
    double th() const { return m.TileHeight[static_cast<std::size_t>(s)]; }
    // Tiles in a column overlap by 17 scaled pixels.
    double step() const { return th() - 17 * m.scaleY; }
    double slotLeft(int k) const { return r.handLeft - 5 * k * m.scaleX - (p == 2 ? 10 * m.scaleX : 0); }
    // Each later slot shifts 5 scaled pixels left (10 more for the right seat) and one step down
    // for the left seat or up for the right.
    double slotTop(int k) const { return p == 1 ? r.handTop + k * step() : r.handTop - k * step(); }
    int face(int code) const
    {
        const int f = melds::face(code);
        // Faces outside 0 to 35 give -1; any other face is offset into the seat's block. For
        // example, face 5 for the right seat gives 3*36+5 = 113.
        return f < 0 || f > 35 ? -1 : block * 36 + f;
    }
    bool imagesOk(std::initializer_list<int> images)
    {
        for (int i : images)
            if (!isImageIndex(i))
                return false;
        return true;
    }
};

} // namespace

bool ShowOtherChowPung(MeldContext& ctx, int p, int op, const ClaimTiles& tiles)
{
    Other o(ctx, p);
    const int c = o.r.meldCursor, f = o.r.firstConcealed, n = o.r.sum;
    if (!isSlotIndex(c - 2) || !isSlotIndex(c) || !isSlotIndex(f) || !isSlotIndex(f + n) || !isSlotIndex(f + 2) ||
        !o.imagesOk({o.image(f), o.image(f + 1), o.image(f + 2), ctx.LastDiscardImage}))
        return false;
    // A: the record.
    o.slot(c - 2) = o.slot(f);
    o.slot(c - 1) = o.slot(f + 1);
    o.slot(c).image = ctx.LastDiscardImage;
    // Only a pung stamps the state and the claimed codes on the three slots. For a chow, slot c
    // keeps its earlier code and state and only takes the discard's picture.
    if (op == OP_PUNG) {
        for (int j = 0; j < 3; ++j) {
            o.slot(c - j).state = kSlotPung;
            o.slot(c - j).code = tiles[static_cast<std::size_t>(2 - j)];
        }
    }
    // The third concealed tile moves to the slot just past the run's end. The run then restarts
    // three slots later with n-2 tiles; for example, f = 5 and n = 7 gives slots 8 to 14.
    o.slot(f + n) = o.slot(f + 2);
    o.r.sum = static_cast<std::int16_t>(n - 2);
    o.r.firstConcealed = static_cast<std::int16_t>(f + 3);
    // B: the display.
    const int m = c;
    for (int j = 2; j >= 0; --j) {
        const int img = o.image(m - j);
        ctx.board.setTilePicture(img, o.face(tiles[static_cast<std::size_t>(2 - j)]));
        ctx.board.move(img, o.slotLeft(m - j), o.slotTop(m - j), o.tw(), o.th());
        ctx.board.toFront(img);
    }
    o.r.meldCursor = static_cast<std::int16_t>(c + 3);
    // The run's last tile is then set next to the one before it, offset half of 1.3 tile widths
    // along the column.
    const int last = o.r.firstConcealed + o.r.sum - 1;
    const int img = o.image(last), before = o.image(last - 1);
    if (isImageIndex(img) && isImageIndex(before)) {
        const double dy = (p == 1 ? 1 : -1) * ctx.TileWidth[static_cast<std::size_t>(o.s)] * 1.3 * 0.5;
        ctx.board.move(img, ctx.board.left(before) - 5 * ctx.scaleX, ctx.board.top(before) + dy, ctx.board.width(img),
            ctx.board.height(img));
    }
    return true;
}

bool ShowOtherKong(MeldContext& ctx, int p, int op, const ClaimTiles& tiles, ClaimsState& hidden)
{
    Other o(ctx, p);
    const int c = o.r.meldCursor, f = o.r.firstConcealed, n = o.r.sum;
    const bool concealed = op == OP_CONCEALED_KONG;
    if (!isSlotIndex(c - 2) || !isSlotIndex(c) || !isSlotIndex(f) || !isSlotIndex(f + 2) || !isSlotIndex(f + n - 1) ||
        !o.imagesOk({o.image(f), o.image(f + 1), o.image(f + 2)}) ||
        !isImageIndex(concealed ? o.image(f + n - 1) : ctx.LastDiscardImage))
        return false;
    // C: the record.
    o.slot(c) = o.slot(f);
    o.slot(c - 1) = o.slot(f + 1);
    o.slot(c - 2) = o.slot(f + 2);
    if (concealed) {
        // A concealed kong has no discard, so the run's last tile serves as the fourth tile. It is
        // listed with its code and seat so that MJ_Image_MouseDown can turn it face up later.
        ctx.LastDiscardImage = static_cast<std::int16_t>(o.image(f + n - 1));
        // After 16 entries a kong is still shown but no longer listed.
        if (hidden.HiddenKongCount < hidden.HiddenKongImages.size()) {
            const std::size_t k = hidden.HiddenKongCount;
            hidden.HiddenKongImages[k] = ctx.LastDiscardImage;
            hidden.HiddenKongCodes[k] = tiles[2];
            hidden.HiddenKongSeatPos[k] = static_cast<std::uint8_t>(p);
            ++hidden.HiddenKongCount;
        }
    }
    ctx.board.toFront(ctx.LastDiscardImage);
    // Three tiles leave the front of the run. A concealed kong also loses its fourth tile, from
    // the end, further below.
    o.r.sum = static_cast<std::int16_t>(n - 3);
    o.r.firstConcealed = static_cast<std::int16_t>(f + 3);
    for (int j = 2; j >= 0; --j) {
        const int img = o.image(c - j);
        ctx.board.move(img, ctx.board.left(img), ctx.board.top(img), o.tw(), o.th());
    }
    // D: the display.
    const int m = c;
    const int four = ctx.LastDiscardImage;
    ctx.board.move(four, ctx.board.left(four), ctx.board.top(four), o.tw(), o.th());
    for (int j = 2; j >= 0; --j) {
        const int img = o.image(m - j);
        ctx.board.move(img, o.slotLeft(m - j), o.slotTop(m - j), ctx.board.width(img), ctx.board.height(img));
        ctx.board.toFront(img);
        ctx.board.setTilePicture(img, concealed ? o.back : o.face(tiles[static_cast<std::size_t>(2 - j)]));
    }
    const int mid = o.image(m - 1);
    // The fourth tile lies over the middle meld tile, 18 scaled pixels higher.
    ctx.board.move(
        four, ctx.board.left(mid), ctx.board.top(mid) - 18 * ctx.scaleY, ctx.board.width(four), ctx.board.height(four));
    ctx.board.toFront(four);
    ctx.board.setTilePicture(four, concealed ? o.back : o.face(tiles[2]));
    if (concealed)
        o.r.sum = static_cast<std::int16_t>(o.r.sum - 1);
    o.r.meldCursor = static_cast<std::int16_t>(c + 3);
    return true;
}

bool RecordOtherAddedKong(MeldContext& ctx, int p, const ClaimTiles& tiles)
{
    Other o(ctx, p);
    const int c = o.r.meldCursor, f = o.r.firstConcealed, n = o.r.sum;
    // n < 1 rejects an empty run, where f + n - 1 would point into the meld area.
    if (!isSlotIndex(c - 2) || !isSlotIndex(f + n - 1) || n < 1 || !isImageIndex(o.image(f + n - 1)))
        return false;
    // The run's last tile is copied to slot c-2 and hidden. Its picture and the added code become
    // the last discard until ShowOtherAddedKong shows it again.
    o.slot(c - 2) = o.slot(f + n - 1);
    ctx.board.setVisible(o.image(c - 2), false);
    ctx.LastDiscardImage = o.image(c - 2);
    ctx.LastDiscardTile = tiles[2];
    o.r.sum = static_cast<std::int16_t>(n - 1);
    return true;
}

void ShowOtherAddedKong(MeldContext& ctx, int p, const ClaimTiles& tiles)
{
    Other o(ctx, p);
    const int c = o.r.meldCursor;
    const int img = o.image(c - 2);
    // Checks slots 2, 5, 8 and so on up to c-5 for a pung with the added code. On a match the tile
    // moves beside slot k+1, 17 scaled pixels higher. With no match it stays where it was and is
    // only made visible.
    for (int k = 2; k <= c - 5 && isSlotIndex(k + 1); k += 3) {
        if (o.slot(k).code == tiles[2] && o.slot(k).state == kSlotPung) {
            double left = 0;
            double top = 0;
            if (p == 1) {
                left = o.r.handLeft - 5 * (k + 1) * ctx.scaleX;
                top = o.r.handTop + (k + 1) * o.step() - 17 * ctx.scaleY;
            } else {
                const int mid = o.image(k + 1);
                left = isImageIndex(mid) ? ctx.board.left(mid) : ctx.board.left(img);
                top = o.r.handTop - (k + 1) * o.step() - 17 * ctx.scaleY;
            }
            ctx.board.move(img, left, top, ctx.board.width(img), ctx.board.height(img));
            ctx.board.setTilePicture(img, o.face(tiles[2]));
        }
    }
    ctx.board.setVisible(img, true);
}

void RestackOtherHand(MeldContext& ctx, int p)
{
    Other o(ctx, p);
    const int f = o.r.firstConcealed, n = o.r.sum;
    for (int k = f; k <= f + n - 1; ++k) {
        if (!isSlotIndex(k) || !isImageIndex(o.image(k)))
            continue;
        if (p == 1)
            ctx.board.toFront(o.image(k));
        else
            ctx.board.toBack(o.image(k));
    }
}

} // namespace cpq
