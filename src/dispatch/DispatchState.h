#pragma once
// The command dispatcher's state.
#include <cstdint>

namespace cpq {

struct DispatchState {
    // The sequence byte of the last operation prompt to the own seat; every outgoing
    // discard and operation carries it.
    std::uint8_t PromptSeq = 0;
};

} // namespace cpq
