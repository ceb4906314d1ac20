#pragma once
// The owner of goods, prizes and rewards: the goods catalogue, the reward windows and the
// prize, chip and jade controls on the main window.
#include "rewards/GoodsState.h"
#include "rewards/PrizePool.h"
#include "rewards/RewardWindows.h"
#include "rewards/RewardsView.h"

namespace cpq {

struct Rewards {
    explicit Rewards(RewardsView& v) : view(v) {}
    RewardsView& view;
    GoodsState goods;
    RewardWindows windows;
    PrizeState prize;
};

} // namespace cpq
