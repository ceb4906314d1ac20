#pragma once
// The jade-task panel, as much of it as the table's per-hand reset needs.
namespace cpq {

struct Rewards;

// Hides the jade-task panel. The hand's task list is not kept yet, so there is nothing to empty.
void HideJadeTaskPanel(Rewards& r);

} // namespace cpq
