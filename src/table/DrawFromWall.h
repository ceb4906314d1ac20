#pragma once
// Deal and draw: the discard in the centre goes into its seat's row, and wall images become
// the receiving seat's hand tiles.
#include <array>
#include <cstdint>

namespace cpq {

struct Table;

// Lays the previous discard into its row (after 0.4 s on a draw), then takes `count` tiles
// (4 for a deal, 1 for a draw) from the front end of the wall, or after a kong one from the
// back end, into the hand of the seat with seat bit `seat`. For the own seat the tile codes
// come from `tiles`: a deal's four in order, a draw's in tiles(3) or, when that is 0, in
// tiles(0). A deal or draw that would pass the record's last slot changes nothing more.
void DrawFromWall(Table& t, std::uint8_t seat, int count, std::array<std::int16_t, 4>& tiles);

} // namespace cpq
