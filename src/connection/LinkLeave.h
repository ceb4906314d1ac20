#pragma once
// The connection's side of leaving a table: the leave message to the server, and closing
// the link. What leaving does to the table and its windows is the composition root's
// leave (app/Leave.h), which runs these first.
#include <QString>

namespace cpq {

struct Connection;

// Nothing pending to send or receive, no login step, no link watch, no proxy attempt and
// no silent reconnect (its window unloaded, its timers off).
void PutLinkAtRest(Connection& c);

// Sends the leave block (command 16 with the own seat bit, no echo stamp) when the socket
// is connected, puts the link at rest and stops the pump, stops the keep-alive outside a
// tournament table, waits 0.4 seconds (0.8 after an accepted reconnect) while events run,
// and forbids reconnecting.
void SendLeaveBlock(Connection& c);

// Puts the link at rest, stops both timers, ends heartbeat mode, closes the socket and
// waits until it no longer reports connected.
void CloseLink(Connection& c);

// An end with a message box is decided. Before the box shows, everything of the link stops
// for good, so that nothing acts while the box waits for its OK: the link at rest (the
// reconnect window unloaded), the pump (also at the end of a tick in progress) and the
// keep-alive off, no reconnect, the socket closed; the lobby's messages are no longer
// answered. False when an end is already under way: its box is showing, and no second one
// may.
bool StopLinkForEnd(Connection& c);

// An error end with its box: StopLinkForEnd, then `text` (OK only, the program's title),
// the lobby window restored and the error status. Nothing when an end is already under way.
void EndWithErrorBox(Connection& c, const QString& text);

} // namespace cpq
