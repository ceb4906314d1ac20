#pragma once
// What the game's handlers and timed steps do to the window and the shell's own state: the
// seat-shuffle display, the boss key, the exit dialog's question, the table brought back
// and the new-game button when the link is made again.
#include "chat/Chat.h"

#include <cstdint>

namespace cpq {

class MainForm;
struct Shell;

// The seat-shuffle display off: its timer stopped, caption and picture hidden, neither
// armed nor shuffling.
void ShuffleDisplayOff(Shell& s);
// ShuffleDisplayOff when the display runs or is armed; its advertisement pane hidden in any
// case.
void StopShuffleDisplay(Shell& s);
// The seat-shuffle display's picture, caption and pane hidden.
void HideShuffleDisplay(Shell& s);

// A hand starts: the boss key and the time-outs forgotten, the next-game countdown
// disarmed, the exit dialog closed, and what the last hand's windows freed given back.
void HandStarting(Shell& s);
// The boss key no longer in force and the time-outs forgotten.
void ClearBossKey(Shell& s);
// Time-outs in a row press the boss key for the player: the plug-in hears F1 first.
void PressBossKeyForPlayer(Shell& s);
// The continue question's countdown of 15 seconds armed, the new-game button free.
void ArmContinueCountdown(Shell& s);

// The exit dialog with its plain question only.
void ShowExitPlainQuestion(Shell& s);
// The table brought back from minimised or maximised, the lobby minimised; not while the
// boss key hides the table.
void BringTableBack(Shell& s);
// Connecting again: the new-game button unlocked with its picture, the countdown hidden.
void ConnectingAgain(Shell& s);

// Where the chat's windows go: the main window and its table picture, in screen twips.
ChatPlace ChatPlaceOf(const Shell& s);
// The X11 id of the main window for the plug-in; 0 on any other window system (offscreen
// too) or before the window exists.
std::uint64_t MainWindowId(MainForm& f);

} // namespace cpq
