#pragma once
// The tournament records: match definitions from the configuration file, the instances
// the server runs, and the entries the match list shows.
#include "platform/UserName.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace cpq {

struct NamedValue {
    QString Name;
    std::int32_t Value = 0;
};

// A place of a match's ranking: the player's nickname and score.
struct RankEntry {
    UserName Name;
    std::int32_t Value = 0;
};

// Prizes per place, one row per prize line: place text, prize text, jade amount.
using PrizeRow = std::array<QString, 3>;
using PrizeTable = std::vector<PrizeRow>;

struct MatchDef {
    std::int32_t id = 0;
    QString na;
    QString ex;
    QString FeeText;
    std::int32_t utl = 0;
    std::int32_t ut = 0;
    QString des;
    QString rl;
    QString pz;
    PrizeTable PrizeTab;
    std::int16_t mtype = 0;
    QString rm;
};

struct MatchInstance {
    std::int32_t CId = 0;
    std::int16_t PrizeRate = 0;
    bool CLastFlg = false;
    QString EndedStratTime;
    PrizeTable EndedPrizeTab;
    std::int32_t EndedSignNum = 0;
    QString LStratTime;
    QString ChampionPrize;
    QString ChampionName;
    QString StratTime;
    std::int32_t Duration = 0;
    QString StrDuration;
    std::uint8_t SignFlg = 0;
    std::int32_t SignNum = 0;
    PrizeTable PrizeTab;
    QString NextTime;
    std::int32_t NextDuration = 0;
    QString NextStrDuration;
    std::int32_t NextSignNum = 0;
    std::int16_t DefIndex = 0;
    std::uint8_t State = 0;
    std::int32_t SecondsLeft = 0;
    double MyScore = 0.0;
    std::int16_t Place = 0;
    std::vector<RankEntry> RankList = std::vector<RankEntry>(1);
    std::int32_t SignTick = 0;
    // The starts in seconds since 1970 beside their texts: the texts are keys and what is
    // shown, the seconds what "later", "elapsed" and "until" are measured with (a text
    // without a date cannot tell a run after midnight from one before).
    std::int32_t StratSecs = 0;
    std::int32_t NextSecs = 0;
    std::int32_t EndedStratSecs = 0;
    std::int32_t LStratSecs = 0;
};

// The records part of the tournament state. Every list is addressed 1..N; element 0
// exists and stays unused.
struct MatchRecords {
    std::vector<MatchDef> AllMatch = std::vector<MatchDef>(1);
    std::int16_t AllMatchNum = 0;
    std::vector<MatchInstance> CurMatch = std::vector<MatchInstance>(1);
    std::int16_t CurMatchNum = 0;
    std::vector<MatchInstance> CurMatchShow = std::vector<MatchInstance>(1);
    std::int16_t CurMatchShowNum = 0;
};

// The 1-based index of the first definition with this id; 0 for id 0 or none.
std::int16_t FindMatchIndex(const MatchRecords& r, std::int32_t id);
// The same over the instances by CId.
std::int16_t FindMatchEntryIndex(const MatchRecords& r, std::int32_t id);
// The mtype of the first definition with this id (0 searched like any other); 1 when none.
std::int16_t GetMatchTypeById(const MatchRecords& r, std::int32_t id);
// Rebuilds the shown entries: each instance's current run, then its held champion
// announcement as a finished entry.
void splitMatchInfo(MatchRecords& r);

// The first row of a prize table whose place text ("第n名" or "第a-b名") holds the place;
// -1 when none.
int findPrizeRow(const PrizeTable& table, int place);

} // namespace cpq
