#include "connection/Pump.h"

#include "connection/Connection.h"
#include "connection/Decoder.h"
#include "connection/Encoder.h"
#include "connection/LinkLeave.h"
#include "connection/Lobby.h"
#include "connection/Rings.h"
#include "connection/SocketError.h"
#include "platform/Socket.h"
#include "protocol/Commands.h"

namespace cpq {
namespace {

constexpr int kKindCigarette = 0x81;
constexpr int kKindCigaretteShow = 0x182;

QByteArray bytesOf(const Packet& p)
{
    return QByteArray(reinterpret_cast<const char*>(p.data()), PacketSize);
}

// Step 4: at most one block from the send ring to the socket, or into a hold buffer.
void sendStep(Connection& c)
{
    TransportState& t = c.transport;
    PumpState& p = c.pump;
    if (!t.isSendPending || t.SendIdleTicks < 1)
        return;
    // Until the login (or reconnect) block has gone out, no other block may: the server
    // must hear who is speaking first.
    if (p.isLoginPending || !t.isProxyDone)
        return;
    Packet block;
    if (t.SendRing.waiting() < PacketSize || !IsConnected(c.platform.socket) || !t.SendRing.popBlock(block)) {
        t.isSendPending = false;
        return;
    }
    const int kind = (block[8] * 256 + block[9]) / 8;
    if (block[packet::CmdLow] == CMD_PROPS_45 && p.isCigaretteHold && kind == kKindCigarette) {
        p.isCigaretteHold = false;
        p.CigaretteHeld = block;
    } else if (block[packet::CmdLow] == CMD_PROPS_45 && !c.host.isPlaying() && p.isCigaretteShowHold &&
               kind == kKindCigaretteShow) {
        p.isCigaretteShowHold = false;
        p.CigaretteShowHeld = block;
    } else {
        c.platform.socket->sendData(bytesOf(block));
    }
    t.SendIdleTicks = 0;
}

// Step 5: at most one block from the receive ring to the dispatcher, once the socket has
// been quiet for two ticks, or when the oldest whole block has waited RecvOverdueTicks (a
// server that sends faster than two ticks apart would otherwise get nothing decoded).
void receiveStep(Connection& c)
{
    TransportState& t = c.transport;
    c.host.beforeReceive();
    const bool quiet = t.isRecvPending && t.RecvIdleTicks >= 2;
    const bool overdue = !t.RecvBlockTicks.empty() && t.PumpTick - t.RecvBlockTicks.front() >= RecvOverdueTicks;
    if (!quiet && !overdue)
        return;
    if (std::optional<Message> m = ReceiveMessage(c))
        c.host.deliver(*m);
    if (quiet)
        t.RecvIdleTicks = t.RecvRing.waiting() < PacketSize ? 0 : 1;
}

// Step 6: the lobby hears that the login is due; once connected the login block goes out.
void loginStep(Connection& c)
{
    TransportState& t = c.transport;
    PumpState& p = c.pump;
    if (!p.isLoginPending || p.LoginTicks < 4 || t.RecvRing.waiting() != 0)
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
    c.host.linkChanged(true);
}

// Step 12: a lost link opens the (hidden) reconnect window when reconnecting is allowed.
void linkCheck(Connection& c)
{
    PumpState& p = c.pump;
    if (!p.isLinkWatch || p.LinkCheckTicks < 1)
        return;
    if (!IsConnected(c.platform.socket)) {
        c.host.linkChanged(false);
        // With a blank title there is no lobby window to watch.
        if (!c.commandLine.LobbyTitle.trimmed().isEmpty() && FindLobby(c) == 0)
            c.platform.process->end(0);
        if (p.g_bCanRecon) {
            p.isInGame = false;
            p.isLinkWatch = false;
            p.LinkCheckTicks = 0;
            // A window still loaded goes on counting its attempts towards the give-up.
            if (!c.reconnect.isLoaded)
                LoadReconnectWindow(c);
        } else if (!p.isInGame) {
            // Lost before the server accepted the login: no reconnect is allowed, so this
            // is a connection that failed, as one at start-up.
            p.isLinkWatch = false;
            Winsock1_Error(c, sckerr::Shutdown);
        }
    }
    p.LinkCheckTicks = 0;
}

// A connection of the start-up or of the lobby's connect that is not made yet: a direct
// one until its login block has gone, one through the proxy until the proxy has accepted
// the TCP connection (the handshake's own time-out and replies judge the rest). A silent
// reconnect is none: its window tries again.
bool isConnectionStarting(const Connection& c)
{
    if (c.reconnect.isLoaded || c.pump.g_bCanRecon)
        return false;
    return c.pump.isLoginPending || c.proxy.isAwaitingConnect;
}

void runSteps(const std::vector<std::function<void()>>& steps)
{
    for (const auto& step : steps)
        step();
}

// Switches the pump on again however the tick ends.
struct PumpOnAgain {
    PumpState& pump;
    ~PumpOnAgain()
    {
        if (pump.isStoppedInTick)
            pump.isStoppedInTick = false;
        else
            pump.TimerBong.setEnabled(true);
    }
};

} // namespace

void InitTransport(Connection& c)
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

void TimerBong_Timer(Connection& c)
{
    TransportState& t = c.transport;
    PumpState& p = c.pump;
    p.TimerBong.setEnabled(false);
    p.isStoppedInTick = false; // a stop asked for outside a tick is over
    PumpOnAgain again{p};

    ++t.PumpTick;
    ++t.SendIdleTicks;
    ++t.RecvIdleTicks;
    ++p.LoginTicks;
    ++p.LinkCheckTicks;

    runSteps(p.steps.beforeSend); // the tournament clock, prize and jade-task steps
    sendStep(c);
    if (t.SendIdleTicks >= 1)
        t.SendIdleTicks = 0;
    receiveStep(c);
    if (t.RecvIdleTicks >= 2)
        t.RecvIdleTicks = 0;
    loginStep(c);
    if (p.LoginTicks >= 4)
        p.LoginTicks = 0;
    runSteps(p.steps.afterLogin); // the discard blink; piao, turn, show-hand, next-game countdowns
    linkCheck(c);
    runSteps(p.steps.afterLinkCheck); // bubbles, the plug-in's queue, emoticons and VIP badge
}

void TimerKeepAlive_Timer(Connection& c)
{
    MsgRecord rec;
    rec.cmd = CMD_KEEPALIVE;
    rec.seat = c.host.ownSeat();
    Bianma(c.transport, rec);
}

void Winsock1_DataArrival(Connection& c)
{
    ISocket* s = c.platform.socket;
    if (!s)
        return;
    const QByteArray bytes = s->getData();
    if (bytes.isEmpty() || c.transport.isReceiveOver)
        return;
    const Arrival a =
        AppendArrival(c.transport, reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<int>(bytes.size()));
    if (a == Arrival::Overflow)
        EndOnRingOverflow(c);
    if (a == Arrival::ProxyStored)
        OnProxyData(c);
}

void Winsock1_Close(Connection& c)
{
    // A proxy that hangs up before its reply is complete will never answer: the attempt
    // fails now, as it would when the answer time runs out.
    if (c.proxy.isAttemptRunning && !c.transport.isProxyDone) {
        ProxyPeerClosed(c);
        return;
    }
    if (c.platform.socket)
        c.platform.socket->close();
}

void Winsock1_Error(Connection& c, int number)
{
    // A connection that cannot even be made (a host name that does not resolve, a time-out,
    // an unreachable network) would leave the client connecting for ever: nothing else
    // notices it before the login block has gone. It ends as a refused one does.
    const QString message = isConnectionStarting(c) ? ConnectFailureMessage(number) : SocketErrorMessage(number);
    // An error with a message ends the client: nothing may act while its box waits.
    if (message.isEmpty() || !StopLinkForEnd(c))
        return;
    EndWithSocketMessage(c.platform, LobbyCalls(c), message);
}

} // namespace cpq
