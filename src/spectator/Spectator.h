#pragma once
// The owner of the spectator's view of a table and of the automatic play.
#include "table/Table.h"

#include <QString>

#include <functional>

namespace cpq {

struct SpectatorHooks {
    // The layout factors of the window (1 each on a screen of at least 1024 x 768).
    std::function<double()> scaleX;
    std::function<double()> scaleY;
    // Plays a seat's voice file once at full volume, when the game sound is on.
    std::function<void(const QString& file)> playVoice;
    // The voice folder, ending in "/".
    std::function<QString()> voiceDir;
};

struct Spectator {
    explicit Spectator(Table& t) : table(t) {}
    Table& table; // the tiles, and through its link the lobby window and the process's end
    SpectatorHooks hooks;
    // The newest discard came from a seat that holds no tile on this table (a view that began
    // in the middle of a hand): no image shows it, and a claim of it moves nothing.
    bool isLastDiscardMissing = false;
};

} // namespace cpq
