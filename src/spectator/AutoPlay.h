#pragma once
// The turn played for the local player when the own countdown ran out.
#include "claims/Claims.h"

namespace cpq {

// Clears the claim buttons and choice pictures, passes once per prompt and, with 3n + 2
// tiles, discards the last concealed tile into the middle of the table.
void AutoPlayOnTimeout(Claims& c);

} // namespace cpq

namespace cpq {

// The show-hand discard choice ran out with 3n + 2 tiles: the first offered tile
// (DiscardCandidates(0)) is discarded, or the newest tile when it is not in the hand; the
// gap is closed and the hand sorted as after a click.
void DiscardFirstCandidate(Claims& c);

} // namespace cpq
