#pragma once
// The link with the lobby program: finding its window by LobbyTitle, posting messages to
// it, restoring and minimising it, and handling the lobby's messages to the client.
#include "platform/LobbyLink.h"

namespace cpq {

struct Connection;
struct LobbyWindowCalls;

// The lobby's message numbers (wParam and lParam are 0 in both directions).
enum LobbyMessageNumber : int {
    WM_GAME_CONNECT = 0x16,       // lobby -> client: connect (again) now
    WM_GAME_LOGIN = 0x16,         // client -> lobby: the login is due / was refused
    WM_GAME_CLOSE_QUERY = 0x303,  // lobby -> client: leave the table if you can
    WM_GAME_LOGGED_IN = 0x303,    // client -> lobby: the login was accepted
    WM_GAME_QUIT = 0x400,         // both ways: leave now / no hand runs, or the table was left
    WM_GAME_BUSY_QUERY = 0x465,   // lobby -> client: is a hand being played?
    WM_GAME_BUSY = 0x465,         // client -> lobby: a hand is being played
    WM_GAME_LOGIN_PENDING = 0x466, // client -> lobby: the login's answer is awaited
    WM_GAME_HAND_START = 0x467,   // client -> lobby: a hand starts
};

// The lobby window: the top-level window titled LobbyTitle; 0 when the title is blank or
// no such window exists.
WindowHandle FindLobby(Connection& c);

// Posts the message to the lobby window; nothing when it is not found.
void PostToLobby(Connection& c, int msg);

// Restore or minimise the lobby window. A blank LobbyTitle: nothing. A lobby window that
// is gone ends the process.
void RestoreLobbyWindow(Connection& c);
void MinimizeLobbyWindow(Connection& c);

// Minimise and restore for the socket-error path, which ends with an error status: each
// acts on the lobby window when it is there and never ends the process itself.
LobbyWindowCalls LobbyCalls(Connection& c);
// On an error path, just before the process ends with the error's status: restores the
// lobby window when it is there. A lobby window that is gone does not end the process
// here (with status 0), so the end never reports success.
void RestoreLobbyBeforeErrorEnd(Connection& c);

// Handles one message that arrived from the lobby link. Only messages whose sender is the
// lobby window are acted on; anything else is ignored.
void MainWindowProc(Connection& c, const LobbyMessage& m);

// Start-up's connection: the pump off, arriving bytes for the game, the login block built
// from the own name and the ticket (which is wiped), then the connection by ProxyMode:
// 0 direct (the pump sends the login once connected), 5 through the SOCKS5 proxy, any
// other value none.
void ConnectAtStartup(Connection& c);

// Connects by ProxyMode: 0 directly (the pump sends the login block once the socket is
// connected), 5 through the SOCKS5 proxy, any other value not at all. `keepRings` keeps
// what waits in the rings (the proxy's attempt and a direct connection alike).
void ConnectByProxyMode(Connection& c, bool keepRings);

// A new direct connection to ServerHost:ServerPort; the pump starts and sends the login
// block once the socket is connected.
void StartDirectConnection(Connection& c);

} // namespace cpq
