#pragma once
// The prize, jade and goods windows and panels as start-up, leaving and closing touch them.
#include <array>
#include <cstdint>

namespace cpq {

struct RewardWindows {
    bool FrmGoodsLoaded = false;    // the goods bag, loaded hidden at start-up
    bool FrmVipLoaded = false;
    bool exchangeFrmLoaded = false; // the jade exchange window
    bool exchangeFrmVisible = false;
};

} // namespace cpq
