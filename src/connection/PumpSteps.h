#pragma once
// The timed steps of other modules that the pump's tick runs, in its order. Each keeps its
// own state and does nothing until its module needs it.
namespace cpq {

struct Client;

void ModuleSteps(Client& c);            // step 3: tournament clock, prize and jade-task steps
void BlinkStep(Client& c);              // step 7: the discard blink and the chat-button flash
void PiaoCountdownStep(Client& c);      // step 8
void TurnCountdownStep(Client& c);      // step 9
void ShowHandCountdownStep(Client& c);  // step 10
void AutoStartCountdownStep(Client& c); // step 11: the next-game countdown
void BubbleStep(Client& c);             // step 13: hiding the speech bubble
void PropBridgeStep(Client& c);         // step 14: the props plug-in's queue and the treasure boxes
void EmoticonAndVipStep(Client& c);     // step 15: clearing emoticons, the VIP badge animation

} // namespace cpq
