#pragma once
// The state of the local player's claims: the prompt's offer, the kong and show-hand
// choices. The turn state the table and the pump share lives in the table's TurnState.
#include "protocol/Packet.h"
#include "table/ConcealedTriplet.h"

#include <array>
#include <cstdint>

namespace cpq {

// A kong the local player can make, with the kind whose search found it.
struct KongCandidate {
    std::int16_t slot = 0; // the own hand slot of its first tile
    int kind = 0;          // OP_ADDED_KONG, OP_DIRECT_KONG or OP_CONCEALED_KONG
};

struct ClaimsState {
    // A show-hand declaration with chosen triplets waits for the next operation message.
    bool isShowHandPending = false;
    // The own show-hand declaration was accepted (flag B, set with flag A of the turn state):
    // the local player chooses the show-hand discard and no list goes out meanwhile.
    bool isShowHandChoosing = false;
    // The triplets kept covered with the show-hand, entries 0 to AnDaoChosenCount - 1.
    std::array<ConcealedTriplet, 4> AnDaoChosen{};
    std::int16_t AnDaoChosenCount = 0;
    bool frmAnDaoVisible = false; // the show-hand choice dialog is up
    // A click on an own tile discards it.
    bool isDiscardAllowed = false;
    // The hint picture img_tip is up; whoever hides it clears this.
    bool isTipShown = false;
    // The concealed kongs of the hand, in the order shown: image, code and seat position.
    std::array<std::int16_t, 16> HiddenKongImages{};
    std::array<std::int16_t, 16> HiddenKongCodes{};
    std::array<std::uint8_t, 16> HiddenKongSeatPos{};
    std::uint8_t HiddenKongCount = 0;
    // The last operation prompt as received, whichever seat it named.
    Packet PromptMsg{};
    // The operation prompt to the own seat.
    std::array<std::int16_t, 6> canDa{}; // per claim button: 2 while it is offered
    std::int16_t OfferedOps = 0;         // the prompt's bits, kept from the last kong offer

    // The kong choice: the candidates shown on Gang(0..4); entry 0 is the one sent.
    std::array<KongCandidate, 10> KongOptions{};
    std::int16_t KongOptionCount = 0;
    // The own hand slots of a chosen chow pair (no prompt offers the chow).
    std::array<std::int16_t, 6> ChowOptions{};

    // The concealed triplets offered in the show-hand dialog.
    std::array<ConcealedTriplet, 4> AnDaoTriplets{};
    std::int16_t anDaoNum = 0;

};

} // namespace cpq
