/*
 * Turns the raw blocks of the end-of-hand messages into the numbers, rows and text the results
 * keep, and reads the amounts, level title and currency word back out of a stored row. The block
 * readers work on a packet as received. The row readers work only on a HandResultRow that
 * storeHandResult filled, whose fields 2..100 each hold a single byte.
 */
#include "results/HandResult.h"

#include "protocol/Blocks.h"

#include "platform/Gbk.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace cpq {

std::int32_t settlementScoreChange(const Packet& block, std::int16_t value1)
{
    std::int64_t v = blocks::i64le(block, 16);
    // Negating the smallest 64-bit value would overflow, so it becomes the largest instead; the
    // clamp below then turns it into the 32-bit maximum.
    if (value1 == 0)
        v = (v == std::numeric_limits<std::int64_t>::min()) ? std::numeric_limits<std::int64_t>::max() : -v;
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

double settlementCoins(const Packet& block)
{
    double sum = 0;
    double scale = 1;
    // Eight bytes, lowest first, each weighted by 256 to the power of its place; a double keeps
    // the sum exact only up to 2^53.
    for (int k = 0; k <= 7; ++k) {
        sum += blocks::u8(block, 24 + k) * scale;
        scale *= 256.0;
    }
    return sum;
}

void storeHandResult(HandResultRow& row, std::int16_t value1, std::int16_t value3,
                     const Packet& block)
{
    row[0] = value1;
    row[1] = value3;
    for (int k = 0; k <= 98; ++k)
        row[static_cast<std::size_t>(k + 2)] = static_cast<std::int16_t>(blocks::u8(block, 16 + k));
}

QString handResultNote(const Packet& block)
{
    QByteArray bytes;
    int i = 235;
    while (i < 256) {
        const int b = blocks::u8(block, i);
        bytes.append(static_cast<char>(b));
        if (b < 0x80) {
            i += 1;
        } else {
            bytes.append(static_cast<char>(blocks::u8(block, i + 1)));
            i += 2;
        }
    }
    QString text = gbk::decode(bytes);
    // Only blanks are trimmed: zero characters stay.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

namespace {
double magnitude(const HandResultRow& row, int low)
{
    double v = row[static_cast<std::size_t>(low + 7)];
    // Horner's rule from the most significant field down: fields low..low+7 hold a little-endian
    // magnitude, so field low+7 starts the value.
    for (int j = 6; j >= 0; --j)
        v = v * 256.0 + row[static_cast<std::size_t>(low + j)];
    return v;
}
} // namespace

double rowHandAmount(const HandResultRow& row)
{
    const double v = magnitude(row, 22);
    // Only a sign field of exactly 2 makes the amount negative; any other value leaves it
    // positive.
    return row[30] == 2 ? -v : v;
}

double rowWinSubtotal(const HandResultRow& row)
{
    const double v = magnitude(row, 92);
    return row[89] == 2 ? -v : v;
}

QString rowLevelTitle(const HandResultRow& row)
{
    QString title;
    for (int j = 0; j < 16 && row[static_cast<std::size_t>(31 + j)] != 0; j += 2) {
        QByteArray pair;
        pair.append(static_cast<char>(row[static_cast<std::size_t>(31 + j)]));
        pair.append(static_cast<char>(row[static_cast<std::size_t>(32 + j)]));
        title += gbk::decode(pair);
    }
    return title;
}

QString unitWhole(const HandResultRow& row)
{
    return row[1] == 1 ? QStringLiteral("金币") : QStringLiteral("金条");
}

QString unitLowByte(const HandResultRow& row)
{
    // Field 1 may hold more than a byte: 0x0101 makes unitWhole give 金条 but unitLowByte give 金币.
    return (row[1] & 0xFF) == 1 ? QStringLiteral("金币") : QStringLiteral("金条");
}

} // namespace cpq
