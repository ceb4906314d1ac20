#pragma once
// Leaving a table, which reaches across every subsystem: the leave message and the
// disconnect of the connection, then what leaving does to the table, its windows and the
// modules around it.
namespace cpq {

class Client;

// The leave block to the server (connection/LinkLeave.h), the next-game countdown disarmed,
// the emoticon counter reset, then FinishLeaveMessage.
void exitBianma(Client& c);

// The link closed (connection/LinkLeave.h), the hand over, the new-game button locked, the
// parked messages of the table dropped, then ResetTableAfterLeave.
void DisconnectAndReset(Client& c);

// The lobby's request to leave: the leave block while connected, then the disconnect; the
// close query also resets the table's layout.
void LeaveForLobby(Client& c, bool closeQuery);

// The exit dialog's OK: the orderly leave (which unloads the reconnect window), the dialog
// unloaded, the main window minimised and the lobby restored (the process ends when the
// lobby window is gone).
void LeaveByExitDialog(Client& c);

// The leave-table window's OK: the disconnect and the table's reset, the window unloaded,
// the main window minimised and the lobby restored (the process ends when the lobby window
// is gone).
void LeaveByNotice(Client& c);

// After the leave message: the chat input emptied, the emoticon display stopped, the
// seat-shuffle display off and the shuffle advertisement pane hidden.
void FinishLeaveMessage(Client& c);

// After the disconnect: the seat panels, player records, user details (their user id,
// bracket tag and voice fields kept), result and chat windows, dialogs, tournament and
// prize widgets and the props plug-in reset for an empty table, with no opponent counted and
// no seat draw under way; the table's hand history file deleted; the main window minimised.
void ResetTableAfterLeave(Client& c);

} // namespace cpq
