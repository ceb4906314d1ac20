#pragma once
// The command dispatcher's state.
#include "dispatch/UserDetail.h"

#include <QString>

#include <array>
#include <cstdint>

namespace cpq {

struct DispatchState {
    // The sequence byte of the last operation prompt to the own seat; every outgoing
    // discard and operation carries it.
    std::uint8_t PromptSeq = 0;
    bool isPlaying = false;          // a hand is in progress (hand start to its end or the leave)
    bool isReconnected = false;      // the server accepted a reconnect at this table
    std::int32_t ReconnectId = 0;    // from the continue message; sent with a reconnect
    std::int16_t HandCount = 0;      // hands started at this table
    bool isSecondEdition = false;    // set by the accepted login reply
    std::array<QString, 3> SavedSeatNames;         // per-table names kept by the dispatcher
    bool isSavedSeatNamesSet = false;
    bool frmOtherExitLoaded = false; // the game-over and exit notice window
    std::array<UserDetail, 3> Detail; // by relative seat, 0 the local player
};

} // namespace cpq
