#pragma once
// The ranking panel: drawing one page of a ranking, and the panel's buttons.
#include "tournament/MatchRecords.h"

#include <QString>

#include <vector>

namespace cpq {

struct Tournament;

// Draws the page of `list` that starts at `startRow` on the ranking panel (a start at or
// past the end, or not the first place of a page, draws the last page). Writes the page
// drawn, the number of pages and the page text; true when there is more than one page.
// An empty list only clears the drawing (the texts and the start keep their values).
bool DrawSortList(Tournament& t, const std::vector<RankEntry>& list, QString& curPage, QString& totalPages,
                  QString& pageText, int& startRow);
// The ranking page bar after a drawing.
void applySortPageControls(Tournament& t, bool morePages, const QString& curPage, const QString& totalPages,
                           const QString& pageText);

// The ranking entry button pressed: opens the panel for the ranked instance, or closes it.
void ImgShowSort_MouseDown(Tournament& t);
void ImgRefresh_Click(Tournament& t);
void ImgRefresh_MouseMove(Tournament& t);
// The ranking panel's page buttons (index 1 of the page-button arrays).
void sortPage(Tournament& t, bool next);

} // namespace cpq
