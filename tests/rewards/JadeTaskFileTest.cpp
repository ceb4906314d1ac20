// The jade task file: rank levels and tasks as the loader reads them, and what it makes of
// missing parts and numbers that are not numbers.
#include "rewards/JadeTask.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// Loads a jade task file from a temporary directory. With write false no file is made, which tests
// the missing-file case.
JadeTaskState load(const QByteArray& xml, bool write = true)
{
    // The directory lasts until the function returns, after LoadJadeTaskXml has read the file.
    QTemporaryDir dir;
    const QString path = dir.path() + "/jadetask.xml";
    if (write) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(xml);
    }
    JadeTaskState s;
    s.JadeTasks.resize(5); // left from an earlier load
    // The five leftover tasks show whether the loader replaces earlier state or keeps it.
    LoadJadeTaskXml(s, path);
    return s;
}

TEST(JadeTaskFile, RanksAndTasks)
{
    const JadeTaskState s = load(R"(<?xml version="1.0" encoding="UTF-8"?>
        <jade>
          <rank n="2"><lvl1 color="255" mutiple="3"/><lvl2 color="65280" mutiple="300"/></rank>
          <task n="3">
            <task_1 id="7" des="单吊" des2="自摸" prize="1:100;2:200"/>
            <task_3 id="x" prize="5"/>
          </task>
        </jade>)");
    // Ranks are indexed from 1, so n=2 gives three entries with slot 0 blank.
    ASSERT_EQ(s.JadeRanks.size(), 3u);
    EXPECT_EQ(s.JadeRanks[1].lvl, 1);
    EXPECT_EQ(s.JadeRanks[1].color, 255);
    EXPECT_EQ(s.JadeRanks[1].mutiple, 3);
    EXPECT_EQ(s.JadeRanks[2].mutiple, 0) << "outside its field";
    ASSERT_EQ(s.JadeTasks.size(), 4u);
    const JadeTaskItem& t = s.JadeTasks[1];
    EXPECT_EQ(t.id, 7);
    EXPECT_EQ(t.des, QString::fromUtf8("单吊"));
    EXPECT_EQ(t.des2, QString::fromUtf8("自摸"));
    // The prize text "1:100;2:200" splits on ';' into two pairs, and each pair splits on ':' into
    // prizeA and prizeB.
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.prizeA, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(t.prizeB, (std::vector<std::int32_t>{100, 200}));
    EXPECT_EQ(s.JadeTasks[2].count, 0) << "a missing task stays empty";
    // An id of "x" reads as 0.
    EXPECT_EQ(s.JadeTasks[3].id, 0);
    EXPECT_EQ(s.JadeTasks[3].prizeA, std::vector<std::int32_t>{5});
    EXPECT_EQ(s.JadeTasks[3].prizeB, std::vector<std::int32_t>{0}) << "a pair without ':'";
}

// The sizes include slot 0, so a size of 1 means nothing was loaded for that part.
TEST(JadeTaskFile, MissingPartsLoadTheRest)
{
    struct Case {
        const char* name;
        QByteArray xml;
        bool write;
        std::size_t ranks;
        std::size_t tasks;
    };
    const Case cases[] = {
        {"no file", "", false, 1, 1},
        {"not XML", "<jade><rank", true, 1, 1},
        {"no rank", R"(<j><task n="1"><task_1 id="1"/></task></j>)", true, 1, 2},
        {"no task", R"(<j><rank n="1"><lvl1 color="1"/></rank></j>)", true, 2, 1},
        {"no lvl2", R"(<j><rank n="2"><lvl1 color="1"/></rank><task n="1"/></j>)", true, 3, 2},
        {"negative n", R"(<j><rank n="-2"/><task n="abc"/></j>)", true, 1, 1},
        {"n beyond its field", R"(<j><rank n="70000"/></j>)", true, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A negative count, a count that is not a number and a count too large for its field all
        // load nothing for that part.
        const JadeTaskState s = load(k.xml, k.write);
        EXPECT_EQ(s.JadeRanks.size(), k.ranks);
        EXPECT_EQ(s.JadeTasks.size(), k.tasks);
    }
}

} // namespace
} // namespace cpq::test
