#pragma once
// Showing a tile: the picture index scheme, hand order and the hint marks.
//
// A picture index is view * 36 + suit index * 9 + number - 1: view 0 the faces lying
// upright (own discards and melds), 1 the left side, 2 the top, 3 the right side, 4 the own
// standing hand. Picture p is resource 201 + p; an own standing face 144..179 that matches a
// hint tile is shown highlighted, resource p + 729, where the store has one.
namespace cpq {

struct Table;

// Loads picture `picture` into tile image `index` and shows it; an index outside 0..83 or a
// picture outside 0..179 changes nothing.
void SetTilePicture(Table& t, int index, int picture);
// Whether some tile of the two hint lists has the own standing face `picture`.
bool IsHintPicture(const Table& t, int picture);
// Redraws the own concealed tiles that match hint list `l` (1 or 2) highlighted, the others
// with their plain or hinted faces, then marks the matches of the other list.
void HighlightHintTiles(Table& t, int l);
// Sorts the concealed tiles of the seat at position `s` (higher suit bits first, then
// lower numbers) and redraws them; only the codes move, every slot keeps its image.
void SortHand(Table& t, int s, int count);
// The own concealed slot whose image is `image`, -1 when none.
int FindImageInHand(const Table& t, int image);
bool IsImageInHand(const Table& t, int image);

} // namespace cpq
