// Deal and draw: the centre discard laid into its row, wall images made hand tiles.
#include "table/DrawFromWall.h"

#include "media/Utility.h"
#include "platform/Platform.h"
#include "platform/Error.h"
#include "table/Table.h"
#include "table/TilePictures.h"

namespace cpq {
namespace {

// This is the highest tileSlots index that a deal or draw may fill.
constexpr int LastSlot = 17;

// Stores w and h, each scaled by sx or sy and rounded, under one size index.
void setSlot(TableState& s, int slot, double w, double h, double sx, double sy)
{
    s.TileWidth[slot] = roundSize(w * sx);
    s.TileHeight[slot] = roundSize(h * sy);
}

// Step 1: the discard standing in the centre goes into its seat's discard row.
void layLastDiscard(Table& t, std::uint8_t seat, int count)
{
    TableState& s = t.state;
    if (s.isLastDiscardTaken || s.LastDiscardImage < 0)
        return;
    // On a single draw the table is painted and held for 0.4 s, so the discard is seen in the
    // centre before it moves. A deal goes on at once.
    if (count == 1) {
        Table::run(t.hooks.paintTable);
        SleepSeconds(*t.platform.waits, 0.4f);
    }
    const double sx = t.scaleX(), sy = t.scaleY();
    const int pos = s.LastDiscardPos;
    // The own discard is laid only when the drawing seat is custom[2]'s seat; for any other drawer
    // it stays in the centre.
    if (pos > 2 || (pos == 0 && seat != s.custom[2].seat))
        return;
    PlayerRecord& r = s.custom[pos];
    kit::ImageItem& img = t.view.MJ_Image(s.LastDiscardImage);
    if (pos == 0) {
        setSlot(s, 0, 36, 50, sx, sy);
        img.setGeometry(r.discardLeft, r.discardTop, s.TileWidth[0], s.TileHeight[0]);
        img.sendToBack();
        r.discardLeft = toInt16(r.discardLeft + s.TileWidth[0]);
        // After six tiles a new row starts above. At scale 1, the sixth step leaves discardLeft
        // 216 past the start, and 216 / 36 = 6, so the top moves by 18 − 50 = −32.
        if (s.TileWidth[0] != 0 && (r.discardLeft - r.discardStartLeft) / s.TileWidth[0] == 6) {
            r.discardLeft = r.discardStartLeft;
            r.discardTop = roundSize(r.discardTop - s.TileHeight[0] + 18 * sy);
        }
        setSlot(s, 0, 48, 78, sx, sy);
    } else if (pos == 1) {
        setSlot(s, 1, 48, 35, sx, sy);
        img.setGeometry(r.discardLeft, r.discardTop, s.TileWidth[1], s.TileHeight[1]);
        img.bringToFront();
        // Each left-seat discard goes 18 lower at scale 1 (35 − 17) and 5 further left. After six,
        // the top returns to the start, and the −30 is taken back along with a step of width −
        // 5·sx, which is 43 at scale 1.
        r.discardTop = roundSize(r.discardTop + s.TileHeight[1] - 17 * sy);
        r.discardLeft = toInt16(r.discardLeft - 5);
        const int row = roundSize(s.TileHeight[1] - 17 * sy);
        if (row != 0 && (r.discardTop - r.discardStartTop) / row == 6) {
            r.discardTop = r.discardStartTop;
            r.discardLeft = roundSize(r.discardLeft + 30 + s.TileWidth[1] - 5 * sx);
        }
        setSlot(s, 1, 35, 66, sx, sy);
    } else {
        setSlot(s, 3, 48, 35, sx, sy);
        img.setGeometry(r.discardLeft, r.discardTop, s.TileWidth[3], s.TileHeight[3]);
        img.sendToBack();
        // Earlier discards of a row lie over later ones, later rows over earlier rows.
        s.RightSeatDiscards.push_back(s.LastDiscardImage);
        s.RightSeatDiscardCount = toInt16(static_cast<long long>(s.RightSeatDiscards.size()));
        for (int e : rightRestackOrder(s.RightSeatDiscardCount))
            t.view.MJ_Image(s.RightSeatDiscards[e]).bringToFront();
        // The right seat's column runs upwards, and after six discards the next column starts 43
        // to the left at scale 1 (−30 + 30 − 48 + 5).
        r.discardTop = roundSize(r.discardTop - s.TileHeight[3] + 17 * sy);
        r.discardLeft = toInt16(r.discardLeft - 5);
        const int row = roundSize(s.TileHeight[3] - 17 * sy);
        if (row != 0 && (r.discardStartTop - r.discardTop) / row == 6) {
            r.discardTop = r.discardStartTop;
            r.discardLeft = roundSize(r.discardLeft + 30 - s.TileWidth[3] + 5 * sx);
        }
        setSlot(s, 3, 35, 66, sx, sy);
    }
    s.BlinkCount = 3;
}

// The meeting rules of the two ends.
void meetFront(TableState& s)
{
    // When the front is one short of the back and even, it jumps to the back: front 50 with back
    // 51 becomes 51.
    if (s.WallFront + 1 == s.WallBack && s.WallFront % 2 == 0)
        s.WallFront = s.WallBack;
}
void meetBack(TableState& s)
{
    if (s.WallBack + 1 == s.WallFront)
        s.WallBack = s.WallFront;
}
// Returns the current front image and moves the front on through nextFrontImage, so callers must
// use the returned index.
int takeFront(TableState& s)
{
    const int i = s.WallFront;
    s.WallFront = static_cast<std::int16_t>(nextFrontImage(i));
    return i;
}
int takeBack(TableState& s)
{
    const int i = s.WallBack;
    s.WallBack = static_cast<std::int16_t>(nextBackImage(i));
    return i;
}

void drawOwn(Table& t, int count, const std::array<std::int16_t, 4>& tiles, int i)
{
    TableState& s = t.state;
    PlayerRecord& r = s.custom[0];
    const double tw = s.TileWidth[0], th = s.TileHeight[0];
    auto place = [&](int image, int slot, double apart) {
        t.view.MJ_Image(image).setGeometry(r.handLeft + tw * slot + apart, r.handTop, tw, th);
    };
    // A deal fills four slots from i with the four codes in order, all taken from the front and
    // placed with no gap.
    if (count == 4) {
        for (int k = 0; k < 4; ++k, ++i) {
            const int code = tiles[k] & 255;
            const int image = takeFront(s);
            r.tileSlots[i] = {SLOT_HAND, static_cast<std::int16_t>(code), static_cast<std::int16_t>(image)};
            SetTilePicture(t, image, tilePicture(4, code));
            place(image, i, 0);
        }
        return;
    }
    if (s.DealState > 0) {
        // sum already counts the new tile, so this realigns only the tiles held before it. It also
        // sorts them unless this draw comes from the back or show-hand mode is on.
        for (int j = r.firstConcealed; j <= r.firstConcealed + r.sum - 2; ++j) {
            const int image = r.tileSlots[j].image;
            if (image >= 0 && image < 84)
                t.view.MJ_Image(image).move(r.handLeft + tw * j, r.handTop);
        }
        if (!s.DrawFromFront && !t.state.isShowHandMode)
            SortHand(t, 0, r.sum - 1);
    }
    // A draw carries one tile, in Value(3) or else in Value(0).
    const int code = (tiles[3] & 255) != 0 ? tiles[3] & 255 : tiles[0] & 255;
    TileSlot& slot = r.tileSlots[i];
    slot.code = static_cast<std::int16_t>(code);
    slot.state = SLOT_HAND;
    if (s.DrawFromFront) {
        meetFront(s);
        const int image = takeFront(s);
        slot.image = static_cast<std::int16_t>(image);
        SetTilePicture(t, image, tilePicture(4, code));
        // A front draw stands half a tile apart only once DealState is positive; a back draw
        // always does.
        place(image, i, s.DealState > 0 ? tw / 2 : 0);
    } else {
        meetBack(s);
        const int image = takeBack(s);
        slot.image = static_cast<std::int16_t>(image);
        SetTilePicture(t, image, tilePicture(4, code));
        place(image, i, tw / 2);
    }
    s.DrawnTileImage = slot.image;
    // When the own deal ends, at 14 tiles or 13 for a non-dealer, the hand shows picture 7 for a
    // second and is then sorted.
    if (s.DealState < 0 && (r.sum == 14 || (r.sum == 13 && !r.isDealer))) {
        for (int j = r.firstConcealed; j <= r.firstConcealed + r.sum - 1; ++j)
            SetTilePicture(t, r.tileSlots[j].image, 7);
        Table::run(t.hooks.paintTable);
        SleepSeconds(*t.platform.waits, 1.0f);
        SortHand(t, 0, r.sum);
    }
}

void drawOther(Table& t, int p, int count, int i)
{
    TableState& s = t.state;
    PlayerRecord& r = s.custom[p];
    const double sx = t.scaleX(), sy = t.scaleY();
    const bool left = p == 1;
    const int sizeSlot = left ? 1 : 3;
    const double tw = s.TileWidth[sizeSlot], th = s.TileHeight[sizeSlot];
    auto place = [&](int image, int slot, bool apart) {
        kit::ImageItem& img = t.view.MJ_Image(image);
        double x, y;
        if (left) {
            x = r.handLeft - 5 * sx * slot;
            y = r.handTop + tw * slot / 2;
            if (apart)
                y += 10 * sy;
        } else {
            x = r.handLeft - 5 * sx * (slot + 1);
            // The right seat's tiles run upwards from handTop and the left seat's downwards, half
            // a width and 5·sx per slot. A tile set apart gets 10·sy more, or 35·sy for the right
            // seat when isHandShown[2] is 1.
            y = r.handTop - tw * (slot + 1) / 2;
            if (apart)
                y -= (s.isHandShown[2] == 1 ? 35 : 10) * sy;
        }
        img.setGeometry(x, y, tw, th);
    };
    auto finish = [&](int image, int slot) {
        SetTilePicture(t, image, left ? 43 : 115);
        if (left)
            t.view.MJ_Image(image).bringToFront();
        else
            t.view.MJ_Image(image).sendToBack();
        // Only the image and state are written; another seat's tile codes are left as they are.
        r.tileSlots[slot].image = static_cast<std::int16_t>(image);
        r.tileSlots[slot].state = SLOT_HAND;
    };
    if (count == 4 || s.DrawFromFront) {
        meetFront(s);
        for (int k = 0; k < count; ++k, ++i) {
            const int image = s.WallFront;
            // A tile stands apart only on a single draw once DealState is positive or when it
            // makes 14; sum already includes it.
            place(image, i, count == 1 && (s.DealState > 0 || r.sum == 14));
            finish(image, i);
            takeFront(s);
        }
    } else {
        meetBack(s);
        const int image = s.WallBack;
        place(image, i, true);
        finish(image, i);
        takeBack(s);
    }
}

} // namespace

void DrawFromWall(Table& t, std::uint8_t seat, int count, std::array<std::int16_t, 4>& tiles)
{
    // The previous discard is laid first, even when the guard below then refuses the draw.
    layLastDiscard(t, seat, count);

    TableState& s = t.state;
    const int p = (BitIndex(s.custom[0].seat) + 3 - BitIndex(seat & 0x0F)) % 3;
    PlayerRecord& r = s.custom[p];
    const int i = r.firstConcealed + r.sum;
    // A deal or draw that would pass the record's last slot changes nothing.
    if (count < 1 || r.firstConcealed < 0 || i < 0 || i + count - 1 > LastSlot)
        return;
    s.isLastDiscardTaken = false;
    const double sx = t.scaleX(), sy = t.scaleY();
    setSlot(s, 0, 48, 78, sx, sy);
    setSlot(s, 1, 35, 66, sx, sy);
    setSlot(s, 2, 36, 50, sx, sy);
    setSlot(s, 3, 35, 66, sx, sy);
    // sum grows before the hand code runs, and that code relies on it already counting the new
    // tiles.
    r.sum = static_cast<std::int16_t>(r.sum + count);
    if (p == 0)
        drawOwn(t, count, tiles, i);
    else
        drawOther(t, p, count, i);

    // A back draw holds for one call only; the next call draws from the front unless DrawFromFront
    // is set false before it.
    s.DrawFromFront = true;
    // The deal is over once the three hands hold 40 tiles, as in 14 + 13 + 13.
    if (s.DealState < 0 && s.custom[0].sum + s.custom[1].sum + s.custom[2].sum == 40)
        s.DealState = 3;
}

} // namespace cpq
