#pragma once
// The discard display: the discarded tile goes to the centre of the table.
#include <cstdint>

namespace cpq {

struct Table;
namespace kit {
class ImageItem;
}

// Moves a tile image to the centre of the table at w × h. The centre is taken from the
// image's size before the move.
void PutInCentre(Table& t, kit::ImageItem& img, double w, double h);

// Records the discard of tile `p` by the seat with seat bit `seat`, speaks it in that seat's
// voice (a show-hand discard of another seat, `showHandKind` 1 or 2, stays silent) and puts
// its image in the centre of the table. For the own seat it corrects or makes the move the
// click made; for another seat it takes the newest image (`fromHand` other than 1) or a
// random one of the row, which the newest image replaces 300 ms later.
void DaPai(Table& t, std::uint8_t seat, std::int16_t p, std::int16_t fromHand, int showHandKind = 0);

} // namespace cpq
