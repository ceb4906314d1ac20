#pragma once
// The hand result's state.
#include <array>

namespace cpq {

struct ResultsState {
    // Per seat position, the coin amount the score sheet shows as the hand's final score.
    std::array<double, 3> HandAmount{};
};

} // namespace cpq
