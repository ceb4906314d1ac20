#pragma once
// The table's side of leaving: what the leave message and the disconnect do to the table,
// its windows and the modules around it, beyond the connection itself. exitBianma and
// DisconnectAndReset (connection/LobbyLeave.h) run these as their last steps.
namespace cpq {

struct Client;

// After the leave message: the next-game countdown disarmed, the chat input emptied, the
// emoticon display stopped, the seat-shuffle display off and the shuffle advertisement pane
// hidden.
void FinishLeaveMessage(Client& c);

// After the disconnect: the next-game countdown disarmed; the seat panels, player records,
// user details (their user id, bracket tag and voice fields kept), result and chat windows,
// dialogs, tournament and prize widgets and the props plug-in reset for an empty table; the
// table's hand history file deleted; the main window minimised.
void ResetTableAfterLeave(Client& c);

} // namespace cpq
