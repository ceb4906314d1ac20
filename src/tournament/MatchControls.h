#pragma once
// The handlers of the tournament panels and their buttons.

namespace cpq {

struct Tournament;

void ImgShowMatch_MouseDown(Tournament& t);
void ImgCloseList_Click(Tournament& t, int index);
// Esc (27) on a panel (0 the match panel, 1 the ranking panel) hides it.
void panelKeyDown(Tournament& t, int index, int keyCode);
void ImgUppage_Click(Tournament& t, int index);
void ImgDownpage_Click(Tournament& t, int index);
void LblMathStart_Click(Tournament& t, int index);
void ImgSign_Click(Tournament& t);
void ImgOpenMatchBtn_MouseUp(Tournament& t);
void ImgJadeExch_MouseUp(Tournament& t);
void Pic_matchDetail_MouseMove(Tournament& t);
void Pic_sortDetail_MouseMove(Tournament& t);

// Connects the handlers to the controls.
void wireMatchControls(Tournament& t);

} // namespace cpq
