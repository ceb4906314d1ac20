#pragma once
// Another seat's melds on the table (position 1 the left seat, 2 the right seat): its record
// and the pictures of its column. Each step checks the slots and pictures it will use
// first and returns false, changing nothing, when one lies outside the record or the table.
#include "claims/ClaimsState.h"
#include "table/MeldDisplay.h"

#include <array>
#include <cstdint>

namespace cpq {

// A chow or a pung: the record (the first two concealed tiles and the claimed discard make
// the meld), then the display.
bool ShowOtherChowPung(MeldContext& m, int p, int op, const ClaimTiles& tiles);
// A direct or concealed kong: the record, the meld size, then the display with the fourth
// tile on the middle one. A concealed kong is entered in the hidden list (a 17th is not).
bool ShowOtherKong(MeldContext& m, int p, int op, const ClaimTiles& tiles, ClaimsState& hidden);
// An added kong: the last concealed tile stands for the added one and becomes the last
// discard.
bool RecordOtherAddedKong(MeldContext& m, int p, const ClaimTiles& tiles);
// The added tile laid on its pung, or shown where it stood when there is none.
void ShowOtherAddedKong(MeldContext& m, int p, const ClaimTiles& tiles);
// The seat's concealed tiles restacked: the left seat's to the front in slot order, the
// right seat's to the back.
void RestackOtherHand(MeldContext& m, int p);

} // namespace cpq
