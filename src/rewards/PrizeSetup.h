#pragma once
// The prize pool, chip and jade-task panels: their resets at start-up and when leaving.
namespace cpq {

struct Client;

// Resets the prize-pool state and hides the prize-pool, chip, buy and winners panels; the
// next new-game start then skips one chip refresh.
void InitPrizeChip(Client& c);

// Clears the jade-task state and hides the jade panel.
void InitJadeTask(Client& c);

} // namespace cpq
