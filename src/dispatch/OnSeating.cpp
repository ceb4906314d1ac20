// Players arriving at the table: their names and user details.
#include "dispatch/Handlers.h"
#include "dispatch/SeatRules.h"
#include "dispatch/Seating.h"
#include "dispatch/TurnPrompt.h"

#include "connection/Lobby.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "protocol/Blocks.h"
#include "table/GameDataReset.h"
#include "table/TableLayout.h"

namespace cpq {
namespace {

// The table cleared for the coming hand. The reset also ends the count of the seat draw.
void clearTableForComingHand(Dispatcher& d)
{
    ClearTable(d.table);
    ResetTableLayout(d.table);
    ResetGameDataKeepDiscard(d.table);
    d.state.SeatInfoCount = 0;
    d.state.isTableCleared = true;
}

void showNewGameLocked(Dispatcher& d)
{
    if (d.hooks.showNewGameLocked)
        d.hooks.showNewGameLocked();
}

// A spectator keeps the three user-information blocks of the watched table; the third
// shows them. A block that finds the slots full replaces the one of its seat and shows
// them again. Returns whether the message goes on to the placement.
enum class Kept { Stored, Shown, Dropped };

Kept keepForSpectator(Dispatcher& d, const Packet& raw, std::uint8_t seat)
{
    std::array<Packet, 3>& kept = d.state.SpectatorUserInfo;
    for (std::size_t i = 0; i < 3; ++i) {
        if (kept[i][packet::CmdLow] == 0) {
            kept[i] = raw;
            if (i < 2)
                return Kept::Stored;
            show_detailinfo(d);
            return Kept::Shown;
        }
    }
    for (Packet& slot : kept) {
        if ((slot[packet::Seat] & 0x0F) == seat) {
            slot = raw;
            show_detailinfo(d);
            return Kept::Shown;
        }
    }
    return Kept::Dropped;
}

bool spectatorSlotFor(const Dispatcher& d, std::uint8_t seat)
{
    for (const Packet& slot : d.state.SpectatorUserInfo)
        if (slot[packet::CmdLow] == 0 || (slot[packet::Seat] & 0x0F) == seat)
            return true;
    return false;
}

// The own seat's record after the names: parsed when it came with seat field 15, so only
// the plug-in and the wealth labels hear of it.
void ownSeatRecord(Dispatcher& d, const Packet& raw)
{
    PropOwnUserNotice(d);
    ShowOwnWealthLabels(d, raw);
}

void seatDrawWhenDue(Dispatcher& d)
{
    if (d.state.isSeatInfoCounting && d.state.SeatInfoCount == 3)
        RunSeatDraw(d);
}

} // namespace

void OnPlayerName(Dispatcher& d, const Message&)
{
    DispatchState& s = d.state;
    TableState& t = d.table.state;
    s.isContinueExtraStep = false;
    if (!d.link.commandLine.isSpectator && d.tournament.state.G_MatchType <= 1)
        d.link.pump.TimerKeepAlive.setEnabled(false);
    for (int i = 0; i <= 2; ++i) {
        d.table.view.OK(i).hide();
        at(t.custom, i).isDealer = false;
    }
    ++s.SeatInfoCount;
    s.isSeatInfoCounting = true;
    if (s.SeatInfoCount != 3)
        return;

    s.SeatInfoCount = 0;
    showNewGameLocked(d);
    s.AnNiuLocked[2] = true;
    const std::array<UserName, 3>& names = d.link.transport.SeatNames;
    if (const auto bits = seatBitsFromNames(names, t.custom[0].name)) {
        for (std::size_t j = 0; j < 3; ++j) {
            t.custom[j].seat = (*bits)[j];
            t.custom[j].name = at(names, BitIndex((*bits)[j]));
        }
    }
    PluginState& ps = d.plugin.state;
    if (ps.PropState > 0 && ps.ClearUser) {
        ps.ClearUser(1);
        ps.ClearUser(2);
    }
}

void OnUserInfo(Dispatcher& d, const Message& m)
{
    DispatchState& s = d.state;
    TableState& t = d.table.state;
    TableView& v = d.table.view;
    const Packet& raw = m.raw;

    PropGate(d, raw);
    const std::uint8_t seat = m.info.seat & 0x0F;
    const bool spectator = d.link.commandLine.isSpectator;
    if (spectator && !spectatorSlotFor(d, seat))
        return; // no slot to keep it in: the block is dropped
    s.isLeavePending = false;
    if (spectator && keepForSpectator(d, raw, seat) == Kept::Stored)
        return;

    if (d.hooks.stopShuffleDisplay)
        d.hooks.stopShuffleDisplay();
    const UserName account(blocks::bytesAt(raw, 168, 16));
    if (s.isSeatInfoCounting)
        ++s.SeatInfoCount;

    int pos = 0;
    bool takesPosition0 = false; // the own record may fill position 0; no other may
    if (seat == 15) {
        s.AnNiuLocked[2] = false;
        takesPosition0 = true;
    } else if (seat == 1 || seat == 2 || seat == 4 || seat == 8) {
        PropPositionNotice(d);
        if (seat == t.custom[0].seat) {
            ownSeatRecord(d, raw);
            seatDrawWhenDue(d);
            return;
        }
        pos = RelativePosition(t.custom[0].seat, seat);
    } else if (seat == 0) {
        // The first opponent panel without a name; the first one when both have one.
        pos = 1;
        if (s.OtherPlayerCount > 0 && !v.Nid(1).caption().isEmpty() && v.Nid(2).caption().isEmpty())
            pos = 2;
        at(t.custom, pos).name = account;
        const UserName& last = at(s.LastOpponentNames, pos - 1);
        if (!last.isEmpty() && last != account)
            ++s.NewOpponentCount;
        ++s.OtherPlayerCount;
        if (s.OtherPlayerCount == 2) {
            if (d.hooks.restoreMainWindow)
                d.hooks.restoreMainWindow();
            MinimizeLobbyWindow(d.link);
        }
    }

    const bool fills = pos != 0 || takesPosition0;
    if (fills)
        at(t.custom, pos).name = account;
    if (blocks::u8(raw, 208) == 1) {
        v.OK(pos).showInFront();
    }
    if (fills)
        ParseUserDetail(at(t.Detail, pos), raw);
    ShowRosterLabels(d, pos);
    PropUserNotice(d, pos);
    if (v.OK(1).isVisible() && v.OK(2).isVisible() && s.hasHandStarted > 0) {
        showNewGameLocked(d);
        clearTableForComingHand(d);
    }
    UpdateSeatPanel(d, pos);
    if (s.OtherPlayerCount == 2 && !s.isTableCleared) {
        clearTableForComingHand(d);
        d.lines.showAlone(1, QStringLiteral("游戏将在15秒内开始"));
    }
    ShowWealthLabels(d, raw, pos);
    seatDrawWhenDue(d);
}

} // namespace cpq
