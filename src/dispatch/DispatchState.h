#pragma once
// The command dispatcher's state.
#include <cstdint>

namespace cpq {

struct DispatchState {
    // The sequence byte of the last operation prompt to the own seat; every outgoing
    // discard and operation carries it.
    std::uint8_t PromptSeq = 0;
    bool isPlaying = false;          // a hand is in progress (hand start to its end or the leave)
    bool isReconnected = false;      // the server accepted a reconnect at this table
    std::int32_t ReconnectId = 0;    // from the continue message; sent with a reconnect
};

} // namespace cpq
