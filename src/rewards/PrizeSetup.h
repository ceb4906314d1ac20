#pragma once
// The prize pool, chip and jade-task panels: their resets at start-up and when leaving.
#include "rewards/Rewards.h"

namespace cpq {

struct Rewards;

// Resets the prize-pool state and hides the prize-pool, chip, buy and winners panels; the
// next new-game start then skips one chip refresh.
void InitPrizeChip(Rewards& r, float ScaleX, float ScaleY);

// Clears the jade-task state and hides the jade panel.
void InitJadeTask(Rewards& r);

} // namespace cpq
