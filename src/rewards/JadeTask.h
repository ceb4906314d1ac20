#pragma once
// The jade task: its rank levels and tasks from "jadetask.xml" in the program's folder, the
// (dormant) task panel, and the state of the end-of-hand reward sequence that the task's
// module keeps.
#include <QString>

#include <cstdint>
#include <vector>

namespace cpq {

struct Rewards;

struct JadeRankLevel {
    std::uint8_t lvl = 0;     // the level number of its element ("lvl" + i)
    std::int32_t color = 0;
    std::uint8_t mutiple = 0; // the level's multiplier
};

struct JadeTaskItem {
    std::int32_t id = 0;
    QString des;
    QString des2;
    std::vector<std::int32_t> prizeA; // first number of every pair of `prize`
    std::vector<std::int32_t> prizeB; // second number
    std::int16_t count = 0;           // number of pairs
};

struct JadeTaskState {
    // Element 0 of each table is never filled.
    std::vector<JadeRankLevel> JadeRanks = std::vector<JadeRankLevel>(1);
    std::vector<JadeTaskItem> JadeTasks = std::vector<JadeTaskItem>(1);
    std::vector<JadeTaskItem> HandJadeTasks = std::vector<JadeTaskItem>(1);
    std::uint8_t HandJadeTaskNum = 0;

    // The reward sequence; times are the monotonic clock's milliseconds.
    QString JadeNumText;            // the jade amount, one digit per character
    bool JadeShowing = false;       // the jade display is up
    std::int64_t JadeShowTime = 0;
    bool JadeDigitsPending = false; // the jade digits are shown and not yet passed
    bool ScorePending = false;      // the Score window is still to be shown
    std::int64_t ScorePendingTime = 0;
    bool MyPrizePending = false;    // an own prize is announced and not yet shown
    bool RewardStepPending = false; // the new-game press armed the reward step
    std::int64_t RewardStepTime = 0;
    // The jade digit controls in use, elements 0 to JadeNumCount - 1 (element 0 always).
    int JadeNumCount = 1;
};

// The file holds the rank levels and the tasks a hand can bring, a few dozen short
// records; it is read at the start and at every leave.
inline constexpr qint64 JadeTaskMaxBytes = 512 * 1024;

// Reads the rank levels and tasks of a jade task file. A missing or unreadable file, one
// larger than JadeTaskMaxBytes or more deeply nested than any data file (refused before its
// document is built), or a missing `rank` or `task` element, leaves that table empty. A number that is missing, not
// a number or outside its field reads 0; so does a negative count.
void LoadJadeTaskXml(JadeTaskState& s, const QString& path);

// The jade module's reset at start-up and when leaving a table: the tables read again,
// the jade display placed and hidden, the sequence's pending marks cleared and the reward
// step disarmed.
void InitJadeTask(Rewards& r);

// Every jade digit in use paused and hidden.
void HideJadeDigits(Rewards& r);

// Hides the jade task panel and empties the hand's task list.
void HideJadeTaskPanel(Rewards& r);

} // namespace cpq
