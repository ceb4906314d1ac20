// The hands laid open at the end of a hand.
#include "table/RevealedHand.h"

#include "connection/Connection.h"
#include "media/Utility.h"
#include "protocol/Blocks.h"
#include "table/Table.h"
#include "table/TilePictures.h"

#include <algorithm>

namespace cpq {
namespace {

constexpr int FirstTileByte = 16;
constexpr int SlotCount = 18;
constexpr int ShownCap = 14; // entries of a revealed row the display reads

bool isImage(int i) { return i >= 0 && i < WallSize; }
bool isSlot(int k) { return k >= 0 && k < SlotCount; }

// The image of slot k of a record, -1 when the slot or its image is outside the table.
int imageOf(const PlayerRecord& r, int k) { return isSlot(k) ? r.tileSlots[k].image : -1; }

void resize(Table& t, int image, double w, double h)
{
    if (!isImage(image))
        return;
    kit::ImageItem& img = t.view.MJ_Image(image);
    img.setGeometry(img.left(), img.top(), w, h);
}

// Writes the tiles of the message into the record of position p, at most as many as the seat
// still holds concealed.
void recordTiles(TableState& s, int p, const Packet& raw)
{
    PlayerRecord& r = s.custom[p];
    auto& row = s.RevealedTiles[p - 1];
    for (int k = 0; r.sum > 0 && k < SlotCount && isSlot(r.firstConcealed + k); ++k) {
        const std::uint8_t b = blocks::u8(raw, FirstTileByte + k);
        if (b == 0)
            break;
        row[k] = b;
        r.tileSlots[r.firstConcealed + k].code = b;
        --r.sum;
    }
}

// The own seat won on the discard: the discard, face up, goes one and a half tiles right of
// the own last tile.
bool layDiscardBesideOwnHand(Table& t)
{
    TableState& s = t.state;
    const PlayerRecord& me = s.custom[0];
    if ((me.sum - 2) % 3 == 0 || (s.WinnerSeatBits & me.seat) == 0 || !s.isWinDiscardPending)
        return false;
    s.isWinDiscardPending = false;
    const int last = imageOf(me, me.firstConcealed + me.sum - 1);
    if (!isImage(s.LastDiscardImage) || !isImage(last))
        return true;
    SetTilePicture(t, s.LastDiscardImage, tilePicture(0, s.LastDiscardTile));
    const kit::ImageItem& at = t.view.MJ_Image(last);
    kit::ImageItem& img = t.view.MJ_Image(s.LastDiscardImage);
    img.move(at.left() + 1.5 * s.TileWidth[0], at.top());
    img.bringToFront();
    return true;
}

// Seat position p won on the discard: the discard lies just past its last revealed tile.
void layDiscardBesideOtherHand(Table& t, int p, int m)
{
    TableState& s = t.state;
    const PlayerRecord& r = s.custom[p];
    if ((s.WinnerSeatBits & r.seat) == 0 || (m - 2) % 3 == 0 || !s.isWinDiscardPending)
        return;
    s.isWinDiscardPending = false;
    const int last = imageOf(r, r.firstConcealed + m - 1);
    if (!isImage(s.LastDiscardImage) || !isImage(last))
        return;
    const double sx = t.scaleX(), sy = t.scaleY();
    const double w = s.TileWidth[p], h = s.TileHeight[p];
    const kit::ImageItem& at = t.view.MJ_Image(last);
    const double left = at.left() - 5 * sx;
    const double top = p == 1 ? at.top() + h - 13 * sy : at.top() - h + 13 * sy;
    SetTilePicture(t, s.LastDiscardImage, tilePicture(p == 1 ? 1 : 3, s.LastDiscardTile));
    kit::ImageItem& img = t.view.MJ_Image(s.LastDiscardImage);
    img.setGeometry(left, top, w, h);
    if (p == 1)
        img.bringToFront();
    else
        img.sendToBack();
}

void layHandsOpen(Table& t)
{
    TableState& s = t.state;
    PlayerRecord& me = s.custom[0];
    const int F = me.firstConcealed, N = me.sum;
    if (!t.link.commandLine.isSpectator) {
        for (int j = F; j <= F + N - 1; ++j)
            if (isSlot(j))
                SetTilePicture(t, me.tileSlots[j].image, tilePicture(0, me.tileSlots[j].code));
    } else {
        SortHand(t, 0, N);
        for (int j = F; j <= F + N - 1; ++j)
            resize(t, imageOf(me, j), s.TileWidth[0], s.TileHeight[0]);
    }

    for (int p = 1; p <= 2; ++p) {
        PlayerRecord& r = s.custom[p];
        const auto& row = s.RevealedTiles[p - 1];
        const int m = static_cast<int>(std::find(row.begin(), row.begin() + ShownCap, 0) - row.begin());
        const int f = r.firstConcealed;
        const bool won = (s.WinnerSeatBits & r.seat) != 0;
        if (won && (m - 2) % 3 == 0) {
            // The winning tile stays last, with its face; the rest is sorted before it.
            const int k = f + m - 1;
            if (isSlot(k))
                SetTilePicture(t, r.tileSlots[k].image, tilePicture(p == 1 ? 1 : 3, r.tileSlots[k].code));
            SortHand(t, p, m - 1);
        } else {
            SortHand(t, p, m);
        }
        for (int k = f; k <= f + m - 1; ++k)
            resize(t, imageOf(r, k), s.TileWidth[p], s.TileHeight[p]);
        // The own seat comes first: with several winners the discard goes to one of them.
        if (p == 2 || !layDiscardBesideOwnHand(t))
            layDiscardBesideOtherHand(t, p, m);
    }
}

} // namespace

void ShowRevealedHand(Table& t, int seat, const Packet& raw)
{
    TableState& s = t.state;
    const int own = BitIndex(s.custom[0].seat);
    const int p = (own + 3 - BitIndex(static_cast<std::uint8_t>(seat & 0x0F))) % 3;
    const double sx = t.scaleX(), sy = t.scaleY();
    s.TileWidth[0] = roundSize(48 * sx);
    s.TileHeight[0] = roundSize(60 * sy);
    for (int k = 1; k <= 2; ++k) {
        s.TileWidth[k] = roundSize(45 * sx);
        s.TileHeight[k] = roundSize(35 * sy);
    }
    if (p == 0)
        return;
    recordTiles(s, p, raw);
    if (s.custom[1].sum != 0 || s.custom[2].sum != 0)
        return;
    layHandsOpen(t);
}

} // namespace cpq
