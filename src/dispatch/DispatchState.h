#pragma once
// The command dispatcher's state.
#include "dispatch/UserDetail.h"
#include "protocol/Message.h"

#include <QString>

#include <array>
#include <cstdint>
#include <deque>

namespace cpq {

struct DispatchState {
    // The table's round and hand flags.
    bool isRoundOpen = false;
    bool isSeatResetSeen = false;
    bool isHandOpen = false;
    bool isGameRunning = false;
    // The seats' coins as the user details give them, and the wealth multiplier's text.
    double CoinReserve = 0;
    std::array<std::int32_t, 4> SeatCoinValues{};
    QString WealthText;
    // The last operation prompt to the own seat.
    Packet PromptMsg{};
    // User-left messages that arrived in heartbeat mode. They are parked here instead of
    // blocking the messages behind them, and handled in order once heartbeat mode ends, at
    // the latest just before a hand start or a login reply is handled.
    std::deque<Message> ParkedUserLeft;

    bool isPlaying = false;          // a hand is in progress (hand start to its end or the leave)
    bool isReconnected = false;      // the server accepted a reconnect at this table
    std::int16_t HandNumber = 0;      // hands started at this table
    bool isSecondEdition = false;    // set by the accepted login reply
    std::array<QString, 3> SavedSeatNames;         // per-table names kept by the dispatcher
    bool isSavedSeatNamesSet = false;
    bool frmOtherExitLoaded = false; // the game-over and exit notice window
    std::array<UserDetail, 3> Detail; // by relative seat, 0 the local player
};

} // namespace cpq
