#pragma once
// The keys of the main window. The window has no menu and no accelerators: the control
// that holds the focus handles its keys, and the window itself only the keys that reach it
// rather than a control. F1 is the boss key (the game and the lobby minimised, the side
// windows hidden or closed), F1-F6 go to the props plug-in, Esc hides an open panel or
// toggles the exit dialog, and Alt+C opens the chat history beside the table.
#include <cstdint>

class QKeyEvent;

namespace cpq {

struct Shell;

// Key codes as the handlers receive them.
enum : int {
    KeyAlt = 18,
    KeyEscape = 27,
    KeyC = 67,
    KeyF1 = 112,
    KeyF6 = 117,
};

// The handlers' code for a key of the window system; 0 for a key none of them knows.
int KeyCodeOf(const QKeyEvent& e);

// The four forms of the boss key, by the handler that presses it.
enum class BossKeyVariant { A, B, C, D };
void BossKey(Shell& s, BossKeyVariant v);

void Form_KeyDown(Shell& s, int keyCode, int shift);
void Chat_KeyDown(Shell& s, int keyCode, int shift);
void Pic1_KeyDown(Shell& s, int keyCode, int shift);
void Pic2_KeyDown(Shell& s, int keyCode, int shift);
void Sysmsg_KeyDown(Shell& s, int index, int keyCode, int shift);
// The three shop panels: Esc hides the panel when it is visible.
void Pic_buy_KeyDown(Shell& s, int keyCode, int shift);
void Pic_chipinfo_KeyDown(Shell& s, int keyCode, int shift);
void Pic_prizesort_KeyDown(Shell& s, int keyCode, int shift);

// The chat history beside the table: placement 1 as the table's Alt+C and the history
// button place it, placement 2 (top-most) as Pic2's Alt+C does.
void ShowTalkBesideTable(Shell& s, int placement);

// Sends each control's keys to its handler: a key is handled by the control that has the
// focus and never also by the window.
void WireKeys(Shell& s);

} // namespace cpq
