// Command 80 and the configuration cache: which announcements fetch, which load the cached
// file, which switch the tournament feature off, and what a finished download does.
#include "MatchFixture.h"

#include "tournament/MatchDownload.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// The address ends in the plain file name match.xml, which is the name the cache is read back
// under.
const QString Url = QStringLiteral("http://127.0.0.1/cfg/match.xml");

TEST(MatchConfig, CurrentCacheLoadsWithoutARequest)
{
    MatchFixture f;
    f.writeCache("match.xml", matchConfigXml());
    f.s.RoomChipCount = 9;
    // The announced MD5 is upper case while the cached file's hash is given in md5Hex's form, so a
    // match here means case is ignored. No request follows.
    f.send(configBlock(md5Hex(matchConfigXml()).toUpper(), Url));
    EXPECT_TRUE(f.http.requests.empty());
    EXPECT_TRUE(f.s.MatchFileLoaded);
    EXPECT_TRUE(f.s.MatchXmlLoaded);
    EXPECT_FALSE(f.s.MatchDownloading);
    EXPECT_FALSE(f.s.MatchListShown); // the list waits for the own sign-ups
    EXPECT_FALSE(f.v.ImgShowMatch->isVisible());
    // There are two matches, at AllMatch[1] and AllMatch[2]. Slot 0 stays outside the count, and
    // after initMatchData the vector keeps only that slot.
    ASSERT_EQ(f.s.AllMatchNum, 2);
    EXPECT_EQ(f.s.AllMatch[2].na, QStringLiteral("快速赛"));
    EXPECT_EQ(f.s.AllMatch[1].PrizeTab[1][0], QStringLiteral("第2-3名"));
    // The config's three room-chip entries replace the 9 set before. roombase falls back to 200
    // because configBlock's default is used.
    ASSERT_EQ(f.s.RoomChipCount, 3);
    EXPECT_EQ(f.s.RoomChipTable[3].Value, 30);
    EXPECT_EQ(f.s.RoomChipTable[2].Name, "");
    EXPECT_EQ(f.s.roombase, 200);
}

TEST(MatchConfig, Roombase)
{
    // The third configBlock argument is roombase: 0 falls back to 200 and 1 stays 1. 0x80000000
    // reads as 2147483648, so it is taken unsigned.
    for (auto [bytes, expect] : {std::pair<std::uint32_t, double>{0, 200}, {1, 1}, {0x80000000u, 2147483648.0}}) {
        MatchFixture f;
        f.send(configBlock("abc", Url, bytes));
        EXPECT_EQ(f.s.roombase, expect) << bytes;
    }
}

TEST(MatchConfig, EmptyUrlOrMd5SwitchesTheFeatureOff)
{
    // An empty URL, an empty MD5, or an MD5 of spaces only switches the feature off. The three
    // buttons are hidden and disabled, showMatch is disabled, and nothing is fetched.
    for (auto [md5, url] : {std::pair<QString, QString>{"abc", ""}, {"", Url}, {"   ", Url}}) {
        MatchFixture f;
        f.s.MatchFileLoaded = true;
        f.v.ImgShowMatch->show();
        f.v.ImgShowSort->show();
        f.v.ImgOpenMatchBtn->show();
        f.send(configBlock(md5, url));
        EXPECT_FALSE(f.s.MatchFileLoaded);
        for (kit::Control* b : {static_cast<kit::Control*>(f.v.ImgShowMatch), static_cast<kit::Control*>(f.v.ImgShowSort),
                                static_cast<kit::Control*>(f.v.ImgOpenMatchBtn)}) {
            EXPECT_FALSE(b->isVisible());
            EXPECT_FALSE(b->isEnabled());
        }
        EXPECT_FALSE(f.t.showMatch->Enabled());
        EXPECT_TRUE(f.http.requests.empty());
    }
}

TEST(MatchConfig, NamesThatAreNoPlainFileNameChangeNothing)
{
    // An address whose last part is empty, "..", ".", or contains ':' or '\' is ignored entirely,
    // and every flag keeps its value.
    for (const char* url : {"http://h/cfg/", "http://h/..", "http://h/a:b", "http://h/x\\y.xml", "http://h/."}) {
        MatchFixture f;
        f.s.MatchFileLoaded = true;
        f.s.MatchListShown = true;
        f.send(configBlock("abc", url));
        EXPECT_TRUE(f.http.requests.empty()) << url;
        EXPECT_TRUE(f.s.MatchFileLoaded) << url;
        EXPECT_TRUE(f.s.MatchListShown) << url;
        EXPECT_FALSE(f.s.MatchDownloading) << url;
    }
}

TEST(MatchConfig, OnlyHttpIsFetched)
{
    MatchFixture f;
    f.s.MatchFileLoaded = true;
    // A file: address is not fetched, but the loaded flag is still cleared. Nothing named after
    // it, and no temporary file, appears in the cache.
    f.send(configBlock("abc", "file:///etc/passwd"));
    EXPECT_TRUE(f.http.requests.empty());
    EXPECT_FALSE(f.s.MatchDownloading);
    EXPECT_FALSE(f.s.MatchFileLoaded);
    EXPECT_FALSE(QFile::exists(f.cacheFile("passwd")));
    EXPECT_FALSE(QFile::exists(f.cacheFile("download:tmp.xml")));
}

TEST(MatchConfig, FailedDownloadsSwitchOffButLeaveTheButtons)
{
    // The three failures are a transfer error, a body whose MD5 differs, and leaving the table
    // during the download. Each one clears the flags and the match count, yet leaves ImgShowMatch
    // visible.
    struct Case {
        const char* what;
        bool ok;
        QByteArray body;
        bool leaving;
    } cases[] = {
        {"404 or a transfer error", false, {}, false},
        {"wrong MD5", true, "<config/>", false},
        {"left the table meanwhile", true, matchConfigXml(), true},
    };
    for (const Case& c : cases) {
        MatchFixture f;
        f.writeCache("match.xml", "old");
        f.v.ImgShowMatch->show();
        f.send(configBlock(md5Hex(matchConfigXml()), Url));
        ASSERT_EQ(f.http.requests.size(), 1u) << c.what;
        EXPECT_EQ(f.http.requests[0].url, Url);
        EXPECT_TRUE(f.s.MatchDownloading);
        f.s.isLeaving = c.leaving;
        f.http.answer(c.ok, c.body);
        EXPECT_FALSE(f.s.MatchDownloading) << c.what;
        EXPECT_FALSE(f.s.MatchFileLoaded) << c.what;
        EXPECT_FALSE(f.s.MatchListShown) << c.what;
        EXPECT_EQ(f.s.AllMatchNum, 0) << c.what;
        EXPECT_TRUE(f.v.ImgShowMatch->isVisible()) << c.what;
        // Nothing of a failed transfer is kept: the cache holds what it held.
        EXPECT_EQ(f.readCache("match.xml"), "old") << c.what;
        // readCache gives "<missing>" for a file that does not exist.
        EXPECT_EQ(f.readCache("download:tmp.xml"), "<missing>") << c.what;
    }
}

TEST(MatchConfig, ANewerAnnouncementMakesTheOlderTransferCountForNothing)
{
    MatchFixture f;
    // There are two announcements and so two requests. The answer for index 0 matches its own MD5
    // but is dropped: the download stays open and nothing is cached until answer 1.
    f.send(configBlock(md5Hex("one"), Url));
    f.send(configBlock(md5Hex(matchConfigXml()), Url));
    ASSERT_EQ(f.http.requests.size(), 2u);
    f.http.answer(true, "one", 0);
    EXPECT_TRUE(f.s.MatchDownloading);
    EXPECT_EQ(f.readCache("match.xml"), "<missing>");
    f.http.answer(true, matchConfigXml(), 1);
    EXPECT_TRUE(f.s.MatchFileLoaded);
    EXPECT_EQ(f.readCache("match.xml"), matchConfigXml());
}

TEST(MatchConfig, DownloadAfterTheOwnSignupsShowsTheList)
{
    MatchFixture f;
    f.send(configBlock(md5Hex(matchConfigXml()), Url));
    // The instance list and the own sign-ups came during the download.
    f.addInstance(257, "22:00:00");
    f.addInstance(258, "22:20:00", 1, 1);
    // Sign-ups already received make the finished download show the list at once, with page "1/1"
    // and the first row's detail.
    f.s.MySignupsReceived = true;
    f.http.answer(true, matchConfigXml());

    EXPECT_TRUE(f.s.MatchFileLoaded);
    EXPECT_TRUE(f.s.MatchXmlLoaded);
    EXPECT_FALSE(f.s.MatchDownloading);
    EXPECT_TRUE(f.s.MatchListShown);
    EXPECT_EQ(f.readCache("match.xml"), matchConfigXml());
    EXPECT_FALSE(QFile::exists(f.cacheFile("download:tmp.xml")));
    EXPECT_TRUE(f.v.ImgShowMatch->isVisible());
    EXPECT_TRUE(f.v.ImgOpenMatchBtn->isVisible());
    EXPECT_EQ(f.v.ImgOpenMatchBtn->pictureId(), 1564);
    EXPECT_EQ(f.v.ImgOpenMatchBtn->tag, "0");
    EXPECT_TRUE(f.v.ImgShowSort->isVisible());
    EXPECT_EQ(f.v.ListSort->tag, "258");
    EXPECT_EQ(f.v.Pic_matchDetail->tag, "1");
    EXPECT_EQ(f.v.LblshowPage(0).caption(), "1/1");
    // The first row's detail.
    EXPECT_EQ(f.v.LblShowName->caption(), QStringLiteral("翠屏雀周末赛"));
    EXPECT_EQ(f.v.LblShowName->tag, "1");
    EXPECT_EQ(f.t.showMatch->iCaption(), QStringLiteral("翠屏雀快速赛"));
}

TEST(MatchConfig, InitMatchDataKeepsWhatANewLoginKeeps)
{
    MatchFixture f;
    f.loadConfig();
    f.addInstance(257, "22:00:00");
    // Login-independent state is set here: leaving, last shown match, match type and goods.
    // initMatchData must keep all of it while it clears the configuration state.
    f.s.isLeaving = true;
    f.s.lastShowMatch = 5;
    f.s.G_MatchType = 1;
    f.c.rewards.goods.GoodsInventory.push_back({3, 5, 1});
    f.c.rewards.goods.GoodsBag.push_back({3, 5, 1});
    const int goods = f.c.rewards.goods.GoodsCount;
    initMatchData(f.t);
    EXPECT_EQ(f.s.AllMatchNum, 0);
    EXPECT_EQ(f.s.AllMatch.size(), 1u);
    EXPECT_EQ(f.s.CurMatchNum, 0);
    EXPECT_FALSE(f.s.MatchFileLoaded || f.s.MatchXmlLoaded || f.s.MatchListShown || f.s.MatchDownloading);
    EXPECT_TRUE(f.s.MatchInfoUrl.isEmpty() && f.s.Md5_Server.isEmpty());
    EXPECT_EQ(f.s.TickerTexts.size(), 1u);
    EXPECT_TRUE(f.s.isLeaving);
    EXPECT_EQ(f.s.lastShowMatch, 5);
    EXPECT_EQ(f.s.G_MatchType, 1);
    EXPECT_EQ(f.c.rewards.goods.GoodsInventory.size(), 1u);
    EXPECT_EQ(f.c.rewards.goods.GoodsBag.size(), 1u);
    EXPECT_EQ(f.c.rewards.goods.GoodsCount, goods);
}

TEST(MatchChannel, RequestsAndTheTable)
{
    MatchFixture f;
    TransportState& tr = f.c.connection.transport;
    // EchoStamp holds 7 and 9, yet block 72 is zero everywhere except its command and id, so
    // neither value shows up in it.
    tr.EchoStamp = {7, 9};
    const int before = tr.SendRing.waiting();
    f.fp.clock.ms = 4242;
    ASSERT_TRUE(Send72(f.t, 258));
    // Each send queues one PacketSize block, and the clock value 4242 is stamped into
    // TimeRequestTick.
    ASSERT_TRUE(Send81(f.t));
    EXPECT_EQ(f.s.TimeRequestTick, 4242);
    EXPECT_EQ(tr.SendRing.waiting(), before + 2 * PacketSize);
    EXPECT_TRUE(tr.isSendPending);
    Packet p{};
    // Blocks queued before are skipped, so popBlock yields the 72 block.
    tr.SendRing.take(before);
    ASSERT_TRUE(tr.SendRing.popBlock(p));
    for (int i = 0; i < PacketSize; ++i)
        EXPECT_EQ(p[i], i == 3 ? 72 : i == 16 ? 2 : i == 17 ? 1 : 0) << i;

    // The branch by byte 3 alone; 76, 84 and 96-99 have none.
    for (int cmd : {76, 84, 96, 97, 98, 99})
        EXPECT_EQ(MatchHandlerFor(cmd), nullptr) << cmd;
    EXPECT_EQ(MatchHandlerFor(80), &OnMatchConfig);
    EXPECT_EQ(MatchHandlerFor(94), &OnPrizeWinners);
    f.s.MatchFileLoaded = true;
    // Command 96 has no handler, so its bytes change nothing.
    f.send(BlockBuilder(96).bytes(16, {1, 2, 3}).packet());
    EXPECT_TRUE(f.s.MatchFileLoaded);
    // cmdHigh(9) fills byte 2, but command 80 is still handled, since only byte 3 picks the
    // handler.
    f.send(BlockBuilder(80).cmdHigh(9).packet()); // an empty URL, whatever byte 2 holds
    EXPECT_FALSE(f.s.MatchFileLoaded);
}

} // namespace
} // namespace cpq::test
