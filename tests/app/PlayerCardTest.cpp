// The player card beside a seat and the multipliers' tooltips, on a table laid out by start-up.
#include "support/Names.h"
#include "StartupFixture.h"

#include "shell/Information.h"
#include "shell/Shell.h"

namespace cpq::test {
namespace {

// Start-up lays out the table for the chosen screen, so the size is set before the player's line
// is loaded.
struct CardTable : TableFixture {
    explicit CardTable(QSize screen = {1024, 768})
    {
        fp.screen.size = screen;
        load(playerLine());
    }
    UserDetail& seat(int i) { return c.table.state.Detail[static_cast<std::size_t>(i)]; }
    // Checked for null before use: no card window may exist until a seat with a name is hovered.
    Information* card() { return c.shell.information.get(); }
    void hideCard() { imgDinglan_MouseMove(c.shell); }
};

TEST(PlayerCard, SitsBesideItsSeatOnEveryScreen)
{
    // The card's expected left, top and width for a hovered seat on one screen size, compared
    // exactly.
    struct Case {
        QSize screen;
        int seat;
        double left, top, width;
    };
    const Case cases[] = {
        {{1024, 768}, 0, 0, 4838.4, 3570},
        {{1024, 768}, 2, 10240, 1267.2, 3570},
        {{1280, 1024}, 2, 10360, 1567.2, 3570},
        {{800, 600}, 0, 0, 2700, 2789.0625},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.screen.width());
        CardTable t(k.screen);
        // The seat needs a name: hovering a seat without one shows no card.
        t.seat(k.seat).username = nameOf(QStringLiteral("乙"));
        Tou_MouseMove(t.c.shell, k.seat);
        ASSERT_TRUE(t.card());
        EXPECT_TRUE(t.card()->isVisible());
        EXPECT_DOUBLE_EQ(t.card()->left(), k.left);
        EXPECT_DOUBLE_EQ(t.card()->top(), k.top);
        EXPECT_DOUBLE_EQ(t.card()->width(), k.width);
    }
}

TEST(PlayerCard, ShowsTheSeatsFactsAndStaysUntilSomethingHidesIt)
{
    CardTable t;
    Tou_MouseMove(t.c.shell, 1); // an empty seat: no card
    EXPECT_FALSE(t.card() && t.card()->isVisible());

    UserDetail& d = t.seat(2);
    d.username = nameOf(QStringLiteral("丙"));
    d.sex = 1;
    d.area = QStringLiteral("北岭");
    d.points = 1520.5;
    d.viptier = 4;
    d.logins = 0;
    d.drops = 3;
    d.wins = 12;
    d.losses = 9;
    // The name label forwards to the avatar of its seat.
    ASSERT_TRUE(t.c.table.view.Nid(2).answers(kit::Event::Move));
    // Reaches the same card as hovering seat 2's avatar, since the label forwards its move events.
    t.c.table.view.Nid(2).raiseMove({});
    Information& w = *t.card();
    const QStringList shown{w.Inf(0).caption(), w.Inf(1).caption(), w.Inf(2).caption(),
                            w.Inf(3).caption(), w.Inf(4).caption(), w.Inf(5).caption(),
                            w.Inf(6).caption(), w.Inf(7).caption(), w.Inf(8).caption()};
    // Caption order: name, sex (1 gives 男), area, points, VIP tier (4 gives 黄金会员), logins, drops,
    // wins, losses.
    EXPECT_EQ(shown, (QStringList{"丙", "男", "北岭", "1520.5", "黄金会员", "0", "3", "12", "9"}));
    if (const QByteArray dir = qgetenv("CPQ_SCREENSHOTS"); !dir.isEmpty())
        w.surface()->grab().save(QString::fromLocal8Bit(dir) + "/player-card.png");

    // While it is up another seat changes nothing; the top strip hides it.
    t.seat(1).username = nameOf(QStringLiteral("乙"));
    // The card already up keeps the first seat's facts; hovering another seat does not redraw it.
    Tou_MouseMove(t.c.shell, 1);
    EXPECT_EQ(w.Inf(0).caption(), "丙");
    Tou_MouseMove(t.c.shell, 3);
    // Only the top strip's move hides the card; hovering seat 3 alone leaves it up.
    t.hideCard();
    EXPECT_FALSE(w.isVisible());

    // Female, whole points, and a tier the table does not name.
    t.seat(1).sex = 0;
    t.seat(1).points = 1520;
    t.seat(1).viptier = 7;
    // Sex 0 gives 女, whole points print with no decimals, and an unnamed tier leaves its caption
    // empty.
    Tou_MouseMove(t.c.shell, 1);
    EXPECT_EQ(w.Inf(1).caption(), "女");
    EXPECT_EQ(w.Inf(3).caption(), "1520");
    EXPECT_EQ(w.Inf(4).caption(), "");
}

TEST(PlayerCard, MultiplierTooltipsOnlyWhileTheMultiplierApplies)
{
    CardTable t;
    TableView& v = t.c.table.view;
    v.lblDifen->setCaption("2");
    v.lbwealth->setCaption("3");
    imgBeishu_MouseMove(t.c.shell);
    Imgwealth_MouseMove(t.c.shell);
    // With neither multiplier set, hovering gives no tooltip even though the labels hold values.
    EXPECT_EQ(v.imgBeishu->toolTip(), "");
    EXPECT_EQ(v.lbwealth->toolTip(), "");
    t.c.dispatcher.state.DiceDoubleFlag = 1;
    t.c.dispatcher.state.isWealthMutiple = 3;
    // Tooltips come only from a hover made after the flags are set, and they land on both the
    // image and its label.
    imgBeishu_MouseMove(t.c.shell);
    Imgwealth_MouseMove(t.c.shell);
    EXPECT_EQ(v.imgBeishu->toolTip(), "骰子加倍 ×2");
    EXPECT_EQ(v.lblDifen->toolTip(), "骰子加倍 ×2");
    EXPECT_EQ(v.Imgwealth->toolTip(), "财富加倍 ×3");
    EXPECT_EQ(v.lbwealth->toolTip(), "财富加倍 ×3");
}

} // namespace
} // namespace cpq::test
