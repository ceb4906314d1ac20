#pragma once
// The score sheet's lines and the hand-end bookkeeping that goes with them, as a
// computation over the Score window's lists: what the window shows goes in, the sheet's
// lines are appended, and the seat records, totals and History rows come out.
#include "results/FanList.h"
#include "results/HandResult.h"
#include "results/ResultsState.h"

#include "results/ScoreWindow.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace cpq {

// The Score window's six lists (index 3 unused) and their text colours.
struct ScoreLists {
    std::array<QStringList, 7> State;
    std::array<std::uint32_t, 7> color{};
};

struct SheetInput {
    HandResultRows rows{};
    std::array<std::int16_t, 3> isHandShown{};
    bool isSecondEdition = false;
    std::array<QString, 3> cashCaptions;   // the seat panels' coin labels before the hand
    std::array<std::int32_t, 3> scoreChange{};
    std::array<std::uint8_t, 3> CoinCapFlags{};
    QString HandResultNote;
    std::int32_t isWealthMutiple = 0;
    QString WealthMultiplierText;
    std::array<std::uint8_t, 3> seatBits{}; // custom(s).seat, for the payer of a direct kong
    std::int16_t HandNumber = 0;
};

// State the sheet reads and changes.
struct SheetState {
    std::array<double, 3> HandAmount{};
    std::array<double, 3> TableTotal{};
    std::array<SeatBalance, 3> balance;
    std::array<QString, 4> Prop_ScoreLines;
    std::array<double, 4> Prop_ScoreGold{};
    bool propBoxesErased = false; // set when a props part erased Prop_BaoText
};

struct SheetOutput {
    std::array<std::uint32_t, 3> nameColors{};
    std::array<QString, 3> cashCaptions;
    std::array<QString, 3> levelCaptions;
    QString heroNumRow;
    std::array<QString, 3> heroGradeRows;
    std::array<QString, 3> heroSumScore;
};

// Steps S1..S12 with B1..B4 of the score sheet.
SheetOutput appendScoreSheet(ScoreLists& lists, const SheetInput& in, SheetState& st);

// The line a kong entry gives each column; exposed for tests.
struct KongLines {
    QString ownerExtra; // "杠上杠：" line for the owner's column, empty when none
    std::array<QString, 3> lines;
};
KongLines kongEntryLines(const SheetInput& in, int owner, int entry);

// A props part's colour (its last eight characters when they are digits up to &HFFFFFF)
// and its text; colour -1 when it gives none.
struct PropsPart {
    QString text;
    std::int64_t color = -1;
};
PropsPart propsPart(const QString& part);

struct Results;

// The score sheet of the hand whose three results are in: writes the Score window (without
// showing it), the seat panels and the History window, saves the hand and ends it.
void ShowScoreSheet(Results& r);

// A win on the table: the Score window's three names turn green (the window is loaded,
// hidden, when it is not yet); the score sheet colours them again for the hand's result.
void ScoreNamesGreen(Results& r);

// The Score window's lists as the sheet works on them, and back.
ScoreLists readScoreLists(const ScoreWindow& w);
void writeScoreLists(ScoreWindow& w, const ScoreLists& lists);

} // namespace cpq
