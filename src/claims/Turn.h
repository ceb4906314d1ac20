#pragma once
// The local player's turn: the operation prompt, tile hover and click with the discard, the
// claim buttons, the kong choice and the right-click pass, and the claim requests.
#include "claims/Claims.h"
#include "protocol/Message.h"

namespace cpq {

// The operation prompt (command 6), after the dispatcher's turn-prompt reset:
// the offered buttons, the discard candidates and the countdown beside the prompted seat.
void OperationPrompt(Claims& c, const Message& m);

// Tile hover and click (MJ_Image).
void MJ_Image_MouseMove(Claims& c, int index);
void MJ_Image_MouseDown(Claims& c, int index, int button);

// The claim buttons Operation(0..5), the kong choice Gang(0..4) and the right-click pass
// over the table picture Pic1 and the lower panel Pic2.
void Operation_Click(Claims& c, int index);
void Gang_Click(Claims& c, int index);
void Pic1_MouseUp(Claims& c, int button);
inline void Pic2_MouseUp(Claims& c, int button) { Pic1_MouseUp(c, button); }

// The claim requests: the meld goes into the next meld slots, then a command 7.
void SendPungClaim(Claims& c, int code);
void SendDirectKongClaim(Claims& c, int p);
void SendAddedKongClaim(Claims& c, int p);
void SendConcealedKongClaim(Claims& c, int p);
void SendWinClaim(Claims& c);
// The pass, once per prompt.
void SendPassOnce(Claims& c);

// The kong choice and the show-hand's concealed triplets.
void OfferKongOptions(Claims& c);
bool FindConcealedTriplets(Claims& c);

// Sets the mouse handlers of the tiles, the claim buttons and the kong choice.
void WireTurnControls(Claims& c);

} // namespace cpq

namespace cpq {

// The piao answer: command 8 with Value(1) the choice (1 piao, 0 no piao) and Value(3) 1.
void SendPiaoChoice(Claims& c, int choice);
// The piao prompt's two pictures.
void imgPiao_Click(Claims& c);
void imgNoPiao_Click(Claims& c);

// The piao message (command 8): the prompt to choose, or a seat's announcement.
void PiaoMessage(Claims& c, const Message& m);
// The show-hand prompts (commands 10 and 11), after the turn-prompt reset.
void ShowHandPromptMessage(Claims& c, const Message& m);

} // namespace cpq
