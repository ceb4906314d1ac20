#include "results/HandHistory.h"

#include <gtest/gtest.h>
#include "ResultsPrint.h"

#include <QFile>
#include <QTemporaryDir>

using namespace cpq;

namespace {
QString B() { return QStringLiteral(" "); }
std::array<HistoryPlayer, 4> players()
{
    return {HistoryPlayer{QStringLiteral("雀友"), QStringLiteral("3")}, {QStringLiteral("b"), QStringLiteral("4")},
            {QStringLiteral("c"), QStringLiteral("15")}, {}};
}
} // namespace

TEST(HandHistory, GoldenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.dv"));
    ScoreLists l;
    l.State[0] = {QStringLiteral("屁胡  ×１")};
    for (int j = 0; j <= 10; ++j)
        l.State[2] << QString::number(j);
    l.color = {0, 192, 0x80000008u, 0, 0, 0, 0};
    saveHandHistory(path, 12, players(), l);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("[juNum:12]\r\nname( 0 )=\xC8\xB8\xD3\xD1\r\nPicIndex( 0 )=3\r\n"));
    EXPECT_TRUE(bytes.contains("count( 0 )( 0 )=\xC6\xA8\xBA\xFA\x20\x20\xA1\xC1\xA3\xB1\r\n"));
    EXPECT_TRUE(bytes.contains("count( 2 )( 10 )=10\r\n"));
    EXPECT_TRUE(bytes.endsWith("count( 0 ) ForeColor=0\r\ncount( 1 ) ForeColor=192\r\ncount( 2 ) ForeColor=-2147483640\r\n"));
}

TEST(HandHistory, RoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.dv"));
    ScoreLists saved;
    saved.State[0] = {QStringLiteral(" "), QString(), QStringLiteral("  a  b")};
    for (int j = 0; j < 20; ++j)
        saved.State[1] << QStringLiteral("l%1").arg(j);
    saved.color = {0x80000008u, 0xC0, 0, 0, 0, 0, 0};
    saveHandHistory(path, 1, players(), saved);

    ScoreLists shown;
    for (int j = 0; j < 25; ++j)
        shown.State[1] << QStringLiteral("x");
    ScoreHeads heads;
    ASSERT_TRUE(loadHandHistory(path, 1, shown, heads));
    EXPECT_EQ(shown.State[0], (QStringList{B(), B(), QStringLiteral("a  b")}));
    EXPECT_EQ(shown.State[1], saved.State[1]);
    EXPECT_TRUE(shown.State[2].isEmpty());
    EXPECT_EQ(shown.color[0], 0x80000008u);
    EXPECT_EQ(heads.names[0], QStringLiteral("雀友"));
    EXPECT_EQ(heads.avatar[2], 15);
}
