#include "results/HandHistory.h"

#include <gtest/gtest.h>
#include "LongStay.h"
#include "ResultsPrint.h"
#include "support/ProcessorTime.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

using namespace cpq;

namespace {
QString B() { return QStringLiteral(" "); }
std::array<HistoryPlayer, 4> players()
{
    return {HistoryPlayer{UserName::fromText(QStringLiteral("雀友")), QStringLiteral("3")},
            {UserName::fromText(QStringLiteral("李四")), QStringLiteral("4")},
            {UserName::fromText(QStringLiteral("欧阳王五爱打麻将")), QStringLiteral("15")}, {}};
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
    EXPECT_EQ(heads.names[0].text(), QStringLiteral("雀友"));
    EXPECT_EQ(heads.names[2], players()[2].name) << "the 16 bytes come back as they were";
    EXPECT_EQ(heads.avatar[2], 15);
}

namespace {
// What a load found in a lists fixture that starts with one line "old" in every list and
// the colours 7.
ScoreLists shownBefore()
{
    ScoreLists l;
    for (QStringList& s : l.State)
        s = {QStringLiteral("old")};
    l.color.fill(7);
    return l;
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
} // namespace

TEST(HandHistory, HandZeroAndAHandNeverSaved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.dv"));
    saveHandHistory(path, 1, players(), shownBefore());
    ScoreLists shown = shownBefore();
    shown.State[0] = {QStringLiteral("mine")};
    ScoreHeads heads;
    heads.names = {UserName(QByteArray("x")), UserName(QByteArray("y")), UserName(QByteArray("z"))};
    EXPECT_FALSE(loadHandHistory(path, 0, shown, heads));
    EXPECT_EQ(heads.names[0], UserName(QByteArray("x")));
    EXPECT_EQ(shown.State[0], QStringList{QStringLiteral("mine")});
    // Hand 5 was never saved: the names are blanked, nothing else changes.
    EXPECT_TRUE(loadHandHistory(path, 5, shown, heads));
    EXPECT_EQ(heads.names, (std::array<UserName, 3>{}));
    EXPECT_EQ(heads.avatar, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(shown.State[0], QStringList{QStringLiteral("mine")});
    EXPECT_EQ(shown.color[0], 7u);
}

TEST(HandHistory, ASectionSavedAgainOverALongerOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.dv"));
    ScoreLists longer;
    for (int j = 0; j < 10; ++j)
        longer.State[4] << QStringLiteral("long%1").arg(j);
    saveHandHistory(path, 3, players(), longer);
    ScoreLists shorter;
    shorter.State[4] = {QStringLiteral("a"), QStringLiteral("b")};
    saveHandHistory(path, 3, players(), shorter);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("count( 4 )( 9 )=long9")) << "old keys stay in the file";
    ScoreLists shown = shownBefore();
    ScoreHeads heads;
    ASSERT_TRUE(loadHandHistory(path, 3, shown, heads));
    EXPECT_EQ(shown.State[4], (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(HandHistory, DamagedValuesLeaveWhatTheyCannotSay)
{
    // List 0 is always readable; list 1's count, list 2's colour and the avatars vary.
    struct Case {
        const char* count1;
        const char* pic;
        const char* color2;
        bool list1Loaded;
    };
    const Case cases[] = {
        {"x", "25", "red", false}, {"-3", "a", "", false}, {"99999", "", "5", false},
        {"", "3", "192", false},    {"1", "19", "red", true}, {"1", "0", "1e400", true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.dv"));
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.count1) + "/" + k.pic + "/" + k.color2);
        QByteArray text = "[juNum:7]\r\nname( 0 )=a\r\nPicIndex( 0 )=" + QByteArray(k.pic) +
                          "\r\ncount( 0 )=1\r\ncount( 0 )( 0 )=zero\r\n";
        if (*k.count1)
            text += "count( 1 )=" + QByteArray(k.count1) + "\r\ncount( 1 )( 0 )=one\r\n";
        for (const char* rest : {"2", "4", "5", "6"})
            text += "count( " + QByteArray(rest) + " )=0\r\n";
        text += "count( 0 ) ForeColor=192\r\ncount( 1 ) ForeColor=255\r\ncount( 2 ) ForeColor=" +
                QByteArray(k.color2) + "\r\n";
        writeFile(path, text);
        ScoreLists shown = shownBefore();
        ScoreHeads heads;
        ASSERT_TRUE(loadHandHistory(path, 7, shown, heads));
        EXPECT_EQ(heads.names[0], UserName(QByteArray("a")));
        const int pic = QByteArray(k.pic).toInt();
        EXPECT_EQ(heads.avatar[0], QByteArray("3 19 0").split(' ').contains(QByteArray(k.pic)) ? pic : -1);
        EXPECT_EQ(shown.State[0], QStringList{QStringLiteral("zero")});
        if (k.list1Loaded) {
            EXPECT_EQ(shown.State[1], QStringList{QStringLiteral("one")});
            EXPECT_TRUE(shown.State[2].isEmpty());
            EXPECT_EQ(shown.color[0], 192u);
            EXPECT_EQ(shown.color[2], 7u) << "a colour that is no number keeps the list's";
        } else {
            // The load ends at the damaged count: the rest and the colours stay.
            EXPECT_EQ(shown.State[1], QStringList{QStringLiteral("old")});
            EXPECT_EQ(shown.State[6], QStringList{QStringLiteral("old")});
            EXPECT_EQ(shown.color[0], 7u);
        }
    }
}

TEST(HandHistory, AFolderThatCannotBeWritten)
{
    QTemporaryDir dir;
    // A path under a plain file can be neither created nor written, not even by root.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    writeFile(blocker, "x");
    const QString path = blocker + QStringLiteral("/info.dv");
    ScoreLists l;
    l.State[0] = {QStringLiteral("line")};
    EXPECT_FALSE(saveHandHistory(path, 1, players(), l)) << "the save says it failed";
    EXPECT_FALSE(QFile::exists(path));
    ScoreLists shown = shownBefore();
    ScoreHeads heads;
    EXPECT_TRUE(loadHandHistory(path, 1, shown, heads));
    EXPECT_EQ(heads.names, (std::array<UserName, 3>{}));
    EXPECT_EQ(shown.State[0], QStringList{QStringLiteral("old")});
}

// A long stay: any hand of a thousand comes back at once. The file, 3.7 MB, holds some
// hundred thousand lines; a hand has over a hundred keys.
TEST(HandHistory, AnyHandOfAThousandComesBackAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.dv"));
    ASSERT_TRUE(test::writeLongStay(path, 1000));
    ASSERT_GT(QFileInfo(path).size(), 3'500'000);
    // Once before the clock runs: the text converter is loaded at a process's first use,
    // long before a player opens a hand.
    {
        ScoreLists shown;
        ScoreHeads heads;
        loadHandHistory(path, 2, shown, heads);
    }
    for (int hand : {1, 500, 1000}) {
        SCOPED_TRACE(hand);
        ScoreLists shown;
        ScoreHeads heads;
        // The best of three, as a busy machine slows some runs.
        double ms = 1e9;
        for (int run = 0; run < 3; ++run) {
            const double before = test::threadCpuMs();
            ASSERT_TRUE(loadHandHistory(path, static_cast<std::int16_t>(hand), shown, heads));
            ms = std::min(ms, test::threadCpuMs() - before);
        }
        EXPECT_EQ(shown.State[2].size(), 30);
        EXPECT_EQ(shown.State[2].last(), test::longStayLine(hand, 29));
        EXPECT_EQ(shown.State[6], QStringList{test::longStayFinal(hand)});
        EXPECT_EQ(heads.names[2].text(), QStringLiteral("王五"));
        // About 2 ms of processor time on an idle machine, 700 ms and more when the whole
        // file was read for each key; the bound leaves room for a machine under load.
        EXPECT_LT(ms, 200) << "ms of processor time to open hand " << hand;
    }
}
