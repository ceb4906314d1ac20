#pragma once
// The main window shell's own state: the layout factors, the countdown and boss-key values
// that restoring the window reads, the button bar's flags, the seat-shuffle display and the
// switch of the lobby link.
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace cpq {

class FrmExit;

struct ShellState {
    // Layout factors read by every layout routine: 1.0 on a screen of at least 1024 × 768
    // pixels, else 800/1024 and 600/768 (both 0.78125).
    float ScaleX = 1.0f;
    float ScaleY = 1.0f;

    // The boss key is in force (the window was hidden by it).
    bool isBossKey = false;
    // The boss key set the turn countdown's start to 0; kept when a hand start clears
    // isBossKey, so that restoring the window still puts the countdown back.
    bool isCountdownZeroedByBossKey = false;
    // The local player's turn time-outs in a row.
    std::int16_t TimeoutCount = 0;
    // The two title buttons show their normal pictures.
    bool TitleButtonsNormal = true;

    // The button bar.
    bool isFirstGame = true;       // no game started yet at this table
    bool isAutoStartArmed = false; // the next-game countdown runs
    double AutoStartSecond = 0;    // its second stamp (seconds since midnight)

    // The seat-shuffle display.
    std::array<QString, 4> ShuffleCaptions;
    std::int16_t ShuffleCaptionIndex = 0;
    bool isShuffleArmed = false;
    bool isShuffling = false; // a random seat change is pending


    // The exit dialog while it is loaded.
    std::shared_ptr<FrmExit> frmExit;
    std::shared_ptr<FrmExit> frmExitUnloaded; // hidden, destroyed at the next unload

    // A navigation of the first or second advertisement pane failed: its finished pages no
    // longer move onto their placeholder and show (for the rest of the run).
    bool AdPane1Failed = false;
    bool AdPane2Failed = false;

    // The lobby's messages are acted on; switched on as the last step of start-up.
    bool isLobbyLinkOn = false;
    // The window was shown or resized while start-up ran: the lobby is minimised when it
    // has finished.
    bool isLobbyMinimizeOwed = false;
};

} // namespace cpq
