/*
 * Ties the connection to the lobby program. The lobby window is looked up by LobbyTitle each time
 * it is needed, messages to it are posted there, and MainWindowProc answers the lobby's queries
 * and requests. The connect helpers choose direct or SOCKS5 by ProxyMode and arm the pump's login
 * step.
 */
#include "connection/Lobby.h"

#include "connection/Connection.h"
#include "connection/Reconnect.h"
#include "connection/Rings.h"
#include "connection/SocketError.h"
#include "connection/StartupSteps.h"
#include "platform/Socket.h"
#include "protocol/Commands.h"

namespace cpq {
namespace {

// Restores or minimises the lobby window. A blank title names no window and does nothing;
// a lobby window that is gone ends the process.
void showLobbyWindow(Connection& c, void (ILobbyLink::*how)(WindowHandle))
{
    if (c.commandLine.LobbyTitle.trimmed().isEmpty())
        return;
    const WindowHandle w = FindLobby(c);
    if (!w)
        c.platform.process->end(0);
    (c.platform.lobby->*how)(w);
}

} // namespace

WindowHandle FindLobby(Connection& c)
{
    const QString title = c.commandLine.LobbyTitle;
    if (title.trimmed().isEmpty() || !c.platform.lobby)
        return 0;
    return c.platform.lobby->findWindow(title);
}

void PostToLobby(Connection& c, int msg)
{
    if (const WindowHandle w = FindLobby(c))
        c.platform.lobby->post(w, msg, 0, 0);
}

void RestoreLobbyWindow(Connection& c)
{
    showLobbyWindow(c, &ILobbyLink::restore);
}

void RestoreLobbyBeforeErrorEnd(Connection& c)
{
    if (const WindowHandle w = FindLobby(c))
        c.platform.lobby->restore(w);
}

void MinimizeLobbyWindow(Connection& c)
{
    showLobbyWindow(c, &ILobbyLink::minimize);
}

LobbyWindowCalls LobbyCalls(Connection& c)
{
    // Both calls hold the Connection by reference and must not outlive it.
    return {[&c] {
                if (const WindowHandle w = FindLobby(c))
                    c.platform.lobby->minimize(w);
            },
            [&c] { RestoreLobbyBeforeErrorEnd(c); }};
}

void StartDirectConnection(Connection& c)
{
    ISocket* s = c.platform.socket;
    if (!s)
        return;
    s->setRemoteHost(c.commandLine.ServerHost);
    s->setRemotePort(c.commandLine.ServerPort);
    // A socket not yet closed is closed first, so connect starts fresh on the new host and port.
    if (s->state() != sck::Closed)
        s->close();
    s->connect();
    c.pump.TimerBong.setEnabled(true);
    // Starting LoginTicks at 0 makes loginStep wait at least four pump ticks before it posts the
    // login notice and sends the block.
    c.pump.isLoginPending = true;
    c.pump.LoginTicks = 0;
}

void ConnectByProxyMode(Connection& c, bool keepRings)
{
    // Cleared so Winsock1_DataArrival stores arriving bytes again.
    c.transport.isReceiveOver = false;
    if (c.commandLine.ProxyMode == ProxyDirect) {
        if (!keepRings)
            ResetRings(c.transport);
        StartDirectConnection(c);
    } else if (c.commandLine.ProxyMode == ProxySocks5) {
        // The direct login step is switched off, and ConnectProxy runs the attempt.
        c.pump.isLoginPending = false;
        ConnectProxy(c, keepRings);
    }
}

void ConnectAtStartup(Connection& c)
{
    c.pump.TimerBong.setEnabled(false);
    c.transport.isProxyDone = true;
    BuildLogin(c);
    ConnectByProxyMode(c, false);
}

void MainWindowProc(Connection& c, const LobbyMessage& m)
{
    // Only the lobby window found by its title speaks for the lobby. A client whose end is
    // decided answers nothing and connects nowhere while its message box waits.
    const WindowHandle lobby = FindLobby(c);
    if (!lobby || m.sender != lobby || c.pump.isEnding)
        return;
    // WM_GAME_CONNECT, WM_GAME_CLOSE_QUERY and WM_GAME_BUSY_QUERY share their numbers with
    // messages the client sends, so here each number is read with the lobby's meaning.
    switch (m.number) {
    case WM_GAME_BUSY_QUERY:
        c.platform.lobby->post(lobby, c.host.isPlaying() ? WM_GAME_BUSY : WM_GAME_QUIT, 0, 0);
        return;
    case WM_GAME_CLOSE_QUERY:
        // An awaited login answer is reported before the playing check, so the lobby hears
        // "pending" even when a hand would also count.
        if (c.pump.isLoginAwaited) {
            c.platform.lobby->post(lobby, WM_GAME_LOGIN_PENDING, 0, 0);
            return;
        }
        if (c.host.isPlaying()) {
            c.platform.lobby->post(lobby, WM_GAME_BUSY, 0, 0);
            return;
        }
        c.host.leaveTable(true);
        PostToLobby(c, WM_GAME_QUIT);
        return;
    case WM_GAME_QUIT:
        c.host.leaveTable(false);
        PostToLobby(c, WM_GAME_QUIT);
        return;
    case WM_GAME_CONNECT:
        // A new login replaces a silent reconnect still under way.
        UnloadReconnectWindow(c);
        // The login block's command byte is set back to login, so the block sent is a login.
        c.transport.isProxyDone = true;
        c.pump.isLoginAwaited = true;
        c.transport.LoginPacket[packet::CmdLow] = CMD_LOGIN;
        ConnectByProxyMode(c, false);
        c.host.connectingAgain();
        return;
    default:
        return;
    }
}

} // namespace cpq
