#pragma once
// The end-of-hand messages as the results keep them: the settlement's score change and
// coins, a hand-result row with its note, and the amounts and title rebuilt from a row.
#include "protocol/Packet.h"
#include "results/ResultsState.h"

#include <QString>

#include <cstdint>

namespace cpq {

// The score change of a settlement: bytes 16..23 as a signed 64-bit number, least
// significant byte first; negated when value1 is 0; held to the signed 32-bit range.
std::int32_t settlementScoreChange(const Packet& block, std::int16_t value1);

// The coins of a settlement: bytes 24..31 as an unsigned magnitude, in double precision.
double settlementCoins(const Packet& block);

// Fills a row from a hand-result block: field 0 = value1, field 1 = value3, field k = byte 14 + k.
void storeHandResult(HandResultRow& row, std::int16_t value1, std::int16_t value3, const Packet& block);

// The note of a hand-result block (bytes 235..255, GBK, a lead byte at 255 taking byte 256);
// zero bytes are kept as characters, only blanks are trimmed.
QString handResultNote(const Packet& block);

// The row's hand amount (fields 22..29 little-endian, sign in field 30) and win subtotal
// (fields 92..99, sign in field 89).
double rowHandAmount(const HandResultRow& row);
double rowWinSubtotal(const HandResultRow& row);

// The level title of fields 31..46: GBK pairs up to a pair whose first byte is 0.
QString rowLevelTitle(const HandResultRow& row);

// The currency word: field 1 compared whole (the upper column) or by its low byte.
QString unitWhole(const HandResultRow& row);
QString unitLowByte(const HandResultRow& row);

} // namespace cpq
