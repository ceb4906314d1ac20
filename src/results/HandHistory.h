#pragma once
// The hand history file: one INI section per hand of the stay at a table, holding what
// the Score window shows for that hand.
#include "platform/UserName.h"
#include "results/ScoreSheet.h"

#include <QString>

#include <array>
#include <cstdint>

namespace cpq {

// The heads of the Score window that a load writes: the three name captions, and the
// avatar numbers (-1: the avatar stays as it is).
struct ScoreHeads {
    std::array<UserName, 3> names;
    std::array<int, 3> avatar{-1, -1, -1};
};

QString handHistorySection(std::int16_t hand);

// Returns whether the file took the hand.
bool saveHandHistory(const QString& path, std::int16_t hand,
                     const std::array<HistoryPlayer, 4>& players, const ScoreLists& lists);

// Returns false for hand 0 (nothing changed); heads are always written for another hand.
bool loadHandHistory(const QString& path, std::int16_t hand, ScoreLists& lists, ScoreHeads& heads);

struct Results;

// The file beside the program.
inline const QString HandHistoryFile = QStringLiteral("/info.dv");

// The system line that tells the player the hands of this stay are not being kept.
inline const QString HistoryNotSavedText = QStringLiteral("牌局记录无法保存！");

// The Score window's current contents saved as the hand's section; the hand's section
// written back into the Score window (hand 0 changes nothing). Neither shows the window.
// A save the file does not take is told in the system messages, once a stay.
void SaveHandHistory(Results& r, std::int16_t hand);
void LoadHandHistory(Results& r, std::int16_t hand);

} // namespace cpq
