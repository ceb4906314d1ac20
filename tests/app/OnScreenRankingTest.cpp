// The ranking panel under the player's own mouse, on a real X display: its button opens it
// for a match of any id, its refresh and page buttons work, and a drag that has not yet
// gone 5 pixels leaves the panel's buttons as they are.
#include "MatchFixture.h"

#include "chat/Chat.h"
#include "controls/AniGif.h"
#include "support/Names.h"
#include "support/XInput.h"
#include "tournament/MatchClock.h"

#include <QImage>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// One match definition of id `id`, with its rules text.
QByteArray configOf(std::uint32_t id)
{
    const QString xml = QStringLiteral(
                            "<?xml version=\"1.0\" encoding=\"gb2312\"?><config><matchinfo n=\"1\">"
                            "<m1 id=\"%1\" na=\"周末赛\" rm=\"\" mtype=\"1\" ex=\"g:100\" ut=\"96\" utl=\"3\" "
                            "des=\"每周末一场\" rl=\"积分高者胜\" pz=\"1;g:500\"/></matchinfo></config>")
                            .arg(id);
    return gbk::encode(xml);
}

// A shown table whose player is signed up for a running match `id` with twelve places
// ranked: the ranking button is shown.
struct RankedTable : MatchFixture {
    XInput input;
    explicit RankedTable(std::uint32_t id)
    {
        writeCache("match.xml", configOf(id));
        send(configBlock(md5Hex(configOf(id)), "http://h/cfg/match.xml"));
        send(list82({{id, Start, 1800, 3}}));
        send(mine74({}));
        send(BlockBuilder(81).u32le(16, T0).packet());
        c.connection.pump.isInGame = true;
        send(signup72(id, Start, 1, 12, 0, "ok"));
        send(state75(id, Start, 1));
        std::vector<std::pair<QString, int>> six;
        for (int k = 1; k <= 6; ++k)
            six.push_back({QStringLiteral("玩家%1").arg(k), 400 - 20 * k});
        send(ranking79(id, Start, 1, six));
        send(ranking79(id, Start, 7, six));
    }

    bool shown()
    {
        QWidget* w = c.form.surface();
        return XInput::waitUntil([w] { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); });
    }
    QWidget* panel() { return v.Pic_sortDetail->surface(); }
    // The middle of an item of the ranking panel, in the panel's pixels.
    static QPoint middle(const kit::Item& item)
    {
        return QPoint(static_cast<int>(item.left() + item.width() / 2), static_cast<int>(item.top() + item.height() / 2));
    }
    // Presses the ranking button and waits for the panel to have grown to its place.
    bool openPanel()
    {
        input.click(t.showSort, QPoint(t.showSort->width() / 2, t.showSort->height() / 2));
        return XInput::waitUntil([this] { return v.Pic_sortDetail->isVisible() && !t.sortZoom.running(); }, 5000);
    }
};

TEST(OnScreenRanking, TheButtonOpensThePanelForAMatchOfAnyId)
{
    for (std::uint32_t id : {258u, 32767u, 32768u, 40000u, 1000000u}) {
        SCOPED_TRACE(id);
        RankedTable f(id);
        CPQ_NEEDS_SCREEN(f.input);
        ASSERT_TRUE(f.shown());
        ASSERT_TRUE(f.v.ImgShowSort->isVisible());
        EXPECT_EQ(f.sent(79), 0);

        // The press opens the panel on page 1 of 2 and asks for a fresh ranking.
        ASSERT_TRUE(f.openPanel());
        EXPECT_EQ(f.sent(79), 1);
        EXPECT_EQ(f.v.LblshowPage(1).caption(), "1/2");
        EXPECT_EQ(f.v.LblSortInfo(4).caption(), QStringLiteral("比赛规则：积分高者胜"));
        EXPECT_EQ(f.v.ImgRefresh->pictureId(), 1554);

        // The page buttons.
        f.input.click(f.panel(), RankedTable::middle(f.v.ImgDownpage(1)));
        EXPECT_TRUE(XInput::waitUntil([&] { return f.v.LblshowPage(1).caption() == "2/2"; }))
            << f.v.LblshowPage(1).caption().toStdString();
        f.input.click(f.panel(), RankedTable::middle(f.v.ImgUppage(1)));
        EXPECT_TRUE(XInput::waitUntil([&] { return f.v.LblshowPage(1).caption() == "1/2"; }))
            << f.v.LblshowPage(1).caption().toStdString();

        // The server clock a minute into the run: the time left shows, and once the
        // refresh has cooled down its button asks again.
        f.fp.clock.ms += 16000;
        f.send(BlockBuilder(81).u32le(16, Start + 60).packet());
        RefreshMatchTimer(f.t);
        EXPECT_TRUE(f.v.LblSortInfo(3).isVisible());
        EXPECT_EQ(f.v.LblSortInfo(3).caption(), QStringLiteral("还有29分"));
        ASSERT_TRUE(f.v.ImgRefresh->isEnabled());
        // Its right end: the time-left label lies over the rest of it.
        const kit::ImageItem& refresh = *f.v.ImgRefresh;
        f.input.click(f.panel(), QPoint(static_cast<int>(refresh.left() + refresh.width()) - 6,
                                        static_cast<int>(refresh.top() + refresh.height() / 2)));
        EXPECT_TRUE(XInput::waitUntil([&] { return f.sent(79) == 2; }));
        EXPECT_FALSE(f.v.ImgRefresh->isEnabled());

        // The close image closes it (a press on the ranking button that follows one there
        // within the double-click time would be a double click).
        f.input.click(f.panel(), RankedTable::middle(f.v.ImgCloseList(1)));
        EXPECT_TRUE(XInput::waitUntil([&] { return !f.v.Pic_sortDetail->isVisible(); }));
    }
}

TEST(OnScreenRanking, ADragUnderFivePixelsLeavesTheButtonsAsTheyAre)
{
    RankedTable f(258);
    CPQ_NEEDS_SCREEN(f.input);
    ASSERT_TRUE(f.shown());
    ASSERT_TRUE(f.openPanel());
    kit::ImageItem& close = f.v.ImgCloseList(1);
    const QPoint onClose = RankedTable::middle(close);
    const QPoint off(onClose.x() - 60, onClose.y() + 40); // the panel's own ground

    // Pressed on the close button, the pointer slides off before the release: the button
    // keeps its hover picture and the panel stays open.
    f.input.moveTo(f.panel(), onClose);
    ASSERT_TRUE(XInput::waitUntil([&] { return close.pictureId() == 1515; }));
    f.input.press();
    f.input.glide(f.panel(), onClose, off);
    f.input.release();
    f.input.settleWithPostedWork();
    ASSERT_EQ(close.pictureId(), 1515);
    ASSERT_TRUE(f.v.Pic_sortDetail->isVisible());

    // A drag from there: 4 pixels move nothing and change nothing.
    const double left = f.v.Pic_sortDetail->left(), top = f.v.Pic_sortDetail->top();
    f.input.press();
    f.input.glide(f.panel(), off, off + QPoint(4, 3), 2);
    f.input.settleWithPostedWork();
    EXPECT_EQ(close.pictureId(), 1515);
    EXPECT_EQ(close.tag.toStdString(), "1");
    EXPECT_DOUBLE_EQ(f.v.Pic_sortDetail->left(), left);
    EXPECT_DOUBLE_EQ(f.v.Pic_sortDetail->top(), top);

    // From 5 pixels on the panel follows the pointer and the button takes its normal picture.
    f.input.moveTo(f.panel(), off + QPoint(9, 3));
    EXPECT_TRUE(XInput::waitUntil([&] { return f.v.Pic_sortDetail->left() == left + 9; }));
    EXPECT_EQ(close.pictureId(), 1514);
    f.input.release();
    f.input.settle();
}

// The ranking panel dragged half over the place where 雀友's own emoticons play, then 雀友's
// emoticon comes back from the server: it plays below the panel, and the screen shows the
// open panel whole over the rest of it, as the display only places the players.
TEST(OnDesktopRanking, AnEmoticonPlaysUnderTheOpenPanel)
{
    RankedTable f(258);
    CPQ_NEEDS_SCREEN(f.input);
    constexpr int LongWait = 60000;
    const QString names[3] = {QuYou, Long16, WangWu};
    const std::uint8_t bits[3] = {1, 4, 2};
    for (int i = 0; i < 3; ++i) {
        f.c.table.state.custom[static_cast<std::size_t>(i)].seat = bits[i];
        f.c.table.state.custom[static_cast<std::size_t>(i)].name = nameOf(names[i]);
    }
    // The receiver hands every chat block to the chat whole.
    const auto emoticonFrom = [&](int seat, int id) {
        Message m = BlockBuilder(CMD_CHAT).seat(bits[seat]).value(0, 3).value(3, id).gbk(217, names[seat]).message();
        ShowChatMsg(f.c.chat, m);
    };
    ASSERT_TRUE(f.shown());
    QWidget* main = f.c.form.surface();
    // A first emoticon places the players; its display ends (as the pump ends it).
    emoticonFrom(0, 1);
    for (AniGif* g : f.c.chat.windows.bbqs)
        g->setAnimatedGif(std::nullopt);
    QWidget* own = f.c.form.chat.ucAni_BBQS(0).widget();
    ASSERT_TRUE(f.openPanel());

    // The panel's ground (beside its close button) is dragged so that the panel's lower edge
    // runs through the middle of the own place.
    const QPoint ground = RankedTable::middle(f.v.ImgCloseList(1)) - QPoint(60, -40);
    const QPoint from = f.panel()->mapToGlobal(ground);
    const QSize size = f.panel()->size();
    const QPoint to = own->mapToGlobal(own->rect().center()) - QPoint(size.width() / 2, size.height()) + ground;
    f.input.moveTo(from);
    f.input.press();
    for (int i = 1; i <= 10; ++i)
        f.input.moveTo(from + (to - from) * i / 10);
    f.input.release();
    ASSERT_TRUE(XInput::waitUntil([&] { return f.panel()->mapToGlobal(ground) == to; }, LongWait));
    const QRect panel(f.panel()->mapTo(main, QPoint()), f.panel()->size());
    const QRect place(own->mapTo(main, QPoint()), own->size());
    const QRect under = panel & place;
    const QRect beside(place.left(), panel.bottom() + 1, place.width(), place.bottom() - panel.bottom());
    ASSERT_FALSE(under.isEmpty());
    ASSERT_FALSE(beside.isEmpty());
    // The screen once the moved panel is drawn there (two readings alike).
    QImage before;
    ASSERT_TRUE(XInput::waitUntil(
        [&] {
            const QImage last = before;
            before = f.input.shown(main);
            return !last.isNull() && last == before;
        },
        LongWait));

    emoticonFrom(0, 11);
    // The emoticon is on the screen beside the panel ...
    ASSERT_TRUE(XInput::waitUntil([&] { return f.input.shown(main).copy(beside) != before.copy(beside); }, LongWait));
    // ... and under it, where the panel's pixels are as they were.
    EXPECT_EQ(f.input.shown(main).copy(under), before.copy(under))
        << "the emoticon plays over the panel at " << under.x() << ", " << under.y();
}

} // namespace
} // namespace cpq::test
