/*
 * Implements the props host's small text and number rules: a column width taken from GBK byte
 * lengths, a lenient reader of a leading number, and a box choice from a fraction. The three
 * functions share no state.
 */
#include "plugin/PropText.h"

#include "platform/Gbk.h"

#include <cmath>
#include <limits>

namespace cpq {

std::int16_t CountTextColumns(const QString& s)
{
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QString ch = s.mid(i, 1);
        // A high surrogate with a character after it is measured together with that character, so
        // a pair is encoded whole. A high surrogate on the last position is measured alone.
        if (s.at(i).isHighSurrogate() && i + 1 < s.size())
            ch = s.mid(i++, 2);
        // Any encoded length other than two counts as one column: "A" gives 1, "中" gives 2.
        n += gbk::encode(ch).size() == 2 ? 2 : 1;
    }
    // Clamped so that a very long text cannot wrap the 16-bit result.
    return static_cast<std::int16_t>(std::min(n, 32767));
}

std::optional<std::int16_t> propItemNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    QString num;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        num += text.at(i++);
    bool point = false, digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            num += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += c;
            point = true;
        } else {
            break;
        }
    }
    double v = 0;
    if (digits) {
        bool ok = false;
        v = num.toDouble(&ok);
        if (!ok)
            v = 0;
    }
    // For example, "2.5" gives 2, "3.5x" reads "3.5" and gives 4, and a text with no digits such
    // as "-" or "." gives 0.
    const double r = std::nearbyint(v); // the default rounding: half to even
    // "40000" returns nothing here rather than wrapping to a negative value.
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

int propBoxChoice(double r)
{
    // Choices 0 and 4 each cover half the width of the others: 0 for r up to 0.125, 4 from 0.875
    // on, and r = 0.625 gives 2.5, which rounds to 2.
    return static_cast<int>(std::nearbyint(4.0 * r));
}

} // namespace cpq
