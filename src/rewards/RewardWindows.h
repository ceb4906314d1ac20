#pragma once
// The prize, jade and goods windows and panels as start-up, leaving and closing touch them.
#include "rewards/ExchangeWindow.h"
#include "rewards/FrmVip.h"
#include "rewards/GoodsWindow.h"

#include <array>
#include <cstdint>
#include <memory>

namespace cpq {

struct RewardWindows {
    std::unique_ptr<FrmGoods> frmGoods;       // the goods bag, loaded hidden at start-up
    std::unique_ptr<FrmVip> frmVip;           // the VIP window, made at the first badge click
    std::unique_ptr<ExchangeFrm> exchangeFrm; // the jade exchange window, made at its first showing
};

} // namespace cpq
