#pragma once
// A concealed triplet of the own hand, as the show-hand choice keeps it.
#include <cstdint>

namespace cpq {

struct ConcealedTriplet {
    std::int16_t image = 0; // picture index of its first tile
    std::int16_t slot = 0;  // its first slot in the own hand
    std::int16_t code = 0;  // its tile code
};

} // namespace cpq
