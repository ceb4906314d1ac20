#pragma once
// The prize strip's reset at start-up and when leaving: its controls placed, the pool's
// and the stake's state cleared, the own-prize roll set up.
#include "rewards/Rewards.h"

namespace cpq {

// Lays out and resets the prize strip, the chip and buy panels, the ticker, the own-prize
// roll and the winners list; the next refresh point of a hand then only clears
// SkipChipRefresh.
void InitPrizeChip(Rewards& r, float ScaleX, float ScaleY);

} // namespace cpq
