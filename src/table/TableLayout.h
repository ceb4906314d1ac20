#pragma once
// Clearing the table and laying out the wall.
//
// The wall is four sides of stacks two tiles high; in each stack the even image is the
// upper tile and the odd image the lower one: the bottom side images 0..21 (11 stacks, right
// to left), the left 22..41 (10, upwards), the top 42..63 (11, left to right), the right
// 64..83 (10, downwards).
namespace cpq {

struct Table;

// Hides every tile with no picture, zeroes every slot's code, puts the show-hand marks back,
// disables the claim buttons and clears the show-hand choice.
void ClearTable(Table& t);
// Hides every play control of a hand, gives the tiles their wall sizes and places, sets the
// seats' hand and discard rows and resets the table's captions and per-hand flags. Tile
// pictures and slot codes stay.
void ResetTableLayout(Table& t);
// The four size slots as the wall uses them: 36 x 50, 48 x 35, 30 x 36, 48 x 35, scaled.
void setWallSizes(Table& t);

} // namespace cpq
