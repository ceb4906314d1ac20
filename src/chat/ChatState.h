#pragma once
// The chat's state.
#include <QString>

namespace cpq {

struct ChatState {
    // The text a chat sender hands to the encoder with a chat record; the encoder sends
    // and empties it, and an empty text sends nothing.
    QString ChatSendText;
};

} // namespace cpq
