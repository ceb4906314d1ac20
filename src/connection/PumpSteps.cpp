#include "connection/PumpSteps.h"

namespace cpq {

// The modules these steps drive (countdowns, tournaments, rewards, the plug-in bridge and
// the table's small animations) are not part of the client yet; each step does nothing.
void ModuleSteps(Client&) {}
void BlinkStep(Client&) {}
void PiaoCountdownStep(Client&) {}
void TurnCountdownStep(Client&) {}
void ShowHandCountdownStep(Client&) {}
void AutoStartCountdownStep(Client&) {}
void BubbleStep(Client&) {}
void PropBridgeStep(Client&) {}
void EmoticonAndVipStep(Client&) {}

} // namespace cpq
