#pragma once
// The pump's state: its two timers, its tick counters and the flags of the connection's
// life (login, link watch, reconnect permission, the heartbeat of a hand's end and the
// blocks held back meanwhile). One instance lives in the Client.
#include "connection/Packet.h"
#include "platform/Timer.h"

#include <cstdint>
#include <deque>

namespace cpq {

struct PumpState {
    // The pump: one tick every 50 ms. Created stopped; every tick switches it off first
    // and on again last.
    Timer TimerBong{50};
    // Queues one keep-alive message every 5 seconds while on.
    Timer TimerKeepAlive{5000};

    // Tick counters: raised by 1 at the start of every tick; each gates one step, and one
    // that has reached its threshold is set back to 0 after its step.
    int LoginTicks = 0;          // threshold 4: the login step
    int BlinkTicks = 0;          // threshold 8: the discard blink and chat-button flash
    int LinkCheckTicks = 0;      // threshold 1: the link check
    int BubbleTicks = 0;         // threshold 40: hiding the speech bubble
    std::int32_t DBQS_Num = 0;   // threshold 60: clearing the animated emoticons

    bool isLoginPending = false; // the login (or reconnect) block is still to be sent
    bool isLoginAwaited = false; // it went out (or a connection is being made); the answer is awaited
    bool isLinkWatch = false;    // the link check runs
    bool g_bCanRecon = false;    // a lost link may be reconnected
    bool isInGame = false;       // the server accepted the login or a reconnect

    // Between a hand's first settlement and its score sheet.
    bool isHeartbeatMode = false;
    bool isCigaretteHold = false;     // hold back the next cigarette block (kind &H81)
    bool isCigaretteShowHold = false; // hold back the next cigarette display block (kind &H182)
    Packet CigaretteHeld{};           // byte 3 is 0 while empty
    Packet CigaretteShowHeld{};

    // User-left messages that arrived in heartbeat mode. They are parked here instead of
    // blocking the blocks behind them, and dispatched in order once heartbeat mode ends,
    // at the latest just before a hand start or a login reply is dispatched.
    struct Parked {
        MsgRecord rec;
        Packet raw{};
    };
    std::deque<Parked> ParkedUserLeft;
};

} // namespace cpq
