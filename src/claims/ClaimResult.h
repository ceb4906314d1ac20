#pragma once
// The claim results the server announces (command 7): the bubble and voice of another
// seat's claim, every seat's meld, the kong's bookkeeping and the winners.
#include "claims/Claims.h"
#include "table/MeldDisplay.h"

namespace cpq {

// What the result carries beside the operation, the seat and the tiles.
struct ClaimResultExtras {
    int kongVoiceFlag = 0; // byte 116
    int winVoiceKind = 0;  // byte 117
    int showHandKind = 0;  // byte 16
    int coveredCount = 0;  // byte 17
    const Packet* raw = nullptr; // the block, for the hint list and the shown hand
};

void ApplyOperationResult(Claims& c, int op, std::uint8_t seat, const ClaimTiles& tiles, const ClaimResultExtras& x);

// Lays out seat s's shown hand from a block (bytes 18, 20.., 46, 47..) with n covered
// triplets; fromMessage for the own seat's confirmed show-hand.
void LayOutShownHandOf(Claims& c, const Packet& raw, int s, int n, bool fromMessage);

// The meld context over the claims' table.
MeldContext meldContext(Claims& c);

} // namespace cpq
