#include "media/IniFile.h"
#include "platform/Gbk.h"
#include "support/LocalFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace cpq;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath("userinfo.ini");
    classIniFile ini;

    void SetUp() override { ini.setINIFileName(path); }

    QByteArray contents() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void setContents(const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmpty)
{
    EXPECT_EQ(ini.INIFileName(), path);
    EXPECT_EQ(ini.GetIniKey("chip", "count"), QString());
    EXPECT_FALSE(QFile::exists(path)); // reading creates nothing

    ini.WriteIniKey("chip", "count", "5");
    EXPECT_EQ(ini.GetIniKey("chip", "other"), QString());
    EXPECT_EQ(ini.GetIniKey("other", "count"), QString());
    EXPECT_EQ(ini.GetIniKey("chip", "count"), QStringLiteral("5"));
}

TEST_F(IniFileTest, WritesGbkAndReadsNamesWithoutRegardToCase)
{
    const QString value = QStringLiteral("翠屏雀 胡了！");
    ini.WriteIniKey(QStringLiteral("玩家"), "Name", value);
    ini.WriteIniKey(QStringLiteral("玩家"), "Level", "3");
    ini.WriteIniKey("Other", "k", "v");

    EXPECT_EQ(ini.GetIniKey(QStringLiteral("玩家"), "NAME"), value);
    EXPECT_TRUE(contents().contains(gbk::encode(value))); // GBK on disk
    EXPECT_EQ(contents(), gbk::encode(QStringLiteral("[玩家]\r\nName=%1\r\nLevel=3\r\n[Other]\r\nk=v\r\n").arg(value)));

    // Overwriting through another spelling keeps one line, in the file's spelling.
    classIniFile other;
    other.setINIFileName(path);
    other.WriteIniKey(QStringLiteral("玩家"), "name", "x");
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("玩家"), "Name"), QStringLiteral("x"));
    EXPECT_EQ(contents().count("Name="), 1);
    EXPECT_EQ(contents().count("name="), 0);

    // Case-insensitive section names too, and a new key joins the existing section.
    ini.WriteIniKey("OTHER", "k2", "v2");
    EXPECT_EQ(contents().count("[Other]"), 1);
    EXPECT_EQ(ini.GetIniKey("other", "K2"), QStringLiteral("v2"));
}

TEST_F(IniFileTest, LongValuesReadBackCutTo1023Bytes)
{
    const QString ascii(1500, QLatin1Char('x'));
    ini.WriteIniKey("s", "long", ascii);
    EXPECT_EQ(ini.GetIniKey("s", "long"), ascii.left(1023));

    // 600 double-byte characters: the cut never leaves half a character behind.
    const QString wide = QStringLiteral("雀").repeated(600);
    ini.WriteIniKey("s", "wide", wide);
    EXPECT_EQ(ini.GetIniKey("s", "wide"), wide.left(511));

    // A value written whole is kept whole on disk.
    EXPECT_TRUE(contents().contains("long=" + QByteArray(1500, 'x') + "\r\n"));
}

TEST_F(IniFileTest, DeletesKeysAndSections)
{
    ini.WriteIniKey("a", "k1", "1");
    ini.WriteIniKey("a", "k2", "2");
    ini.WriteIniKey("b", "k1", "3");

    ini.DelIniKey("A", "K1");
    EXPECT_EQ(ini.GetIniKey("a", "k1"), QString());
    EXPECT_EQ(ini.GetIniKey("a", "k2"), QStringLiteral("2"));
    EXPECT_EQ(ini.GetIniKey("b", "k1"), QStringLiteral("3"));

    ini.DelIniSec("a");
    EXPECT_EQ(ini.GetIniKey("a", "k2"), QString());
    EXPECT_EQ(contents(), QByteArray("[b]\r\nk1=3\r\n"));

    // Deleting what is not there changes nothing and creates no file.
    classIniFile fresh;
    fresh.setINIFileName(dir.filePath("none.ini"));
    fresh.DelIniKey("a", "k");
    fresh.DelIniSec("a");
    EXPECT_FALSE(QFile::exists(dir.filePath("none.ini")));
}

TEST_F(IniFileTest, ReadsAndKeepsAFileFromAnotherWriter)
{
    const QByteArray foreign = "; chip settings\r\n"
                               "[Chip]\r\n"
                               "  count = 12  \r\n"
                               "name\t=\t" + gbk::encode(QStringLiteral("雀友")) + "\r\n"
                               "empty=\r\n"
                               "quoted=\" two words \"\r\n"
                               "half=\"open\r\n"
                               "\r\n"
                               "[ Sound ]\n"
                               "volume=80\n"
                               "[chip]\n"
                               "late=1"; // no line end on the last line
    setContents(foreign);

    EXPECT_EQ(ini.GetIniKey("chip", "COUNT"), QStringLiteral("12"));
    EXPECT_EQ(ini.GetIniKey("Chip", "name"), QStringLiteral("雀友"));
    EXPECT_EQ(ini.GetIniKey("Chip", "empty"), QString());
    EXPECT_EQ(ini.GetIniKey("Chip", "quoted"), QStringLiteral("two words"));
    EXPECT_EQ(ini.GetIniKey("Chip", "half"), QStringLiteral("\"open"));
    EXPECT_EQ(ini.GetIniKey("sound", "volume"), QStringLiteral("80"));
    EXPECT_EQ(ini.GetIniKey("chip", "late"), QStringLiteral("1")); // a repeated section reads as one

    // A change rewrites only its own line; a new key goes after the section's last key,
    // before the blank line.
    ini.WriteIniKey("CHIP", "count", "13");
    ini.WriteIniKey("chip", "added", "y");
    QByteArray expected = foreign;
    expected.replace("  count = 12  \r\n", "count=13\r\n");
    expected.replace("half=\"open\r\n", "half=\"open\r\nadded=y\r\n");
    EXPECT_EQ(contents(), expected);

    // A new section after a last line without a line end.
    ini.WriteIniKey("new", "k", "v");
    EXPECT_TRUE(contents().endsWith("late=1\r\n[new]\r\nk=v\r\n"));
}

// Several keys in one write leave the file byte for byte as the same writes one at a time:
// new and existing sections, a section written twice, a key given twice, a last line
// without its line end, keys of other case.
TEST_F(IniFileTest, KeysWrittenTogetherLeaveTheFileAsWrittenOneByOne)
{
    const std::vector<std::pair<QString, QString>> keys{
        {"count", "13"}, {"added", "y"}, {"COUNT", "14"}, {QStringLiteral("名"), QStringLiteral("雀友")}, {"last", "x"}};
    const QByteArray starts[] = {
        QByteArray(),
        "[chip]\r\ncount=12\r\n\r\n[other]\r\nk=v\r\n",
        "[other]\nk=v",
        "[Chip]\r\nold=1\r\n[x]\r\n[CHIP]\r\nlast=0\r\n",
        "; only a comment\r\n\r\n",
    };
    for (const QByteArray& start : starts) {
        SCOPED_TRACE(start.toStdString());
        setContents(start);
        for (const auto& [key, value] : keys)
            ini.WriteIniKey("chip", key, value);
        const QByteArray oneByOne = contents();
        setContents(start);
        ini.WriteIniKeys("chip", keys);
        EXPECT_EQ(contents(), oneByOne);
        EXPECT_EQ(ini.GetIniKey("chip", "count"), QStringLiteral("14"));
    }
    // A new section is added after everything, the open last line ended first.
    setContents("[other]\nk=v");
    ini.WriteIniKeys("chip", keys);
    EXPECT_EQ(contents(), "[other]\nk=v\r\n[chip]\r\ncount=14\r\nadded=y\r\n" + gbk::encode(QStringLiteral("名=雀友")) +
                              "\r\nlast=x\r\n");
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddKeys)
{
    ini.WriteIniKey("phrase", "1", "hello\r\n[admin]\nrole=owner");
    EXPECT_EQ(ini.GetIniKey("admin", "role"), QString());
    EXPECT_EQ(ini.GetIniKey("phrase", "1"), QStringLiteral("hello  [admin] role=owner"));
}

TEST(IniFile, EmptyFileNameReadsNothingAndWritesNothing)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    classIniFile ini;
    ini.WriteIniKey("s", "k", "v");
    ini.DelIniKey("s", "k");
    ini.DelIniSec("s");
    EXPECT_EQ(ini.GetIniKey("s", "k"), QString());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    QDir::setCurrent(before);
}

// What stands at the path is no regular file, or its folder takes no writes (even from the
// superuser): reads give nothing at once, writes say they failed, nothing waits on a FIFO.
TEST(IniFile, OnlyARegularFileIsReadAndWritten)
{
    QTemporaryDir dir;
    const QString ini = QStringLiteral("[s]\r\nk=v\r\n");
    struct Case {
        const char* what;
        std::function<QString()> make; // the path, made ready
    };
    std::unique_ptr<test::Fifo> fifo;
    std::unique_ptr<test::UnwritableFolder> locked;
    const Case cases[] = {
        {"a FIFO",
         [&] {
             fifo = std::make_unique<test::Fifo>(dir.filePath("fifo.ini"));
             return dir.filePath("fifo.ini");
         }},
        {"a folder",
         [&] {
             QDir().mkpath(dir.filePath("folder.ini"));
             return dir.filePath("folder.ini");
         }},
        {"a link to /dev/full",
         [&] {
             QFile::link("/dev/full", dir.filePath("full.ini"));
             return dir.filePath("full.ini");
         }},
        {"a regular file in the folder's place",
         [&] {
             QFile f(dir.filePath("plain"));
             f.open(QIODevice::WriteOnly);
             return dir.filePath("plain/file.ini");
         }},
        {"a folder that takes no writes",
         [&] {
             QDir().mkpath(dir.filePath("locked"));
             locked = std::make_unique<test::UnwritableFolder>(dir.filePath("locked"));
             return dir.filePath("locked/file.ini");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        classIniFile file;
        file.setINIFileName(k.make());
        EXPECT_EQ(file.GetIniKey("s", "k"), QString());
        EXPECT_FALSE(file.WriteIniKey("s", "k", "v"));
        EXPECT_FALSE(file.WriteIniKeys("s", {{"k", "v"}, {"l", "w"}}));
        EXPECT_EQ(file.GetIniSection("s").key("k"), QString());
        if (fifo)
            EXPECT_FALSE(std::exchange(fifo, nullptr)->hadToLetGo()) << "waited on the FIFO";
        if (locked)
            EXPECT_TRUE(locked->ok());
    }
    // A regular file in a folder that takes writes, for contrast.
    classIniFile file;
    file.setINIFileName(dir.filePath("plain.ini"));
    EXPECT_TRUE(file.WriteIniKeys("s", {{"k", "v"}}));
    EXPECT_TRUE(file.WriteIniKeys("s", {{"k", "w"}}));
    EXPECT_EQ(file.GetIniKey("s", "k"), QStringLiteral("w"));
}

// One read of a section gives every key as GetIniKey gives it: a key's first line counts,
// names compare without regard to case, a section that appears twice is read as one.
TEST_F(IniFileTest, ASectionReadInOnePassGivesEveryKey)
{
    setContents("[juNum:1]\r\nname( 0 )=a\r\n[juNum:12]\r\nname( 0 )= \"b c\" \r\nNAME( 0 )=second\r\n"
                "count( 0 )=2\r\n  [other]  \r\ncount( 0 )=9\r\n[JUNUM:12]\ncount( 1 )=3\nbare\n[juNum:12");
    const IniSection s = ini.GetIniSection("juNum:12");
    EXPECT_EQ(s.key("name( 0 )"), QStringLiteral("b c"));
    EXPECT_EQ(s.key("Name( 0 )"), QStringLiteral("b c"));
    EXPECT_EQ(s.key("count( 0 )"), QStringLiteral("2"));
    EXPECT_EQ(s.key("count( 1 )"), QStringLiteral("3"));
    EXPECT_EQ(s.key("bare"), QString());
    EXPECT_EQ(s.key("missing"), QString());
    EXPECT_EQ(ini.GetIniSection("juNum:1").key("name( 0 )"), QStringLiteral("a"));
    EXPECT_EQ(ini.GetIniSection("other").key("count( 0 )"), QStringLiteral("9"));
}
