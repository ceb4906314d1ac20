#pragma once
// The prize, jade and goods windows and panels as start-up, leaving and closing touch them.
#include "rewards/ExchangeWindow.h"
#include "rewards/GoodsWindow.h"

#include <array>
#include <cstdint>
#include <memory>

namespace cpq {

struct RewardWindows {
    std::unique_ptr<FrmGoods> frmGoods;       // the goods bag, loaded hidden at start-up
    bool FrmVipLoaded = false;
    std::unique_ptr<ExchangeFrm> exchangeFrm; // the jade exchange window, made at its first showing
};

} // namespace cpq
