#pragma once
// The pump: the 50 ms tick that moves blocks between the rings and the socket, sends the
// login block once connected, watches the link, and drives every timed step of the
// client; the 5-second keep-alive; and the socket's events.
namespace cpq {

struct Connection;

// A whole block that has waited this many ticks (half a second) is decoded at the next
// tick even while the socket is never quiet.
inline constexpr int RecvOverdueTicks = 10;

// Wires the timers' ticks, the socket's events and the lobby's messages to the connection.
// Called once, before the first connection.
void InitTransport(Connection& c);

// The pump's tick (the TimerBong timer).
void TimerBong_Timer(Connection& c);
// Queues one keep-alive message (command 24) (the TimerKeepAlive timer).
void TimerKeepAlive_Timer(Connection& c);

// The socket's events.
void Winsock1_DataArrival(Connection& c);
void Winsock1_Close(Connection& c);
void Winsock1_Error(Connection& c, int number);

} // namespace cpq
