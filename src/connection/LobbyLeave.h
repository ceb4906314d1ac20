#pragma once
// Leaving the table: the leave message to the server, and the transport's part of the
// reset that follows (the table's own reset belongs to the modules that own its parts).
namespace cpq {

struct Client;

// Sends the leave block (command 16 with the own seat bit, no echo stamp) when the socket
// is connected, puts the pump to rest and stops it, stops the keep-alive outside a
// tournament table, waits 0.4 seconds (0.8 after an accepted reconnect) while events run,
// and forbids reconnecting.
void exitBianma(Client& c);

// Puts the pump to rest, stops both timers, ends heartbeat mode, closes the socket and
// waits until it no longer reports connected. Parked messages of the table just left are
// dropped.
void DisconnectAndReset(Client& c);

} // namespace cpq
