#pragma once
// The history file of a long stay at a table, as the client writes it: `hands` sections of
// over a hundred keys each (30 result lines for each seat, one final line, the names,
// avatars, counts and colours), about 3.7 KB a hand.
#include "results/HandHistory.h"

#include <QFile>
#include <QString>

namespace cpq::test {

// Line j of result list i of a hand, and its final line.
inline QString longStayLine(int hand, int j) { return QStringLiteral("第%1局 屁胡 清一色 ×%2").arg(hand).arg(j); }
inline QString longStayFinal(int hand) { return QStringLiteral("最终分：%1金币").arg(hand); }

// Writes the file at `path`; false when it could not.
inline bool writeLongStay(const QString& path, int hands)
{
    // One hand as the client writes it, its number a marker that no other text holds; every
    // hand of the stay is that section with its own number.
    constexpr int Marker = 32109;
    const QString one = path + QStringLiteral(".one");
    const std::array<HistoryPlayer, 4> players{HistoryPlayer{UserName::fromText(QStringLiteral("雀友")), QStringLiteral("3")},
                                              {UserName::fromText(QStringLiteral("李四")), QStringLiteral("4")},
                                              {UserName::fromText(QStringLiteral("王五")), QStringLiteral("15")},
                                              {}};
    ScoreLists l;
    for (int i : {0, 1, 2})
        for (int j = 0; j < 30; ++j)
            l.State[static_cast<std::size_t>(i)] << longStayLine(Marker, j);
    for (int i : {4, 5, 6})
        l.State[static_cast<std::size_t>(i)] << longStayFinal(Marker);
    QFile::remove(one);
    if (!saveHandHistory(one, Marker, players, l))
        return false;
    QFile f(one);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray section = f.readAll();
    f.remove();

    QFile stay(path);
    if (!stay.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (int hand = 1; hand <= hands; ++hand) {
        QByteArray text = section;
        if (stay.write(text.replace(QByteArray::number(Marker), QByteArray::number(hand))) < 0)
            return false;
    }
    return true;
}

} // namespace cpq::test
