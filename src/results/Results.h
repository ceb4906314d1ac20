#pragma once
// The owner of the hand results: the Score and History windows, the hand-end state, and
// what the score sheet reaches of the table, the plug-in and the system lines. What it
// needs of the owners above it (the dispatcher's records, the rewards, the shell's flags)
// comes through its hooks, each of which may stay empty in a test.
#include "connection/SystemLines.h"
#include "media/ResourceIds.h"
#include "platform/Platform.h"
#include "plugin/Plugin.h"
#include "results/ResultWindows.h"
#include "results/ResultsState.h"
#include "table/Table.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace cpq {

struct ResultsHooks {
    std::function<std::int16_t()> handNumber;     // HandNumber
    std::function<bool()> isSecondEdition;
    std::function<bool()> isSpectator;
    std::function<bool()> isMainMinimized;
    std::function<std::int32_t()> wealthMultiple; // isWealthMutiple
    std::function<QString()> wealthText;          // WealthMultiplierText
    std::function<SeatBalance(int position)> balance;
    std::function<void(int position, const SeatBalance&)> setBalance;
    // The reward steps show the Score window more than 2000 ms from now (ScorePending).
    std::function<void()> armScoreWindow;
    std::function<void()> hideJadeTaskPanel;
    // The hand is over: the new-game button answers again, no hand is played, the table
    // is to be cleared again, heartbeat mode ends.
    std::function<void()> handOver;
    // A player's next-game countdown starts at 15 seconds.
    std::function<void()> armContinueCountdown;
    // A line in the system messages (ShowSysMsg).
    std::function<void(const QString&)> showSysMsg;
};

struct Results {
    Results(Platform& p, const ResourceIds& ids, Table& t, Plugin& pl, SystemLines& l)
        : platform(p), resourceIds(ids), table(t), plugin(pl), lines(l)
    {
    }
    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;

    Platform& platform;
    const ResourceIds& resourceIds;
    Table& table;
    Plugin& plugin;
    SystemLines& lines;
    ResultWindows windows;
    ResultsState state;
    ResultsHooks hooks;
    std::array<HistoryPlayer, 4> HistoryPlayers; // by seat position; entry 3 is never used
};

} // namespace cpq
