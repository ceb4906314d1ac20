#pragma once
// The pump's state: its two timers, its tick counters and the flags of the connection's
// life (login, link watch, reconnect permission, the heartbeat of a hand's end and the
// blocks held back meanwhile), and the game's timed steps it runs.
#include "protocol/Packet.h"
#include "platform/Timer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace cpq {

struct PumpState {
    // The pump: one tick every 50 ms. Created stopped; every tick switches it off first
    // and on again last.
    Timer TimerBong{50};
    // Queues one keep-alive message every 5 seconds while on.
    Timer TimerKeepAlive{5000};
    // A step of the tick stopped the pump for good (the exit notice, the own coin shortage):
    // the tick's end does not switch it on again; the next connection does.
    bool isStoppedInTick = false;
    // An end with a message box is decided: nothing of the link acts any more.
    bool isEnding = false;

    // Tick counters: raised by 1 at the start of every tick; each gates one step, and one
    // that has reached its threshold is set back to 0 after its step.
    int LoginTicks = 0;          // threshold 4: the login step
    int LinkCheckTicks = 0;      // threshold 1: the link check

    // The timed steps of the game's subsystems, supplied by them when the client is put
    // together and run in this order at their places in the tick (each keeps its own
    // counters):
    //  - before the send step: the tournament clock, the prize and jade-task steps;
    //  - after the login step: the discard blink, the piao, turn, show-hand and
    //    next-game countdowns;
    //  - after the link check: the speech bubbles, the plug-in's queue and treasure boxes,
    //    the emoticons and the VIP badge.
    struct Steps {
        std::vector<std::function<void()>> beforeSend;
        std::vector<std::function<void()>> afterLogin;
        std::vector<std::function<void()>> afterLinkCheck;
    };
    Steps steps;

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

    // The turn countdown: `CountdownSeconds` counts down once a second while
    // `isTurnCountdown` is set (a prompt started it); the show-hand discard has its own
    // flag. `CountdownStart` is the value it returns to: 8 until the login reply gives its
    // own, 0 while the boss key hides the game.
    bool isTurnCountdown = false;
    bool isShowHandCountdown = false;
    std::int16_t CountdownSeconds = 8;
    std::int16_t CountdownStart = 8;
    // Own-turn time-outs in a row after which the boss key presses itself; 0 never.
    std::int16_t TimeoutLimit = 0;

};

} // namespace cpq
