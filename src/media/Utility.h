#pragma once
// Small procedures shared by many subsystems: bit arithmetic for seat and suit bits, the
// two waits, word wrapping into a list, right-aligning, tile names and the smallest
// positive seat amount.
#include "platform/Seams.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

namespace cpq {

// The index of the highest set bit: seat bit 1/2/4 to seat 0/1/2, suit bit 1/2/4/8 to
// suit index 0..3. 0 and 1 give 0.
std::uint8_t BitIndex(std::uint8_t b);

// A seat's position at the table relative to the local player: 0 the local player, 1 the
// seat drawn at the left edge, 2 the one at the right edge. `ownSeat` is the own seat bit;
// `seat` a seat byte whose low nibble is the seat bit (a nibble of several bits counts by
// its highest).
std::uint8_t RelativePosition(std::uint8_t ownSeat, std::uint8_t seat);

// 2 to the power n; n of 0 or less gives 1. Throws InternalError (overflow) for n >= 15.
short PowerOfTwo(short n);

// Blocks for the given time, rounded to whole milliseconds; no events run meanwhile.
// A negative time waits not at all.
void SleepSeconds(IWaits& waits, float seconds);

// Runs pending events until strictly more than the given time has passed on the
// monotonic clock. Timers, socket events and clicks are handled inside the wait, so
// callers must expect shared state to change across it.
void DelaySeconds(IClock& clock, IWaits& waits, float seconds);

// Whether the text's first character is one byte in GBK (any character GBK lacks counts
// as one byte, as it is written as '?'). An empty text counts as single-byte.
bool IsSingleByteChar(const QString& c);

// The lines WrapIntoList adds for a text: a single-byte character counts one column, any
// other two; the text ends at its first zero character. The first line is cut once
// `width` columns are reached and keeps the character at the cut; a later line leaves
// that character to the next line, and every line after the first starts with a blank.
QStringList WrapLines(const QString& text, int width);

// Adds the wrapped lines of a text to a list (anything with addItem(QString)).
template <typename List>
void WrapIntoList(List& list, const QString& text, int width)
{
    for (const QString& line : WrapLines(text, width))
        list.addItem(line);
}

// Prepends blanks up to `width` characters; a longer text comes back unchanged.
QString PadLeft(const QString& text, int width);

// A number as every text of the client prints it: a whole number as plain decimal digits,
// with "-" when negative and no sign, blank, separator or exponent however large; any
// other number with its decimals (up to 15 significant digits), never in exponent form.
// A value that is no number prints as "0".
QString decimalText(double v);

// The display name of a tile: the wind or dragon for suit 1 (values 1..7), else the value
// followed by 条, 万 or 筒 for suits 2, 4 and 8; "" for anything else.
QString TileName(int value, int suit);

// The smallest entry greater than 0, or 0 when none is.
std::int32_t MinPositive(std::span<const std::int32_t> values);

} // namespace cpq
