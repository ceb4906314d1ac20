#pragma once
// The table as a spectator sees it: every hand face down, the wall taken from both ends, the
// discards in their rows, the melds and kongs in the seats' rows. Nothing is sent.
#include "spectator/Spectator.h"

#include <array>
#include <cstdint>

namespace cpq {

// A deal of four tiles (count 4) or a draw of one (count 1) to the seat: tile images from the
// wall into the end of its row, face down; the watched seat's codes are recorded (a draw's
// code is tiles(3), or tiles(0) when that is 0).
void SpectatorDrawFromWall(Spectator& s, std::uint8_t seat, int count, const std::array<std::int16_t, 4>& tiles);

// A discard of the seat: its last hand image shows the tile at the seat's discard cursor,
// the seat's voice names the tile, the cursor moves on.
void SpectatorDaPai(Spectator& s, std::uint8_t seat, std::int16_t code, std::int16_t image);

// A claim result: chow and pung, the three kongs, and the closing restacking of the side
// seats' rows.
void SpectatorApplyOperationResult(Spectator& s, std::int16_t op, std::uint8_t seat,
                                   const std::array<std::int16_t, 3>& tiles);

} // namespace cpq
