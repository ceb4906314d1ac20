#pragma once
// The command dispatcher's state.
#include "controls/Animation.h"
#include "platform/UserName.h"
#include "protocol/Message.h"

#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

namespace cpq {

class FrmOtherExit;

struct DispatchState {
    // The once-per-hand steps of the continue question are still due (start-up and every
    // seating notice set it; the first continue question and a departure clear it).
    bool isContinueDue = false;
    bool isHandOpen = false;
    // Chat lines open speech bubbles (from a hand start until a player exit, a coin shortage
    // or the exit notice).
    bool isSpeakBoxOn = false;
    QString WealthText;
    // The last operation prompt to the own seat.
    Packet PromptMsg{};
    // User-left messages that arrived in heartbeat mode. They are parked here instead of
    // blocking the messages behind them, and handled in order once heartbeat mode ends, at
    // the latest just before a hand start or a login reply is handled.
    std::deque<Message> ParkedUserLeft;

    bool isPlaying = false;          // a hand is in progress (hand start to its end or the leave)
    bool isReconnected = false;      // the server accepted a reconnect at this table
    std::int16_t HandNumber = 0;      // hands started at this table
    bool isSecondEdition = false;    // set by the accepted login reply
    std::array<UserName, 3> SavedSeatNames;        // per-table names kept by the dispatcher
    bool isSavedSeatNamesSet = false;
    // The leave-table window while it is loaded, and the one unloaded last (destroyed at
    // the next unload, since its own click may unload it).
    std::shared_ptr<FrmOtherExit> frmOtherExit;
    std::shared_ptr<FrmOtherExit> frmOtherExitUnloaded;

    // Seating a table: the player name messages and the user-information messages.
    bool isSeatInfoCounting = false; // the names are in; the seat draw waits for three user details
    std::int16_t SeatInfoCount = 0;  // names, then user details, of the forming table; 4 after the draw
    std::array<Packet, 3> SpectatorUserInfo{}; // a spectator's three user-information blocks
    std::int16_t OtherPlayerCount = 0;         // opponents at the table, 0..2
    std::array<UserName, 3> LastOpponentNames; // positions 1 and 2 at the last seating notice
    std::int16_t NewOpponentCount = 0;         // newcomers other than those remembered
    std::int16_t hasHandStarted = 0;           // 1 once a hand has started since the login
    bool isContinueExtraStep = false;
    bool isTableCleared = false;     // the table was cleared for the coming hand
    bool isLeavePending = false;     // the next new-game click returns to the lobby
    // The button bar's locks by button (non-zero: clicks ignored); entry 2 is the new-game
    // button, 5 and 6 the score and history buttons.
    std::array<bool, 9> AnNiuLocked{};
    // The wealth multiplier of the latest user detail (not 0: the rule is on), and by position.
    std::int32_t isWealthMutiple = 0;
    // Non-zero while the hand's dice multiplier applies (from the hand start).
    std::int16_t DiceDoubleFlag = 0;
    std::array<std::int32_t, 4> SeatWealthMultipliers{};
    // The seat draw's voice slots, and the sub-code each position got.
    std::array<bool, 6> WomanVoiceUsed{};
    std::array<bool, 6> ManVoiceUsed{};
    std::array<QString, 3> VoiceSubCodes;

    bool isPiaoPrompt = false;     // the piao choice is offered
    // When the piao, turn and show-hand countdowns last counted, in seconds since midnight.
    double PiaoSecond = 0;
    double TurnSecond = 0;
    double ShowHandSecond = 0;
    // The start countdown animation (three pictures on the table) and whether it runs.
    ::cpq::Animation Animation;
    bool isCountdownAnimOn = false;
    // The advertisement page of the login reply, and the shuffle banner's page made from it.
    QString AdPageUrl;
    QString GameAdUrl;
    // Bytes 116 and 117 of a claim result, only while its display runs: the kong voice and
    // the win voice of the second edition.
    std::int16_t KongVoiceFlag = 0;
    std::int16_t WinVoiceKind = 0;
};

} // namespace cpq
