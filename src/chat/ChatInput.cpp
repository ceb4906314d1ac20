/*
 * Holds the chat box's typing rules apart from any widget, reaching the controls only through the
 * box and history views and the hooks. A send builds `ChatSendText` from the own name and the box
 * text. When a whisper prefix set by `Tou_Click` is present, the target's seat bit goes into
 * `Value[1]`. Enter sends are throttled by `canSendChat`, which `startThrottle`'s timer sets again
 * through `TimerChat_Timer`. A backspace at or before the prefix's end marks the prefix broken,
 * and the next `Chat_Change` drops the whisper and keeps only the text after it.
 */
#include "chat/ChatInput.h"

#include "protocol/Packet.h"

namespace cpq {
namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kHistoryMax = 100;
constexpr std::int16_t kChatCommand = 19;

const QString& tooFastNotice()
{
    static const QString s = QStringLiteral("（发送消息太快！）");
    return s;
}

} // namespace

ChatInput::ChatInput(ChatState& state, ChatBoxView& box, ChatHistoryView& history, ChatInputHooks hooks)
    : s_(state), box_(box), history_(history), h_(std::move(hooks))
{
}

MsgRecord ChatInput::chatRecord() const
{
    MsgRecord rec;
    rec.cmd = kChatCommand;
    rec.seat = h_.seats().seatBit[0];
    return rec;
}

bool ChatInput::composeLine(const QString& boxText, MsgRecord& rec)
{
    // Nothing is sent for an empty box or one holding just the prefix.
    if (boxText.isEmpty() || boxText.trimmed() == s_.WhisperPrefix.trimmed())
        return false;
    const QString own = h_.seats().username[0].text();
    // An empty prefix is skipped, because searching for an empty string would find it at 0.
    const qsizetype at = s_.WhisperPrefix.isEmpty() ? -1 : boxText.indexOf(s_.WhisperPrefix, 0, Qt::CaseSensitive);
    if (at >= 0) {
        // The prefix comes out where it stands, so text typed in front of it survives.
        QString rest = boxText;
        rest.remove(at, s_.WhisperPrefix.size());
        rec.Value[1] = s_.WhisperSeat;
        // The own name is followed by the prefix without its first character, then the remaining
        // text.
        s_.ChatSendText = own + s_.WhisperPrefix.mid(1) + rest;
    } else {
        s_.ChatSendText = own + QStringLiteral("说道: ") + boxText;
    }
    return true;
}

void ChatInput::Chat_KeyPress(int keyAscii)
{
    if (!h_.isInGame())
        return;
    // Once the history holds more than 100 lines, it is emptied before the key is handled.
    if (history_.lineCount() > kHistoryMax)
        history_.clearLines();
    // A spectator's Enter sends nothing.
    if (keyAscii == kEnter && !h_.isSpectator())
        sendByKey();
    if (!s_.WhisperPrefix.isEmpty() && keyAscii == kBackspace) {
        s_.ChatBeforeBackspace = box_.text();
        // A caret at or before the prefix's end means the backspace cut into the prefix.
        if (box_.caret() <= s_.WhisperPrefix.size())
            s_.isPrefixBroken = true;
    }
}

void ChatInput::sendByKey()
{
    // Too soon after the last send: a non-empty box is dropped with a notice, and an empty box
    // changes nothing.
    if (!s_.canSendChat) {
        if (!box_.text().isEmpty()) {
            history_.addLine(tooFastNotice());
            box_.setText(QString());
            history_.scrollToLast();
        }
        return;
    }
    // The throttle starts even when the text turns out to be empty and nothing is sent.
    s_.canSendChat = false;
    h_.startThrottle();
    MsgRecord rec = chatRecord();
    const QString text = box_.text();
    box_.setText(QString());
    if (!composeLine(text, rec)) {
        s_.ChatSendText.clear();
        return;
    }
    s_.WhisperPrefix.clear();
    h_.send(rec);
}

void ChatInput::sendButton()
{
    // A spectator's client sends no chat: its seat bit and name are the watched player's.
    if (!h_.isInGame() || h_.isSpectator())
        return;
    MsgRecord rec = chatRecord();
    if (!composeLine(box_.text(), rec)) {
        s_.ChatSendText.clear();
        return;
    }
    s_.WhisperPrefix.clear();
    box_.setText(QString());
    h_.send(rec);
}

void ChatInput::Chat_Change()
{
    if (!s_.isPrefixBroken)
        return;
    s_.isPrefixBroken = false;
    // Keeps the text after the prefix: 12 characters before the backspace with an 8-character
    // prefix keep the last 4.
    const qsizetype keep = s_.ChatBeforeBackspace.size() - s_.WhisperPrefix.size();
    const QString rest = keep > 0 ? s_.ChatBeforeBackspace.right(keep) : QString();
    s_.WhisperPrefix.clear();
    s_.WhisperKeptText.clear();
    s_.WhisperSeat = 0;
    box_.setText(rest);
    box_.setCaret(static_cast<int>(rest.size()));
}

void ChatInput::Tou_Click(int index)
{
    // Seat 0 is the player's own, so only seats 1 and 2 can be whispered to.
    if (!h_.isInGame() || index < 1 || index > 2)
        return;
    const ChatSeats& seats = h_.seats();
    const UserName& name = seats.username[static_cast<std::size_t>(index)];
    if (name.isEmpty())
        return;
    const QString prefix = QStringLiteral("你对") + name.text() + QStringLiteral("说: ");
    s_.WhisperKeptText = box_.text();
    s_.WhisperSeat = seats.seatBit[static_cast<std::size_t>(index)];
    // An old prefix is taken out of the kept text, so switching targets does not stack prefixes.
    if (!s_.WhisperKeptText.isEmpty() && !s_.WhisperPrefix.isEmpty()) {
        const qsizetype at = s_.WhisperKeptText.indexOf(s_.WhisperPrefix, 0, Qt::CaseSensitive);
        if (at >= 0)
            s_.WhisperKeptText.remove(at, s_.WhisperPrefix.size());
    }
    s_.WhisperPrefix = prefix;
    const QString text = s_.WhisperPrefix + s_.WhisperKeptText;
    box_.setText(text);
    box_.setCaret(static_cast<int>(text.size()));
    box_.takeFocus();
}

void ChatInput::TimerChat_Timer()
{
    s_.canSendChat = true;
}

} // namespace cpq
