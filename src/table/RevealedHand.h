#pragma once
// The hands laid open at the end of a hand.
#include "protocol/Packet.h"

#include <cstdint>

namespace cpq {

struct Table;

// Handles one reveal message for the seat with seat bit `seat` (high nibble already cleared).
// Every call sets the tile sizes of slots 0..2. For another seat the tiles from byte 16 on
// (ended by a 0 byte, never more than the seat still holds concealed) are written into its
// record; once both other seats are in, the three hands are laid open: the own tiles face up
// (a spectator's watched hand sorted and resized instead), the others sorted with their
// faces at the revealed size, a winner's winning tile kept last, and the winning discard laid
// beside its winner, once a hand.
void ShowRevealedHand(Table& t, int seat, const Packet& raw);

} // namespace cpq
