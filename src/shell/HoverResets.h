#pragma once
// No image button notices the pointer leaving it: the surfaces under the buttons put every
// lit button back to its normal picture as the pointer moves over them. The table surface
// also lowers a raised tile of the own hand, hides the player card and covers the triplets
// chosen for a show-hand; clicks on the table close the side windows and pop-up panels.
namespace cpq {

struct Shell;

// The pointer at (x, y), pixels of the table.
void Pic1_MouseMove(Shell& s, double x, double y);
void imgLocation_MouseMove(Shell& s);
void Pic1_Click(Shell& s);
void Pic2_Click(Shell& s);
// The props bag button back to its normal picture when it is lit.
void ResetBankHover(Shell& s);
// The bag button lit under the pointer, until one of the resets above puts it back.
void Bank_MouseMove(Shell& s);

// Gives the table, Pic2 and the location strip these handlers.
void WireHoverResets(Shell& s);

} // namespace cpq
