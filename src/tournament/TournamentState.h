#pragma once
// The tournament module's state: the records (match definitions, instances, shown
// entries), the switches that say how far the feature has come, the server clock's ticks,
// the ticker texts, the busy marks and the ranking's drawing constants.
#include "tournament/MatchRecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace cpq {

// A player of a match table: the match score and place.
struct RosterEntry {
    UserName Name;
    std::int32_t Score = 0;
    std::int32_t Place = 0;
};

struct TournamentState : MatchRecords {
    // The match table's roster, filled by the roster message.
    std::array<RosterEntry, 3> MatchRoster;

    QString CurMatchName; // name of the last definition InitCurMatchShow resolved

    // The configuration file announced by command 80.
    QString MatchInfoUrl;
    QString Md5_Server;
    QString MatchFileName;

    // How far the feature has come.
    bool MatchFileLoaded = false;   // the configuration is loaded: the feature is on
    bool MatchXmlLoaded = false;    // loaded at least once since the last reset
    bool MatchDownloading = false;  // a configuration download is running
    bool MatchListShown = false;    // the list is built and its entry button shown
    bool MySignupsReceived = false; // command 74 came since the last command 80
    std::int16_t getCmd75_3 = 0;    // state byte of the last command 75

    // The server clock.
    std::int32_t ServerTime = 0;
    std::int32_t ServerTimeSyncTick = 0;
    std::int32_t ServerTimeStepTick = 0;
    std::int32_t TimeRequestTick = 0;
    bool ServerTimeStepped = false; // a pass has run since the last server-time message

    std::vector<QString> TickerTexts = std::vector<QString>(1);
    std::int32_t TickerTick = 0;
    std::int32_t RankRefreshTick = 0;
    std::int32_t AutoSignupLead = 0;

    // Busy marks of the two panel-opening handlers: the tick they began at, 0 when idle.
    std::int32_t lastShowMatch = 0;
    std::int32_t lastShowSort = 0;

    // Set when the player leaves the table, cleared by every login reply: the configuration
    // download, the goods pictures and the panel zoom stop.
    bool isLeaving = false;

    // The ranking list's colours (Windows colour values) and geometry, in pixels.
    std::int32_t SortHeadColor = 0xFFFE00;
    std::array<std::int32_t, 4> SortColors{0xE5FF, 0xFF03, 0xFFFE00, 0xFFFFFF};
    std::int16_t SortRowHeight = 28;
    std::array<std::int16_t, 3> SortColWidth{55, 160, 90};
    float SortLeft = 25.0f;
    float SortTop = 68.0f;

    // 1 a normal table, 2 or more a tournament table.
    std::int16_t G_MatchType = 0;
    std::int32_t G_MatchID = 0; // never assigned

    // The coins the purchase panels hold back: 200 from the start-up layout, replaced by
    // command 80.
    double roombase = 0;
    // The room chip table from the configuration file, entries 1..RoomChipCount; the prize
    // module reads it.
    std::int16_t RoomChipCount = 0;
    std::vector<NamedValue> RoomChipTable = std::vector<NamedValue>(1);

    // Which configuration download is the current one: a newer announcement makes the
    // completion of an older transfer count for nothing.
    int downloadGeneration = 0;

    // The pointer's place inside a panel at the press that starts a drag (both panels).
    double DragX = 0;
    double DragY = 0;
};

} // namespace cpq
