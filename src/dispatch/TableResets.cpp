/*
 * Clears the per-hand and per-table fields that live outside the table's own state, across the
 * results, claims, chat, link pump and dispatch states. Apart from hiding views and chat windows,
 * each function only sets flags, counters and arrays back to zero or false.
 */
#include "dispatch/TableResets.h"

#include "chat/Chat.h"
#include "dispatch/Dispatcher.h"

namespace cpq {

void ResetGameDataAboveTable(Dispatcher& d)
{
    ResultsState& r = d.results.state;
    for (auto& row : r.HandResultTable)
        row[16] = 0;
    r.HandAmount.fill(0);
    d.claims.state.isDiscardAllowed = false;
    d.state.SeatInfoCount = 0;
    r.SettleCount = 0;
    d.state.isPlaying = false;
}

void ResetTableLayoutAboveTable(Dispatcher& d)
{
    for (int i = 0; i < 3; ++i)
        d.chat.view.Speak(i).hide();
    d.chat.view.Words->hide();
    HideChatWindows(d.chat, true, false, false);
    d.results.state.CoinCapFlags.fill(0);
    d.results.state.HandCoins.fill(0);
    d.state.isPiaoPrompt = false;
    d.state.KongVoiceFlag = 0;
    d.state.WinVoiceKind = 0;
}

void WallBuilt(Dispatcher& d)
{
    ClaimsState& cl = d.claims.state;
    cl.HiddenKongImages.fill(0);
    cl.HiddenKongCodes.fill(0);
    cl.HiddenKongSeatPos.fill(0);
    cl.HiddenKongCount = 0;
    cl.isShowHandPending = false;
    cl.isShowHandChoosing = false;
    d.link.pump.isShowHandCountdown = false;
    d.results.state.ResultCount = 0;
    d.claims.hideTip();
}

void HandOver(Dispatcher& d)
{
    // Unlocking index 2 frees the new-game button.
    d.state.AnNiuLocked[2] = false;
    d.state.isPlaying = false;
    d.state.isTableCleared = false;
    d.link.pump.isHeartbeatMode = false;
}

void ClearSeats(Dispatcher& d)
{
    d.state.SeatInfoCount = 0;
    for (auto& seat : d.table.state.custom)
        seat.seat = 0;
}

} // namespace cpq
