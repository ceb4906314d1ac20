#pragma once
// The main window's resize and unload handlers, and the window-state helpers they use.
namespace cpq {

struct Shell;
class MainForm;

// Runs whenever the window's size or state changes. Minimised: the speech bubbles and the
// jade exchange window are hidden. Otherwise: the window comes to the front, the boss key's
// countdown is undone, the chat box takes the focus, the lobby window is minimised (the
// program ends when it is gone), the time-outs are forgiven, the plug-in re-places its
// pictures, the bubbles of a running table are put back (transparent) above the window,
// and the jade exchange window is hidden.
void Form_Resize(Shell& c);

// Runs when the main window is closed: the lobby link off, music and voice stopped, the
// plug-in told the program ends and released, the side windows unloaded, and the process
// ended. Nothing is sent to the server or the lobby.
[[noreturn]] void Form_Unload(Shell& c);

// Sends the window's size and state changes to Form_Resize and its closing to
// Form_Unload. Called once, when the window exists.
void WireMainFormEvents(Shell& c);

void MinimizeMainWindow(MainForm& f);
bool IsMainWindowMinimized(const MainForm& f);
// Brings the main window back to its normal state and gives it the focus.
void RestoreMainWindow(MainForm& f);

} // namespace cpq
