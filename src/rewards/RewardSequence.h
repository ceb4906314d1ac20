#pragma once
// The end-of-hand reward sequence: the jade banner, the own prize, the Score window and,
// after the new-game press, the continue message; and the stake the player tells the
// server (messages 93 and 95).
#include "protocol/Packet.h"

#include <QtGlobal>

#include <cstdint>

namespace cpq {

struct Rewards;

// Shows the Score window and clears ScorePending.
void ShowScoreWindow(Rewards& r);
// The score sheet is ready: the Score window is due more than 2000 ms from now.
void ArmScoreWindow(Rewards& r, qint64 nowMs);

// The jade stage: the congratulation, the banner and JadeNumText's digits for 5 s.
void ShowJadeNum(Rewards& r);
// Hides the congratulation, the banner and its digits, and the jade task panel.
void ClearJadeDisplay(Rewards& r);

// The pump's steps, each run while its flag is set.
void JadeFinishStep(Rewards& r);
void HandEndRewardStep(Rewards& r);
void PrizeRollStep(Rewards& r);
// Every reward step of one pump tick in its order: the own-prize roll, the jade end, the
// hand's end, the pressed sequence, the pool roll.
void RewardPumpSteps(Rewards& r);

// The new-game press: what is still to be seen is shown at once, and the reward step is
// armed; it goes on 2000 ms apart and ends with the continue message.
void NextRewardStage(Rewards& r);

// Message 16 with Value(3) = 1, asking for the next hand (none from a spectator).
void SendContinue(Rewards& r);

// Message 93 (item use) and 95 (pool request), queued for a later tick. A spectator sends
// neither; 95 is not sent at a tournament table.
void Send93(Rewards& r, std::uint8_t kind, std::int32_t id, std::int32_t amount);
void Send95(Rewards& r);

// Refills the stake box from the remembered stake and the cigarettes owned, and tells the
// server a positive stake when it changed or when forced.
void RefreshChipText(Rewards& r, bool force);
// The stake remembered for the local player, and the stake box's number.
std::int16_t ownUserChip(Rewards& r);
double chipBoxNumber(Rewards& r);
// A refresh point of the hand (the third settlement, the new-game press, the automatic next
// hand): the first one after the prize strip's reset only clears SkipChipRefresh.
void ChipRefreshPoint(Rewards& r, bool force);

// Message 95 from the server: kind 1 the pool's value, kind 7 the own prize and jade.
void OnPrizeMessage(Rewards& r, const Packet& block);

} // namespace cpq
