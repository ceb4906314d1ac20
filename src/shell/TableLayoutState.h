#pragma once
// Start values that the table layout gives, before the first server message, to state that
// the dispatcher, the button bar, the timed table effects, the plug-in host and the goods
// module read. They stay here until those subsystems keep them in their own structs.
#include <QString>

#include <array>
#include <cstdint>

namespace cpq {

struct TableLayoutState {
    bool isRoundOpen = false;
    bool isSeatResetSeen = false;
    bool isHandOpen = false;
    bool isGameRunning = false;
    // The button bar's hover flags, one per button 0..8 (its lock flags are in MainWindowState).
    std::array<bool, 9> AnNiuHover{};
    // The VIP badge animation.
    bool isVipAnimOn = false;
    std::array<std::int16_t, 3> VipAnimTicks{};
    std::array<std::int16_t, 3> VipAnimFrame{};
    bool isPropContinueSeen = false;
    std::int16_t PropSheetStage = 0;
    double CoinReserve = 0;
    std::array<std::int32_t, 4> SeatCoinValues{};
    QString WealthText;
};

} // namespace cpq
