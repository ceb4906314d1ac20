#pragma once
// The owner of the hand results: the Score and history windows.
#include "results/ResultWindows.h"
#include "results/ResultsState.h"

#include <QString>

#include <array>

namespace cpq {

// A player of the table as the hand history and the score sheet record them.
struct HistoryPlayer {
    QString name;
    QString PicIndex; // the avatar index as text
};

struct Results {
    ResultWindows windows;
    std::array<HistoryPlayer, 4> HistoryPlayers; // by seat position; entry 3 is never used
    ResultsState state;
};

} // namespace cpq
