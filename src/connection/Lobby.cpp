#include "connection/Lobby.h"

#include "connection/LobbyLeave.h"
#include "connection/Rings.h"
#include "connection/SocketError.h"
#include "connection/StartupSteps.h"
#include "connection/Socks5.h"
#include "dispatch/Commands.h"
#include "media/PictureLoad.h"
#include "platform/Error.h"
#include "platform/Socket.h"
#include "shell/Client.h"
#include "shell/MainForm.h"
#include "table/TableLayout.h"

namespace cpq {
namespace {

// Leaving on the lobby's request: the leave block when connected, then the reset.
void leaveTable(Client& c)
{
    if (IsConnected(c.platform.socket)) {
        c.pump.isLinkWatch = false;
        c.pump.LinkCheckTicks = 0;
        exitBianma(c);
    }
    DisconnectAndReset(c);
}

// Restores or minimises the lobby window. A blank title names no window and does nothing;
// a lobby window that is gone ends the process.
void showLobbyWindow(Client& c, void (ILobbyLink::*how)(WindowHandle))
{
    if (c.commandLine.LobbyTitle.trimmed().isEmpty())
        return;
    const WindowHandle w = FindLobby(c);
    if (!w)
        c.platform.process->end(0);
    (c.platform.lobby->*how)(w);
}

} // namespace

WindowHandle FindLobby(Client& c)
{
    const QString title = c.commandLine.LobbyTitle;
    if (title.trimmed().isEmpty() || !c.platform.lobby)
        return 0;
    return c.platform.lobby->findWindow(title);
}

void PostToLobby(Client& c, int msg)
{
    if (const WindowHandle w = FindLobby(c))
        c.platform.lobby->post(w, msg, 0, 0);
}

void RestoreLobbyWindow(Client& c)
{
    showLobbyWindow(c, &ILobbyLink::restore);
}

void MinimizeLobbyWindow(Client& c)
{
    showLobbyWindow(c, &ILobbyLink::minimize);
}

LobbyWindowCalls LobbyCalls(Client& c)
{
    return {[&c] { MinimizeLobbyWindow(c); }, [&c] { RestoreLobbyWindow(c); }};
}

void StartDirectConnection(Client& c)
{
    ISocket* s = c.platform.socket;
    if (!s)
        return;
    s->setRemoteHost(c.commandLine.ServerHost);
    s->setRemotePort(c.commandLine.ServerPort);
    if (s->state() != sck::Closed)
        s->close();
    s->connect();
    c.pump.TimerBong.setEnabled(true);
    c.pump.isLoginPending = true;
    c.pump.LoginTicks = 0;
}

void ConnectAtStartup(Client& c)
{
    c.pump.TimerBong.setEnabled(false);
    c.transport.isProxyDone = true;
    BuildLogin(c);
    if (c.commandLine.ProxyMode == ProxyDirect) {
        StartDirectConnection(c);
    } else if (c.commandLine.ProxyMode == ProxySocks5) {
        c.pump.isLoginPending = false;
        ConnectProxy(c);
    }
}

void MainWindowProc(Client& c, const LobbyMessage& m)
{
    // Only the lobby window found by its title speaks for the lobby.
    const WindowHandle lobby = FindLobby(c);
    if (!lobby || m.sender != lobby)
        return;
    switch (m.number) {
    case WM_GAME_BUSY_QUERY:
        c.platform.lobby->post(lobby, c.dispatch.isPlaying ? WM_GAME_BUSY : WM_GAME_QUIT, 0, 0);
        return;
    case WM_GAME_CLOSE_QUERY:
        if (c.pump.isLoginAwaited) {
            c.platform.lobby->post(lobby, WM_GAME_LOGIN_PENDING, 0, 0);
            return;
        }
        if (c.dispatch.isPlaying) {
            c.platform.lobby->post(lobby, WM_GAME_BUSY, 0, 0);
            return;
        }
        leaveTable(c);
        ResetTableLayout(c);
        PostToLobby(c, WM_GAME_QUIT);
        return;
    case WM_GAME_QUIT:
        leaveTable(c);
        PostToLobby(c, WM_GAME_QUIT);
        return;
    case WM_GAME_CONNECT:
        c.transport.isProxyDone = true;
        c.pump.isLoginAwaited = true;
        c.transport.LoginPacket[packet::CmdLow] = CMD_LOGIN;
        if (c.commandLine.ProxyMode == ProxyDirect) {
            ResetRings(c.transport);
            StartDirectConnection(c);
        } else if (c.commandLine.ProxyMode == ProxySocks5) {
            c.pump.isLoginPending = false;
            ConnectProxy(c);
        }
        // The new-game button unlocked with its picture; the countdown hidden.
        c.mainWindow.AnNiuLocked[2] = false;
        if (MainForm* f = c.form) {
            LoadResGif(at(c.resourceIds.AnNiuPicIds, 4), PictureResourceType, f->AnNiu(2));
            f->Time_Img->hide();
            f->Number->hide();
        }
        return;
    default:
        return;
    }
}

} // namespace cpq
