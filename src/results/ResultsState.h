#pragma once
// The hand results' state: the three hand-result rows of the last hand, what the
// settlements left for the score sheet, the hand amounts and the table's running totals,
// and the players whose names and avatars the sheet and the history file show.
#include "platform/UserName.h"
#include "protocol/UserDetail.h"

#include <QString>

#include <array>
#include <cstdint>

namespace cpq {

// One seat position's hand result: fields 0 and 1 signed 16-bit, fields 2..100 one byte each.
using HandResultRow = std::array<std::int16_t, 101>;
using HandResultRows = std::array<HandResultRow, 3>;

struct HistoryPlayer {
    UserName name;
    QString PicIndex; // the avatar number 0..19 as decimal text
};

// What the hand-end bookkeeping keeps of a seat's user detail.
struct SeatBalance {
    double gold = 0;   // the coin balance
    double points = 0; // the second balance
    QString title;     // the level title
    std::int32_t wins = 0;
    std::int32_t losses = 0;
};

// A seat's balance as its user details hold it, and written back.
inline SeatBalance SeatBalanceOf(const UserDetail& u) { return {u.gold, u.points, u.title, u.wins, u.losses}; }
inline void SetSeatBalance(UserDetail& u, const SeatBalance& b)
{
    u.gold = b.gold;
    u.points = b.points;
    u.title = b.title;
    u.wins = b.wins;
    u.losses = b.losses;
}

struct ResultsState {
    HandResultRows HandResultTable{}; // by position; only the per-hand reset zeroes field 16
    std::int16_t ResultCount = 0;     // hand-result messages of the hand, 0..2
    QString HandResultNote;           // the last result's note, zero characters kept
    std::int16_t SettleCount = 0;     // settlement messages of the hand, 0..2
    std::array<std::uint8_t, 3> CoinCapFlags{}; // byte 116 of each position's settlement
    std::array<double, 4> HandCoins{};          // the settlements' coins (never shown)
    std::array<double, 3> HandAmount{};         // the hand's amount of each position
    std::array<double, 3> TableTotal{};         // running totals since the login was accepted
    bool isHistoryFailureTold = false;          // a failed history save was told this stay
};

} // namespace cpq
