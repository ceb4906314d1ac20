// The turn and the claims: the operation prompt, the claim results, piao and show-hand.
#include "dispatch/Handlers.h"
#include "dispatch/TurnPrompt.h"
#include "spectator/SpectatorTable.h"

#include "claims/ClaimResult.h"
#include "claims/Turn.h"
#include "media/Utility.h"
#include "protocol/Blocks.h"

namespace cpq {
namespace {

// Brings any visible speech bubble of either bubble slot (Speak and tsSpeak, indices 0 and 1) to
// the front; OnOperation calls it last, after the shown hand is laid out.
void restackBubbles(Dispatcher& d)
{
    ChatView& v = d.chat.view;
    for (int i = 0; i <= 1; ++i) {
        if (v.Speak(i).isVisible())
            v.Speak(i).bringToFront();
        if (v.tsSpeak(i).isVisible())
            v.tsSpeak(i).bringToFront();
    }
}

} // namespace

void OnOperationPrompt(Dispatcher& d, const Message& m)
{
    // The earlier turn prompt is reset before the new prompt is handled, as in OnOperation and
    // OnShowHandPrompt.
    TurnPromptReset(d);
    OperationPrompt(d.claims, m);
}

void OnOperation(Dispatcher& d, const Message& m)
{
    TurnPromptReset(d);
    d.table.state.isMyClickMJ = 0;
    d.table.state.DrawnTileImage = -1;
    const ClaimTiles tiles{m.info.Value[1], m.info.Value[2], m.info.Value[3]};
    // Bytes 116 and 117 live in state only while the claim result is applied; they are zeroed
    // again right after.
    d.state.KongVoiceFlag = blocks::u8(m.raw, 116);
    d.state.WinVoiceKind = blocks::u8(m.raw, 117);
    const int kind = blocks::u8(m.raw, 16);
    const int covered = blocks::u8(m.raw, 17);
    if (!d.link.commandLine.isSpectator)
        ApplyOperationResult(d.claims, m.info.Value[0], m.info.seat, tiles,
                             {d.state.KongVoiceFlag, d.state.WinVoiceKind, kind, covered, &m.raw});
    else
        SpectatorApplyOperationResult(d.spectator, m.info.Value[0], m.info.seat, tiles);
    d.state.KongVoiceFlag = 0;
    d.state.WinVoiceKind = 0;
    // Position of the acting seat from the own seat: own bit index 2, actor's 0 gives (2+3-0)%3 =
    // 2; 0 is the own seat.
    const int p = (BitIndex(d.table.state.custom[0].seat) + 3 - BitIndex(m.info.seat & 0x0F)) % 3;
    // Kind 1 lays out an opponent's shown hand; kind 2 lays it out again only when that position's
    // hand is already shown.
    if (kind == 1) {
        if (p != 0)
            LayOutShownHandOf(d.claims, m.raw, p, covered, false);
    } else if (kind == 2 && d.table.state.isHandShown[static_cast<std::size_t>(p)] == 1) {
        LayOutShownHandOf(d.claims, m.raw, p, covered, true);
    }
    restackBubbles(d);
}

void OnPiao(Dispatcher& d, const Message& m) { PiaoMessage(d.claims, m); }

void OnShowHandPrompt(Dispatcher& d, const Message& m)
{
    TurnPromptReset(d);
    ShowHandPromptMessage(d.claims, m);
}

} // namespace cpq
