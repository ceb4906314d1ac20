/*
 * Wraps the encoder's send so that one operation message after a show-hand declaration carries the
 * covered triplets the player chose. Every other record is encoded unchanged.
 */
#include "claims/ClaimSend.h"

#include "connection/Encoder.h"
#include "protocol/Commands.h"

#include <algorithm>

namespace cpq {
namespace {

constexpr int kShowHandListAt = 20;

} // namespace

bool SendClaimRecord(TransportState& t, const MsgRecord& rec, ClaimsState& claims)
{
    if ((rec.cmd & 0xFF) != CMD_OPERATION || !claims.isShowHandPending || claims.isShowHandChoosing)
        return Bianma(t, rec);
    // Cleared before encoding, so the list rides on a single message only.
    claims.isShowHandPending = false;
    // Clamped to the array's four entries, so a stray count cannot index past AnDaoChosen; for
    // example, 6 becomes 4 and -1 becomes 0.
    const int n = std::clamp<int>(claims.AnDaoChosenCount, 0, static_cast<int>(claims.AnDaoChosen.size()));
    return Bianma(t, rec, [&](Packet& block) {
        block[packet::Payload] = 1;
        block[packet::Payload + 1] = static_cast<std::uint8_t>(n);
        for (int i = 0; i < n; ++i) {
            const int code = claims.AnDaoChosen[static_cast<std::size_t>(i)].code;
            if (code >= 0 && code <= 255)
                block[static_cast<std::size_t>(kShowHandListAt + i)] = static_cast<std::uint8_t>(code);
        }
    });
}

} // namespace cpq
