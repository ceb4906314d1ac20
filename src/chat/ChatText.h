#pragma once
// The text side of a received chat line: unpacking the block's text, the word filter, the
// own name shown as "你" and the sender's seat.
#include "platform/UserName.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace cpq {

// The sender's name in a chat block: bytes 217-232 (what follows is not the name's).
inline constexpr int ChatNameAt = 217;
inline constexpr int ChatNameMax = 16;

// Removes the filter words from a received line, each word everywhere, in the list's
// order, exact and case-sensitive; a longer phrase comes before its own beginning.
QString FilterChatText(const QString& text);

// The text of a chat block: bytes 16..215 unpacked pair by pair (a byte below 0x80 is one
// character, a byte of 0x80 or more the lead byte of a pair with the next byte; a lead
// byte at 215 takes byte 216). A pair that is not a GBK character shows "?". The text ends
// at its first zero character.
QString chatTextOfBlock(const std::array<std::uint8_t, 272>& block);

// The sender's name in bytes 217..232, ending at the first zero.
UserName chatSenderOfBlock(const std::array<std::uint8_t, 272>& block);

// The plug-in marker: bytes 236..239 read high byte first are 272 or 260.
bool isPropChatBlock(const std::array<std::uint8_t, 272>& block);

// Step one of the own-name rule: every "[tag]name" of the local player becomes "你", and,
// unless the line begins with "系统提示", the first plain name as well.
QString showOwnNameAsYou(const QString& line, const QString& bracketTag, const QString& username);

// The first `n` characters of a text, never splitting a surrogate pair.
QString leftChars(const QString& text, int n);

// The phrase voice code: "0010" first list, "0020" second list; in the second edition
// "0020" for the first list and none for the second.
QString phraseVoiceCode(int kind, bool secondEdition);

} // namespace cpq
