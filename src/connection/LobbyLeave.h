#pragma once
// Leaving the table: the leave message to the server, and the disconnect and reset that
// follow; the table's own side of both lives in shell/Leave.h.
namespace cpq {

struct Client;

// Sends the leave block (command 16 with the own seat bit, no echo stamp) when the socket
// is connected, puts the pump to rest and stops it, stops the keep-alive outside a
// tournament table, waits 0.4 seconds (0.8 after an accepted reconnect) while events run,
// and forbids reconnecting; then the table's side (FinishLeaveMessage, shell/Leave.h).
void exitBianma(Client& c);

// Puts the pump to rest, stops both timers, ends heartbeat mode, closes the socket and
// waits until it no longer reports connected. Parked messages of the table just left are
// dropped. Then the table is reset for the next one (ResetTableAfterLeave, shell/Leave.h).
void DisconnectAndReset(Client& c);

} // namespace cpq
