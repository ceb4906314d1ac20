#include "connection/Pump.h"

#include "connection/Decoder.h"
#include "connection/Encoder.h"
#include "connection/Lobby.h"
#include "connection/PumpSteps.h"
#include "connection/Reconnect.h"
#include "connection/Rings.h"
#include "connection/SocketError.h"
#include "connection/Socks5.h"
#include "dispatch/Commands.h"
#include "dispatch/Control.h"
#include "platform/Socket.h"
#include "shell/Client.h"

namespace cpq {
namespace {

constexpr int kKindCigarette = 0x81;
constexpr int kKindCigaretteShow = 0x182;

QByteArray bytesOf(const Packet& p)
{
    return QByteArray(reinterpret_cast<const char*>(p.data()), PacketSize);
}

// Step 4: at most one block from the send ring to the socket, or into a hold buffer.
void sendStep(Client& c)
{
    TransportState& t = c.transport;
    PumpState& p = c.pump;
    if (!t.isSendPending || t.SendIdleTicks < 1)
        return;
    if (SendWaiting(t) < PacketSize || !IsConnected(c.platform.socket)) {
        t.isSendPending = false;
        return;
    }
    Packet block;
    std::int32_t r = ((t.SendReadPos % RingSize) + RingSize) % RingSize;
    for (auto& b : block) {
        b = t.SendRing[static_cast<std::size_t>(r)];
        r = (r + 1) % RingSize;
    }
    t.SendReadPos = r;
    const int kind = (block[8] * 256 + block[9]) / 8;
    if (block[packet::CmdLow] == CMD_PROPS_45 && p.isCigaretteHold && kind == kKindCigarette) {
        p.isCigaretteHold = false;
        p.CigaretteHeld = block;
    } else if (block[packet::CmdLow] == CMD_PROPS_45 && !c.dispatch.isPlaying && p.isCigaretteShowHold &&
               kind == kKindCigaretteShow) {
        p.isCigaretteShowHold = false;
        p.CigaretteShowHeld = block;
    } else {
        c.platform.socket->sendData(bytesOf(block));
    }
    t.SendIdleTicks = 0;
}

// Step 5: at most one block from the receive ring to the dispatcher, once the socket has
// been quiet for two ticks.
void receiveStep(Client& c)
{
    TransportState& t = c.transport;
    PumpState& p = c.pump;
    if (!p.isHeartbeatMode && !p.ParkedUserLeft.empty())
        ReleaseParkedUserLeft(c);
    if (!t.isRecvPending || t.RecvIdleTicks < 2)
        return;
    if (RecvWaiting(t) >= PacketSize) {
        ReceiveMessage(c);
        if (p.isHeartbeatMode && t.Rinfo.cmd == CMD_USER_LEFT) {
            p.ParkedUserLeft.push_back({t.Rinfo, t.RawMsg});
            if ((t.Rinfo.seat & 0x0F) != c.table.custom[0].seat && !p.TimerKeepAlive.enabled())
                p.TimerKeepAlive.setEnabled(true);
        } else {
            if (t.Rinfo.cmd == CMD_HAND_START || t.Rinfo.cmd == CMD_LOGIN)
                ReleaseParkedUserLeft(c);
            Control(c, t.Rinfo);
        }
    }
    t.RecvIdleTicks = RecvWaiting(t) < PacketSize ? 0 : 1;
}

// Step 6: the lobby hears that the login is due; once connected the login block goes out.
void loginStep(Client& c)
{
    TransportState& t = c.transport;
    PumpState& p = c.pump;
    if (!p.isLoginPending || p.LoginTicks < 4 || RecvWaiting(t) != 0)
        return;
    PostToLobby(c, WM_GAME_LOGIN);
    if (!IsConnected(c.platform.socket))
        return;
    p.isLoginAwaited = true;
    t.LoginPacket[packet::EchoStamp] = t.EchoStamp[0];
    t.LoginPacket[packet::EchoStamp + 1] = t.EchoStamp[1];
    c.platform.socket->sendData(bytesOf(t.LoginPacket));
    p.isLinkWatch = true;
    p.LinkCheckTicks = 0;
    p.isLoginPending = false;
    p.LoginTicks = 0;
    if (c.plugin.PropState > 0 && c.plugin.rec_state)
        c.plugin.rec_state(3, true);
}

// Step 12: a lost link opens the (hidden) reconnect window when reconnecting is allowed.
void linkCheck(Client& c)
{
    PumpState& p = c.pump;
    if (!p.isLinkWatch || p.LinkCheckTicks < 1)
        return;
    if (!IsConnected(c.platform.socket)) {
        if (c.plugin.PropState > 0 && c.plugin.rec_state)
            c.plugin.rec_state(3, false);
        // With a blank title there is no lobby window to watch.
        if (!c.commandLine.LobbyTitle.trimmed().isEmpty() && FindLobby(c) == 0)
            c.platform.process->end(0);
        if (p.g_bCanRecon) {
            p.isInGame = false;
            p.isLinkWatch = false;
            p.LinkCheckTicks = 0;
            LoadReconnectWindow(c);
        }
    }
    p.LinkCheckTicks = 0;
}

// Switches the pump on again however the tick ends.
struct PumpOnAgain {
    Timer& timer;
    ~PumpOnAgain() { timer.setEnabled(true); }
};

} // namespace

void InitTransport(Client& c)
{
    c.pump.TimerBong.setTick([&c] { TimerBong_Timer(c); });
    c.pump.TimerKeepAlive.setTick([&c] { TimerKeepAlive_Timer(c); });
    c.proxy.TimerProxyAnswer.setTick([&c] { ProxyAnswerTimedOut(c); });
    c.reconnect.TimerReconnect.setTick([&c] { frmReconnect_TimerReconnect_Timer(c); });
    c.reconnect.TimerCount.setTick([&c] { frmReconnect_TimerCount_Timer(c); });
    if (ISocket* s = c.platform.socket) {
        ISocket::Handlers h;
        h.connected = [&c] {
            if (c.proxy.isAwaitingConnect)
                ProxyConnected(c);
        };
        h.dataArrival = [&c](int) { Winsock1_DataArrival(c); };
        h.closed = [&c] { Winsock1_Close(c); };
        h.error = [&c](int number, const QString&) { Winsock1_Error(c, number); };
        s->setHandlers(std::move(h));
    }
    if (ILobbyLink* l = c.platform.lobby)
        l->setReceiver([&c](const LobbyMessage& m) { MainWindowProc(c, m); });
}

void TimerBong_Timer(Client& c)
{
    TransportState& t = c.transport;
    PumpState& p = c.pump;
    p.TimerBong.setEnabled(false);
    PumpOnAgain again{p.TimerBong};

    ++t.SendIdleTicks;
    ++t.RecvIdleTicks;
    ++p.LoginTicks;
    ++p.BlinkTicks;
    ++p.LinkCheckTicks;
    ++p.BubbleTicks;
    ++p.DBQS_Num;

    ModuleSteps(c);
    sendStep(c);
    if (t.SendIdleTicks >= 1)
        t.SendIdleTicks = 0;
    receiveStep(c);
    if (t.RecvIdleTicks >= 2)
        t.RecvIdleTicks = 0;
    loginStep(c);
    if (p.LoginTicks >= 4)
        p.LoginTicks = 0;
    BlinkStep(c);
    if (p.BlinkTicks >= 8)
        p.BlinkTicks = 0;
    PiaoCountdownStep(c);
    TurnCountdownStep(c);
    ShowHandCountdownStep(c);
    AutoStartCountdownStep(c);
    linkCheck(c);
    BubbleStep(c);
    if (p.BubbleTicks >= 40)
        p.BubbleTicks = 0;
    PropBridgeStep(c);
    EmoticonAndVipStep(c);
    if (p.DBQS_Num >= 60)
        p.DBQS_Num = 0;
}

void TimerKeepAlive_Timer(Client& c)
{
    MsgRecord rec;
    rec.cmd = CMD_KEEPALIVE;
    rec.seat = c.table.custom[0].seat;
    Bianma(c, rec);
}

void ReleaseParkedUserLeft(Client& c)
{
    TransportState& t = c.transport;
    PumpState& p = c.pump;
    if (p.ParkedUserLeft.empty())
        return;
    const MsgRecord current = t.Rinfo;
    const Packet currentRaw = t.RawMsg;
    const auto stamp = t.EchoStamp;
    while (!p.ParkedUserLeft.empty()) {
        PumpState::Parked m = p.ParkedUserLeft.front();
        p.ParkedUserLeft.pop_front();
        t.Rinfo = m.rec;
        t.RawMsg = m.raw;
        Control(c, t.Rinfo);
    }
    // A parked message is older than what came after it: its echo stamp is stale.
    t.EchoStamp = stamp;
    t.Rinfo = current;
    t.RawMsg = currentRaw;
}

void Winsock1_DataArrival(Client& c)
{
    ISocket* s = c.platform.socket;
    if (!s)
        return;
    const QByteArray bytes = s->getData();
    if (bytes.isEmpty())
        return;
    const Arrival a =
        AppendArrival(c.transport, reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<int>(bytes.size()));
    if (a == Arrival::Overflow) {
        RestoreLobbyWindow(c);
        c.platform.process->end(0);
    }
    if (a == Arrival::ProxyStored)
        OnProxyData(c);
}

void Winsock1_Close(Client& c)
{
    // A proxy that hangs up before its reply is complete will never answer: the attempt
    // fails now, as it would when the answer time runs out.
    if (c.proxy.isAttemptRunning && !c.transport.isProxyDone) {
        ProxyAnswerTimedOut(c);
        return;
    }
    if (c.platform.socket)
        c.platform.socket->close();
}

void Winsock1_Error(Client& c, int number)
{
    ShowSocketError(c.platform, LobbyCalls(c), number);
}

} // namespace cpq
