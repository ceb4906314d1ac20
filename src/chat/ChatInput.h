#pragma once
// Typing and sending chat lines: the Enter key and the send button, the whisper started by
// a click on a seat's avatar, the Backspace that ends a whisper, and the 800 ms throttle.
#include "chat/ChatState.h"
#include "platform/UserName.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace cpq {

struct MsgRecord;

// What the input needs of the chat box and the history list.
class ChatBoxView {
public:
    virtual ~ChatBoxView() = default;
    virtual QString text() const = 0;
    // Writing the text runs the box's change handler, as a text box does.
    virtual void setText(const QString& text) = 0;
    virtual int caret() const = 0; // characters from 0
    virtual void setCaret(int position) = 0;
    virtual void takeFocus() = 0;
};

class ChatHistoryView {
public:
    virtual ~ChatHistoryView() = default;
    virtual int lineCount() const = 0;
    virtual void clearLines() = 0;
    virtual void addLine(const QString& line) = 0;
    virtual void scrollToLast() = 0;
};

// The players as the chat input sees them, by relative seat (0 = the local player).
struct ChatSeats {
    std::array<UserName, 3> username;  // Detail(i).username
    std::array<std::uint8_t, 3> seatBit{}; // custom(i).seat
};

struct ChatInputHooks {
    std::function<bool()> isInGame;
    std::function<bool()> isSpectator;
    std::function<const ChatSeats&()> seats;
    std::function<void()> startThrottle;         // TimerChat on
    std::function<void(MsgRecord&)> send;        // ChatSendText is set; encodes and queues
};

class ChatInput {
public:
    ChatInput(ChatState& state, ChatBoxView& box, ChatHistoryView& history, ChatInputHooks hooks);

    void Chat_KeyPress(int keyAscii);
    void Chat_Change();
    void Chat_GotFocus() { s_.isChatFocused = true; }
    void Chat_LostFocus() { s_.isChatFocused = false; }
    void Tou_Click(int index);
    void TimerChat_Timer(); // the caller stops the timer
    void sendButton();      // AnNiu(0)

    // The chat record every sender starts from: command 19, own seat bit, values 0.
    MsgRecord chatRecord() const;
    // Composes the line for the box text, or returns false when it is not sent (blank, or
    // only the whisper prefix). A whisper sets Value(1).
    bool composeLine(const QString& boxText, MsgRecord& rec);

private:
    void sendByKey();

    ChatState& s_;
    ChatBoxView& box_;
    ChatHistoryView& history_;
    ChatInputHooks h_;
};

} // namespace cpq
