#include "connection/Reconnect.h"

#include "connection/LinkLeave.h"
#include "connection/Lobby.h"
#include "connection/SocketError.h"
#include "protocol/Commands.h"
#include "platform/Socket.h"
#include "connection/Connection.h"

namespace cpq {
namespace {

void showCountdown(ReconnectWindow& w)
{
    w.lbTime = QString::number(w.ReconnectCountdown) + ReconnectCountdownSuffix;
}

} // namespace

void LoadReconnectWindow(Connection& c)
{
    UnloadReconnectWindow(c);
    c.reconnect.isLoaded = true;
    c.reconnect.isVisible = false;
    frmReconnect_Form_Load(c);
}

void UnloadReconnectWindow(Connection& c)
{
    ReconnectWindow& w = c.reconnect;
    w.TimerReconnect.setEnabled(false);
    w.TimerCount.setEnabled(false);
    w.isLoaded = false;
    w.isVisible = false;
}

void frmReconnect_Form_Load(Connection& c)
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

void frmReconnect_TimerReconnect_Timer(Connection& c)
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

void frmReconnect_TimerCount_Timer(Connection& c)
{
    ReconnectWindow& w = c.reconnect;
    if (!w.isLoaded)
        return;
    // A connected socket is an attempt under way: the window waits for the server's answer
    // (the reconnect reply unloads it). A connection that is dropped again before that answer
    // is tried anew on a later tick, and its attempts count on towards the give-up.
    if (IsConnected(c.platform.socket))
        return;
    if (w.ReconnectTries <= ReconnectMaxTries) {
        ++w.ReconnectTries;
        RequestReconnect(c);
        return;
    }
    EndWithErrorBox(c, ReconnectGiveUpText);
}

void RequestReconnect(Connection& c)
{
    TransportState& t = c.transport;
    c.host.showSystemLineAlone(2, ReconnectingLine);

    Packet& buf = t.LoginPacket;
    buf[packet::CmdLow] = CMD_RECONNECT;
    buf[packet::EchoStamp] = t.EchoStamp[0];
    buf[packet::EchoStamp + 1] = t.EchoStamp[1];
    const auto id = static_cast<std::uint32_t>(t.ReconnectId);
    for (int i = 0; i < 4; ++i)
        buf[static_cast<std::size_t>(packet::ReconnectId + i)] = static_cast<std::uint8_t>(id >> (8 * i));

    t.isProxyDone = true;
    if (ISocket* s = c.platform.socket) {
        s->close();
        // Less than one block left in the receive ring is the torn tail of the old
        // connection; it would shift the framing of the new one.
        t.RecvRing.dropTail(t.RecvRing.waiting() % PacketSize);
    }
    ConnectByProxyMode(c, true);
}

} // namespace cpq
