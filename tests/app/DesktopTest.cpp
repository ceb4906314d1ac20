// The table on a player's desktop: under a window manager (openbox) that moves the table when
// its title strip is dragged, and keeps owned windows above their owner. Places, owners and
// stacking are read from the X server.
#include "ShellFixture.h"

#include "chat/Chat.h"
#include "claims/FrmAnDao.h"
#include "controls/AniGif.h"
#include "dispatch/Dispatcher.h"
#include "dispatch/FrmOtherExit.h"
#include "results/HandHistory.h"
#include "rewards/Bag.h"
#include "rewards/ExchangeWindow.h"
#include "rewards/GoodsWindow.h"
#include "shell/FrmExit.h"
#include "shell/FrmRule.h"
#include "shell/Information.h"
#include "shell/MainFormEvents.h"
#include "shell/VosSet.h"
#include "support/Blocks.h"
#include "support/Names.h"
#include "support/XInput.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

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

    // A failed case lets go of what it pressed: no later case of the process starts with a
    // button held.
    ~DesktopTable() { input.releaseButtons(); }

    // Drags `w` by a press of `button` at `grip` (a point of the screen) `by` pixels, as a
    // hand drags: the first move goes past the drag distance, and from then on the window
    // manager moves the window from where it was pressed, by exactly the pointer's path (the
    // window's own move, where no window manager offers one, does not start). The drag is
    // the player's only one: the program asks for one move, from the press, and the window
    // manager takes it; when the pointer moves on after the release, the window stays and
    // nothing holds the pointer or the keyboard.
    // With `quick`, the press and the first move reach the server in one batch: the program
    // handles the press when the pointer is already on its way.
    void dragWindow(kit::Window& w, QPoint grip, QPoint by, int button = 1, bool quick = false)
    {
        QWidget* window = w.surface();
        const auto where = [&] {
            const QPoint at = input.placeOf(window);
            return w.name().toStdString() + " is at " + std::to_string(at.x()) + ", " + std::to_string(at.y()) +
                   "; the pointer is " + input.pointerHolder().toStdString();
        };
        // The window manager has handled all that came before the press, the window's
        // mapping among it: a move the program asks for now is one it takes.
        ASSERT_TRUE(input.windowManagerCaughtUp());
        const QPoint from = input.placeOf(window);
        const std::size_t asked = input.movesAskedFrom(window, button).size();
        input.moveTo(grip);
        if (quick) {
            input.pressAndMoveTo(grip + by, button);
        } else {
            input.press(button);
            input.moveTo(grip + by);
        }
        EXPECT_FALSE(w.isFollowingPointer()) << "no window manager took the move";
        // Until the window manager holds the pointer, the pointer is nudged: a motion that
        // came before it took the move moves nothing.
        const bool moved = XInput::waitUntil(
            [&] {
                const QPoint at = input.placeOf(window);
                if (at != from + by) {
                    input.moveTo(grip + by + QPoint(1, 0));
                    input.moveTo(grip + by);
                }
                return at == from + by;
            });
        const auto movesAsked = [&] {
            std::vector<QPoint> all = input.movesAskedFrom(window, button);
            return std::vector<QPoint>(all.begin() + std::ptrdiff_t(std::min(asked, all.size())), all.end());
        };
        const auto named = [](const std::vector<QPoint>& points) {
            std::string text;
            for (const QPoint& p : points)
                text += " (" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")";
            return text;
        };
        ASSERT_TRUE(moved) << "drag with button " << button << ": the window manager did not move the window; "
                           << movesAsked().size() << " moves asked, from" << named(movesAsked()) << "; pressed at ("
                           << grip.x() << ", " << grip.y() << "); " << where();
        input.release(button);
        input.moveTo(grip + by + QPoint(40, 30));
        ASSERT_TRUE(input.windowManagerCaughtUp());
        EXPECT_EQ(input.placeOf(window), from + by) << "after the release the window went on: " << where();
        EXPECT_EQ(input.pointerHolder().toStdString(), "free");
        EXPECT_EQ(input.keyboardHolder().toStdString(), "free");
        const std::vector<QPoint> moves = movesAsked();
        ASSERT_EQ(moves.size(), 1u) << "moves asked in one drag, from" << named(moves);
        EXPECT_EQ(moves[0], grip) << "the move names " << named(moves) << ", not the press at (" << grip.x() << ", "
                                  << grip.y() << ")";
    }
    QPoint gripOfTable() { return input.placeOf(main) + c.form.LbMove->pixelRect().center().toPoint(); }
    void dragTable(QPoint by) { dragWindow(c.form, gripOfTable(), by); }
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
    // Another program's window brought in front of the table, then a press on the table's
    // frame: waits until the window manager has raised the table over that window.
    void raiseTableOver(OtherProgram& other)
    {
        ASSERT_TRUE(other.bringToFront(input, main));
        input.click(main, frame());
        ASSERT_TRUE(XInput::waitUntil([&] { return input.isAbove(XInput::windowId(main), other.id()); }))
            << "the press did not raise the table";
    }

    void run(const BlockBuilder& b) { Control(c.dispatcher, b.message()); }
    // The whole screen as the server shows it, kept beside the test's output for a look.
    void screenshot(const QString& name)
    {
        input.settle();
        const QString dir = QDir::currentPath() + "/screenshots";
        QDir().mkpath(dir);
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name);
    }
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
    OtherProgram other(QRect(0, 0, 200, 150));
    for (const Opener& o : list) {
        SCOPED_TRACE(o.name);
        kit::Window* w = openShown(t, o);
        ASSERT_TRUE(w);
        EXPECT_EQ(t.input.transientFor(w->surface()), static_cast<unsigned long>(t.main->winId()));
        EXPECT_TRUE(w->surface()->windowFlags() & Qt::Tool) << "no taskbar entry of its own";
        t.raiseTableOver(other);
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
    OtherProgram other(QRect(0, 0, 200, 150));
    t.raiseTableOver(other);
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

// The presses of `button` that reach the native window of `w`, counted as the program takes
// them, before any of its controls.
struct PressesSeen : QObject {
    PressesSeen(QWidget* w, int button) : button(button), window(w->window()->windowHandle())
    {
        window->installEventFilter(this);
    }
    ~PressesSeen() override
    {
        if (window)
            window->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
            count += (b == Qt::LeftButton ? 1 : b == Qt::MiddleButton ? 2 : b == Qt::RightButton ? 3 : 0) == button;
        }
        return false;
    }
    int button;
    QPointer<QWindow> window;
    int count = 0;
};

// A point of `w`'s own ground, in its top third, that no control covers: where a press
// drags the window.
QPoint bareGround(const kit::Window& w)
{
    const QWidget* s = w.surface();
    for (int y = 3; y < s->height() / 3; y += 2)
        for (int x = s->width() / 5; x < s->width() * 4 / 5; x += 3)
            if (!w.itemAt(kit::fromPixels(x, w.unit()), kit::fromPixels(y, w.unit())) &&
                !s->childAt(x, y))
                return {x, y};
    ADD_FAILURE() << w.name().toStdString() << " has no bare ground";
    return {};
}

// A window dragged by a press, how the player opens it, and the press that shows the next
// press is not lost: it closes the window, or (for the table) opens the exit dialog.
struct Dragged {
    const char* name;
    std::function<kit::Window*(DesktopTable&)> open;
    std::function<QPoint(DesktopTable&, kit::Window&)> grip; // on the window
    std::function<void(DesktopTable&, kit::Window&)> press;
    std::function<bool(DesktopTable&, kit::Window&)> pressed;
};

kit::Window* shownAfter(DesktopTable& t, const std::function<void()>& open, const std::function<kit::Window*()>& window)
{
    open();
    if (!XInput::waitUntil([&] { return window() && window()->isVisible(); }))
        return nullptr;
    return XInput::waitExposed(window()->surface()) ? window() : nullptr;
}

void pressClose(DesktopTable& t, kit::Window& w, const kit::Item& close)
{
    t.input.click(w.surface(), close.pixelRect().center().toPoint());
}

const std::vector<Dragged>& draggedWindows()
{
    static const std::vector<Dragged> list = {
        {"the table by its title strip", [](DesktopTable& t) -> kit::Window* { return &t.c.form; },
         [](DesktopTable& t, kit::Window&) { return t.c.form.LbMove->pixelRect().center().toPoint(); },
         [](DesktopTable& t, kit::Window&) { clickButton(t, 8); },
         [](DesktopTable& t, kit::Window&) {
             return t.c.shell.state.frmExit && t.c.shell.state.frmExit->isVisible();
         }},
        {"the bag",
         [](DesktopTable& t) {
             showBankButton(t.c.rewards);
             return shownAfter(
                 t, [&] { t.input.click(t.table, centreOf(*t.c.form.props.Bank)); },
                 [&]() -> kit::Window* { return t.c.rewards.windows.frmGoods.get(); });
         },
         [](DesktopTable&, kit::Window& w) { return bareGround(w); },
         [](DesktopTable& t, kit::Window& w) { pressClose(t, w, *t.c.rewards.windows.frmGoods->ImgClose); },
         [](DesktopTable&, kit::Window& w) { return !w.isVisible(); }},
        {"the VIP window",
         [](DesktopTable& t) {
             t.c.table.state.Detail[1].viplevel = 3;
             t.c.form.table.img_vip(1).showInFront();
             return shownAfter(
                 t, [&] { t.input.click(t.table, centreOf(t.c.form.table.img_vip(1))); },
                 [&]() -> kit::Window* { return t.c.rewards.windows.frmVip.get(); });
         },
         [](DesktopTable&, kit::Window& w) { return bareGround(w); },
         [](DesktopTable& t, kit::Window& w) { pressClose(t, w, *t.c.rewards.windows.frmVip->ImgClose); },
         [](DesktopTable&, kit::Window& w) { return !w.isVisible(); }},
        {"the Score window",
         [](DesktopTable& t) {
             return shownAfter(
                 t, [&] { clickButton(t, 5); }, [&]() -> kit::Window* { return &t.c.results.windows.Score(); });
         },
         [](DesktopTable&, kit::Window& w) { return bareGround(w); },
         [](DesktopTable& t, kit::Window& w) { pressClose(t, w, t.c.results.windows.Score().Image1(0)); },
         [](DesktopTable&, kit::Window& w) { return !w.isVisible(); }},
    };
    return list;
}

// With another program's window active, a press and its release that reach the server in one
// batch on what drags each window, and the same with a move past the drag distance between
// them (a flick): the window stays where it was when the pointer moves on, and the next press
// does what it names; a drag still moves the window.
TEST(OnDesktopTable, AQuickClickOrFlickOnWhatDragsAWindowLeavesItWhereItWasAndADragStillMovesIt)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({40, 30});
    OtherProgram other(QRect(1060, 860, 200, 140));

    for (const Dragged& d : draggedWindows()) {
        for (const bool flick : {false, true}) {
            SCOPED_TRACE(std::string(d.name) + (flick ? ", a flick" : ", a quick click"));
            kit::Window* w = d.open(t);
            ASSERT_TRUE(w);
            QWidget* window = w->surface();
            ASSERT_TRUE(other.bringToFront(t.input, t.main));
            const QPoint from = t.input.placeOf(window);
            const QPoint grip = d.grip(t, *w);
            if (flick)
                t.input.flick(window, grip, {40, 30});
            else
                t.input.quickClick(window, grip);
            t.input.moveTo(window, grip + QPoint(70, 50));
            if (w == &t.c.form)
                t.screenshot(flick ? "table-after-a-flick-on-its-strip.png" : "table-after-a-quick-click-on-its-strip.png");
            // The press after it reaches the window: the window manager holds no move it started.
            d.press(t, *w);
            ASSERT_TRUE(XInput::waitUntil([&] { return d.pressed(t, *w); })) << "the press after it was lost";
            EXPECT_EQ(t.input.placeOf(window), from)
                << "moved to " << t.input.placeOf(window).x() << ", " << t.input.placeOf(window).y();
            if (w == &t.c.form)
                t.c.shell.state.frmExit->hide();
        }
        kit::Window* w = d.open(t);
        ASSERT_TRUE(w);
        t.dragWindow(*w, t.input.placeOf(w->surface()) + d.grip(t, *w), {-30, 25});
        if (w != &t.c.form)
            w->hide();
    }
}

// The first drag of each window, its press handled only once the pointer is on its way (a
// quick hand on a busy machine): the window moves by exactly the pointer's path from where it
// was pressed.
TEST(OnDesktopTable, TheFirstDragOfAWindowPressedAndMovedAtOnceMovesItByThePointersPath)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    for (const Dragged& d : draggedWindows()) {
        SCOPED_TRACE(d.name);
        kit::Window* w = d.open(t);
        ASSERT_TRUE(w);
        t.dragWindow(*w, t.input.placeOf(w->surface()) + d.grip(t, *w), {45, 35}, 1, true);
        if (w != &t.c.form)
            w->hide();
    }
}

// The window manager is held (a busy machine) while the player drags the table's title strip
// with the left button, or the Score window with the right one, onto another program's window
// just beside it and lets go there; then it runs again. The window stays where the window
// manager leaves it when the pointer moves on, nothing holds the pointer or the keyboard, and
// the next press does what it names.
TEST(OnDesktopTable, ADragLetGoOverAnotherProgramBeforeTheWindowManagerTookItLeavesNothingHeld)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({120, 90});
    const std::vector<Dragged>& all = draggedWindows();
    const std::pair<const Dragged*, int> cases[] = {{&all[0], 1}, {&all[3], 3}};
    ASSERT_EQ(QString::fromUtf8(all[3].name), QStringLiteral("the Score window"));

    for (const auto& [d, button] : cases) {
        SCOPED_TRACE(d->name);
        kit::Window* w = d->open(t);
        ASSERT_TRUE(w);
        QWidget* window = w->surface();
        const QPoint grip = d->grip(t, *w);
        const QPoint from = t.input.placeOf(window);
        const QPoint gripAt = from + grip;
        // Another program's window just above the grip, in front.
        OtherProgram other(QRect(gripAt.x() - 100, gripAt.y() - 120, 200, 60));
        ASSERT_TRUE(other.bringToFront(t.input, t.main));
        const int asked = t.input.moveRequests(window, button);
        const int cancelled = t.input.moveCancels(window, button);

        ASSERT_TRUE(t.input.windowManagerCaughtUp());
        PressesSeen presses(window, button);
        t.input.moveTo(gripAt);
        t.input.press(button);
        // The press has reached the program (the window manager lets a press on a window go
        // on once it has raised the window), and the window manager has done with it.
        ASSERT_TRUE(XInput::waitUntil([&] { return presses.count > 0; })) << "the press never reached the window";
        ASSERT_TRUE(t.input.windowManagerCaughtUp());
        {
            WindowManagerHeld held;
            ASSERT_TRUE(held.held()) << "the window manager could not be held";
            t.input.moveTo(gripAt + QPoint(0, -20));
            ASSERT_TRUE(XInput::waitUntil([&] { return t.input.moveRequests(window, button) > asked; }, LongWait))
                << "the program never asked for the move";
            t.input.moveTo(other.centre());
            t.input.release(button);
            // The program ends the move the window manager has not taken yet.
            EXPECT_TRUE(XInput::waitUntil([&] { return t.input.moveCancels(window, button) > cancelled; }, LongWait))
                << "the move asked for was not cancelled";
        }
        ASSERT_TRUE(t.input.windowManagerCaughtUp());
        t.input.moveTo(gripAt + QPoint(70, 50));
        ASSERT_TRUE(t.input.windowManagerCaughtUp());
        EXPECT_EQ(t.input.placeOf(window), from)
            << "moved to " << t.input.placeOf(window).x() << ", " << t.input.placeOf(window).y();
        EXPECT_EQ(t.input.pointerHolder().toStdString(), "free");
        EXPECT_EQ(t.input.keyboardHolder().toStdString(), "free");
        if (w == &t.c.form)
            t.screenshot("table-after-a-drag-let-go-over-another-program.png");
        d->press(t, *w);
        ASSERT_TRUE(XInput::waitUntil([&] { return d->pressed(t, *w); })) << "the press after it was lost";
        EXPECT_EQ(t.input.placeOf(window), from);
        if (w == &t.c.form)
            t.c.shell.state.frmExit->hide();
    }
}

// Hand 1 of the stay kept in its history file with 雀友's name in the Score window, which
// then shows another hand's name, and hand 1's row in the History window.
void keepHandOne(DesktopTable& t)
{
    t.c.results.HistoryPlayers[0].name = UserName::fromText(QuYou);
    SaveHandHistory(t.c.results, 1);
    t.c.results.windows.Score().ID(0).setCaption(WangWu);
    t.c.results.windows.Hero().addRow(1, QStringLiteral("1"), {QStringLiteral("8"), QStringLiteral("-4"),
                                                              QStringLiteral("-4")});
}

// 历史 opens the History window; a double click on hand 1's row brings that hand back into
// the Score window, which the server shows in front of the History window, and the History
// window in front of the table.
void doubleClickHandOneInHistory(DesktopTable& t)
{
    HeroWindow& hero = t.c.results.windows.Hero();
    ScoreWindow& score = t.c.results.windows.Score();
    ASSERT_TRUE(shownAfter(t, [&] { clickButton(t, 6); }, [&]() -> kit::Window* { return &hero; }));
    ASSERT_FALSE(score.isVisible());
    ASSERT_TRUE(hero.Num->hasWidget());
    QListView* rows = hero.Num->list();
    ASSERT_TRUE(XInput::waitExposed(rows));
    t.input.doubleClick(rows->viewport(), rows->visualRect(rows->model()->index(0, 0)).center());
    ASSERT_TRUE(XInput::waitUntil([&] { return score.isVisible(); })) << "the double click showed no hand";
    ASSERT_TRUE(XInput::waitExposed(score.surface()));
    t.input.settleWithPostedWork();
    EXPECT_EQ(score.ID(0).caption(), QuYou) << "hand 1 was not brought back";
    EXPECT_TRUE(t.input.isAbove(score.surface(), hero.surface())) << "the Score window is behind History";
    EXPECT_TRUE(t.input.isAbove(hero.surface(), t.main)) << "History is behind the table";
}

// Another program's window lies partly under the active table. A double click on a hand's
// row in the History window leaves the table where the player had it: above the other
// program's window, whose pixels under the table stay covered by the table; History is above
// the table and the Score window above History.
TEST(OnDesktopTable, ADoubleClickInHistoryShowsTheHandInFrontAndLeavesTheTableAboveAnotherProgram)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({200, 150});
    const QSize otherSize(240, 180);
    OtherProgram other(QRect(QPoint(100, 80), otherSize), 0x3060c0);
    t.raiseTableOver(other);
    keepHandOne(t);

    // Where the other program's window lies under the table, clear of the result windows.
    HeroWindow& hero = t.c.results.windows.Hero();
    ScoreWindow& score = t.c.results.windows.Score();
    const QRect otherArea(other.centre() - QPoint(otherSize.width() / 2, otherSize.height() / 2), otherSize);
    const QRect under = otherArea & QRect(t.input.placeOf(t.main), t.main->size());
    ASSERT_FALSE(under.isEmpty());
    const auto otherPixels = [&] {
        const QImage shown = t.input.screen(under);
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                n += (shown.pixel(x, y) & 0xffffff) == 0x3060c0;
        return n;
    };
    ASSERT_EQ(otherPixels(), 0) << "the raised table does not cover the other program's window";

    doubleClickHandOneInHistory(t);
    ASSERT_FALSE(under.intersects(QRect(t.input.placeOf(hero.surface()), hero.surface()->size())));
    ASSERT_FALSE(under.intersects(QRect(t.input.placeOf(score.surface()), score.surface()->size())));
    ASSERT_TRUE(t.input.windowManagerCaughtUp());
    const std::vector<unsigned long> order = t.input.stackingOrder();
    const auto level = [&](unsigned long w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    const auto other_ = level(other.id()), table = level(XInput::windowId(t.main)),
               history = level(XInput::windowId(hero.surface())), front = level(XInput::windowId(score.surface()));
    EXPECT_LT(other_, table) << "the other program's window is above the table";
    EXPECT_LT(table, history) << "History is below the table";
    EXPECT_LT(history, front) << "the Score window is below History";
    EXPECT_LT(front, std::ptrdiff_t(order.size()));
    EXPECT_EQ(otherPixels(), 0) << "the other program's window shows where the table was";
    t.screenshot("history-double-click-beside-another-program.png");
}

// The same double click where no window manager runs: the Score window in front of History,
// History in front of the table.
TEST(OnScreenHistory, ADoubleClickInHistoryShowsTheHandInFrontWithoutAWindowManager)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    keepHandOne(t);
    doubleClickHandOneInHistory(t);
}

// The window manager dies without cleaning up (kill -9): its properties stay on the root
// window, but nobody serves a move asked of it. A drag of the table's title strip moves the
// table by exactly the pointer's path, the table following the pointer itself, and ends on
// the release: the pointer moving on leaves the table where the drag put it.
TEST(OnDesktopTable, AfterTheWindowManagerDiedADragOfTheTablesStripMovesItByThePointersPath)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    struct StartedAgain {
        ~StartedAgain() { startWindowManager(); }
    } startedAgain;
    ASSERT_TRUE(killWindowManager());
    // The server has taken the table out of the dead window manager's frame.
    ASSERT_TRUE(XInput::waitUntil([&] { return !t.input.isFramed(t.main); }));

    const QPoint from = t.input.placeOf(t.main);
    const QPoint grip = t.gripOfTable();
    const QPoint by(150, 100);
    const int asked = t.input.moveRequests(t.main);
    t.input.moveTo(grip);
    t.input.press(1);
    for (int step = 1; step <= 10; ++step)
        t.input.moveTo(grip + by * step / 10);
    ASSERT_TRUE(XInput::waitUntil([&] { return t.input.placeOf(t.main) == from + by; }))
        << "the table is at " << t.input.placeOf(t.main).x() << ", " << t.input.placeOf(t.main).y() << ", not "
        << (from + by).x() << ", " << (from + by).y();
    EXPECT_TRUE(t.c.form.isFollowingPointer());
    t.input.release(1);
    EXPECT_FALSE(t.c.form.isFollowingPointer()) << "the release did not end the drag";
    t.input.moveTo(grip + by + QPoint(60, 40));
    t.input.settleWithPostedWork();
    EXPECT_EQ(t.input.placeOf(t.main), from + by) << "the table went on after the release";
    EXPECT_EQ(t.input.moveRequests(t.main), asked) << "a move was asked of a window manager that is gone";
    EXPECT_EQ(t.input.pointerHolder().toStdString(), "free");
}

// The Score, History and VIP windows are dragged by any button: the right one (and, for the
// History window, the middle one) moves each by exactly the pointer's path. The bag is dragged
// by the left button only: a right-button drag leaves it where it is and holds nothing. The
// VIP window, over the bag, shows the bag at its rounded corners.
TEST(OnDesktopTable, TheResultAndVipWindowsAreDraggedByAnyButtonAndTheBagByTheLeftOnly)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({120, 90});

    kit::Window* score =
        shownAfter(t, [&] { clickButton(t, 5); }, [&]() -> kit::Window* { return &t.c.results.windows.Score(); });
    ASSERT_TRUE(score);
    t.dragWindow(*score, t.input.placeOf(score->surface()) + bareGround(*score), {-30, 25}, 3);
    score->hide();

    kit::Window* hero =
        shownAfter(t, [&] { clickButton(t, 6); }, [&]() -> kit::Window* { return &t.c.results.windows.Hero(); });
    ASSERT_TRUE(hero);
    t.dragWindow(*hero, t.input.placeOf(hero->surface()) + bareGround(*hero), {35, -20}, 3);
    t.dragWindow(*hero, t.input.placeOf(hero->surface()) + bareGround(*hero), {-25, 30}, 2);
    hero->hide();

    // The bag: a right-button drag moves nothing.
    const Dragged& bagOpener = draggedWindows()[1];
    kit::Window* bag = bagOpener.open(t);
    ASSERT_TRUE(bag);
    const QPoint bagAt = t.input.placeOf(bag->surface());
    const QPoint bagGrip = bareGround(*bag);
    t.input.moveTo(bag->surface(), bagGrip);
    t.input.press(3);
    t.input.glide(bag->surface(), bagGrip, bagGrip + QPoint(-40, 30));
    t.input.release(3);
    t.input.settleWithPostedWork();
    ASSERT_TRUE(t.input.windowManagerCaughtUp());
    EXPECT_EQ(t.input.placeOf(bag->surface()), bagAt);
    EXPECT_EQ(t.input.moveRequests(bag->surface(), 3), 0);
    EXPECT_EQ(t.input.pointerHolder().toStdString(), "free");

    // The VIP window over the bag: the art's transparent corner pixels show the bag.
    const QImage before = t.input.screen(QGuiApplication::primaryScreen()->geometry());
    const Dragged& vipOpener = draggedWindows()[2];
    kit::Window* vip = vipOpener.open(t);
    ASSERT_TRUE(vip);
    const QPoint vipAt = t.input.placeOf(vip->surface());
    const QImage art = vip->picture().image();
    ASSERT_FALSE(art.isNull());
    const QImage after = t.input.screen(QGuiApplication::primaryScreen()->geometry());
    int clear = 0, covered = 0;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            if (qAlpha(art.pixel(x, y)) != 0)
                continue;
            ++clear;
            covered += after.pixel(vipAt + QPoint(x, y)) != before.pixel(vipAt + QPoint(x, y));
        }
    EXPECT_GT(clear, 0);
    EXPECT_EQ(covered, 0) << "of " << clear << " corner pixels the window covers what lies beneath";
    EXPECT_TRUE(t.input.isAbove(vip->surface(), bag->surface()));
    t.screenshot("vip-window-over-the-bag.png");
    t.dragWindow(*vip, vipAt + bareGround(*vip), {30, 20}, 3);
}

// The History window is open when the window manager minimises the table, and 王五 leaves
// while it is minimised: the table stays minimised (the History window shown again goes
// nowhere without it), and when the player brings the table back, the leave notice and the
// History window show over it, the notice in front.
TEST(OnDesktopTable, APlayerLeavingWhileTheTableIsMinimisedLeavesItMinimised)
{
    DesktopTable t;
    CPQ_NEEDS_SCREEN(t.input);
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({200, 150});
    HeroWindow& hero = t.c.results.windows.Hero();
    ASSERT_TRUE(shownAfter(t, [&] { clickButton(t, 6); }, [&]() -> kit::Window* { return &hero; }));

    t.input.minimiseByWindowManager(t.main);
    ASSERT_TRUE(XInput::waitUntil([&] { return t.input.wmState(t.main) == XInput::WmIconic; }));
    ASSERT_TRUE(XInput::waitUntil([&] { return !t.input.isMapped(hero.surface()); })) << "left on the screen";

    // 王五 (seat 2) leaves: seats 1 and 4 stay.
    t.run(BlockBuilder(CMD_CONTINUE).seat(5).value(3, 1));
    FrmOtherExit* notice = FindFrmOtherExit(t.c.dispatcher);
    ASSERT_TRUE(notice);
    t.input.settleWithPostedWork();
    ASSERT_TRUE(t.input.windowManagerCaughtUp());
    EXPECT_EQ(t.input.wmState(t.main), XInput::WmIconic) << "the table was brought back unasked";
    EXPECT_FALSE(t.input.isMapped(t.main));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(hero.isVisible());

    t.input.activateByWindowManager(t.main);
    ASSERT_TRUE(XInput::waitUntil([&] { return t.input.wmState(t.main) == XInput::WmNormal; }));
    ASSERT_TRUE(XInput::waitUntil([&] { return t.input.isMapped(hero.surface()) && t.input.isMapped(notice->surface()); }))
        << "the notice or the History window is not on the screen";
    EXPECT_EQ(t.input.wmState(hero.surface()), XInput::WmNormal);
    EXPECT_TRUE(t.input.isAbove(hero.surface(), t.main));
    EXPECT_TRUE(t.input.isAbove(notice->surface(), hero.surface()));
    t.screenshot("notice-and-history-after-the-restore.png");
}

// The window manager minimises the table, as its taskbar entry or a key binding asks, and
// brings it back: each window the player keeps and opens again shows normal, owned by the
// table and in front of it, and the table stays on the screen.
TEST(OnDesktopChatWindows, KeptWindowsOpenNormalAfterTheWindowManagerMinimisedAndRestoredTheTable)
{
    DesktopChat t;
    CPQ_NEEDS_SCREEN(t.input);
    WireMainFormEvents(t.c.shell);
    ASSERT_TRUE(QFile::copy(sourceDir() + "/tools/demo/rule.ini", t.folder.path() + "/rule.ini"));
    ASSERT_TRUE(XInput::waitExposed(t.main));
    t.dragTable({120, 90});
    for (auto& d : t.c.table.state.Detail)
        d.viplevel = 3;

    // Every opener but the key, which the chat box that the restore gives the focus to does
    // not take.
    std::vector<Opener> list;
    for (const Opener& o : openers())
        if (!QString::fromUtf8(o.name).startsWith("Alt+C"))
            list.push_back(o);
    const auto press = [](kit::Control& c) {
        return [&c](DesktopTable& t) { t.input.click(t.table, centreOf(c)); };
    };
    list.insert(list.end(), {
        {"翡翠兑换: the exchange window", press(*t.c.form.rewards.ImgJadeExch),
         [](DesktopTable& t) -> kit::Window* { return t.c.rewards.windows.exchangeFrm.get(); }},
        {"the bag", [](DesktopTable& t) {
             showBankButton(t.c.rewards);
             t.input.click(t.table, centreOf(*t.c.form.props.Bank));
         },
         [](DesktopTable& t) -> kit::Window* { return t.c.rewards.windows.frmGoods.get(); }},
        {"button 5: the Score window", [](DesktopTable& t) { clickButton(t, 5); },
         [](DesktopTable& t) -> kit::Window* { return &t.c.results.windows.Score(); }},
        {"button 6: the History window", [](DesktopTable& t) { clickButton(t, 6); },
         [](DesktopTable& t) -> kit::Window* { return &t.c.results.windows.Hero(); }},
        {"表情: the emoticon picker", press(*t.c.form.chat.imgword1),
         [](DesktopTable& t) -> kit::Window* { return &FrmBiaoqing(t.c.chat); }},
        {"快捷语: the quick replies", press(*t.c.form.chat.imgword2),
         [](DesktopTable& t) -> kit::Window* { return &Huifu(t.c.chat); }},
        {"李四's VIP badge: the VIP window",
         [](DesktopTable& t) {
             t.c.form.table.img_vip(1).showInFront();
             t.input.click(t.table, centreOf(t.c.form.table.img_vip(1)));
         },
         [](DesktopTable& t) -> kit::Window* { return t.c.rewards.windows.frmVip.get(); }},
    });

    for (const Opener& o : list) {
        SCOPED_TRACE(o.name);
        kit::Window* w = openShown(t, o);
        ASSERT_TRUE(w);
        t.input.minimiseByWindowManager(t.main);
        ASSERT_TRUE(XInput::waitUntil([&] { return t.input.wmState(t.main) == XInput::WmIconic; }, LongWait));
        ASSERT_TRUE(XInput::waitUntil([&] { return !t.mapped(*w); }, LongWait)) << "left on the screen";
        t.input.activateByWindowManager(t.main);
        ASSERT_TRUE(XInput::waitUntil([&] { return t.input.wmState(t.main) == XInput::WmNormal; }, LongWait));
        ASSERT_TRUE(XInput::waitExposed(t.main));
        // What the restore hid, the player opens again; what it kept comes back with the table.
        if (!w->isVisible())
            w = openShown(t, o);
        ASSERT_TRUE(w);
        EXPECT_TRUE(XInput::waitUntil([&] { return t.input.wmState(w->surface()) == XInput::WmNormal; }, LongWait))
            << "the window manager keeps it in state " << t.input.wmState(w->surface());
        EXPECT_FALSE(t.input.netWmState(w->surface()).contains("_NET_WM_STATE_HIDDEN"));
        t.expectOwnedAndInFront(*w);
        EXPECT_EQ(t.input.wmState(t.main), XInput::WmNormal) << "the table was minimised with it";
        if (w == t.c.rewards.windows.exchangeFrm.get())
            t.screenshot("exchange-window-after-a-minimise.png");
        w->hide();
    }
}

// The show-hand dialog, shown by its layout step (called here as the show-hand button calls
// it after 亮倒), is the table's own window and in the band above every window: in front of
// the moved table when the player raises it, and not covered by another program's window
// that the player raises over the table.
TEST(OnDesktopChatWindows, TheShowHandDialogShownByItsLayoutStepIsOwnedByTheTableAndAboveOtherPrograms)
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
    OtherProgram other(QRect(0, 0, 200, 150));
    t.raiseTableOver(other);
    EXPECT_TRUE(t.input.isAbove(dialog.surface(), t.main)) << "the raised table covers the dialog";

    // The other program's window is moved over the dialog and raised over the table.
    other.moveTo(QRect(t.input.placeOf(dialog.surface()) - QPoint(40, 40), dialog.surface()->size() + QSize(80, 80)));
    ASSERT_TRUE(other.bringToFront(t.input, t.main));
    ASSERT_TRUE(XInput::waitUntil(
        [&] { return t.input.netWmState(dialog.surface()).contains("_NET_WM_STATE_ABOVE"); }, LongWait))
        << "the window manager keeps " << t.input.netWmState(dialog.surface()).join(' ').toStdString();
    EXPECT_EQ(t.input.transientFor(dialog.surface()), static_cast<unsigned long>(t.main->winId()));
    EXPECT_TRUE(t.input.isAbove(XInput::windowId(dialog.surface()), other.id()))
        << "another program's window covers the dialog";
    t.screenshot("show-hand-dialog-over-another-program.png");
}

// 欧阳王五爱打麻将's bubble is showing and 王五's is parked when the table is minimised, by the
// window manager or by the boss key, and brought back: no pixel of either is left on the
// screen, where the bubble was or at the screen's left edge, and the seat's next phrase shows
// and fades as before.
TEST(OnDesktopChatWindows, ABubbleShowingAtAMinimiseLeavesNothingOnTheScreenAfterTheRestore)
{
    for (const bool bossKey : {false, true}) {
        SCOPED_TRACE(bossKey ? "the boss key" : "the window manager's minimise");
        DesktopChat t;
        CPQ_NEEDS_SCREEN(t.input);
        WireMainFormEvents(t.c.shell);
        ASSERT_TRUE(XInput::waitExposed(t.main));
        t.dragTable({160, 120});
        t.c.dispatcher.state.isSpeakBoxOn = true;
        t.c.dispatcher.state.HandNumber = 1;
        const auto phrase = [&](std::uint8_t seat, const QString& name) {
            Message m = BlockBuilder(CMD_CHAT)
                            .seat(seat)
                            .value(0, 2)
                            .value(3, 1)
                            .gbk(16, name + QStringLiteral("说道: 快点吧"))
                            .gbk(217, name)
                            .message();
            ShowChatMsg(t.chat, m);
        };
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QImage screenBefore = t.input.screen(screen);
        // 王五's phrase has come and gone: its bubble is parked left of the screen.
        phrase(2, WangWu);
        SpeakBoxForm* parked = FindSpeakBox(t.chat, 2);
        ASSERT_TRUE(parked);
        ASSERT_TRUE(t.waitMapped(*parked));
        for (int tick = 0; tick < 1000 && parked->tmrFadeIn.enabled(); ++tick)
            parked->tmrFadeIn.fire();
        ASSERT_TRUE(t.waitMapped(*parked, false));

        phrase(4, Long16);
        SpeakBoxForm* bubble = FindSpeakBox(t.chat, 1);
        ASSERT_TRUE(bubble);
        ASSERT_TRUE(t.waitMapped(*bubble));
        const QRect area(t.input.placeOf(bubble->surface()), bubble->surface()->size());
        const QRect edge(0, 0, 40, screen.height());
        const QImage before = screenBefore.copy(area);
        const QImage edgeBefore = screenBefore.copy(edge);
        // Some fade steps: the bubble is drawn (without a compositor, whole).
        for (int tick = 0; tick < 5; ++tick)
            bubble->tmrFadeIn.fire();
        const QImage shown = t.input.screen(area);

        if (bossKey) {
            t.input.focus(t.table);
            t.input.tap("F1");
        } else {
            t.input.minimiseByWindowManager(t.main);
        }
        ASSERT_TRUE(XInput::waitUntil([&] { return t.input.wmState(t.main) == XInput::WmIconic; }, LongWait));
        ASSERT_TRUE(t.waitMapped(*bubble, false));
        t.input.activateByWindowManager(t.main);
        ASSERT_TRUE(XInput::waitUntil([&] { return t.input.wmState(t.main) == XInput::WmNormal; }, LongWait));
        // The restore has put the bubble back (the program's own record says shown) ...
        ASSERT_TRUE(XInput::waitUntil([&] { return bubble->isVisible(); }, LongWait));
        // ... and 雀友's own phrase after it shows: the window manager has handled all that
        // came before it.
        phrase(1, QuYou);
        SpeakBoxForm* own = FindSpeakBox(t.chat, 0);
        ASSERT_TRUE(own);
        ASSERT_TRUE(t.waitMapped(*own));
        own->hide();
        ASSERT_TRUE(t.waitMapped(*own, false));

        EXPECT_FALSE(t.mapped(*bubble)) << "the bubble is on the screen";
        // The restore gives every bubble opacity 0 before it shows it, and a window at opacity 0
        // stays unmapped: the parked bubble is off the screen whichever place it is judged by.
        // That it is judged by the place the program set, not by where the window manager kept
        // it on the screen, rests on the kit keeping that place apart, which
        // OnDesktopWindows.AWindowPlacedOffTheScreenKeepsThePlaceTheProgramSetApart… shows.
        EXPECT_FALSE(t.mapped(*parked)) << "the parked bubble is on the screen";
        const QImage after = t.input.screen(area);
        int bubblePixels = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if (shown.pixel(x, y) != before.pixel(x, y) && after.pixel(x, y) == shown.pixel(x, y))
                    ++bubblePixels;
        EXPECT_EQ(bubblePixels, 0) << "pixels of the bubble left where it was";
        const QImage edgeAfter = t.input.screen(edge);
        int edgePixels = 0;
        for (int y = 0; y < edge.height(); ++y)
            for (int x = 0; x < edge.width(); ++x)
                edgePixels += edgeAfter.pixel(x, y) != edgeBefore.pixel(x, y);
        EXPECT_EQ(edgePixels, 0) << "something shows at the screen's left edge";
        if (bossKey)
            t.screenshot("screen-after-the-restore-with-a-bubble.png");

        // The seat's next phrase shows and fades, then the bubble leaves the screen.
        phrase(4, Long16);
        bubble = FindSpeakBox(t.chat, 1);
        ASSERT_TRUE(bubble);
        bubble->tmrFadeIn.fire();
        EXPECT_EQ(bubble->opacity(), 8);
        ASSERT_TRUE(t.waitMapped(*bubble));
        for (int tick = 0; tick < 1000 && bubble->tmrFadeIn.enabled(); ++tick)
            bubble->tmrFadeIn.fire();
        EXPECT_FALSE(bubble->tmrFadeIn.enabled());
        EXPECT_TRUE(t.waitMapped(*bubble, false));
    }
}

} // namespace
} // namespace cpq::test
