#pragma once
// The state of the local player's claims and turn actions.
#include <array>
#include <cstdint>

namespace cpq {

// A concealed triplet of the own hand.
struct ConcealedTriplet {
    std::int16_t image = 0; // picture index of its first tile
    std::int16_t slot = 0;  // its first slot in the own hand
    std::int16_t code = 0;  // its tile code
};

struct ClaimsState {
    // A show-hand declaration with chosen triplets waits for the next operation message.
    bool isShowHandPending = false;
    // The local player is choosing the show-hand discard; no list goes out meanwhile.
    bool isShowHandChoosing = false;
    // The triplets kept covered with the show-hand, entries 0 to AnDaoChosenCount - 1.
    std::array<ConcealedTriplet, 4> AnDaoChosen{};
    std::int16_t AnDaoChosenCount = 0;
    bool frmAnDaoLoaded = false; // the show-hand choice dialog
    bool frmAnDaoVisible = false;
    // A click on an own tile discards it.
    bool isDiscardAllowed = false;
    // The hint picture img_tip is up; whoever hides it clears this.
    bool isTipShown = false;
    // The concealed kongs of the hand, in the order shown: image, code and seat position.
    std::array<std::int16_t, 16> HiddenKongImages{};
    std::array<std::int16_t, 16> HiddenKongCodes{};
    std::array<std::uint8_t, 16> HiddenKongSeatPos{};
    std::uint8_t HiddenKongCount = 0;
};

} // namespace cpq
