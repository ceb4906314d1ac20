#pragma once
// Sending the local player's operations: the show-hand list rides on the next one.
#include "claims/ClaimsState.h"
#include "connection/TransportState.h"

namespace cpq {

// Queues `rec` like the encoder does; an operation (command 7) carries the show-hand list
// once while isShowHandPending is set and isShowHandChoosing is not, and clears
// isShowHandPending: byte 16 = 1, byte 17 the count (0-4), the kept triplets' tile codes
// from byte 20 (a code that is not a byte is left 0). False only when the send ring was
// full.
bool SendClaimRecord(TransportState& t, const MsgRecord& rec, ClaimsState& claims);

} // namespace cpq
