// Playing a tournament through the channel: the instance list and the sign-ups, a run's
// start, places and end, the ranking pages, the champion, the server clock's pass and the
// panels' buttons.
#include "support/Names.h"
#include "MatchFixture.h"

#include "connection/Rings.h"
#include "tournament/MatchClock.h"
#include "tournament/MatchControls.h"
#include "tournament/MatchRanking.h"
#include "tournament/MatchTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace cpq::test {
namespace {

// The configuration, two instances (257 at 22:20, 258 at 22:50) and the own sign-ups in:
// the list shown, the server clock at T0.
struct PlayFixture : MatchFixture {
    std::vector<QString> lines;
    PlayFixture()
    {
        // Every system message is appended to lines in the order it is shown, so tests can check
        // the last line, a given index or the count.
        t.hooks.showSysMsg = [this](const QString& l) { lines.push_back(l); };
        // The own nickname is the name built from "我"; the ranking tests put that name in a page
        // to find the player's own place and score.
        t.hooks.ownNickname = [] { return nameOf(QStringLiteral("我")); };
        loadConfig();
        // Each brace holds an instance id, its start, a duration in seconds and a prize rate. The
        // first test reads 1800 back as "30分" and 3 as PrizeRate. The second instance starts 1800
        // s after the first.
        send(list82({{257, Start, 1800, 3}, {258, Start + 1800, 600, 2}}));
        // An empty own sign-up list completes the fixture's setup; the first test then expects
        // MatchListShown to be set.
        send(mine74({}));
        // Block 81 carries a server time as a little-endian 32-bit value at offset 16; here it
        // sets the server clock to T0.
        send(BlockBuilder(81).u32le(16, T0).packet());
        // Clock passes only advance the server time while in a game (see ClockPasses), so the
        // fixture starts in one.
        c.connection.pump.isInGame = true;
    }
    // Index 1 is the first listed instance (257) and index 2 the second (258), as every test here
    // uses them.
    MatchInstance& inst(int i) { return s.CurMatch.at(static_cast<std::size_t>(i)); }
    // Returns an empty string when nothing has been shown, so a comparison fails instead of
    // reading past the end of an empty vector.
    QString lastLine() const { return lines.empty() ? QString() : lines.back(); }
};

// Checks what the fixture's list produced, then that a row-less instance and an empty list undo
// it.
TEST(MatchPlay, TheListComesTogether)
{
    PlayFixture f;
    EXPECT_TRUE(f.s.MatchListShown);
    ASSERT_EQ(f.s.CurMatchNum, 2);
    EXPECT_EQ(f.inst(1).StratTime, "22:20:00");
    EXPECT_EQ(f.inst(1).StrDuration, QStringLiteral("30分"));
    EXPECT_EQ(f.inst(1).PrizeRate, 3);
    EXPECT_TRUE(f.v.ImgShowMatch->isVisible());
    EXPECT_EQ(f.v.ImgOpenMatchBtn->pictureId(), 1564);
    // The prize text of the first prize row before any sign-up answer; SignupAnswers expects a
    // different text once a count arrives.
    EXPECT_EQ(f.inst(1).PrizeTab[0][1], QStringLiteral("500金币+6个翡翠"));
    // An instance without a start makes no row; N = 0 switches the feature off.
    f.send(list82({{257, 0, 60, 0, true}}));
    EXPECT_EQ(f.inst(1).StratTime, "");
    // An empty list clears the loaded, shown and downloading flags and hides all three entry
    // buttons.
    f.send(list82({}));
    EXPECT_FALSE(f.s.MatchFileLoaded || f.s.MatchListShown || f.s.MatchDownloading);
    EXPECT_FALSE(f.v.ImgShowMatch->isVisible() || f.v.ImgShowSort->isVisible() || f.v.ImgOpenMatchBtn->isVisible());
}

// Each case gets a fresh fixture. A sign-up for the current start keeps 22:20:00. One for the
// announced next run (NextSecs set) moves StratTime there and keeps NextTime. A later start
// replaces StratTime, with Start + 7200 wrapping to 00:20:00. An earlier start changes nothing and
// leaves SignFlg at 0.
TEST(MatchPlay, SignupAnswers)
{
    struct Case {
        const char* what;
        std::uint32_t start;
        bool next;
        QString stratTime;
        std::uint8_t signFlg;
    } cases[] = {
        {"the current run", Start, false, "22:20:00", 1},
        {"the announced next run", Start + 3600, true, "23:20:00", 1},
        {"a later run", Start + 7200, false, "00:20:00", 1},
        {"an earlier run", Start - 600, false, "22:20:00", 0},
    };
    for (const Case& c : cases) {
        PlayFixture f;
        if (c.next) {
            f.inst(1).NextTime = "23:20:00";
            f.inst(1).NextSecs = Start + 3600;
        }
        // The third argument is the answer's result (1 here, 0 for the refusal below), followed by
        // a count of 5, a 10 and the text shown after the colon.
        f.send(signup72(257, c.start, 1, 5, 10, "报名成功"));
        EXPECT_EQ(f.inst(1).StratTime, c.stratTime) << c.what;
        EXPECT_EQ(f.inst(1).SignFlg, c.signFlg) << c.what;
        if (c.signFlg) {
            EXPECT_EQ(f.inst(1).SignNum, 5) << c.what;
            // The prize text differs from the fixture's, so an accepted sign-up rewrites the prize
            // table from the numbers it carries.
            EXPECT_EQ(f.inst(1).PrizeTab[0][1], QStringLiteral("500金币+20个翡翠")) << c.what;
        }
        if (c.next)
            EXPECT_EQ(f.inst(1).NextTime, "23:20:00");
        // The line is always built from the start in the packet, formatted by TimeNumToStr,
        // whichever case applies.
        EXPECT_EQ(f.lastLine(), QStringLiteral("报名(") + TimeNumToStr(c.start, 1, 1) + QStringLiteral(")：报名成功"));
    }
    PlayFixture f;
    f.send(signup72(257, Start, 0, 5, 10, "人满了"));
    EXPECT_EQ(f.inst(1).SignFlg, 0);
    EXPECT_EQ(f.lastLine(), QStringLiteral("报名(22:20:00)：人满了"));
    f.inst(1).SignFlg = 1;
    // Block 73 carries the instance id at 16, a 1 at 20, a byte 1 at 24 and GBK text from 25. It
    // clears SignFlg and shows the text on its own.
    f.send(BlockBuilder(73).u32le(16, 257).u32le(20, 1).byte(24, 1).gbk(25, "已退出").packet());
    EXPECT_EQ(f.inst(1).SignFlg, 0);
    EXPECT_EQ(f.lastLine(), QStringLiteral("已退出"));
    // With the list hidden, the test expects a sign-up answer to leave MatchFileLoaded false.
    f.s.MatchListShown = false;
    f.send(signup72(257, Start, 1, 5, 10, "x"));
    EXPECT_FALSE(f.s.MatchFileLoaded);
}

TEST(MatchPlay, OwnSignups)
{
    PlayFixture f;
    // The entry for 257 starts an hour before the listed run. It becomes the current run, and the
    // listed 22:20:00 with its 1800 s becomes the next run. The entry for 258 with 2 gives State 1
    // and tags the ranking button with 258.
    f.send(mine74({{257, Start - 3600, 0}, {258, Start + 1800, 2}}));
    EXPECT_EQ(f.inst(1).StratTime, "21:20:00");
    EXPECT_EQ(f.inst(1).NextTime, "22:20:00");
    EXPECT_EQ(f.inst(1).NextDuration, 1800);
    EXPECT_EQ(f.inst(1).NextStrDuration, QStringLiteral("30分"));
    EXPECT_EQ(f.inst(2).State, 1);
    EXPECT_TRUE(f.v.ImgShowSort->isVisible());
    EXPECT_EQ(f.v.ListSort->tag, "258");
    // A new instance list clears every sign-up.
    f.send(list82({{257, Start, 1800, 3}}));
    EXPECT_EQ(f.inst(1).SignFlg, 0);
}

TEST(MatchPlay, NextRunAndUpdates)
{
    PlayFixture f;
    // Set beforehand so the next assertion shows that block 83 clears it.
    f.s.getCmd75_3 = 1;
    // Block 83 carries an id, a next start and a duration. Without a sign-up, the current start
    // stays and only the next run is set.
    f.send(BlockBuilder(83).u32le(16, 257).u32le(20, Start + 3600).u32le(24, 900).packet());
    EXPECT_EQ(f.inst(1).StratTime, "22:20:00");
    EXPECT_EQ(f.inst(1).NextTime, "23:20:00");
    EXPECT_EQ(f.s.getCmd75_3, 0);
    f.inst(1).SignFlg = 1;
    // Once signed up, the same block replaces the current run: Start + 7200 gives 00:20:00,
    // SignFlg drops to 0 and Duration becomes 900.
    f.send(BlockBuilder(83).u32le(16, 257).u32le(20, Start + 7200).u32le(24, 900).packet());
    EXPECT_EQ(f.inst(1).StratTime, "00:20:00");
    EXPECT_EQ(f.inst(1).SignFlg, 0);
    EXPECT_EQ(f.inst(1).Duration, 900);
    // Block 87: the byte at 24 is read as the next run's sign-up count.
    f.send(BlockBuilder(87).u32le(16, 258).u32le(20, Start).byte(24, 9).u32le(26, 0).packet());
    EXPECT_EQ(f.inst(2).NextSignNum, 9);
    // Block 90 carries the automatic sign-up lead in seconds.
    f.send(BlockBuilder(90).u32le(16, 120).packet());
    EXPECT_EQ(f.s.AutoSignupLead, 120);
}

TEST(MatchPlay, ARunFromStartToEnd)
{
    PlayFixture f;
    f.send(signup72(257, Start, 1, 5, 0, "报名成功"));
    f.inst(1).NextTime = "23:20:00";
    f.inst(1).NextSecs = Start + 3600;
    f.inst(1).NextDuration = 600;
    // State 1 starts the run and shows the ranking button tagged with its id. The start line is
    // second to last because another line follows it.
    f.send(state75(257, Start, 1, "开始"));
    EXPECT_EQ(f.inst(1).State, 1);
    EXPECT_TRUE(f.v.ImgShowSort->isVisible());
    EXPECT_EQ(f.v.ListSort->tag, "257");
    EXPECT_EQ(f.lines[f.lines.size() - 2], QStringLiteral("22:20:00比赛开始了！"));

    // Type 77 is a live place and score: caption 0 reads place/sign-ups (3/5), caption 1 the
    // score.
    f.send(rank77(77, 257, Start, 3, 120));
    EXPECT_EQ(f.v.LblSortInfo(0).caption(), "3/5");
    EXPECT_EQ(f.v.LblSortInfo(1).caption(), "120");
    // Place 0 keeps the previous place, 3, while the score still updates to -30.
    f.send(rank77(77, 257, Start, 0, -30));
    EXPECT_EQ(f.inst(1).Place, 3);
    EXPECT_EQ(f.v.LblSortInfo(1).caption(), "-30");

    // Page 1 with three names gives four entries, one more than the names, as six names give seven
    // in RankingPages.
    f.send(ranking79(257, Start, 1, {{"甲", 300}, {"乙", 200}, {"我", 120}}));
    EXPECT_EQ(f.inst(1).RankList.size(), 4u);
    f.send(rank77(77, 257, Start, 3, 120));
    // Caption 2 is the gap to first place: 300 - 120 = 180.
    EXPECT_EQ(f.v.LblSortInfo(2).caption(), "180");

    f.lines.clear();
    // Type 78 is the final place. Place 1 yields a congratulation line and a prize line.
    f.send(rank77(78, 257, Start, 1, 300));
    ASSERT_GE(f.lines.size(), 2u);
    EXPECT_EQ(f.lines[0], QStringLiteral("恭喜您在22:20:00开始的比赛中取得第1名!"));
    EXPECT_EQ(f.lines[1], QStringLiteral("获得500金币+6个翡翠!"));
    f.lines.clear();
    // A final place of 0 shows "无排名" and adds no line.
    f.send(rank77(78, 257, Start, 0, 0));
    EXPECT_EQ(f.v.LblSortInfo(0).caption(), QStringLiteral("无排名"));
    EXPECT_TRUE(f.lines.empty());

    // State 2 ends the run. Its start moves to EndedStratTime, the next run (23:20:00) becomes
    // current, and State and SignFlg return to 0.
    f.send(state75(257, Start, 2));
    EXPECT_EQ(f.lines.front(), QStringLiteral("22:20:00比赛结束了！"));
    EXPECT_EQ(f.inst(1).EndedStratTime, "22:20:00");
    EXPECT_EQ(f.inst(1).StratTime, "23:20:00");
    EXPECT_EQ(f.inst(1).State, 0);
    EXPECT_EQ(f.inst(1).SignFlg, 0);

    // The champion: three lines, the run listed as finished with its card.
    f.lines.clear();
    // Block 89: id at 16, start at 20, the champion's name as GBK at 24 and the prize as GBK at
    // 56. Only the first two of the three lines are checked.
    f.send(BlockBuilder(89).u32le(16, 257).u32le(20, Start).gbk(24, "雀神").gbk(56, "500金币").packet());
    ASSERT_EQ(f.lines.size(), 3u);
    EXPECT_EQ(f.lines[0], QStringLiteral("冠军(22:20:00)：雀神"));
    EXPECT_EQ(f.lines[1], QStringLiteral("冠军奖励：500金币"));
    EXPECT_TRUE(f.inst(1).CLastFlg);
    // Three shown entries where the list had two: the finished run is shown alongside.
    EXPECT_EQ(f.s.CurMatchShowNum, 3);

    // State 3 takes the ranking button away.
    f.send(state75(257, Start + 3600, 3));
    EXPECT_FALSE(f.v.ImgShowSort->isVisible());
}

TEST(MatchPlay, StartWithoutSignupDropsTheRun)
{
    PlayFixture f;
    // State 1 without a sign-up clears the run's start and leaves getCmd75_3 at 0.
    f.send(state75(257, Start, 1));
    EXPECT_EQ(f.inst(1).StratTime, "");
    EXPECT_EQ(f.s.getCmd75_3, 0);
    // With no current start, the next-run block fills StratTime itself.
    f.send(BlockBuilder(83).u32le(16, 257).u32le(20, Start + 3600).u32le(24, 900).packet());
    EXPECT_EQ(f.inst(1).StratTime, "23:20:00");
    // State 4 is stored on the instance and copied into getCmd75_3.
    f.send(state75(258, Start + 1800, 4));
    EXPECT_EQ(f.inst(2).State, 4);
    EXPECT_EQ(f.s.getCmd75_3, 4);
}

TEST(MatchPlay, ClockPasses)
{
    PlayFixture f;
    // The fake clock in milliseconds; passes compare it with their own ticks.
    f.fp.clock.ms = 100000;
    f.send(BlockBuilder(81).u32le(16, T0).packet());
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.v.LblServerTime->caption(), "2023-11-14 22:13:20");
    // 1999 ms adds one whole second and keeps 999 ms, so the next single millisecond completes the
    // second second.
    f.fp.clock.ms += 1999;
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.s.ServerTime, static_cast<std::int32_t>(T0 + 1));
    f.fp.clock.ms += 1;
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.s.ServerTime, static_cast<std::int32_t>(T0 + 2)); // the 999 ms carried
    // No pass outside a game.
    f.c.connection.pump.isInGame = false;
    f.fp.clock.ms += 5000;
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.s.ServerTime, static_cast<std::int32_t>(T0 + 2));
}

TEST(MatchPlay, AutomaticSignupAtItsLead)
{
    PlayFixture f;
    f.fp.clock.ms = 100000;
    // Lead of 400 s. Setting the server time to T0 - 1 puts it 401 s before the first run's start,
    // so the first run starts 400 s after T0.
    f.send(BlockBuilder(90).u32le(16, 400).packet());
    f.send(BlockBuilder(81).u32le(16, T0 - 1).packet());
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.sent(72), 0); // 401 s before the start
    f.fp.clock.ms += 1000;
    // After one more second, 400 s remain, equal to the lead, and one sign-up (block 72) goes out.
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.sent(72), 1); // exactly the lead
    f.fp.clock.ms += 1000;
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.sent(72), 1); // once
}

TEST(MatchPlay, RankingPages)
{
    PlayFixture f;
    f.send(signup72(257, Start, 1, 5, 0, "ok"));
    f.send(state75(257, Start, 1));
    // The geometry the panel has after its zoom, so the grabbed image covers the rows read below.
    f.v.Pic_sortDetail->setGeometry(0, 0, 620, 400); // as the zoom leaves it
    f.v.Pic_sortDetail->show();
    std::vector<std::pair<QString, int>> six;
    for (int k = 1; k <= 6; ++k)
        six.push_back({QStringLiteral("p%1").arg(k), 100 - k});
    f.send(ranking79(257, Start, 1, six));
    // Six places plus the header fit one page, so no down-page button.
    EXPECT_FALSE(f.v.ImgDownpage(1).isVisible());
    f.send(ranking79(257, Start, 7, six));
    // Places 7 to 12 appended: 1 + 12 entries, two pages.
    EXPECT_EQ(f.inst(1).RankList.size(), 13u);
    EXPECT_TRUE(f.v.ImgDownpage(1).isVisible());
    EXPECT_EQ(f.v.LblshowPage(1).caption(), "1/2");
    // What the panel shows: the header and each place in its colour (places 1, 2, 3, then
    // white), one row each, the place, the name and the score in their columns.
    // The colour of the text in each row's cell of a column: of the palette below, the one
    // the cell's most distinct pixel leans to from the cell's ground; 0 for an empty cell.
    const QRgb head = qRgb(0, 0xFE, 0xFF) & 0xFFFFFF, first = qRgb(0xFF, 0xE5, 0) & 0xFFFFFF,
               second = qRgb(3, 0xFF, 0) & 0xFFFFFF, white = 0xFFFFFF;
    // Grabs the panel and samples a 40-pixel-wide strip per row. The column's x is SortLeft plus
    // the widths of the earlier columns. Rows 0 to 10 start at SortTop and are SortRowHeight
    // apart.
    const auto rowsOf = [&](int column) {
        const QImage shot = f.v.Pic_sortDetail->surface()->grab().toImage();
        std::vector<QRgb> colours;
        double x = f.s.SortLeft;
        for (int c = 0; c < column; ++c)
            x += f.s.SortColWidth[static_cast<std::size_t>(c)];
        for (int row = 0; row <= 10; ++row) {
            std::map<QRgb, int> counts;
            const int top = static_cast<int>(f.s.SortTop) + row * f.s.SortRowHeight;
            for (int y = top; y < top + f.s.SortRowHeight; ++y)
                for (int px = static_cast<int>(x); px < static_cast<int>(x) + 40; ++px)
                    ++counts[shot.pixel(px, y) & 0xFFFFFF];
            // The most frequent colour in the cell is taken as the ground.
            const QRgb ground =
                std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
            const auto away = [ground](QRgb c) {
                return std::array<double, 3>{double(qRed(c) - qRed(ground)), double(qGreen(c) - qGreen(ground)),
                                             double(qBlue(c) - qBlue(ground))};
            };
            const auto norm = [](const std::array<double, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
            std::array<double, 3> ink{};
            // The ink is the pixel colour farthest from the ground in RGB distance.
            for (const auto& [c, n] : counts)
                if (norm(away(c)) > norm(ink))
                    ink = away(c);
            QRgb leans = 0;
            double best = 0;
            // An ink within 80 of the ground counts as an empty cell (0). Otherwise the palette
            // colour whose direction from the ground has the largest positive cosine with the
            // ink's direction wins. Direction rather than distance tells apart text of different
            // hues drawn at different strengths.
            if (norm(ink) > 80)
                for (QRgb p : {head, first, second, white}) {
                    const auto v = away(p);
                    const double cosine = (v[0] * ink[0] + v[1] * ink[1] + v[2] * ink[2]) / (norm(v) * norm(ink));
                    if (cosine > best)
                        best = cosine, leans = p;
                }
            colours.push_back(leans);
        }
        return colours;
    };
    // Header, places 1 to 10; the place-3 row is expected in the header's colour, as the test's
    // comment says.
    const std::vector<QRgb> page1{head, first, second, head, white, white, white, white, white, white, white};
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(rowsOf(column), page1) << "column " << column;
    // The second page holds the header and places 11 and 12; the rows below read as empty.
    ImgDownpage_Click(f.t, 1);
    EXPECT_EQ(f.v.LblshowPage(1).caption(), "2/2");
    // Places 11 and 12, white, and nothing under them.
    EXPECT_EQ(rowsOf(0), (std::vector<QRgb>{head, white, white, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Places 1-6 again cut the list to six.
    f.send(ranking79(257, Start, 1, six));
    EXPECT_EQ(f.inst(1).RankList.size(), 7u);
    // The own nickname found at place 7.
    f.send(ranking79(257, Start, 7, {{"我", 42}}));
    EXPECT_EQ(f.inst(1).Place, 7);
    EXPECT_EQ(f.inst(1).MyScore, 42);
}

TEST(MatchPlay, PanelButtons)
{
    PlayFixture f;
    // Opening starts a zoom; ten steps are enough here for the panel to be visible.
    ImgShowMatch_MouseDown(f.t);
    for (int i = 0; i < 10; ++i)
        f.t.matchZoom.step();
    EXPECT_TRUE(f.v.Pic_matchDetail->isVisible());
    EXPECT_EQ(f.s.lastShowMatch, 0);
    EXPECT_EQ(f.v.LblShowName->tag, "1");
    // A sign-up click sends one block 72, disables the button and switches its picture and tag
    // until an answer arrives.
    ImgSign_Click(f.t);
    EXPECT_EQ(f.sent(72), 1);
    EXPECT_FALSE(f.v.ImgSign->isEnabled());
    EXPECT_EQ(f.v.ImgSign->pictureId(), 1544);
    EXPECT_EQ(f.v.ImgSign->tag, "2");
    ImgShowMatch_MouseDown(f.t);
    EXPECT_FALSE(f.v.Pic_matchDetail->isVisible());
    // The toggle hides the entry button and takes its place.
    ImgOpenMatchBtn_MouseUp(f.t);
    EXPECT_FALSE(f.v.ImgShowMatch->isVisible());
    EXPECT_DOUBLE_EQ(f.v.ImgOpenMatchBtn->left(), 3);
    EXPECT_EQ(f.v.ImgOpenMatchBtn->pictureId(), 1562);
    ImgOpenMatchBtn_MouseUp(f.t);
    EXPECT_TRUE(f.v.ImgShowMatch->isVisible());
    EXPECT_DOUBLE_EQ(f.v.ImgOpenMatchBtn->left(), 97);
}

TEST(MatchPlay, ClockCoolDownRequestsAndTicker)
{
    PlayFixture f;
    f.fp.clock.ms = 100000;
    f.send(BlockBuilder(81).u32le(16, T0).packet());
    // The ranking refresh comes back at 15500 ms, not 15499, with the panel open.
    f.v.Pic_sortDetail->show();
    f.v.ImgRefresh->show();
    f.v.ImgRefresh->setEnabled(false);
    // The refresh button stays disabled until 15500 ms have passed since RankRefreshTick while the
    // panel is open.
    f.s.RankRefreshTick = 100000;
    f.fp.clock.ms = 100000 + 15499;
    RefreshMatchTimer(f.t);
    EXPECT_FALSE(f.v.ImgRefresh->isEnabled());
    f.fp.clock.ms = 100000 + 15500 + 1000;
    // Moving the tick to 101000 with the clock at 116500 makes exactly 15500 ms, the first value
    // that re-enables the button and resets the tick to 0.
    f.s.RankRefreshTick = 100000 + 1000;
    RefreshMatchTimer(f.t);
    EXPECT_TRUE(f.v.ImgRefresh->isEnabled());
    EXPECT_EQ(f.v.ImgRefresh->pictureId(), 1552);
    EXPECT_EQ(f.s.RankRefreshTick, 0);
    f.v.Pic_sortDetail->hide();

    // The ticker: three texts without a sign-up, four once signed up.
    EXPECT_EQ(f.s.TickerTexts.size(), 3u);
    // The prize text is shortened with "..." for the ticker.
    EXPECT_EQ(f.s.TickerTexts[1], QStringLiteral("500金币+翡..."));
    f.send(signup72(257, Start, 1, 5, 0, "ok"));
    f.fp.clock.ms += 1000;
    RefreshMatchTimer(f.t);
    ASSERT_EQ(f.s.TickerTexts.size(), 4u);
    // 398 s rounds up to 7 minutes (398 / 60 ≈ 6.6).
    EXPECT_EQ(f.s.TickerTexts[2], QStringLiteral("剩7分开始")); // 398 s before 22:20:00
    EXPECT_EQ(f.t.showMatch->iCaption(), QStringLiteral("翠屏雀快速赛"));

    // The time request: only in a pass that reaches the open list page, after 180000 ms.
    f.v.Pic_matchDetail->show();
    f.v.Pic_matchDetail->tag = "1";
    // The request is due only after more than 180000 ms from this tick, and only in a pass that
    // reaches the open list page (detail panel shown, tag "1").
    const std::int32_t sync = f.s.ServerTimeSyncTick;
    f.fp.clock.ms = sync + 180000;
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.sent(81), 0);
    f.fp.clock.ms = sync + 181001;
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.sent(81), 1);
    f.fp.clock.ms += 1000;
    RefreshMatchTimer(f.t);
    // While a request is outstanding, no second one is sent.
    EXPECT_EQ(f.sent(81), 1); // one outstanding at a time
}

// A time request that the full send ring refused is not outstanding: the next pass asks again.
TEST(MatchPlay, ATimeRequestRefusedByAFullRingIsAskedAgain)
{
    PlayFixture f;
    TransportState& tr = f.c.connection.transport;
    f.fp.clock.ms = 100000;
    f.send(BlockBuilder(81).u32le(16, T0).packet());
    f.v.Pic_matchDetail->show();
    f.v.Pic_matchDetail->tag = "1";
    // A block whose byte 3 is 24; appending it until AppendSendBlock returns false fills the send
    // ring.
    Packet filler{};
    filler[3] = 24;
    while (AppendSendBlock(tr, filler)) {
    }
    f.fp.clock.ms = 100000 + 181001;
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.sent(81), 0);
    // A refused request leaves TimeRequestTick at 0, so it does not count as outstanding.
    EXPECT_EQ(f.s.TimeRequestTick, 0);
    // ServerTimeStepTick moved, which shows the pass itself ran despite the refusal.
    EXPECT_GT(f.s.ServerTimeStepTick, 100000); // the pass ran

    // The ring has room again.
    Packet p{};
    // Popping one block frees room, and the next pass sends the request and records its tick.
    ASSERT_TRUE(tr.SendRing.popBlock(p));
    f.fp.clock.ms += 1000;
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.sent(81), 1);
    EXPECT_NE(f.s.TimeRequestTick, 0);
}

TEST(MatchPlay, TickerOfARunningRun)
{
    PlayFixture f;
    f.fp.clock.ms = 100000;
    f.send(BlockBuilder(81).u32le(16, T0).packet());
    f.send(signup72(257, Start, 1, 5, 0, "ok"));
    RefreshMatchTimer(f.t);
    ASSERT_EQ(f.s.TickerTexts.size(), 4u);
    f.fp.clock.ms += 14500;
    // 14500 ms after the first pass the shown text has turned to the sign-up count.
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.t.showMatch->iCaption(), QStringLiteral("5人已报名"));

    // The run starts: five texts, the rotation starts again at the first.
    f.send(state75(257, Start, 1));
    f.send(rank77(77, 257, Start, 3, 340));
    f.fp.clock.ms += 1000;
    RefreshMatchTimer(f.t);
    ASSERT_EQ(f.s.TickerTexts.size(), 5u);
    EXPECT_EQ(f.t.showMatch->iCaption(), QStringLiteral("翠屏雀快速赛"));
    EXPECT_EQ(f.s.TickerTexts[1], QStringLiteral("340积分"));
    EXPECT_EQ(f.s.TickerTexts[2], QStringLiteral("第3名"));
    EXPECT_EQ(f.s.TickerTexts[4], QStringLiteral("点击查看排名"));
    // The shown text turns every 14500 ms, not sooner.
    f.fp.clock.ms += 14000;
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.t.showMatch->iCaption(), QStringLiteral("翠屏雀快速赛"));
    f.fp.clock.ms += 1000;
    RefreshMatchTimer(f.t);
    EXPECT_EQ(f.t.showMatch->iCaption(), QStringLiteral("340积分"));

    // The minutes left of a 30-minute run, rounded up; none left reads one.
    const struct {
        std::uint32_t elapsed;
        const char* text;
    } cases[] = {{1740, "剩1分结束"}, {1739, "剩2分结束"}, {1800, "剩1分结束"}, {1805, "剩1分结束"}, {0, "剩30分结束"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // Each case also advances the fake clock so the pass runs and rebuilds the texts.
        f.fp.clock.ms += 1000;
        f.send(BlockBuilder(81).u32le(16, Start + c.elapsed).packet());
        RefreshMatchTimer(f.t);
        EXPECT_EQ(f.s.TickerTexts.at(3), QString::fromUtf8(c.text));
    }
}

TEST(MatchPlay, RunAfterMidnightCountsDown)
{
    PlayFixture f;
    // Seen at 23:55:00, a run at 00:05:00 the next day starts in 600 s.
    const std::uint32_t now = 1700006100;    // 2023-11-14 23:55:00
    const std::uint32_t start = now + 600; // 00:05:00
    f.send(list82({{257, start, 1800, 3}}));
    f.send(mine74({}));
    f.fp.clock.ms = 5000;
    f.send(BlockBuilder(81).u32le(16, now).packet());
    // The start reads 00:05:00 yet must count 600 s ahead, not be taken as a time earlier than
    // now.
    RefreshMatchTimer(f.t);
    ASSERT_EQ(f.s.CurMatchShowNum, 1);
    EXPECT_EQ(f.s.CurMatchShow[1].StratTime, "00:05:00");
    EXPECT_EQ(f.s.CurMatchShow[1].SecondsLeft, 600);
}

TEST(MatchPlay, Roster47)
{
    PlayFixture f;
    // Enabled beforehand to show that the roster block leaves it enabled.
    f.c.connection.pump.TimerKeepAlive.setEnabled(true);
    f.c.dispatcher.state.SeatInfoCount = 2;
    f.c.connection.transport.SeatNames[1] = nameOf(LiSi);
    BlockBuilder b(47);
    // Block 47: 4000 at 16 and 5 at 24. Entries of 28 bytes start at 28, each a 16-byte name, then
    // a score at +20 and a place at +24. Entry 2 thus puts 102 at 104 and 3 at 108.
    b.u32le(16, 4000).u32le(24, 5);
    for (int k = 0; k < 4; ++k)
        b.bytes(28 + 28 * k, QByteArray(16, static_cast<char>('a' + k))).u32le(48 + 28 * k, 100 + k).u32le(52 + 28 * k, k + 1);
    Message m;
    m.raw = b.packet();
    MsgDecode_47(f.t, m);
    EXPECT_EQ(f.v.lbl_matchinfo(2).caption(), "4000");
    EXPECT_EQ(f.s.MatchRoster[0].Name, UserName(QByteArray(16, 'a')));
    EXPECT_EQ(f.s.MatchRoster[2].Score, 102);
    EXPECT_EQ(f.s.MatchRoster[2].Place, 3);
    // Decoding the roster resets SeatInfoCount and clears the stored seat name.
    EXPECT_EQ(f.c.dispatcher.state.SeatInfoCount, 0);
    EXPECT_TRUE(f.c.connection.transport.SeatNames[1].isEmpty());
    EXPECT_TRUE(f.c.connection.pump.TimerKeepAlive.enabled()); // an ordinary table
}

// The ranking panel as the player sees it, opened by its button during a run. Set
// CPQ_SHOT_DIR to keep the picture.
TEST(MatchPlay, RankingPanelRender)
{
    PlayFixture f;
    // Twelve sign-ups, so the live place later reads 3/12.
    f.send(signup72(257, Start, 1, 12, 0, "ok"));
    f.send(state75(257, Start, 1));
    std::vector<std::pair<QString, int>> rows;
    for (int k = 1; k <= 6; ++k)
        rows.push_back({k == 3 ? QStringLiteral("我") : QStringLiteral("玩家%1").arg(k), 400 - 20 * k});
    f.send(ranking79(257, Start, 1, rows));
    f.send(ranking79(257, Start, 7, rows));
    f.send(rank77(77, 257, Start, 3, 340));
    // Opening the ranking panel and finishing its zoom sends exactly one ranking request (block
    // 79).
    ImgShowSort_MouseDown(f.t);
    for (int i = 0; i < 10; ++i)
        f.t.sortZoom.step();
    EXPECT_TRUE(f.v.Pic_sortDetail->isVisible());
    EXPECT_EQ(f.s.lastShowSort, 0);
    EXPECT_EQ(f.v.LblshowPage(1).caption(), "1/2");
    EXPECT_EQ(f.v.LblSortInfo(0).caption(), "3/12");
    EXPECT_EQ(f.v.LblSortInfo(4).caption(), QStringLiteral("比赛规则：积分高者胜"));
    EXPECT_EQ(f.v.ImgRefresh->pictureId(), 1554);
    EXPECT_EQ(f.sent(79), 1);
    // A picture is saved only when the directory variable is set, so a normal run writes nothing.
    const QString dir = qEnvironmentVariable("CPQ_SHOT_DIR");
    if (!dir.isEmpty()) {
        f.c.form.show();
        EXPECT_TRUE(f.c.form.surface()->grab().save(dir + "/ranking-panel.png"));
    }
}

} // namespace
} // namespace cpq::test
