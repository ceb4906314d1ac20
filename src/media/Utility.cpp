/*
 * Shared helpers with no state of their own. The two waits go through the injected IWaits and
 * IClock, and the overflow in PowerOfTwo is raised by toInt16. WrapLines takes each character's
 * column width from IsSingleByteChar, which in turn relies on the GBK encoder.
 */
#include "media/Utility.h"

#include "platform/Error.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <cmath>

namespace cpq {

std::uint8_t BitIndex(std::uint8_t b)
{
    std::uint8_t n = 0;
    // Halving until 1 counts the steps down to the highest set bit: 4 becomes 2, then 1, giving 2.
    while (b > 1) {
        b /= 2;
        ++n;
    }
    return n;
}

std::uint8_t RelativePosition(std::uint8_t ownSeat, std::uint8_t seat)
{
    const int o = BitIndex(ownSeat);
    const int s = BitIndex(static_cast<std::uint8_t>(seat & 0x0F));
    // Adding 3 keeps the difference non-negative before the modulo. Own bit 1 (index 0) and seat
    // bit 4 (index 2) give (0+3-2)%3 = 1.
    return static_cast<std::uint8_t>((o + 3 - s) % 3);
}

short PowerOfTwo(short n)
{
    long long v = 1;
    for (short i = 0; i < n; ++i) {
        v *= 2;
        // The loop stops at the first value past 16 bits, so n = 15 reaches 32768 and toInt16
        // throws for it.
        if (v > 32767)
            return toInt16(v); // throws the overflow
    }
    return static_cast<short>(v);
}

void SleepSeconds(IWaits& waits, float seconds)
{
    const double ms = std::nearbyint(static_cast<double>(seconds) * 1000.0);
    // A NaN fails this test as well, so negative, zero and NaN times all sleep 0 ms.
    if (!(ms > 0)) {
        waits.sleepMs(0);
        return;
    }
    // The clamp keeps a huge time from overflowing the int cast.
    waits.sleepMs(ms >= 2147483647.0 ? 2147483647 : static_cast<int>(ms));
}

void DelaySeconds(IClock& clock, IWaits& waits, float seconds)
{
    const qint64 start = clock.monotonicMs();
    const double limitMs = static_cast<double>(seconds) * 1000.0;
    // With <=, a zero time still runs events at least once; a negative time runs none.
    while (static_cast<double>(clock.monotonicMs() - start) <= limitMs)
        waits.processEvents();
}

bool IsSingleByteChar(const QString& c)
{
    if (c.isEmpty())
        return true;
    const QChar ch = c.front();
    if (ch.unicode() < 0x80 || ch.isSurrogate())
        return true;
    // One byte back means either a single-byte GBK code or the '?' written for an unencodable
    // character.
    return gbk::encode(QString(ch)).size() == 1;
}

QStringList WrapLines(const QString& text, int width)
{
    QStringList lines;
    qsizetype n = text.indexOf(QChar(0));
    if (n < 0)
        n = text.size();
    if (n == 0)
        return lines;
    // Positions are 1-based as in the description of the cut rules.
    auto mid = [&](qsizetype from, qsizetype to) { return text.mid(from - 1, to - from + 1); };
    int columns = 0;
    qsizetype start = 1;
    for (qsizetype i = 1; i <= n; ++i) {
        // A line closes at the text's end or once the counted columns reach the width. Width 2 and
        // "abcde" give "abc" and " de".
        if (i == n || columns >= width) {
            QString line;
            if (i == n) {
                line = mid(start, n);
            } else if (start == 1) {
                line = mid(1, i);
                start = i + 1;
            } else {
                // A later line stops before the cut character, and start = i moves that character
                // to the next line.
                line = mid(start, i - 1);
                start = i;
            }
            lines.append(lines.isEmpty() ? line : QLatin1Char(' ') + line);
            columns = 0;
        }
        columns += IsSingleByteChar(text.mid(i - 1, 1)) ? 1 : 2;
    }
    return lines;
}

QString PadLeft(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString decimalText(double v)
{
    // Infinities, NaN and both zeros print as "0".
    if (!std::isfinite(v) || v == 0)
        return QStringLiteral("0");
    if (v == std::floor(v))
        return QString::number(v, 'f', 0);
    // 15 significant digits, as many decimals as the magnitude leaves, trailing zeros cut.
    const int whole = std::fabs(v) < 1 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1;
    const int lead = std::fabs(v) < 1 ? -static_cast<int>(std::floor(std::log10(std::fabs(v)))) - 1 : 0;
    QString t = QString::number(v, 'f', std::max(0, 15 - whole + lead));
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // A tiny negative value can round to all zeros and trim to "-0".
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

QString TileName(int value, int suit)
{
    static const char16_t* const honours[] = {u"东风", u"南风", u"西风", u"北风", u"红中", u"发财", u"白板"};
    switch (suit) {
    case 1:
        // Only honours are range-checked; suits 2, 4 and 8 take any value.
        if (value >= 1 && value <= 7)
            return QString::fromUtf16(honours[value - 1]);
        return {};
    case 2:
        return QString::number(value) + QStringLiteral("条");
    case 4:
        return QString::number(value) + QStringLiteral("万");
    case 8:
        return QString::number(value) + QStringLiteral("筒");
    default:
        return {};
    }
}

std::int32_t MinPositive(std::span<const std::int32_t> values)
{
    std::int32_t best = 0;
    // A best of 0 stands for none found yet; it can never be a real answer.
    for (std::int32_t v : values)
        if (v > 0 && (best == 0 || v < best))
            best = v;
    return best;
}

} // namespace cpq
