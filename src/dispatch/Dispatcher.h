#pragma once
// The command dispatcher's owner: every server message reaches its handler through it. It
// drives the table, the claims, the results, the spectator view, the chat, the rewards,
// the tournaments and the plug-in, whose owners it is given; what it needs of the shell
// comes through its hooks.
#include "chat/Chat.h"
#include "claims/Claims.h"
#include "connection/Connection.h"
#include "connection/SystemLines.h"
#include "dispatch/DispatchState.h"
#include "media/ResourceIds.h"
#include "media/Sound.h"
#include "platform/Platform.h"
#include "plugin/Plugin.h"
#include "protocol/Message.h"
#include "results/Results.h"
#include "rewards/Rewards.h"
#include "spectator/Spectator.h"
#include "table/Table.h"
#include "tournament/Tournament.h"

#include <array>
#include <functional>

class QWidget;

namespace cpq {

struct Dispatcher;

// A handler of one server message.
using Handler = void (*)(Dispatcher& d, const Message& m);

// The handler of every command number 0-255: one row per command the server sends, the
// routing of the rest (the tournament channel, the plug-in). No entry is null.
using CommandTable = std::array<Handler, 256>;
const CommandTable& DefaultCommandTable();

// What the handlers need of the shell, above them; each is set when the client is put
// together and may stay empty in a test.
struct DispatchHooks {
    // Sees every message before its handler runs (for whoever watches the stream).
    std::function<void(const Message&)> seen;

    // Seating. Stops the seat-shuffle display (its timer, caption, picture and flags) when it
    // runs or is armed, and hides its advertisement pane in any case.
    std::function<void()> stopShuffleDisplay;
    // Brings the main window back from the minimised state and gives it the focus.
    std::function<void()> restoreMainWindow;
    // Gives the new-game button its locked picture.
    std::function<void()> showNewGameLocked;
    // The layout factors of the window (1 each on a screen of at least 1024 x 768).
    std::function<double()> scaleX;
    std::function<double()> scaleY;
    // The seat-draw animation for the own seat index 0..2; returns when it has run.
    std::function<void(int ownSeatIndex)> showSeatDraw;
    // Every login reply starts the button bar's first game again.
    std::function<void()> resetFirstGame;
    // The boss key no longer in force and the time-outs forgotten (the third settlement).
    std::function<void()> clearBossKey;

    // A hand starts: the boss key and the time-outs, the exit dialog, the next-game countdown.
    std::function<void()> handStarting;

    // The own turn's time-outs: whether the boss key is in force, the count of time-outs in a
    // row, and the boss key pressed for the player (the plug-in's and the table's F1).
    std::function<bool()> isBossKey;
    std::function<std::int16_t&()> timeoutCount;
    std::function<void()> pressBossKey;

    // Between hands and departures.
    // The exit dialog (loaded hidden when needed) back to its plain question.
    std::function<void()> exitDialogPlainQuestion;
    // The seating notice: a minimised or maximised main window back to normal with the
    // focus, the lobby window minimised, unless the boss key hid the game.
    std::function<void()> bringTableBack;
    // The seat-shuffle picture, caption and advertisement pane hidden (the flags kept).
    std::function<void()> hideShuffleDisplay;
    // The continue question: the seat-shuffle display placed and armed, and started at once.
    std::function<void(bool startNow)> placeShuffleDisplay;
    // The next-game countdown armed or disarmed.
    std::function<void(bool on)> armAutoStart;
    std::function<bool()> isMainMinimized;
    // The leave-table reset: the leave block while the link is open, the reconnect
    // permission withdrawn, the countdown disarmed, the shuffle display off.
    std::function<void()> exitBianma;
    // The leave-table window's OK: the disconnect and the table's reset, the window
    // unloaded, back to the lobby (the end when its window is gone).
    std::function<void()> leaveFromNotice;
    // The main window closed: its unload stops the sounds, tells the plug-in and ends.
    std::function<void()> unloadMainWindow;
    // The main window, owner of the leave-table window.
    std::function<QWidget*()> mainWindowSurface;
};

struct Dispatcher {
    Dispatcher(Platform& p, Connection& c, SystemLines& l, Plugin& pl, Table& t, Chat& ch, Claims& cl, Results& r,
               Spectator& s, Rewards& rw, Tournament& tm, const ResourceIds& ids, SoundState& snd)
        : platform(p), link(c), lines(l), plugin(pl), table(t), chat(ch), claims(cl), results(r), spectator(s),
          rewards(rw), tournament(tm), resourceIds(ids), sound(snd)
    {
    }
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    Platform& platform;
    Connection& link;
    SystemLines& lines;
    Plugin& plugin;
    Table& table;
    Chat& chat;
    Claims& claims;
    Results& results;
    Spectator& spectator;
    Rewards& rewards;
    Tournament& tournament;
    const ResourceIds& resourceIds;
    SoundState& sound;
    DispatchState state;
    DispatchHooks hooks;
    // The rows Control dispatches by; a test may put its own handler in a row.
    CommandTable rows = DefaultCommandTable();
};

// The handler of a command number in the default table; numbers outside 0-255 go to the
// plug-in path.
Handler HandlerFor(int command);

// Refreshes the echo stamp from the message, then runs its handler. An internal error
// (or any other exception) inside shows "fail control" with the command, restores the
// lobby window and ends the process; nothing of the handler runs after the fault.
void Control(Dispatcher& d, const Message& m);

// A decoded message from the connection. In heartbeat mode a user-left message is parked
// instead; the parked ones are handled first when a hand start or a login reply arrives.
void DeliverMessage(Dispatcher& d, const Message& m);

// Handles the parked user-left messages, oldest first, once heartbeat mode has ended
// (every pump tick asks, before its receive step).
void ReleaseParkedUserLeft(Dispatcher& d);

} // namespace cpq
