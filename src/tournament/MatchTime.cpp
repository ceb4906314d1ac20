/*
 * Formats tournament times: a moment or duration text from a seconds count, and a zero-padded
 * clock text.
 */
#include "tournament/MatchTime.h"

#include <QDateTime>
#include <QTimeZone>

namespace cpq {

QString TimeNumToStr(std::int32_t timeNum, std::int16_t flg, std::int16_t matchType)
{
    if (flg != 0) {
        // Read in UTC, so the text shows the seconds without a local time-zone shift.
        const QDateTime t = QDateTime::fromSecsSinceEpoch(timeNum, QTimeZone::utc());
        return t.toString(matchType == 1 ? QStringLiteral("hh:mm:ss") : QStringLiteral("MM-dd hh:mm:ss"));
    }
    const std::int32_t days = timeNum / 86400;
    const std::int32_t r = timeNum % 86400;
    // Whole days with no remainder print as days and 0秒: 86400 gives 1天0秒.
    if (r < 1)
        return days > 0 ? QStringLiteral("%1天0秒").arg(days) : QStringLiteral("0秒");
    QString text;
    if (r >= 3600) {
        text += QString::number(r / 3600) + QStringLiteral("小时");
        // Minutes are added only when nonzero: 3605 gives 1小时5秒.
        if (r % 3600 >= 60)
            text += QString::number(r % 3600 / 60) + QStringLiteral("分");
    } else if (r >= 60) {
        text += QString::number(r / 60) + QStringLiteral("分");
    }
    if (r % 60 >= 1)
        text += QString::number(r % 60) + QStringLiteral("秒");
    if (days > 0)
        text.prepend(QString::number(days) + QStringLiteral("天"));
    return text;
}

QString SecondsToClock(std::int32_t& seconds)
{
    if (seconds < 1)
        return QStringLiteral("00:00:00");
    const std::int32_t h = seconds / 3600;
    // Hours are not taken mod 24: 90061 gives 25:01:01 and leaves the caller's value at 1.
    if (seconds >= 3600)
        seconds %= 3600;
    const std::int32_t m = seconds / 60;
    seconds %= 60;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace cpq
