/*
 * Unpacks a received 272-byte chat block (its GBK text, sender name and plug-in marker) and
 * reworks a received line for display: filter words dropped, the local player's name shown as "你",
 * a cut to a character count that never splits a surrogate pair, and the voice code of a quick
 * phrase. The functions keep no state; the receiving code calls them for each block.
 */
#include "chat/ChatText.h"

#include "media/Utility.h"
#include "platform/Gbk.h"

namespace cpq {
namespace {

constexpr int kTextAt = 16;
constexpr int kTextEnd = 215; // last byte of the text field
constexpr int kMarkerAt = 236;

} // namespace

QString FilterChatText(const QString& text)
{
    // The four personal names of the original list are not carried.
    static const char* const words[] = {
        "法轮功", "他妈的", "她妈的", "它妈的", "婊子养的", "婊子", "淫", "色情", "黄色", "shit", "fuck",
    };
    QString out = text;
    // Each word is removed from the output left by the words before it.
    for (const char* w : words)
        out.remove(QString::fromUtf8(w), Qt::CaseSensitive);
    return out;
}

QString chatTextOfBlock(const std::array<std::uint8_t, 272>& block)
{
    QString text;
    for (int i = kTextAt; i <= kTextEnd; ++i) {
        const std::uint8_t b = block[static_cast<std::size_t>(i)];
        if (b == 0)
            break;
        if (b < 0x80) {
            text.append(QChar(b));
            continue;
        }
        // The trail byte is consumed even when it is 0, so a zero right after a lead byte does not
        // end the text but is decoded with its lead as one pair.
        const std::uint8_t trail = block[static_cast<std::size_t>(i + 1)]; // 216 at most
        ++i;
        const char pair[2] = {static_cast<char>(b), static_cast<char>(trail)};
        const QString ch = gbk::decode(QByteArray(pair, 2));
        // Exactly one character that is not the replacement mark: a real GBK pair.
        if (ch.size() == 1 && ch.at(0) != QChar(0xFFFD) && !ch.at(0).isNull())
            text.append(ch);
        else if (ch.size() == 2 && ch.at(0).isHighSurrogate())
            text.append(ch);
        else
            text.append(QLatin1Char('?'));
    }
    return text;
}

UserName chatSenderOfBlock(const std::array<std::uint8_t, 272>& block)
{
    return UserName::fromBlock(block.data() + ChatNameAt, ChatNameMax);
}

bool isPropChatBlock(const std::array<std::uint8_t, 272>& block)
{
    // Bytes 00 00 01 10 give 272, and 00 00 01 04 give 260.
    const std::uint32_t v = (std::uint32_t(block[kMarkerAt]) << 24) | (std::uint32_t(block[kMarkerAt + 1]) << 16) |
                            (std::uint32_t(block[kMarkerAt + 2]) << 8) | std::uint32_t(block[kMarkerAt + 3]);
    return v == 272 || v == 260;
}

QString showOwnNameAsYou(const QString& line, const QString& bracketTag, const QString& username)
{
    const QString you = QStringLiteral("你");
    QString out = line;
    const QString tagged = QLatin1Char('[') + bracketTag + QLatin1Char(']') + username;
    // With tag "VIP" and name "abc", "[VIP]abc说道: hi abc" becomes "你说道: hi abc" here and "你说道: hi
    // 你" after the plain-name step below.
    out.replace(tagged, you, Qt::CaseSensitive);
    if (!username.isEmpty() && !out.startsWith(QStringLiteral("系统提示"))) {
        const qsizetype at = out.indexOf(username, 0, Qt::CaseSensitive);
        if (at >= 0)
            out.replace(at, username.size(), you);
    }
    return out;
}

QString leftChars(const QString& text, int n)
{
    if (text.size() <= n)
        return text;
    // With n 45 and a high surrogate at index 44, 44 characters are kept, leaving the whole pair
    // out.
    if (n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

QString phraseVoiceCode(int kind, bool secondEdition)
{
    if (secondEdition)
        return kind == 1 ? QStringLiteral("0020") : QString();
    return kind == 1 ? QStringLiteral("0010") : QStringLiteral("0020");
}

} // namespace cpq
