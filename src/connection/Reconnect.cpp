#include "connection/Reconnect.h"

#include "connection/Lobby.h"
#include "connection/SocketError.h"
#include "connection/Socks5.h"
#include "connection/SystemLines.h"
#include "dispatch/Commands.h"
#include "platform/Socket.h"
#include "shell/Client.h"

namespace cpq {
namespace {

void showCountdown(ReconnectWindow& w)
{
    w.lbTime = QString::number(w.ReconnectCountdown) + ReconnectCountdownSuffix;
}

} // namespace

void LoadReconnectWindow(Client& c)
{
    UnloadReconnectWindow(c);
    c.reconnect.isLoaded = true;
    c.reconnect.isVisible = false;
    frmReconnect_Form_Load(c);
}

void UnloadReconnectWindow(Client& c)
{
    ReconnectWindow& w = c.reconnect;
    w.TimerReconnect.setEnabled(false);
    w.TimerCount.setEnabled(false);
    w.isLoaded = false;
    w.isVisible = false;
}

void frmReconnect_Form_Load(Client& c)
{
    ReconnectWindow& w = c.reconnect;
    w.buttonWidth = 65;
    w.buttonHeight = 30;
    w.ReconnectTries = 0;
    w.ReconnectCountdown = 1;
    showCountdown(w);
    w.TimerReconnect.setEnabled(true);
    w.TimerCount.setEnabled(false);
}

void frmReconnect_TimerReconnect_Timer(Client& c)
{
    ReconnectWindow& w = c.reconnect;
    if (!w.isLoaded)
        return;
    --w.ReconnectCountdown;
    showCountdown(w);
    if (w.ReconnectCountdown < 1) {
        w.TimerReconnect.setEnabled(false);
        w.ReconnectCountdown = 1;
        showCountdown(w);
        w.TimerCount.setEnabled(true);
        w.isVisible = false;
    }
}

void frmReconnect_TimerCount_Timer(Client& c)
{
    ReconnectWindow& w = c.reconnect;
    if (!w.isLoaded)
        return;
    ISocket* s = c.platform.socket;
    if (!IsConnected(s)) {
        if (w.ReconnectTries <= ReconnectMaxTries) {
            ++w.ReconnectTries;
            RequestReconnect(c);
        } else {
            c.platform.messageBox->show(ReconnectGiveUpText, ProgramTitle, mb::OkOnly);
            RestoreLobbyWindow(c);
            c.platform.process->end(0);
        }
        return;
    }
    UnloadReconnectWindow(c);
}

void RequestReconnect(Client& c)
{
    TransportState& t = c.transport;
    ShowSystemLineAlone(c, 2, ReconnectingLine);

    Packet& buf = t.LoginPacket;
    buf[packet::CmdLow] = CMD_RECONNECT;
    buf[packet::EchoStamp] = t.EchoStamp[0];
    buf[packet::EchoStamp + 1] = t.EchoStamp[1];
    const auto id = static_cast<std::uint32_t>(c.dispatch.ReconnectId);
    for (int i = 0; i < 4; ++i)
        buf[static_cast<std::size_t>(packet::ReconnectId + i)] = static_cast<std::uint8_t>(id >> (8 * i));

    t.isProxyDone = true;
    ISocket* s = c.platform.socket;
    if (s) {
        s->close();
        // Less than one block left in the receive ring is the torn tail of the old
        // connection; it would shift the framing of the new one.
        const int waiting = ((t.RecvWritePos - t.RecvReadPos) % RingSize + RingSize) % RingSize;
        const int tail = waiting % PacketSize;
        t.RecvWritePos = ((t.RecvWritePos - tail) % RingSize + RingSize) % RingSize;
    }
    if (c.commandLine.ProxyMode == ProxyDirect) {
        if (s)
            s->connect();
        c.pump.isLoginPending = true;
        c.pump.LoginTicks = 0;
    } else if (c.commandLine.ProxyMode == ProxySocks5) {
        c.pump.isLoginPending = false;
        ConnectProxy(c, true);
    }
}

} // namespace cpq
