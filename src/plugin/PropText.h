#pragma once
// Small text and number rules of the props host.
#include <QString>

#include <cstdint>
#include <optional>

namespace cpq {

// Display width in half-width columns: 2 for a character that is two bytes in GBK, 1 for
// any other; 0 for the empty text.
std::int16_t CountTextColumns(const QString& s);

// The leading decimal number of a text (blanks before it skipped, a sign and one decimal
// point allowed), 0 when it has none, rounded half to even; nothing when it does not fit
// 16 bits.
std::optional<std::int16_t> propItemNumber(const QString& text);

// The nearest whole number of 4 × r, ties to even: 0 to 4 for r in [0, 1).
int propBoxChoice(double r);

} // namespace cpq
