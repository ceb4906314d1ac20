// The match panel: its construction at both screen sizes, the list's pages, rows and
// result card, the detail of a match, and the zoom that opens a panel.
#include "MatchFixture.h"

#include "controls/MoveWord.h"
#include "tournament/MatchConfig.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// Compares the control's position exactly; `what` names the control in the failure message.
void expectAt(const kit::Control& c, double left, double top, const char* what)
{
    EXPECT_DOUBLE_EQ(c.left(), left) << what;
    EXPECT_DOUBLE_EQ(c.top(), top) << what;
}

TEST(MatchPanel, ConstructionAtBothScreenSizes)
{
    // Each screen size gets its own fixture, so the two layouts share no state. At 800×600 both
    // scale factors are 0.78125 (800/1024 and 600/768). Only the entry buttons and the ticker are
    // scaled; rows, headings and card lines keep their 1024×768 coordinates.
    for (QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        MatchFixture f(screen);
        const bool small = screen.width() < 1024;
        const double sx = small ? 800.0 / 1024 : 1.0;
        const double sy = small ? 600.0 / 768 : 1.0;
        initMatchUI(f.t);
        MatchView& v = f.v;
        ASSERT_EQ(v.ImgMatch.count(), 5);
        for (int k = 0; k < 5; ++k) {
            // Rows are 65 apart, starting at 55. On the small screen only the time-left and player
            // labels sit 2 lower, so row 1's are at 152 instead of 150.
            expectAt(v.ImgMatch(k), 15, 55 + 65 * k, "row");
            EXPECT_DOUBLE_EQ(v.LblMathName(k).left(), 25);
            EXPECT_DOUBLE_EQ(v.LblMathName(k).top(), 60 + 65 * k);
            EXPECT_DOUBLE_EQ(v.LblMathName(k).width(), 175);
            EXPECT_DOUBLE_EQ(v.LblMathName(k).height(), 25);
            EXPECT_DOUBLE_EQ(v.LblMathStart(k).left(), 202);
            expectAt(v.LblMathLeft(k), 25, 85 + 65 * k + (small ? 2 : 0), "time left");
            expectAt(v.LblMathNum(k), 202, 85 + 65 * k + (small ? 2 : 0), "players");
        }
        // The values start where the headings ended in the design font, before the headings
        // changed to 宋体 10, and are not aligned again.
        for (int k = 0; k < 4; ++k) {
            expectAt(v.LblShowTip(k), 377, 53 + 18 * k, "heading");
            EXPECT_DOUBLE_EQ(v.LblShowInfo(k).left(), v.LblShowInfo(0).left());
            EXPECT_DOUBLE_EQ(v.LblShowInfo(k).top(), 53 + 18 * k);
        }
        EXPECT_GT(v.LblShowInfo(0).left(), 377);
        EXPECT_EQ(v.LblShowTip(0).font().size, 10);
        // At 800×600 the entry button lands at (2.34375, 170.3125). The toggle sits one 94-pixel
        // button width to its right. The ranking entry sits 36 + 2·sy lower, at 207.875.
        expectAt(*v.ImgShowMatch, 3 * sx, 218 * sy, "entry");
        expectAt(*v.ImgOpenMatchBtn, 3 * sx + 94, 218 * sy, "toggle");
        expectAt(*v.ImgShowSort, 3 * sx, 218 * sy + 36 + 2 * sy, "ranking entry");
        EXPECT_DOUBLE_EQ(v.ImgShowMatch->width(), 94);
        auto* marquee = dynamic_cast<MoveWord*>(f.c.form.chat.moveWord1->content());
        // The font size is checked only when the ticker's content is a MoveWord; the ticker's own
        // position is checked either way.
        if (marquee)
            EXPECT_EQ(marquee->font().size, small ? 10 : 12);
        expectAt(*f.c.form.chat.moveWord1, 156 * sx, 97 * sy, "ticker");
        for (int i = 3; i <= 6; ++i)
            expectAt(v.LblInfoLMatch(i), 96, 60 + 27 * (i - 3), "card line");
        expectAt(v.LblshowPage(1), 280, 282, "ranking page text");
        EXPECT_FALSE(v.ImgOpenMatchBtn->isVisible());
        EXPECT_FALSE(v.ImgOpenMatchBtn->isEnabled());
        EXPECT_EQ(v.ImgUppage(0).pictureId(), 1537);
        EXPECT_EQ(v.ImgRefresh->tag, "2");
        EXPECT_EQ(v.LblshowPage(0).caption(), "1/1");
    }
}

TEST(MatchPanel, ASecondCallCreatesNothingAndClears)
{
    MatchFixture f;
    f.loadConfig();
    f.addInstance(257, "22:00:00");
    std::int16_t page = 1;
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    ShowMatchDetail(f.t, 1);
    ASSERT_FALSE(f.v.LblPrizeInfo(0).caption().isEmpty());
    // The prize-line count is taken after a detail was shown. The second initMatchUI must keep
    // exactly that many lines, only blanking and hiding them.
    const int prizeLines = f.v.LblPrizeInfo.count();
    initMatchUI(f.t);
    EXPECT_EQ(f.v.ImgMatch.count(), 5);
    EXPECT_EQ(f.v.LblShowTip.count(), 4);
    EXPECT_EQ(f.v.LblInfoLMatch.count(), 7);
    EXPECT_EQ(f.v.LblPrizeInfo.count(), prizeLines);
    EXPECT_EQ(f.v.LblMathName(0).caption(), "");
    EXPECT_EQ(f.v.LblShowName->caption(), "");
    EXPECT_EQ(f.v.LblShowInfo(0).caption(), "");
    for (kit::LabelItem* l : f.v.LblPrizeInfo.all()) {
        EXPECT_EQ(l->caption(), "");
        EXPECT_FALSE(l->isVisible());
    }
    EXPECT_EQ(f.v.Pic_matchDetail->tag, "");
}

TEST(MatchPanel, ListPages)
{
    MatchFixture f;
    f.loadConfig();
    // Five instances fill exactly one page, so the pager's three controls stay hidden.
    for (int k = 0; k < 5; ++k)
        f.addInstance(257, QStringLiteral("2%1:00:00").arg(k));
    std::int16_t page = 1;
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    EXPECT_EQ(f.v.LblshowPage(0).caption(), "1/1");
    EXPECT_FALSE(f.v.ImgUppage(0).isVisible());
    EXPECT_FALSE(f.v.ImgDownpage(0).isVisible());
    EXPECT_FALSE(f.v.LblshowPage(0).isVisible());

    f.addInstance(258, "23:30:00");
    f.s.CurMatch[1].DefIndex = 0; // a new list
    // Six entries at five rows per page make two pages. Asking for page 2 or page 9 both end on
    // page 2, which is written back through `page` and into the detail panel's tag. Page 2 shows a
    // single row, tagged "6" for the sixth entry.
    for (std::int16_t asked : {2, 9}) {
        page = asked;
        ASSERT_TRUE(InitCurMatchShow(f.t, page));
        EXPECT_EQ(page, 2);
        EXPECT_EQ(f.v.Pic_matchDetail->tag, "2");
        EXPECT_EQ(f.v.LblshowPage(0).caption(), "2/2");
        EXPECT_TRUE(f.v.ImgMatch(0).isVisible());
        for (int r = 1; r < 5; ++r)
            EXPECT_FALSE(f.v.ImgMatch(r).isVisible());
        EXPECT_EQ(f.v.LblMathStart(0).tag, "6");
        EXPECT_TRUE(f.v.ImgDownpage(0).isVisible() && f.v.ImgDownpage(0).isEnabled());
        EXPECT_EQ(f.v.ImgUppage(0).pictureId(), 1535);
    }
    // A page below 1 is raised to 1 and written back.
    page = 0;
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    EXPECT_EQ(page, 1);
    EXPECT_EQ(f.v.LblshowPage(0).caption(), "1/2");
}

TEST(MatchPanel, RowsAndTheResultCard)
{
    MatchFixture f;
    f.loadConfig();
    // The first run's 3725 seconds before the start read as 1 hour, 2 minutes and 5 seconds (3600
    // + 120 + 5). The second run, in state 1, counts its 60 seconds towards the end. The third has
    // no seconds left and shows neither a time nor a player count.
    f.addInstance(257, "20:00:00", 0, 0, 3725);
    f.addInstance(258, "20:30:00", 1, 1, 60);
    f.addInstance(258, "21:00:00", 0, 0, 0);
    // Finished runs: one played (place 3 inside 2-3), one without a prize line, one not played.
    struct Ended {
        QString start;
        QString ended;
        std::int16_t place;
    } ended[] = {{"19:00:00", "19:00:00", 3}, {"18:00:00", "18:00:00", 20}, {"17:00:00", "", 1}};
    // These three instances of 257 have no current start, only a finished run each, and they
    // become entries 4 to 6.
    for (const Ended& e : ended) {
        MatchInstance& m = f.addInstance(257, "");
        m.LStratTime = e.start;
        m.EndedStratTime = e.ended;
        m.Place = e.place;
        m.CLastFlg = true;
        m.ChampionName = "冠军甲";
        m.ChampionPrize = "500金币";
    }
    std::int16_t page = 1;
    // The first call builds CurMatchShow. The second renders again after the ended prize tables of
    // entries 4 and 5 are filled from AllMatch[1], which holds definition 257's table.
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    // Ended prize tables are sized from the definition but empty until a run ends.
    f.s.CurMatchShow[4].EndedPrizeTab = f.s.AllMatch[1].PrizeTab;
    f.s.CurMatchShow[5].EndedPrizeTab = f.s.AllMatch[1].PrizeTab;
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    MatchView& v = f.v;
    EXPECT_EQ(v.LblMathName(0).caption(), QStringLiteral("翠屏雀周末赛"));
    EXPECT_EQ(v.LblMathStart(0).caption(), "20:00:00");
    EXPECT_EQ(v.LblMathLeft(0).caption(), QStringLiteral("距离开赛时间：1小时2分5秒"));
    EXPECT_EQ(v.LblMathNum(0).caption(), QStringLiteral("5人已报名"));
    EXPECT_EQ(v.LblMathLeft(1).caption(), QStringLiteral("距离结束时间：1分"));
    EXPECT_EQ(v.LblMathStart(2).caption(), "21:00:00");
    EXPECT_EQ(v.LblMathLeft(2).caption(), "");
    EXPECT_EQ(v.LblMathNum(2).caption(), "");
    EXPECT_EQ(v.LblMathStart(3).tag, "");
    // Rows 3 and 4 hold finished entries: one card, over the later row.
    EXPECT_TRUE(v.LMatchShow->isVisible());
    EXPECT_DOUBLE_EQ(v.LMatchShow->top(), v.ImgMatch(4).top());
    // The card shows entry 5, the 18:00:00 run. Its place 20 lies past every prize band, so the
    // prize reads 无.
    EXPECT_EQ(v.LblInfoLMatch(1).caption(), "18:00:00");
    EXPECT_EQ(v.LblInfoLMatch(2).caption(), QStringLiteral("已结束"));
    EXPECT_EQ(v.LblInfoLMatch(3).caption(), QStringLiteral("第20名"));
    EXPECT_EQ(v.LblInfoLMatch(4).caption(), QStringLiteral("无"));
    EXPECT_EQ(v.LblInfoLMatch(5).caption(), QStringLiteral("冠军甲"));

    // Page 2 holds entry 6, which has neither an ended start nor an ended prize table, so both
    // place and prize read 未参赛.
    page = 2;
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    EXPECT_EQ(v.LblInfoLMatch(3).caption(), QStringLiteral("未参赛"));
    EXPECT_EQ(v.LblInfoLMatch(4).caption(), QStringLiteral("未参赛"));

    // The played run whose place lies in 第2-3名.
    f.s.CurMatchShow[4] = f.s.CurMatchShow[4];
    // Swapping entries 4 and 5 brings the 19:00:00 run under the card. Its place 3 falls in 257's
    // 2-3 band, worth g:100.
    std::swap(f.s.CurMatchShow[4], f.s.CurMatchShow[5]);
    page = 1;
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    EXPECT_EQ(v.LblInfoLMatch(3).caption(), QStringLiteral("第3名"));
    EXPECT_EQ(v.LblInfoLMatch(4).caption(), QStringLiteral("100金币"));
}

TEST(MatchPanel, UnknownDefinitionOrNoEntry)
{
    MatchFixture f;
    f.loadConfig();
    f.addInstance(257, "20:00:00");
    std::int16_t page = 1;
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    // Definition 999 is not among those loaded. Resetting DefIndex forces a new lookup, which
    // fails and leaves the earlier rendering on screen.
    f.addInstance(999, "21:00:00");
    f.s.CurMatch[1].DefIndex = 0;
    page = 1;
    EXPECT_FALSE(InitCurMatchShow(f.t, page));
    EXPECT_EQ(f.v.LblMathStart(0).caption(), "20:00:00"); // nothing cleared

    // Cutting back to one instance with an empty start leaves no entry to show. The call fails
    // but, unlike the unknown definition, clears the rows and the page tag.
    f.s.CurMatch.resize(2);
    f.s.CurMatchNum = 1;
    f.s.CurMatch[1].DefIndex = 0;
    f.s.CurMatch[1].StratTime.clear();
    EXPECT_FALSE(InitCurMatchShow(f.t, page));
    EXPECT_EQ(f.v.LblMathStart(0).caption(), "");
    EXPECT_EQ(f.v.Pic_matchDetail->tag, "");
}

TEST(MatchPanel, Detail)
{
    MatchFixture f;
    f.loadConfig();
    f.addInstance(257, "20:00:00", 1, 1);
    f.addInstance(257, "20:10:00", 0, 0);
    f.addInstance(257, "20:20:00", 1, 0);
    f.addInstance(257, "20:30:00", 2, 0);
    std::int16_t page = 1;
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    struct Case {
        std::int16_t entry;
        int badge;
        bool button;
    } cases[] = {{1, 1526, false}, {2, 0, true}, {3, 1542, false}, {4, 1543, false}};
    for (const Case& c : cases) {
        ShowMatchDetail(f.t, c.entry);
        EXPECT_EQ(f.v.ImgShowSign->isVisible(), c.badge != 0) << c.entry;
        if (c.badge)
            EXPECT_EQ(f.v.ImgShowSign->pictureId(), c.badge);
        EXPECT_EQ(f.v.ImgSign->isVisible(), c.button) << c.entry;
        if (c.button) {
            EXPECT_EQ(f.v.ImgSign->pictureId(), 1527);
            EXPECT_EQ(f.v.ImgSign->tag, "0");
        }
    }
    // These fields come from the last detail shown, entry 4 at 20:30:00. "3-96" joins utl and ut,
    // and 100金币 comes from ex g:100.
    EXPECT_EQ(f.v.LblShowName->caption(), QStringLiteral("翠屏雀周末赛"));
    EXPECT_EQ(f.v.LblShowInfo(0).caption(), "20:30:00");
    EXPECT_EQ(f.v.LblShowInfo(1).caption(), "3-96");
    EXPECT_EQ(f.v.LblShowInfo(2).caption(), QStringLiteral("30分"));
    EXPECT_EQ(f.v.LblShowInfo(3).caption(), QStringLiteral("100金币"));
    EXPECT_EQ(f.v.LblNote->caption(), QStringLiteral("每周末一场"));
    // The instance's prizes, jade multiplied by PrizeRate 3 (the first instance of an id
    // gets its table).
    ShowMatchDetail(f.t, 1);
    // The definition's jade is 1:2, and PrizeRate 3 multiplies it to 6.
    EXPECT_EQ(f.v.LblPrizeInfo(0).caption(), QStringLiteral("第1名: 500金币+6个翡翠"));
    EXPECT_EQ(f.v.LblPrizeInfo(2).caption(), QStringLiteral("第4-10名: 10金币"));

    // An empty instance table: the definition's lines, markers kept.
    f.s.CurMatchShow[2].PrizeTab = {PrizeRow{}};
    ShowMatchDetail(f.t, 2);
    // Here ×2 is the definition's own count, not multiplied by the rate.
    EXPECT_EQ(f.v.LblPrizeInfo(0).caption(), QStringLiteral("第1名: 500金币+翡翠奖励×2"));

    // An eleventh line lies 2 below the tenth.
    PrizeTable many;
    for (int k = 1; k <= 11; ++k)
        many.push_back({QStringLiteral("第%1名").arg(k), QStringLiteral("%1金币").arg(k), ""});
    f.s.CurMatchShow[2].PrizeTab = many;
    ShowMatchDetail(f.t, 2);
    ASSERT_GE(f.v.LblPrizeInfo.count(), 11);
    const kit::LabelItem& tenth = f.v.LblPrizeInfo(9);
    EXPECT_DOUBLE_EQ(f.v.LblPrizeInfo(10).top(), tenth.top() + tenth.height() + 2);
    EXPECT_EQ(f.v.LblPrizeInfo(10).caption(), QStringLiteral("第11名: 11金币"));

    // Entry 0 and entry 5 (past the four instances) both clear the detail and hide the sign-up
    // button.
    for (std::int16_t entry : {0, 5}) {
        ShowMatchDetail(f.t, entry);
        EXPECT_EQ(f.v.LblShowName->caption(), "");
        EXPECT_EQ(f.v.LblPrizeInfo(0).caption(), "");
        EXPECT_FALSE(f.v.ImgSign->isVisible());
    }
}

TEST(MatchPanel, Zoom)
{
    MatchFixture f;
    kit::PictureBox& pic = *f.v.Pic_matchDetail;
    const double fl = (f.c.form.Pic1->scaleWidth() - 620) / 2;
    const double ft = (f.c.form.Pic1->scaleHeight() - 400) / 2;
    int done = 0;
    // The panel grows from the entry button's corner (3, 218) to the centred 620×400 frame. It
    // starts hidden, at a tenth of the width, 62.
    ZoomShowPicture(f.t, pic, 620, 400, fl, ft, 3, 218, [&] { ++done; });
    EXPECT_FALSE(pic.isVisible());
    EXPECT_DOUBLE_EQ(pic.width(), 62);
    EXPECT_TRUE(f.t.matchZoom.timer().enabled());
    EXPECT_GE(f.t.matchZoom.timer().interval(), 20);
    // Nine steps make the panel visible without finishing. The tenth lands exactly on the target,
    // calls the callback once and stops the timer.
    for (int i = 0; i < 9; ++i)
        f.t.matchZoom.step();
    EXPECT_TRUE(pic.isVisible());
    EXPECT_EQ(done, 0);
    f.t.matchZoom.step();
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(pic.left(), fl);
    EXPECT_DOUBLE_EQ(pic.top(), ft);
    EXPECT_DOUBLE_EQ(pic.width(), 620);
    EXPECT_DOUBLE_EQ(pic.height(), 400);
    EXPECT_FALSE(f.t.matchZoom.timer().enabled());

    // Leaving hides the growing panel and ends the zoom.
    ZoomShowPicture(f.t, pic, 620, 400, fl, ft, 3, 218, [&] { ++done; });
    f.t.matchZoom.step();
    // isLeaving is read on each step, so the next step hides the panel, ends the zoom and still
    // calls the callback.
    f.s.isLeaving = true;
    f.t.matchZoom.step();
    EXPECT_FALSE(pic.isVisible());
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(f.t.matchZoom.running());

    // The other button's press stops this zoom and hides its panel.
    f.s.isLeaving = false;
    ZoomShowPicture(f.t, pic, 620, 400, fl, ft, 3, 218, [&] { ++done; });
    f.t.matchZoom.step();
    ZoomShowPicture(f.t, *f.v.Pic_sortDetail, 620, 400, fl, ft, 3, 256);
    // The count reaches 3 because the stopped zoom still calls its callback.
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(pic.isVisible());
    EXPECT_TRUE(f.t.sortZoom.running());
}

} // namespace
} // namespace cpq::test

namespace cpq::test {
namespace {

// The open match panel as the player sees it: six entries, the third of them finished,
// page 1 with the card and the first row's detail. Set CPQ_SHOT_DIR to keep the picture.
TEST(MatchPanel, OpenPanelRender)
{
    MatchFixture f;
    f.loadConfig();
    // Five instances yield six entries, because the 258 instance also carries a finished run that
    // forms an entry of its own.
    f.addInstance(257, "20:00:00", 0, 1, 3725);
    MatchInstance& done = f.addInstance(258, "20:30:00", 1, 0, 600);
    done.LStratTime = "19:30:00";
    done.EndedStratTime = "19:30:00";
    done.Place = 1;
    done.CLastFlg = true;
    done.ChampionName = "雀神";
    done.ChampionPrize = "500金币+6个翡翠";
    f.addInstance(257, "21:00:00", 0, 0, 5400);
    f.addInstance(258, "21:30:00", 0, 0, 7200);
    f.addInstance(257, "22:00:00", 0, 0, 9000);
    std::int16_t page = 1;
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    // CurMatch[2] is `done`. Its prize table becomes entry 3's ended table, and the render runs
    // again to pick it up.
    f.s.CurMatchShow[3].EndedPrizeTab = f.s.CurMatch[2].PrizeTab;
    ASSERT_TRUE(InitCurMatchShow(f.t, page));
    ASSERT_EQ(f.s.CurMatchShowNum, 6);
    // The first row's tag holds its entry number, which opens that entry's detail.
    ShowMatchDetail(f.t, static_cast<std::int16_t>(f.v.LblMathStart(0).tag.toInt()));
    f.v.LblServerTime->setCaption("2023-11-14 20:00:00");
    kit::PictureBox& pic = *f.v.Pic_matchDetail;
    ZoomShowPicture(f.t, pic, 620, 400, (f.c.form.Pic1->scaleWidth() - 620) / 2,
                    (f.c.form.Pic1->scaleHeight() - 400) / 2, f.v.ImgShowMatch->left(), f.v.ImgShowMatch->top());
    // Ten steps complete the zoom, as in the Zoom test.
    for (int i = 0; i < 10; ++i)
        f.t.matchZoom.step();

    EXPECT_TRUE(pic.isVisible());
    EXPECT_EQ(f.v.LblshowPage(0).caption(), "1/2");
    EXPECT_EQ(f.v.ImgMatch(0).pictureId(), 1522);
    EXPECT_EQ(f.v.ImgShowSign->pictureId(), 1526);
    EXPECT_EQ(f.v.ImgUppage(0).pictureId(), 1535);
    EXPECT_EQ(f.v.ImgDownpage(0).pictureId(), 1538);
    EXPECT_TRUE(f.v.LMatchShow->isVisible());
    EXPECT_EQ(f.v.LblInfoLMatch(4).caption(), QStringLiteral("500金币+6个翡翠"));
    EXPECT_EQ(f.v.LblPrizeInfo(0).caption(), QStringLiteral("第1名: 500金币+6个翡翠"));

    const QString dir = qEnvironmentVariable("CPQ_SHOT_DIR");
    if (!dir.isEmpty()) {
        f.c.form.show();
        EXPECT_TRUE(f.c.form.surface()->grab().save(dir + "/match-panel.png"));
    }
}

// The panels' titles stand clear of the red server clocks drawn at (128, 16) and (344, 16):
// no gold of a title lies where a clock of full length is drawn, and each title is there.
TEST(MatchPanel, TheTitlesStandClearOfTheClocks)
{
    MatchFixture f;
    f.loadConfig();
    const QString clock = QStringLiteral("2023-11-14 20:00:00");
    f.v.LblServerTime->setCaption(clock);
    f.v.LblSortTime->setCaption(clock);
    f.c.form.show();
    struct Case {
        kit::PictureBox* panel;
        kit::LabelItem* clock;
        const char* shot;
    };
    for (const Case& k : {Case{f.v.Pic_matchDetail, f.v.LblServerTime, "match-panel-title.png"},
                          Case{f.v.Pic_sortDetail, f.v.LblSortTime, "ranking-panel-title.png"}}) {
        SCOPED_TRACE(k.shot);
        k.panel->setGeometry(k.panel->left(), k.panel->top(), 620, 400); // as the zoom leaves it
        k.panel->show();
        k.clock->show();
        const QImage shot = k.panel->surface()->grab().toImage();
        const auto gold = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 150 && qBlue(c) < 130; };
        const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
        const QRect drawn(int(k.clock->left()), int(k.clock->top()), int(k.clock->width()), int(k.clock->height()));
        // Only the top 36 rows between x 100 and 584 are scanned. Inside the clock's rectangle red
        // ink is counted and gold must be absent. Outside it, gold must exceed 100 pixels, so a
        // title that is missing and a title that overlaps the clock both fail.
        int clockInk = 0, titleUnderClock = 0, titleElsewhere = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 100; x < 585; ++x) {
                const QRgb c = shot.pixel(x, y);
                if (drawn.contains(x, y)) {
                    clockInk += red(c);
                    titleUnderClock += gold(c);
                } else {
                    titleElsewhere += gold(c);
                }
            }
        EXPECT_GT(clockInk, 100);
        EXPECT_EQ(titleUnderClock, 0);
        EXPECT_GT(titleElsewhere, 100);
        if (!qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR"))
            shot.save(qEnvironmentVariable("CPQ_SHOT_DIR") + QLatin1Char('/') + QLatin1String(k.shot));
        k.panel->hide();
    }
}

} // namespace
} // namespace cpq::test
