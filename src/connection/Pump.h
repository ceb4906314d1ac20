#pragma once
// The pump: the 50 ms tick that moves blocks between the rings and the socket, sends the
// login block once connected, watches the link, and drives every timed step of the
// client; the 5-second keep-alive; and the socket's events.
namespace cpq {

struct Client;

// Wires the timers' ticks, the socket's events and the lobby's messages to the client.
// Called once, before the first connection.
void InitTransport(Client& c);

// The pump's tick (the TimerBong timer).
void TimerBong_Timer(Client& c);
// Queues one keep-alive message (command 24) (the TimerKeepAlive timer).
void TimerKeepAlive_Timer(Client& c);

// The socket's events.
void Winsock1_DataArrival(Client& c);
void Winsock1_Close(Client& c);
void Winsock1_Error(Client& c, int number);

// Dispatches the parked user-left messages, oldest first, restoring the record and raw
// block of the message being handled afterwards.
void ReleaseParkedUserLeft(Client& c);

} // namespace cpq
