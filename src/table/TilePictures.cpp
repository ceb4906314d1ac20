// Tile pictures, hand order and hint marks.
#include "table/TilePictures.h"

#include "media/PictureLoad.h"
#include "table/Table.h"

#include <algorithm>

namespace cpq {
namespace {

// Entry 0 of each hint row is the count, so at most 18 tile codes follow it in entries 1..18.
constexpr int HintCap = 18;  // tile entries of a hint list
constexpr int LastSlot = 17; // highest slot of a seat record
// Plain picture p is resource 201 + p.
constexpr int TilePicBase = 201;
// The highlighted face with offset f is resource 144 + f + 729, which is the own standing picture
// number plus 729.
constexpr int HighlightOffset = 729;

// Clamping the stored count keeps a negative count from looping and a large one from reading past
// entry 18.
int hintCount(const TableState& s, int l) { return std::clamp<int>(s.HintTiles[l][0], 0, HintCap); }

// Loads the highlighted own face with offset f into an image, without hiding it first;
// false, and nothing loaded, when f is no face or the store has no such picture (the winds).
bool loadHighlighted(Table& t, int image, int f)
{
    if (f < 0 || f > 35 || image < 0 || image >= 84)
        return false;
    // Example: bamboo 1 (suit bit 2, so suit index 1) has offset 9 and loads resource 144 + 9 +
    // 729 = 882.
    kit::Picture pic = LoadResGifPicture(144 + f + HighlightOffset, PictureResourceType);
    if (pic.isNull())
        return false;
    t.view.MJ_Image(image).setPicture(pic);
    return true;
}

// The own concealed slots, cut to the record.
template <typename Fn>
void forOwnHand(Table& t, Fn fn)
{
    PlayerRecord& r = t.state.custom[0];
    const int lo = std::max<int>(r.firstConcealed, 0);
    // With sum 0, hi is firstConcealed − 1, which is below lo, so the callback never runs.
    const int hi = std::min(r.firstConcealed + r.sum - 1, LastSlot);
    for (int k = lo; k <= hi; ++k)
        fn(r.tileSlots[k]);
}

} // namespace

// Compares against 144 + face offset, so only own standing pictures 144..179 can ever match.
bool IsHintPicture(const Table& t, int picture)
{
    for (int l = 1; l <= 2; ++l) {
        const int n = hintCount(t.state, l);
        for (int j = 1; j <= n; ++j)
            if (144 + tileFaceOffset(t.state.HintTiles[l][j]) == picture)
                return true;
    }
    return false;
}

void SetTilePicture(Table& t, int index, int picture)
{
    if (index < 0 || index >= 84 || picture < 0 || picture >= 180)
        return;
    kit::ImageItem& img = t.view.MJ_Image(index);
    img.hide();
    // A hinted face the store has no highlighted picture for shows its normal face.
    if (!(picture >= 144 && IsHintPicture(t, picture) && loadHighlighted(t, index, picture - 144)))
        LoadResGif(TilePicBase + picture, PictureResourceType, img);
    img.show();
}

void HighlightHintTiles(Table& t, int l)
{
    if (l != 1 && l != 2)
        return;
    const int n = hintCount(t.state, l);
    for (int j = 1; j <= n; ++j) {
        const int h = tileFaceOffset(t.state.HintTiles[l][j]);
        forOwnHand(t, [&](const TileSlot& slot) {
            const int f = tileFaceOffset(slot.code);
            // A tile that matches no entry is redrawn through SetTilePicture, which checks both
            // lists. A tile that also matches a later entry or the other list therefore still
            // comes back highlighted.
            if (h != f || !loadHighlighted(t, slot.image, f))
                SetTilePicture(t, slot.image, 144 + f);
        });
    }
    // The other list's matches are only loaded highlighted over what is shown. If that load fails,
    // the tile stays as it was.
    const int o = l == 1 ? 2 : 1;
    const int m = hintCount(t.state, o);
    for (int j = 1; j <= m; ++j) {
        const int h = tileFaceOffset(t.state.HintTiles[o][j]);
        forOwnHand(t, [&](const TileSlot& slot) {
            if (tileFaceOffset(slot.code) == h)
                loadHighlighted(t, slot.image, h);
        });
    }
}

void SortHand(Table& t, int s, int count)
{
    if (s < 0 || s > 2)
        return;
    PlayerRecord& r = t.state.custom[s];
    const bool selecting = s == 0 && t.state.isShowHandMode;
    int first = r.firstConcealed;
    int n = count;
    if (selecting) {
        // In show-hand selection the count argument is ignored. Only the tiles after the chosen
        // triplets are sorted: for example, sum 14 with 2 triplets gives sum2 = 8, starting at
        // selectFirst.
        r.sum2 = static_cast<std::int16_t>(r.sum - 3 * t.chosenTriplets());
        first = r.selectFirst;
        n = r.sum2;
    }
    first = std::max(first, 0);
    const int last = std::min(first + n - 1, LastSlot);
    if (last < first)
        return;

    // This snapshot of the codes before sorting lets the redraw skip slots whose code did not
    // move.
    std::array<std::int16_t, 18> before{};
    for (int k = first; k <= last; ++k)
        before[k] = r.tileSlots[k].code;

    // This is an exchange sort over codes only. Example: bamboo 1 (suit 2) against dots 1 (suit 8)
    // sorts after it, so they swap and dots come first.
    for (int i = first; i < last; ++i)
        for (int j = i + 1; j <= last; ++j)
            if (tileSortsAfter(r.tileSlots[i].code, r.tileSlots[j].code))
                std::swap(r.tileSlots[i].code, r.tileSlots[j].code);

    // Selects the picture views: the own selection shows upright faces (view 0), the own hand
    // shows standing faces (view 4), position 1 the left view and position 2 the right view.
    const int base = s == 0 ? (selecting ? 0 : 144) : s == 1 ? 36 : 108;
    // Every slot is redrawn for other seats, for the own seat while DealState ≤ 0, and for a
    // selection with no triplets chosen. Otherwise only the slots whose code changed are redrawn.
    const bool redrawAll = !(s == 0 && t.state.DealState > 0) || (selecting && t.chosenTriplets() == 0);
    for (int k = first; k <= last; ++k) {
        const TileSlot& slot = r.tileSlots[k];
        if (redrawAll || slot.code != before[k])
            SetTilePicture(t, slot.image, base + tileFaceOffset(slot.code));
    }
}

// Searches the same clamped concealed range as forOwnHand and returns the slot number, not a
// position in the hand.
int FindImageInHand(const Table& t, int image)
{
    const PlayerRecord& r = t.state.custom[0];
    const int lo = std::max<int>(r.firstConcealed, 0);
    const int hi = std::min(r.firstConcealed + r.sum - 1, LastSlot);
    for (int k = lo; k <= hi; ++k)
        if (r.tileSlots[k].image == image)
            return k;
    return -1;
}

bool IsImageInHand(const Table& t, int image) { return FindImageInHand(t, image) >= 0; }

} // namespace cpq
