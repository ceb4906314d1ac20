#pragma once
// The chat's state.
#include <QString>

#include <array>
#include <cstdint>

namespace cpq {

struct ChatState {
    // The text a chat sender hands to the encoder with a chat record; sending empties it,
    // and an empty text sends nothing.
    QString ChatSendText;
    // "你对" + name + "说: " at the start of the chat box while a whisper is set.
    QString WhisperPrefix;
    std::int16_t WhisperSeat = 0; // the whisper target's seat bit; 0 after the prefix was erased
    QString WhisperKeptText;      // the box's text kept while a whisper is started
    bool canSendChat = true;      // the send token; the throttle gives it back
    bool isChatFocused = false;
    QString ChatBeforeBackspace;  // the box as it was when Backspace was pressed in the prefix
    bool isPrefixBroken = false;  // consumed by the next change of the box
    std::int16_t ChatBlinkCount = 0; // flash steps of the history button still to do
    std::int32_t ChatBlinkTicks = 0; // pump ticks towards the next flash step (every 400 ms)
    // Alt (entry 0) and C (entry 1) pressed: together they open or close the history.
    std::array<std::int16_t, 2> AltCKeyState{};
    std::int16_t curpage = 1; // the emoticon picker's page, 1..3
};

} // namespace cpq
