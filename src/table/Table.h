#pragma once
// The table model's owner: the three seats' records and the table's controls, with the
// seams, the lobby link, the sound and the props host's flags it uses. What it clears or
// reads of the subsystems above it (the chat's bubbles, the claims' show-hand choice, the
// dispatcher's per-hand counters, the jade-task panel, the window's scale and size) comes
// through its hooks, which the composition root sets.
#include "table/TableState.h"
#include "table/TableView.h"
#include "table/TurnState.h"

#include <QSizeF>

#include <functional>

namespace cpq {

struct Connection;
struct Platform;
struct Plugin;
struct SoundState;

struct TableHooks {
    // The layout factors of the window (1.0 each on a screen of at least 1024 x 768).
    std::function<float()> ScaleX;
    std::function<float()> ScaleY;
    // The table picture's size in pixels.
    std::function<QSizeF()> pic1Size;
    // Paints the table once, without handling input: a blocking wait follows, and what was
    // just placed would otherwise never be seen.
    std::function<void()> paintTable;

    // What the per-hand reset clears above the table: the dispatcher's hand counters and
    // flags, the results' hand amounts.
    std::function<void()> resetGameData;
    // ClearTable's part above the table: the claims' show-hand choice, the notice bubbles.
    std::function<void()> clearTable;
    // ResetTableLayout's part above the table: the bubbles, the chat window, the settlement
    // values, the piao prompt and the claim voice kinds.
    std::function<void()> resetTableLayout;
    // The wall-building animation's part above the table: the concealed-kong list, the
    // show-hand declaration and countdown, the result count, the show-hand tip.
    std::function<void()> wallBuilt;
    // The table's wealth multiplier (0 when none).
    std::function<std::int32_t()> wealthMultiple;
    // The number of triplets chosen to stay covered with the own show-hand.
    std::function<int()> chosenTriplets;
    // Hides the jade-task panel and empties the hand's task list.
    std::function<void()> HideJadeTaskPanel;
    // The props host's wait: runs the pending events until the milliseconds have passed.
    std::function<void(int ms)> delayMilliseconds;
};

struct Table {
    Table(TableView& v, Platform& p, Connection& c, SoundState& s, Plugin& pl)
        : view(v), platform(p), link(c), sound(s), plugin(pl)
    {
    }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    TableView& view;
    Platform& platform;
    Connection& link; // the lobby link and the names of the seats
    SoundState& sound;
    Plugin& plugin;   // the props store button and the plug-in's per-table flags
    TableState state;
    TableHooks hooks;

    double scaleX() const { return hooks.ScaleX ? hooks.ScaleX() : 1.0; }
    double scaleY() const { return hooks.ScaleY ? hooks.ScaleY() : 1.0; }
    QSizeF pic1Size() const { return hooks.pic1Size ? hooks.pic1Size() : QSizeF(1024, 768); }
    void delayMilliseconds(int ms) const
    {
        if (hooks.delayMilliseconds)
            hooks.delayMilliseconds(ms);
    }
    int chosenTriplets() const { return hooks.chosenTriplets ? hooks.chosenTriplets() : 0; }
    // Calls a hook when it is set.
    static void run(const std::function<void()>& hook)
    {
        if (hook)
            hook();
    }
    TurnState turn; // the local player's turn, shared with the claims and the pump
};

} // namespace cpq
