// The surfaces under the buttons put lit buttons back, lower a raised tile, hide the card
// and cover chosen triplets; clicks on the table close the side windows and panels.
#include "support/Names.h"
#include "ShellFixture.h"

#include "rewards/Bag.h"
#include "shell/FrmExit.h"
#include "shell/HoverResets.h"
#include "shell/Information.h"
#include "shell/SideWindows.h"
#include "chat/Chat.h"
#include "support/XInput.h"

namespace cpq::test {
namespace {

TEST(HoverResets, ATaggedButtonIsResetOnceAndAnEmptyTagCountsAsLit)
{
    ShellTable t;
    kit::ImageItem& exch = *t.c.form.rewards.ImgJadeExch;
    exch.tag.clear();
    exch.clearPicture();
    Pic1_MouseMove(t.s(), 1, 1);
    EXPECT_EQ(exch.tag, "0");
    EXPECT_EQ(exch.pictureId(), 1560);
    exch.clearPicture();
    Pic1_MouseMove(t.s(), 1, 1);
    EXPECT_EQ(exch.pictureId(), 0) << "a button at rest loads nothing";

    kit::ImageItem& task = *t.c.form.rewards.ImgJadeTask;
    task.tag = "1";
    Pic1_MouseMove(t.s(), 1, 1);
    EXPECT_EQ(task.pictureId(), 680);
}

TEST(HoverResets, PageButtonsAreResetOnlyWhileUsableOnTheirOpenPanel)
{
    struct Case {
        bool panel, enabled, visible, reset;
    };
    for (const Case& k : {Case{true, true, true, true}, Case{false, true, true, false}, Case{true, false, true, false},
                          Case{true, true, false, false}}) {
        ShellTable t;
        MatchView& m = t.c.form.match;
        m.Pic_sortDetail->setVisible(k.panel);
        kit::ImageItem& up = m.ImgUppage(1);
        up.setEnabled(k.enabled);
        up.setVisible(k.visible);
        up.tag = "1";
        up.clearPicture();
        Pic1_MouseMove(t.s(), 1, 1);
        EXPECT_EQ(up.pictureId(), k.reset ? 1529 : 0);
        EXPECT_EQ(up.tag, k.reset ? "0" : "1");
    }
}

TEST(HoverResets, TheLocationStripResetsOnlyANumericOne)
{
    for (const QString& tag : {QStringLiteral("2"), QString(), QStringLiteral("1")}) {
        ShellTable t;
        kit::ImageItem& w = *t.c.form.chat.imgword1;
        w.tag = tag;
        w.clearPicture();
        t.c.plugin.state.BankHover = true;
        imgLocation_MouseMove(t.s());
        EXPECT_EQ(w.pictureId(), tag == "1" ? 660 : 0);
        EXPECT_FALSE(t.c.plugin.state.BankHover);
        EXPECT_EQ(t.c.form.props.Bank->pictureId(), 450);
    }
}

TEST(HoverResets, TheBagButtonLightsUnderThePointerAndTheTablePutsItBack)
{
    ShellTable t;
    kit::ImageItem& bank = *t.c.form.props.Bank;
    Bank_MouseMove(t.s());
    EXPECT_TRUE(t.c.plugin.state.BankHover);
    EXPECT_EQ(bank.pictureId(), 451);
    Pic1_MouseMove(t.s(), 1, 1);
    EXPECT_FALSE(t.c.plugin.state.BankHover);
    EXPECT_EQ(bank.pictureId(), 450);

    // Its click tells a loaded plug-in the bag is open.
    t.plugInOn();
    Bank_Click(t.c.rewards, t.c.plugin.state);
    EXPECT_EQ(t.bankStates, std::vector<std::int16_t>{0});
}

// The own hand: slots 4..7 concealed, tile images 10..13 at the base top 600.
struct HandTable : ShellTable {
    HandTable()
    {
        PlayerRecord& own = c.table.state.custom[0];
        own.firstConcealed = 4;
        own.sum = 4;
        own.handTop = 600;
        for (int k = 0; k < 4; ++k) {
            own.tileSlots[static_cast<std::size_t>(4 + k)].image = static_cast<std::int16_t>(10 + k);
            tile(k).setGeometry(100 + 40 * k, 600, 40, 57);
        }
        c.dispatcher.state.AnNiuLocked[2] = true;
    }
    kit::ImageItem& tile(int k) { return c.form.table.MJ_Image(10 + k); }
    void raise(int k) { tile(k).setTop(590); }
};

TEST(HoverResets, RaisedTilesComeDownOnePerMoveInSlotOrderUnlessThePointerIsOnThem)
{
    HandTable t;
    t.raise(1);
    t.raise(2);
    Pic1_MouseMove(t.s(), 150, 620); // over tile 1: it stays, tile 2 comes down
    EXPECT_EQ(t.tile(1).top(), 590);
    EXPECT_EQ(t.tile(2).top(), 600);
    Pic1_MouseMove(t.s(), 5, 5);
    EXPECT_EQ(t.tile(1).top(), 600);

    struct Case {
        const char* name;
        std::function<void(HandTable&)> set;
    };
    for (const Case& k : std::vector<Case>{
             {"spectator", [](HandTable& h) { h.c.connection.commandLine.isSpectator = true; }},
             {"new-game button unlocked", [](HandTable& h) { h.c.dispatcher.state.AnNiuLocked[2] = false; }},
             {"show-hand choice", [](HandTable& h) { h.c.claims.state.isShowHandChoosing = true; }}}) {
        SCOPED_TRACE(k.name);
        HandTable h;
        k.set(h);
        h.raise(0);
        Pic1_MouseMove(h.s(), 5, 5);
        EXPECT_EQ(h.tile(0).top(), 590);
    }
}

TEST(HoverResets, AConcealedCountPastTheLastSlotIsCorrectedAndBadIndexesSkipped)
{
    HandTable t;
    PlayerRecord& own = t.c.table.state.custom[0];
    own.firstConcealed = 15;
    own.sum = 9;
    own.tileSlots[15].image = 500; // outside the tile images
    own.tileSlots[16].image = -1;
    Pic1_MouseMove(t.s(), 5, 5);
    EXPECT_EQ(own.sum, 3);
}

// A point of the table's felt that no control covers, in the table's pixels.
QPoint feltPoint(kit::PictureBox& table, QPoint from)
{
    for (int y = from.y(); y < table.surface()->height(); y += 7)
        for (int x = from.x(); x < table.surface()->width(); x += 7)
            if (!table.itemAt(x, y) && !table.surface()->childAt(x, y))
                return {x, y};
    return {};
}

// The pointer moved onto the felt for real: the triplets chosen for the show-hand are covered
// with the tile back again until the hands are laid open (command 15), whether or not the
// own show-hand discard has come.
TEST(OnScreenHoverResets, ChosenTripletsStayCoveredWithTheTileBack)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    HandTable t;
    kit::PictureBox& table = *t.c.form.Pic1;
    ASSERT_TRUE(XInput::waitExposed(table.surface()));
    t.c.claims.state.AnDaoChosenCount = 1;
    TableState& s = t.c.table.state;
    s.isShowHandMode = true;
    kit::ImageItem& tab = *Huifu(t.c.chat).Picture1; // every move over the felt loads its picture
    const auto moveOntoTheFelt = [&](QPoint from) {
        for (int k = 0; k < 4; ++k)
            t.tile(k).clearPicture();
        tab.clearPicture();
        const QPoint at = feltPoint(table, from);
        ASSERT_FALSE(at.isNull());
        input.moveTo(table.surface(), at);
        ASSERT_TRUE(XInput::waitUntil([&] { return tab.pictureId() == 1876; })) << "the move reached the table";
    };

    // The own show-hand discard has come, the hands are not open: a triplet the player looked
    // at is covered again, the fourth tile is not.
    s.isHandShown[0] = 1;
    moveOntoTheFelt({20, 300});
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(t.tile(k).pictureId(), 201 + 8) << k;
    EXPECT_EQ(t.tile(3).pictureId(), 0);

    // The hands laid open before the own show-hand discard: nothing is covered any more.
    s.isHandShown[0] = 0;
    s.isHandRevealed = true;
    moveOntoTheFelt({60, 340});
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(t.tile(k).pictureId(), 0) << k;
}

TEST(HoverResets, TheTableHidesTheCard)
{
    ShellTable t;
    t.c.table.state.Detail[1].username = nameOf(QStringLiteral("乙"));
    Tou_MouseMove(t.s(), 1);
    ASSERT_TRUE(isSideWindowVisible(t.s(), SideWindow::Information));
    Pic1_MouseMove(t.s(), 1, 1);
    EXPECT_FALSE(isSideWindowVisible(t.s(), SideWindow::Information));
}

TEST(HoverResets, TheTablesClickHandlersCloseTheSideWindowsAndPanels)
{
    for (bool onTable : {true, false}) {
        ShellTable t;
        for (SideWindow w : {SideWindow::Talk, SideWindow::huifu, SideWindow::Score, SideWindow::Hero,
                             SideWindow::VosSet, SideWindow::frmExit, SideWindow::FrmRule, SideWindow::frmBiaoqing})
            showSideWindow(t.s(), w);
        RewardsView& r = t.c.form.rewards;
        for (kit::PictureBox* p : {r.Pic_prizesort, r.Pic_chipinfo, r.Pic_buy})
            p->show();
        t.c.form.table.img_tip->show();
        t.c.claims.state.isTipShown = true;

        if (onTable)
            Pic1_Click(t.s());
        else
            Pic2_Click(t.s());
        for (SideWindow w : {SideWindow::Talk, SideWindow::huifu, SideWindow::Score, SideWindow::Hero,
                             SideWindow::VosSet, SideWindow::frmExit, SideWindow::FrmRule, SideWindow::frmBiaoqing})
            EXPECT_FALSE(isSideWindowVisible(t.s(), w)) << static_cast<int>(w);
        for (kit::PictureBox* p : {r.Pic_prizesort, r.Pic_chipinfo, r.Pic_buy})
            EXPECT_EQ(p->isVisible(), !onTable);
        EXPECT_EQ(t.c.form.table.img_tip->isVisible(), !onTable);
        EXPECT_EQ(t.c.claims.state.isTipShown, !onTable);
    }
}

} // namespace
} // namespace cpq::test
