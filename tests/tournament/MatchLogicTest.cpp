// The tournament records, the time texts, the configuration announcement and file, and
// the prize tables built from them.
#include "platform/Gbk.h"
#include "tournament/MatchConfig.h"
#include "tournament/MatchRecords.h"
#include "tournament/MatchTime.h"

#include <gtest/gtest.h>

using namespace cpq;

namespace {

GoodsLookup goods5()
{
    return [](std::int32_t id) -> std::optional<GoodsWords> {
        if (id == 5)
            return GoodsWords{QStringLiteral("门票"), QStringLiteral("张")};
        return std::nullopt;
    };
}

MatchDef def(std::int32_t id, std::int16_t mtype)
{
    MatchDef d;
    d.id = id;
    d.mtype = mtype;
    return d;
}

} // namespace

// Slot 0 of each record list stays empty; with AllMatchNum 3 the lookup covers slots 1 to 3, so
// the second definition of id 7 in slot 3 is never reached and id 7 gives slot 2 and type 2, while
// an id not found, such as 8 or any id in empty records, gives type 1.
TEST(MatchRecords, LookupsAndType)
{
    MatchRecords r;
    EXPECT_EQ(GetMatchTypeById(r, 0), 1);
    r.AllMatch = {MatchDef{}, def(0, 3), def(7, 2), def(7, 4)};
    r.AllMatchNum = 3;
    EXPECT_EQ(FindMatchIndex(r, 0), 0);
    EXPECT_EQ(GetMatchTypeById(r, 0), 3);
    EXPECT_EQ(FindMatchIndex(r, 7), 2);
    EXPECT_EQ(GetMatchTypeById(r, 7), 2);
    EXPECT_EQ(GetMatchTypeById(r, 8), 1);
    r.CurMatch.resize(3);
    r.CurMatch[1].CId = 0;
    r.CurMatch[2].CId = 9;
    r.CurMatchNum = 2;
    EXPECT_EQ(FindMatchEntryIndex(r, 0), 0);
    EXPECT_EQ(FindMatchEntryIndex(r, 9), 2);
}

// Entry 1 has no start time and gives no shown row; entry 2 gives one; entry 3, with both a
// current and a last start time, gives two; entry 4, holding only a last start time, gives none.
// So the shown list holds slot 0 plus three rows.
TEST(MatchRecords, SplitMatchInfo)
{
    MatchRecords r;
    r.CurMatch.resize(5);
    r.CurMatchNum = 4;
    r.CurMatch[1].CId = 1; // nothing
    r.CurMatch[2].CId = 2; // current only
    r.CurMatch[2].StratTime = "10:00:00";
    r.CurMatch[2].CLastFlg = false;
    r.CurMatch[3].CId = 3; // both
    r.CurMatch[3].StratTime = "11:00:00";
    r.CurMatch[3].LStratTime = "09:00:00";
    r.CurMatch[3].CLastFlg = true;
    r.CurMatch[3].SignFlg = 1;
    r.CurMatch[3].State = 1;
    r.CurMatch[3].SignNum = 8;
    r.CurMatch[4].CId = 4; // champion held but cleared
    r.CurMatch[4].LStratTime = "08:00:00";
    splitMatchInfo(r);
    ASSERT_EQ(r.CurMatchShowNum, 3);
    ASSERT_EQ(r.CurMatchShow.size(), 4u);
    EXPECT_EQ(r.CurMatchShow[1].CId, 2);
    EXPECT_EQ(r.CurMatchShow[2].CId, 3);
    // The row for the current match keeps StratTime; the row for the last match takes LStratTime
    // as its StratTime, is flagged CLastFlg, and has its sign-up flag, state and sign-up count set
    // to zero.
    EXPECT_FALSE(r.CurMatchShow[2].CLastFlg);
    EXPECT_EQ(r.CurMatchShow[2].StratTime, "11:00:00");
    EXPECT_EQ(r.CurMatchShow[3].StratTime, "09:00:00");
    EXPECT_TRUE(r.CurMatchShow[3].CLastFlg);
    EXPECT_EQ(r.CurMatchShow[3].SignFlg, 0);
    EXPECT_EQ(r.CurMatchShow[3].State, 0);
    EXPECT_EQ(r.CurMatchShow[3].SignNum, 0);
}

TEST(MatchTime, Texts)
{
    struct Case {
        std::int32_t n;
        const char* text;
    } cases[] = {{0, "0秒"},      {59, "59秒"},   {60, "1分"},   {3600, "1小时"}, {3605, "1小时5秒"},
                 {90061, "1天1小时1分1秒"}, {86400, "1天0秒"}, {-5, "0秒"}, {61, "1分1秒"}};
    // Units worth zero are dropped, yet a text with days keeps its seconds, as 86400 gives "1天0秒"
    // where 60 gives "1分"; a negative count reads as zero.
    for (const Case& c : cases)
        EXPECT_EQ(TimeNumToStr(c.n, 0, 1), QString::fromUtf8(c.text)) << c.n;
    EXPECT_EQ(TimeNumToStr(1700000000, -1, 1), "22:13:20");
    EXPECT_EQ(TimeNumToStr(1700000000, 1, 2), "11-14 22:13:20");
    // SecondsToClock leaves in its argument what is below a minute: 3725 is 1 hour, 2 minutes and
    // 5 seconds, so the text is "01:02:05" and 5 remains. Hours do not wrap at 24, as 90000 gives
    // "25:00:00".
    std::int32_t s = 3600;
    EXPECT_EQ(SecondsToClock(s), "01:00:00");
    EXPECT_EQ(s, 0);
    s = 90000;
    EXPECT_EQ(SecondsToClock(s), "25:00:00");
    s = 3725;
    EXPECT_EQ(SecondsToClock(s), "01:02:05");
    EXPECT_EQ(s, 5);
    s = 0;
    EXPECT_EQ(SecondsToClock(s), "00:00:00");
}

TEST(MatchConfig, Announcement)
{
    Packet raw{};
    // The hash field spans bytes 16 to 47; its text here starts with two spaces, so only 30 hex
    // digits fit in the 32 bytes and trimming drops the spaces. The URL starts at byte 48.
    raw[3] = 80;
    const QByteArray md5 = "  D41D8CD98F00B204E9800998ECF8427E";
    for (int i = 0; i < 32; ++i)
        raw[16 + i] = static_cast<std::uint8_t>(md5[i]);
    const QByteArray url = "http://h/cfg/match.xml";
    for (int i = 0; i < url.size(); ++i)
        raw[48 + i] = static_cast<std::uint8_t>(url[i]);
    ConfigAnnouncement a = readConfigAnnouncement(raw);
    EXPECT_EQ(a.md5, "D41D8CD98F00B204E9800998ECF842"); // 32 bytes at most, trimmed
    EXPECT_EQ(a.url, "http://h/cfg/match.xml");
    EXPECT_EQ(a.roombase, 200.0);
    // The 4-byte value begins four bytes past the URL's end; with those bytes zero it reads as
    // 200, and a low byte of 1 makes it 1.
    const int p = 48 + url.size();
    raw[p + 4] = 1;
    EXPECT_EQ(readConfigAnnouncement(raw).roombase, 1.0);
    // A URL of 208 characters filling 48-255, byte 256 zero: roombase from 260.
    Packet full{};
    for (int i = 48; i <= 255; ++i)
        full[i] = 'a';
    // Bytes 260 and 263 are read little-endian and unsigned, giving 0x80000010; if byte 256 does
    // not end the URL, the value counts as absent.
    full[260] = 0x10;
    full[263] = 0x80;
    a = readConfigAnnouncement(full);
    EXPECT_EQ(a.url.size(), 208);
    EXPECT_TRUE(a.hasRoombase);
    EXPECT_EQ(a.roombase, static_cast<double>(0x80000010u));
    full[256] = 'x';
    EXPECT_FALSE(readConfigAnnouncement(full).hasRoombase);
}

TEST(MatchConfig, FileNames)
{
    struct Case {
        const char* url;
        const char* name;
    } cases[] = {{"http://h/cfg/match.xml", "match.xml"}, {"http://h/cfg/", ""}, {"http://h/..", ""},
                 {"http://h/a:b", ""}, {"http://h/x\\y.xml", ""}, {"http://h/ m.xml ", "m.xml"},
                 {"http://h/.", ""}};
    // The name is the last path segment with spaces trimmed; it is empty when that segment is
    // empty, ".", "..", or holds ':' or a backslash.
    for (const Case& c : cases)
        EXPECT_EQ(configFileName(c.url), c.name) << c.url;
}

TEST(MatchConfig, FeeAndPrizes)
{
    const GoodsLookup g = goods5();
    // A malformed or empty item ends the reading, so only the items before it count; an id the
    // lookup does not know, such as 7, is left out and the next item is still read.
    EXPECT_EQ(buildFeeText("g:100;5:1", g), QStringLiteral("100金币+1门票"));
    EXPECT_EQ(buildFeeText("g:100;x;5:1", g), QStringLiteral("100金币"));
    EXPECT_EQ(buildFeeText("g:100;;5:1", g), QStringLiteral("100金币"));
    EXPECT_EQ(buildFeeText("7:1;g:5", g), QStringLiteral("5金币"));

    // Rows are split by '|', each a rank then ';' items; "2-3" becomes "第2-3名". Goods id 1 is
    // named without the lookup, and its count goes in the third column; gold of 0 gives an empty
    // prize text. A malformed row blanks itself and every row after it, but the row count stays.
    struct Case {
        const char* pz;
        std::vector<std::array<const char*, 3>> rows;
    } cases[] = {
        {"1;g:500;1:2|2-3;g:100", {{"第1名", "500金币+翡翠奖励×2", "2"}, {"第2-3名", "100金币", ""}}},
        {"1;g:0|2;g:50", {{"第1名", "", ""}, {"第2名", "50金币", ""}}},
        {"1;g:500|bad|3;g:1", {{"第1名", "500金币", ""}, {"", "", ""}, {"", "", ""}}},
        {"1;5:2;x|2;g:1", {{"第1名", "2张门票", ""}, {"第2名", "1金币", ""}}},
        {"1;|2;g:1", {{"第1名", "", ""}, {"", "", ""}}},
    };
    for (const Case& c : cases) {
        const auto t = buildPrizeTable(QString::fromUtf8(c.pz), g);
        ASSERT_TRUE(t) << c.pz;
        ASSERT_EQ(t->size(), c.rows.size()) << c.pz;
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ((*t)[r][k], QString::fromUtf8(c.rows[r][k])) << c.pz << " row " << r;
    }
    // An empty prize text gives no table at all.
    EXPECT_FALSE(buildPrizeTable("", g));
}

namespace {

QByteArray configXml(const QString& body, const char* encoding = "gbk")
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><cfg>").arg(encoding) + body +
                         QStringLiteral("</cfg>");
    // Encoded as GBK unless "utf-8" is asked for, so the reader must follow the declared encoding.
    return QByteArray(encoding) == "utf-8" ? text.toUtf8() : gbk::encode(text);
}

QString m(int i, const QString& extra = {}, const char* pz = "1;g:500;1:2|2-3;g:100", const char* mtype = "1")
{
    // The element is named m<i> and carries id 256+i, so m(1) gives id 257 in slot 1.
    return QStringLiteral("<m%1 id=\"%2\" na=\"周赛\" rm=\"r\" mtype=\"%3\" ex=\"g:100;5:1\" ut=\"96\" utl=\"3\" "
                          "des=\"说明\" rl=\"规则\" pz=\"%4\" %5/>")
        .arg(i)
        .arg(256 + i)
        .arg(QString::fromUtf8(mtype))
        .arg(QString::fromUtf8(pz))
        .arg(extra);
}

} // namespace

TEST(MatchConfig, ReadFile)
{
    const GoodsLookup g = goods5();
    // GBK file with room chips missing entry 2.
    const QString chips = QStringLiteral(
        "<room_chip n=\"3\"><roomchipnum1 id=\"a\" num=\"10\"/><roomchipnum3 id=\"c\" num=\"30.4\"/></room_chip>");
    MatchConfigFile f = readMatchConfig(configXml(chips + "<matchinfo n=\"2\">" + m(1) + m(2) + "</matchinfo>"), g);
    ASSERT_TRUE(f.ok);
    ASSERT_EQ(f.defs.size(), 3u);
    EXPECT_EQ(f.defs[1].id, 257);
    EXPECT_EQ(f.defs[2].na, QStringLiteral("周赛"));
    EXPECT_EQ(f.defs[1].FeeText, QStringLiteral("100金币+1门票"));
    EXPECT_EQ(f.defs[1].ut, 96);
    EXPECT_EQ(f.defs[1].PrizeTab[0][1], QStringLiteral("500金币+翡翠奖励×2"));
    // The chip list has n+1 slots; the missing entry 2 stays blank, and "30.4" is read as 30.
    ASSERT_TRUE(f.roomChips);
    ASSERT_EQ(f.roomChips->size(), 4u);
    EXPECT_EQ((*f.roomChips)[1].Name, "a");
    EXPECT_EQ((*f.roomChips)[2].Name, "");
    EXPECT_EQ((*f.roomChips)[3].Value, 30);

    struct Bad {
        const char* what;
        QString body;
    } bad[] = {
        {"n=0", "<matchinfo n=\"0\"/>"},
        {"no matchinfo", "<other/>"},
        {"missing m2", "<matchinfo n=\"2\">" + m(1) + "</matchinfo>"},
        {"mtype not a number", "<matchinfo n=\"1\">" + m(1, {}, "1;g:1", "x") + "</matchinfo>"},
        {"empty pz", "<matchinfo n=\"1\">" + m(1, {}, "") + "</matchinfo>"},
        {"count too big", "<matchinfo n=\"40000\">" + m(1) + "</matchinfo>"},
        {"missing attribute", "<matchinfo n=\"1\"><m1 id=\"1\"/></matchinfo>"},
    };
    // Any failure leaves both the match list and the room chips unset, even where the chips
    // themselves are well formed.
    for (const Bad& b : bad) {
        f = readMatchConfig(configXml(b.body), g);
        EXPECT_FALSE(f.ok) << b.what;
        EXPECT_FALSE(f.roomChips) << b.what;
    }
    EXPECT_FALSE(readMatchConfig("<cfg", g).ok);
    f = readMatchConfig(configXml("<matchinfo n=\"1\">" + m(1) + "</matchinfo>", "utf-8"), g);
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.defs[1].des, QStringLiteral("说明"));
}

TEST(MatchConfig, BuildMatchPrize)
{
    MatchRecords r;
    MatchDef d;
    d.id = 5;
    d.PrizeTab = {{"第1名", "翡翠奖励×5", "5"}, {"第2名", "翡翠奖励×2.5+1金币", "2.5"}, {"第3名", "10金币", ""}};
    r.AllMatch = {MatchDef{}, d};
    r.AllMatchNum = 1;
    r.CurMatch.resize(2);
    r.CurMatchNum = 1;
    MatchInstance& m = r.CurMatch[1];
    m.CId = 5;
    m.DefIndex = 1;
    m.PrizeRate = 2;
    m.StratTime = "10:00:00";
    // A nonzero pool multiplies the jade count: 5 × 30 gives 150. With a pool of 0 the instance's
    // PrizeRate of 2 is used instead, giving 10, and 2.5 × 3 drops its fraction to 7. An empty
    // start time matches any instance.
    ASSERT_TRUE(BuildMatchPrize(r, 5, 30, ""));
    EXPECT_EQ(m.PrizeTab[0][1], QStringLiteral("150个翡翠"));
    ASSERT_TRUE(BuildMatchPrize(r, 5, 0, "10:00:00"));
    EXPECT_EQ(m.PrizeTab[0][1], QStringLiteral("10个翡翠"));
    ASSERT_TRUE(BuildMatchPrize(r, 5, 3, ""));
    EXPECT_EQ(m.PrizeTab[1][1], QStringLiteral("7个翡翠+1金币"));
    EXPECT_EQ(m.PrizeTab[2][1], QStringLiteral("10金币"));
    const PrizeTable before = m.PrizeTab;
    // A start time that differs, an unknown id or a DefIndex past AllMatchNum fails, leaving the
    // table as it was.
    EXPECT_FALSE(BuildMatchPrize(r, 5, 1, "11:00:00"));
    EXPECT_FALSE(BuildMatchPrize(r, 0, 1, ""));
    EXPECT_FALSE(BuildMatchPrize(r, 6, 1, ""));
    m.DefIndex = 2;
    EXPECT_FALSE(BuildMatchPrize(r, 5, 1, ""));
    EXPECT_EQ(m.PrizeTab, before);
}

TEST(MatchRecords, PrizeRowLookup)
{
    const PrizeTable t = {{"第1名", "a", ""}, {"第4-10名", "b", ""}, {"第5名", "c", ""}, {"名", "", ""}, {"第x-y-z名", "", ""}};
    // The first row whose rank or range holds the place wins, so 5 falls in "4-10" (row 1) ahead
    // of "第5名"; rows without a readable rank are passed over.
    EXPECT_EQ(findPrizeRow(t, 1), 0);
    EXPECT_EQ(findPrizeRow(t, 5), 1);
    EXPECT_EQ(findPrizeRow(t, 11), -1);
    EXPECT_EQ(findPrizeRow({}, 1), -1);
}
