#pragma once
// The turn played for the local player when the own countdown ran out.
#include "claims/Claims.h"

namespace cpq {

// Clears the claim buttons and choice pictures, passes once per prompt and, with 3n + 2
// tiles, discards the last concealed tile into the middle of the table.
void AutoPlayOnTimeout(Claims& c);

} // namespace cpq
