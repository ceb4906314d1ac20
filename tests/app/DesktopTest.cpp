// The table on a player's desktop: under a window manager (openbox) that moves the table when
// its title strip is dragged, and keeps owned windows above their owner. Places, owners and
// stacking are read from the X server.
#include "ShellFixture.h"

#include "chat/Chat.h"
#include "claims/FrmAnDao.h"
#include "controls/AniGif.h"
#include "dispatch/Dispatcher.h"
#include "dispatch/FrmOtherExit.h"
#include "rewards/Bag.h"
#include "rewards/ExchangeWindow.h"
#include "rewards/GoodsWindow.h"
#include "shell/FrmExit.h"
#include "shell/FrmRule.h"
#include "shell/Information.h"
#include "shell/VosSet.h"
#include "support/Blocks.h"
#include "support/Names.h"
#include "support/XInput.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <functional>

namespace cpq::test {
namespace {

QPoint centreOf(const kit::Control& c) { return c.geometry().center().toPoint(); }

// A table on the 1280 x 1024 screen (the frame and its title strip are drawn) with three
// players seated: 雀友 at seat 1, 李四 at seat 4 (position 1), 王五 at seat 2 (position 2).
struct DesktopTable : ShellTable {
    XInput input;
    QWidget* main = c.form.surface();
    QWidget* table = c.form.Pic1->surface();

    DesktopTable() : ShellTable({1280, 1024})
    {
        const char* names[3] = {"雀友", "李四", "王五"};
        const std::uint8_t bits[3] = {1, 4, 2};
        for (int i = 0; i < 3; ++i) {
            const auto k = static_cast<std::size_t>(i);
            c.table.state.custom[k].seat = bits[i];
            c.table.state.custom[k].name = UserName::fromText(QString::fromUtf8(names[i]));
            c.table.state.Detail[k].username = UserName::fromText(QString::fromUtf8(names[i]));
            c.form.table.Nid(i).setCaption(QString::fromUtf8(names[i]));
        }
        c.dispatcher.state.OtherPlayerCount = 2;
    }

    // Drags the table by its title strip, `by` pixels: the window manager moves it (the
    // client's own move, where no window manager offers one, does not start).
    void dragTable(QPoint by)
    {
        const QPoint from = input.placeOf(main);
        const QPoint grip = main->mapToGlobal(c.form.LbMove->pixelRect().center().toPoint());
        input.moveTo(grip);
        input.press();
        EXPECT_FALSE(c.shell.state.isDragging) << "no window manager took the move";
        // The pointer goes on only once the window manager has moved the window to it, and is
        // let go only there: a busy window manager that had not yet taken the move would
        // otherwise see the release first. Until the window first moves, the pointer is
        // nudged, as a motion that came before the window manager took the move moves nothing.
        for (int i = 1; i <= 10; ++i) {
            const QPoint step = by * i / 10;
            input.moveTo(grip + step);
            ASSERT_TRUE(XInput::waitUntil([&] {
                const QPoint at = input.placeOf(main);
                if (at == from) {
                    input.moveTo(grip + step + QPoint(1, 0));
                    input.moveTo(grip + step);
                }
                return at == from + step;
            })) << "step " << i << ": the table is at " << input.placeOf(main).x() << ", " << input.placeOf(main).y();
        }
        input.release();
        ASSERT_TRUE(XInput::waitUntil([&] { return input.placeOf(main) == from + by; }))
            << "the table is at " << input.placeOf(main).x() << ", " << input.placeOf(main).y();
    }
    // Where the server shows `w` relative to the table's window.
    QPoint offsetOf(const kit::Window& w) { return input.placeOf(w.surface()) - input.placeOf(main); }
    void expectCentredOverTable(const kit::Window& w)
    {
        const QPoint d = input.placeOf(w.surface()) + w.surface()->rect().center() -
                         (input.placeOf(main) + main->rect().center());
        EXPECT_LE(std::abs(d.x()), 1) << w.name().toStdString() << " off by " << d.x() << ", " << d.y();
        EXPECT_LE(std::abs(d.y()), 1) << w.name().toStdString() << " off by " << d.x() << ", " << d.y();
    }
    // A point of the table's frame, beside the table picture: a press there raises the
    // table's window as the window manager raises any window clicked.
    QPoint frame() const { return {2, main->height() / 2}; }

    void run(const BlockBuilder& b) { Control(c.dispatcher, b.message()); }
};

// One way the player opens a side window, and the window it opens.
struct Opener {
    const char* name;
    std::function<void(DesktopTable&)> open;
    std::function<kit::Window*(DesktopTable&)> window;
};

void clickButton(DesktopTable& t, int index) { t.input.click(t.table, centreOf(t.c.form.AnNiu(index))); }

const std::vector<Opener>& openers()
{
    static const std::vector<Opener> list = {
        {"button 1: the chat history", [](DesktopTable& t) { clickButton(t, 1); },
         [](DesktopTable& t) -> kit::Window* { return t.c.chat.windows.Talk.get(); }},
        {"button 3: the sound settings", [](DesktopTable& t) { clickButton(t, 3); },
         [](DesktopTable& t) -> kit::Window* { return t.c.shell.vosSet ? &t.c.shell.vosSet->window() : nullptr; }},
        {"Alt+C: the chat history beside the table",
         [](DesktopTable& t) {
             t.input.focus(t.main);
             t.input.keyDown("Alt_L");
             t.input.tap("c");
             t.input.keyUp("Alt_L");
         },
         [](DesktopTable& t) -> kit::Window* { return t.c.chat.windows.Talk.get(); }},
        {"the pointer on 李四's name: the player card",
         [](DesktopTable& t) { t.input.moveTo(t.table, centreOf(t.c.form.table.Nid(1))); },
         [](DesktopTable& t) -> kit::Window* { return t.c.shell.information.get(); }},
        {"button 8: the exit dialog", [](DesktopTable& t) { clickButton(t, 8); },
         [](DesktopTable& t) -> kit::Window* { return t.c.shell.state.frmExit.get(); }},
        {"button 7: the rules", [](DesktopTable& t) { clickButton(t, 7); },
         [](DesktopTable& t) -> kit::Window* { return t.c.shell.frmRule.get(); }},
    };
    return list;
}

// Opens the window, waits until the server shows it; null when it did not open.
kit::Window* openShown(DesktopTable& t, const Opener& o)
{
    o.open(t);
    if (!XInput::waitUntil([&] { return o.window(t) && o.window(t)->isVisible(); }))
        return nullptr;
    kit::Window* w = o.window(t);
    return XInput::waitExposed(w->surface()) ? w : nullptr;
}

// Each window opens in the same place relative to the table after the window manager moved
// the table as before: every opener reads where the table really is.
TEST(OnDesktopTable, SideWindowsOpenBesideTheTableWhereverTheWindowManagerMovedIt)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(QFile::copy(sourceDir() + "/tools/demo/rule.ini", t.folder.path() + "/rule.ini"));
    ASSERT_TRUE(XInput::waitExposed(t.main));

    std::vector<QPoint> before;
    for (const Opener& o : openers()) {
        SCOPED_TRACE(o.name);
        kit::Window* w = openShown(t, o);
        ASSERT_TRUE(w);
        before.push_back(t.offsetOf(*w));
        w->hide();
    }

    t.dragTable({200, 150});
    // The kit's own record of the table's place is the real one.
    const QPoint at = t.input.placeOf(t.main);
    EXPECT_DOUBLE_EQ(t.c.form.left(), at.x() * kit::TwipsPerPixel);
    EXPECT_DOUBLE_EQ(t.c.form.top(), at.y() * kit::TwipsPerPixel);

    for (std::size_t i = 0; i < openers().size(); ++i) {
        const Opener& o = openers()[i];
        SCOPED_TRACE(o.name);
        kit::Window* w = openShown(t, o);
        ASSERT_TRUE(w);
        const QPoint d = t.offsetOf(*w);
        EXPECT_EQ(d, before[i]) << "at " << d.x() << ", " << d.y() << " from the table, not " << before[i].x()
                                << ", " << before[i].y();
        w->hide();
    }

    // The bag's first showing: over the middle of the moved table.
    showBankButton(t.c.rewards);
    t.input.click(t.table, centreOf(*t.c.form.props.Bank));
    ASSERT_TRUE(XInput::waitUntil([&] {
        return t.c.rewards.windows.frmGoods && t.c.rewards.windows.frmGoods->isVisible();
    }));
    ASSERT_TRUE(XInput::waitExposed(t.c.rewards.windows.frmGoods->surface()));
    t.expectCentredOverTable(*t.c.rewards.windows.frmGoods);
}

// The side windows are owned by the table's window: the window manager keeps each above the
// table, also when the player clicks the table's frame, which raises the table.
TEST(OnDesktopTable, SideWindowsStayAboveTheTableTheyBelongTo)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(QFile::copy(sourceDir() + "/tools/demo/rule.ini", t.folder.path() + "/rule.ini"));
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({120, 90});

    std::vector<Opener> list = openers();
    list.push_back({"the jade exchange button: the exchange window",
                    [](DesktopTable& t) { t.input.click(t.table, centreOf(*t.c.form.rewards.ImgJadeExch)); },
                    [](DesktopTable& t) -> kit::Window* { return t.c.rewards.windows.exchangeFrm.get(); }});
    for (const Opener& o : list) {
        SCOPED_TRACE(o.name);
        kit::Window* w = openShown(t, o);
        ASSERT_TRUE(w);
        EXPECT_EQ(t.input.transientFor(w->surface()), static_cast<unsigned long>(t.main->winId()));
        EXPECT_TRUE(w->surface()->windowFlags() & Qt::Tool) << "no taskbar entry of its own";
        t.input.click(t.main, t.frame());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(t.input.isAbove(w->surface(), t.main)) << "the table was raised over it";
        w->hide();
    }
}

// Another player leaves: the leave-table notice, then the table's history, both over the
// moved table; the notice stays in front of the history and of the Score window the player
// opens after it, and its 返回大厅 takes a click.
TEST(OnDesktopTable, AfterAPlayerLeavesTheNoticeStaysInFrontOfTheResultWindows)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({200, 150});
    int leaves = 0;
    t.c.dispatcher.hooks.leaveFromNotice = [&leaves] { ++leaves; };

    // 王五 (seat 2) leaves: seats 1 and 4 stay.
    t.run(BlockBuilder(CMD_CONTINUE).seat(5).value(3, 1));
    FrmOtherExit* notice = FindFrmOtherExit(t.c.dispatcher);
    ASSERT_TRUE(notice);
    HeroWindow& hero = t.c.results.windows.Hero();
    ASSERT_TRUE(XInput::waitExposed(notice->surface()));
    ASSERT_TRUE(XInput::waitExposed(hero.surface()));
    t.expectCentredOverTable(*notice);
    t.expectCentredOverTable(hero);
    EXPECT_TRUE(t.input.isAbove(notice->surface(), hero.surface()));

    // The score button: the Score window over the table, the notice still in front.
    clickButton(t, 5);
    ScoreWindow& score = t.c.results.windows.Score();
    ASSERT_TRUE(XInput::waitUntil([&] { return score.isVisible(); }));
    ASSERT_TRUE(XInput::waitExposed(score.surface()));
    t.expectCentredOverTable(score);
    EXPECT_TRUE(t.input.isAbove(notice->surface(), score.surface()));

    t.input.click(notice->surface(), centreOf(*notice->imgOK));
    EXPECT_TRUE(XInput::waitUntil([&] { return leaves == 1; })) << "返回大厅 took no click";
}

// The chat's own windows on the desktop: 雀友 at the table with 欧阳王五爱打麻将 (whose name
// fills its 16 bytes) at position 1 and 王五 at position 2, in a hand, the table dragged away
// from where it opened. A wait for the window system allows a very busy machine a minute.
constexpr int LongWait = 60000;

struct DesktopChat : DesktopTable {
    Chat& chat = c.chat;

    DesktopChat()
    {
        c.table.state.Detail[1].username = nameOf(Long16);
        c.table.state.custom[1].name = nameOf(Long16);
        c.form.table.Nid(1).setCaption(Long16);
        c.connection.pump.isInGame = true;
        c.table.state.Detail[0].gold = 5000;
        QFile f(folder.path() + "/chat.ini");
        f.open(QIODevice::WriteOnly);
        f.write(bytesOf(QStringLiteral("[Phrase1]\r\nnum=1\r\n1=你好\r\n[Phrase2]\r\nnum=2\r\n1=快点吧\r\n2=再见了\r\n")));
        f.close();
        LoadPhrases(chat, folder.path() + "/chat.ini");
    }
    bool mapped(const kit::Window& w) { return input.isMapped(w.surface()); }
    bool waitMapped(const kit::Window& w, bool on = true)
    {
        return XInput::waitUntil([&] { return w.isVisible() == on && mapped(w) == on; }, LongWait);
    }
    // Two presses and releases of the left button in a row, as a hand double-clicks.
    void doubleClick(const QWidget* w, QPoint at)
    {
        input.doubleClick(w, at);
    }
    void expectOwnedAndInFront(const kit::Window& w)
    {
        EXPECT_EQ(input.transientFor(w.surface()), static_cast<unsigned long>(main->winId()))
            << w.name().toStdString() << " has no owner";
        EXPECT_TRUE(w.surface()->windowFlags() & Qt::Tool) << "no taskbar entry of its own";
        EXPECT_TRUE(mapped(w)) << w.name().toStdString() << " is not on the screen";
        EXPECT_TRUE(input.isAbove(w.surface(), main)) << w.name().toStdString() << " is behind the table";
    }
    // The whole screen as the server shows it, kept beside the test's output for a look.
    void screenshot(const QString& name)
    {
        input.settle();
        const QString dir = QDir::currentPath() + "/screenshots";
        QDir().mkpath(dir);
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name);
    }
    int notices(const QString& text)
    {
        return static_cast<int>(Talk(chat).Text1->allItems().filter(text).size());
    }
};

// 快捷语, then a whisper press on 欧阳王五爱打麻将's avatar and one into the chat box: the
// phrase list stays in front of the table, which the presses raised, and the next 快捷语
// closes it.
TEST(OnDesktopChatWindows, TheQuickRepliesStayInFrontOfTheTableAfterAWhisperPress)
{
    DesktopChat t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({160, 120});

    t.input.click(t.table, centreOf(*t.c.form.chat.imgword2));
    HuifuForm& h = Huifu(t.chat);
    ASSERT_TRUE(t.waitMapped(h));
    t.expectOwnedAndInFront(h);

    kit::ImageItem& avatar = t.c.form.table.Tou(1);
    avatar.show();
    t.input.click(t.table, centreOf(avatar));
    ASSERT_TRUE(XInput::waitUntil([&] { return !t.chat.state.WhisperPrefix.isEmpty(); }, LongWait));
    EXPECT_EQ(t.chat.state.WhisperPrefix, QStringLiteral("你对欧阳王五爱打麻将说: "));
    kit::TextBox& box = *t.c.form.chat.Chat;
    if (box.isVisible() && box.hasWidget()) {
        t.input.click(box.widget(), box.widget()->rect().center());
        t.input.settle();
    }
    EXPECT_TRUE(h.isVisible());
    t.expectOwnedAndInFront(h);
    t.screenshot("quick-replies-after-whisper.png");

    t.input.click(t.table, centreOf(*t.c.form.chat.imgword2));
    EXPECT_TRUE(t.waitMapped(h, false)) << "one press closes the list the player sees";
}

// A double click on 表情 opens the picker, in front of the table that its second press
// raised; a double click on the next-page button turns one page, and one on a picture is
// one press: with exactly 1000 coins the refusal is written once.
TEST(OnDesktopChatWindows, ADoubleClickIsOneClickOnTheEmoticonButtonsAndPictures)
{
    DesktopChat t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({160, 120});
    t.c.table.state.Detail[0].gold = 1000;

    kit::ImageItem& button = *t.c.form.chat.imgword1;
    ASSERT_TRUE(button.isVisible());
    t.doubleClick(t.table, centreOf(button));
    BiaoqingForm& picker = FrmBiaoqing(t.chat);
    ASSERT_TRUE(t.waitMapped(picker)) << "the picker is not on the screen";
    t.expectOwnedAndInFront(picker);
    t.screenshot("emoticon-picker-after-double-click.png");

    ASSERT_EQ(t.chat.state.curpage, 1);
    t.doubleClick(picker.surface(), picker.Cmd_Dnp->pixelRect().center().toPoint());
    ASSERT_TRUE(XInput::waitUntil([&] { return t.chat.state.curpage != 1; }, LongWait));
    t.input.settleWithPostedWork();
    EXPECT_EQ(t.chat.state.curpage, 2) << "one page on";
    EXPECT_EQ(picker.Lbl_Dcp->caption(), "2");

    const QString refusal = QStringLiteral("您的金币低于1000，不能发送表情!");
    AniGif* cell = picker.cells[2];
    ASSERT_TRUE(cell);
    t.doubleClick(cell, cell->rect().center());
    ASSERT_TRUE(XInput::waitUntil([&] { return t.notices(refusal) > 0; }, LongWait));
    t.input.settleWithPostedWork();
    EXPECT_EQ(t.notices(refusal), 1);
    EXPECT_TRUE(picker.isVisible());
}

// 欧阳王五爱打麻将 sends a quick phrase: the bubble beside the moved table is in the band
// above the other windows (the window manager was asked, and says so) and stays above the
// table when it is raised; at the end of its fade no strip of it is left on the screen.
TEST(OnDesktopChatWindows, ASpeechBubbleIsAboveTheTableAndLeavesTheScreenWholeAfterItsFade)
{
    DesktopChat t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({160, 120});
    t.c.dispatcher.state.isSpeakBoxOn = true;

    // The receiver hands every chat block to the chat whole.
    Message phrase = BlockBuilder(CMD_CHAT)
                         .seat(4)
                         .value(0, 2)
                         .value(3, 1)
                         .gbk(16, Long16 + QStringLiteral("说道: 快点吧"))
                         .gbk(217, Long16)
                         .message();
    ShowChatMsg(t.chat, phrase);
    SpeakBoxForm* bubble = FindSpeakBox(t.chat, 1);
    ASSERT_TRUE(bubble);
    ASSERT_TRUE(t.waitMapped(*bubble));
    ASSERT_TRUE(XInput::waitUntil(
        [&] { return t.input.netWmState(bubble->surface()).contains("_NET_WM_STATE_ABOVE"); }, LongWait))
        << "the window manager keeps " << t.input.netWmState(bubble->surface()).join(' ').toStdString();
    EXPECT_TRUE(t.input.isAbove(bubble->surface(), t.main));
    t.input.click(t.main, t.frame());
    EXPECT_TRUE(t.input.isAbove(bubble->surface(), t.main)) << "the raised table covers the bubble";

    for (int tick = 0; tick < 1000 && bubble->tmrFadeIn.enabled(); ++tick)
        bubble->tmrFadeIn.fire();
    ASSERT_FALSE(bubble->tmrFadeIn.enabled());
    const int width = bubble->surface()->width();
    const auto offTheScreen = [&] { return !t.mapped(*bubble) || t.input.placeOf(bubble->surface()).x() + width <= 0; };
    EXPECT_TRUE(XInput::waitUntil(offTheScreen, LongWait))
        << "parked at " << t.input.placeOf(bubble->surface()).x() << ", " << width << " wide";
    t.input.settle();
    EXPECT_TRUE(offTheScreen());
}

// The show-hand dialog, shown by its layout step (called here as the show-hand button calls
// it), is the table's own window: in front of the moved table, also when the table is raised.
TEST(OnDesktopChatWindows, TheShowHandDialogShownByItsLayoutStepIsOwnedByTheTable)
{
    DesktopChat t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({120, 90});
    anDaoDiaoPai(t.c.claims);
    ASSERT_TRUE(t.c.claims.frmAnDao);
    FrmAnDao& dialog = *t.c.claims.frmAnDao;
    ASSERT_TRUE(t.waitMapped(dialog));
    t.expectOwnedAndInFront(dialog);
    t.input.click(t.main, t.frame());
    EXPECT_TRUE(t.input.isAbove(dialog.surface(), t.main)) << "the raised table covers the dialog";
}

} // namespace
} // namespace cpq::test
