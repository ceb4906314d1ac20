#pragma once
// A player's name as the server, the lobby and the files carry it: its GBK bytes. Names
// compare byte for byte; the one way to text is text(), for the screen or for an interface
// that takes text (the plug-in gets its UTF-8). A name is never a QString of one character
// per byte, and text does not become a name, nor a name text, without saying so.
#include <QByteArray>
#include <QString>

#include <utility>

namespace cpq {

class UserName {
public:
    UserName() = default;
    explicit UserName(QByteArray gbkBytes) : bytes_(std::move(gbkBytes)) {}
    // A source literal is UTF-8, not GBK: a name is made from bytes or from text, by name.
    UserName(const char*) = delete;
    UserName(const QString&) = delete;

    // The name of a text the player or another program wrote (the lobby's line, the
    // plug-in): its GBK bytes. A character GBK cannot represent becomes '?'.
    static UserName fromText(const QString& text);
    // A zero-terminated name of at most `maxLen` bytes, as blocks carry it.
    static UserName fromBlock(const unsigned char* data, int maxLen);

    // The bytes of the name field of the login and chat blocks.
    static constexpr int FieldBytes = 16;
    // The name cut to its first FieldBytes bytes on a whole GBK character: a character
    // that would be split at the field's end is left out whole. The own name is cut so
    // once, when the lobby's line is read, and is then the one name the server, the chat
    // blocks and the seats know.
    UserName fittedToField() const;

    const QByteArray& bytes() const { return bytes_; }
    // The name as the screen shows it (GBK decoded; an invalid byte shows U+FFFD).
    QString text() const;

    bool isEmpty() const { return bytes_.isEmpty(); }
    void clear() { bytes_.clear(); }

    friend bool operator==(const UserName& a, const UserName& b) { return a.bytes_ == b.bytes_; }
    friend bool operator!=(const UserName& a, const UserName& b) { return !(a == b); }

private:
    QByteArray bytes_;
};

} // namespace cpq
