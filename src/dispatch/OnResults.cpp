// The end of a hand: the settlement, the hands laid open and the result.
#include "dispatch/Handlers.h"
#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "plugin/PropHost.h"
#include "protocol/Blocks.h"
#include "results/HandResult.h"
#include "results/ScoreSheet.h"
#include "table/RevealedHand.h"

namespace cpq {
namespace {

// The table position of a message's seat: 0 the own seat, 1 on its left, 2 on its right.
int positionOf(const Dispatcher& d, std::uint8_t seatByte)
{
    const int own = BitIndex(d.table.state.custom[0].seat);
    return (own + 3 - BitIndex(static_cast<std::uint8_t>(seatByte & 0x0F))) % 3;
}

} // namespace

void OnHandSettle(Dispatcher& d, const Message& m)
{
    PumpState& p = d.link.pump;
    ResultsState& s = d.results.state;
    // The first settlement of a hand opens the between-hands phase.
    if (!p.isHeartbeatMode) {
        p.isCigaretteHold = true;
        p.isCigaretteShowHold = true;
        p.CigaretteHeld.fill(0);
        p.CigaretteShowHeld.fill(0);
        p.isHeartbeatMode = true;
    }
    d.table.state.isHandSettled = true;
    d.table.turn.InputState = 0;
    // From now to the next deal a press on a concealed kong shows its face.
    d.table.turn.isKongRevealAllowed = true;
    const int pos = positionOf(d, blocks::u8(m.raw, packet::Seat));
    at(s.CoinCapFlags, pos) = static_cast<std::uint8_t>(blocks::u8(m.raw, 116));
    d.state.isHandOpen = false;
    ScoreWindow& score = d.results.windows.Score();
    score.State(pos).clear();
    score.State(pos + 4).clear();
    at(s.HandCoins, pos) = settlementCoins(m.raw);
    at(d.table.state.custom, pos).scoreChange = settlementScoreChange(m.raw, m.info.Value[1]);

    const bool isThird = ++s.SettleCount >= 3;
    if (isThird) {
        // The third settlement finishes it.
        s.SettleCount = 0;
        if (d.tournament.state.G_MatchType >= 2)
            p.TimerKeepAlive.setEnabled(true);
        if (d.hooks.clearBossKey)
            d.hooks.clearBossKey();
    }
    shopAtSettlement(d.rewards, isThird);
}

void OnRevealHand(Dispatcher& d, const Message& m)
{
    d.table.state.isHandRevealed = true;
    ShowRevealedHand(d.table, blocks::u8(m.raw, packet::Seat) & 0x0F, m.raw);
    for (int i = 0; i <= 1; ++i) {
        if (d.chat.view.Speak.exists(i) && d.chat.view.Speak(i).isVisible())
            d.chat.view.Speak(i).bringToFront();
        if (d.chat.view.tsSpeak.exists(i) && d.chat.view.tsSpeak(i).isVisible())
            d.chat.view.tsSpeak(i).bringToFront();
    }
}

void OnHandResult(Dispatcher& d, const Message& m)
{
    ResultsState& s = d.results.state;
    const int pos = positionOf(d, blocks::u8(m.raw, packet::Seat));
    HandResultRow& row = at(s.HandResultTable, pos);
    storeHandResult(row, blocks::i16be(m.raw, 10), blocks::i16be(m.raw, 14), m.raw);
    s.HandResultNote = handResultNote(m.raw);
    if (++s.ResultCount < 3)
        return;
    s.ResultCount = 0;
    if (d.plugin.state.PropState > 0) {
        // The plug-in shows its own end of the hand first; the sheet comes after it.
        PropHandResult(d.plugin);
        return;
    }
    ShowScoreSheet(d.results);
}

} // namespace cpq
