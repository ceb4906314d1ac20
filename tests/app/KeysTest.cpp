// The keys of the main window: the boss key's four forms, the function keys for the
// plug-in, Esc and Alt+C, and which control's handler a key reaches.
#include "ShellFixture.h"

#include "shell/FrmExit.h"
#include "shell/Information.h"
#include "shell/Keys.h"
#include "shell/MainFormEvents.h"
#include "shell/SideWindows.h"

#include <QApplication>
#include <QKeyEvent>

namespace cpq::test {
namespace {

// Every side window the boss key may touch, shown.
void showAll(ShellTable& t)
{
    // Shows the nine side windows the boss-key cases check.
    for (SideWindow w : {SideWindow::Information, SideWindow::Talk, SideWindow::huifu, SideWindow::VosSet,
                         SideWindow::frmExit, SideWindow::Hero, SideWindow::Score, SideWindow::FrmRule,
                         SideWindow::frmBiaoqing})
        showSideWindow(t.s(), w);
}

TEST(Keys, TheBossKeyHidesOrClosesWhatItsHandlerListsAndMinimisesBothWindows)
{
    using W = SideWindow;
    // `hidden` must end invisible and `kept` must stay visible. `closed` lists windows that are
    // destroyed, checked for Information and frmExit. `countdown` is CountdownStart after the
    // press.
    struct Case {
        const char* name;
        std::function<void(Shell&)> press;
        std::vector<W> hidden, kept;
        std::vector<W> closed;
        int countdown;
        std::vector<std::int16_t> plugIn; // the keys the plug-in got
    };
    // Each handler keeps a different set. Only the window handler leaves the countdown at 7; the
    // other three zero it.
    const std::vector<Case> cases = {
        {"window", [](Shell& s) { Form_KeyDown(s, KeyF1, 0); }, {W::Talk, W::huifu},
         {W::VosSet, W::frmExit, W::Hero, W::Score, W::FrmRule, W::frmBiaoqing}, {W::Information}, 7, {112}},
        {"chat box", [](Shell& s) { Chat_KeyDown(s, KeyF1, 0); },
         {W::Information, W::Talk, W::VosSet, W::frmExit, W::Hero, W::Score, W::FrmRule, W::frmBiaoqing},
         {W::huifu}, {}, 0, {112}},
        {"table", [](Shell& s) { Pic1_KeyDown(s, KeyF1, 0); },
         {W::Information, W::Talk, W::VosSet, W::frmExit, W::Hero, W::Score, W::FrmRule},
         {W::huifu, W::frmBiaoqing}, {}, 0, {112}},
        {"system lines", [](Shell& s) { Sysmsg_KeyDown(s, 1, KeyF1, 0); },
         {W::Talk, W::huifu, W::VosSet, W::Hero, W::Score, W::FrmRule, W::frmBiaoqing}, {},
         {W::Information, W::frmExit}, 0, {112}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ShellTable t;
        t.plugInOn();
        // A nonzero start value makes zeroing visible.
        t.c.connection.pump.CountdownStart = 7;
        showAll(t);
        // Pointers taken before the press show that a window that is not closed is the same
        // object, not one created again.
        Information* card = t.c.shell.information.get();
        FrmExit* exitDialog = FindFrmExit(t.s());
        // Exactly one more lobby minimise per press is expected.
        const std::size_t lobbyMinimised = t.lobby.minimized.size();
        k.press(t.s());
        for (W w : k.hidden)
            EXPECT_FALSE(isSideWindowVisible(t.s(), w)) << static_cast<int>(w);
        for (W w : k.kept)
            EXPECT_TRUE(isSideWindowVisible(t.s(), w)) << static_cast<int>(w);
        const bool cardClosed = std::find(k.closed.begin(), k.closed.end(), W::Information) != k.closed.end();
        const bool exitClosed = std::find(k.closed.begin(), k.closed.end(), W::frmExit) != k.closed.end();
        EXPECT_EQ(t.c.shell.information.get() == nullptr, cardClosed);
        EXPECT_EQ(FindFrmExit(t.s()) == nullptr, exitClosed);
        if (!cardClosed)
            EXPECT_EQ(t.c.shell.information.get(), card);
        if (!exitClosed)
            EXPECT_EQ(FindFrmExit(t.s()), exitDialog);
        EXPECT_TRUE(t.c.shell.state.isBossKey);
        EXPECT_EQ(t.c.connection.pump.CountdownStart, k.countdown);
        EXPECT_EQ(t.keysToPlugin, k.plugIn);
        EXPECT_TRUE(IsMainWindowMinimized(t.f));
        EXPECT_EQ(t.lobby.minimized.size(), lobbyMinimised + 1);
    }
}

// In the window system's codes 112 is F1, 113 F2 and 114 F3.
TEST(Keys, FunctionKeysReachThePlugInOnceAndAPlugInCanTakeF1Away)
{
    ShellTable t;
    t.plugInOn();
    // F3 from the chat box and F2 from the form each reach the plug-in once.
    Chat_KeyDown(t.s(), 114, 0);
    EXPECT_EQ(t.keysToPlugin, std::vector<std::int16_t>{114});
    Form_KeyDown(t.s(), 118, 0); // F7 is not the plug-in's
    Form_KeyDown(t.s(), 113, 0);
    EXPECT_EQ(t.keysToPlugin, (std::vector<std::int16_t>{114, 113}));
    EXPECT_FALSE(t.c.shell.state.isBossKey);

    // The plug-in turns F1 into F2: no boss key.
    t.c.plugin.state.SetKeyDown = [](std::int16_t& k) { k = 113; };
    Form_KeyDown(t.s(), KeyF1, 0);
    EXPECT_FALSE(t.c.shell.state.isBossKey);
    EXPECT_FALSE(IsMainWindowMinimized(t.f));
}

TEST(Keys, RestoringAfterTheBossKeyPutsTheCountdownBackEvenAfterAHandStart)
{
    ShellTable t;
    // The plug-in is off here, so Pic1's F1 zeroes the countdown (compare the "table" case).
    Pic1_KeyDown(t.s(), KeyF1, 0);
    ASSERT_EQ(t.c.connection.pump.CountdownStart, 0);
    t.c.shell.state.isBossKey = false; // a hand start arrived while minimised
    RestoreMainWindow(t.f);
    Form_Resize(t.s());
    // On restore, Form_Resize sets the countdown to 8 and clears the zeroed flag even though
    // isBossKey was already false.
    EXPECT_EQ(t.c.connection.pump.CountdownStart, 8);
    EXPECT_FALSE(t.c.shell.state.isCountdownZeroedByBossKey);

    // An ordinary minimise and restore leaves the login reply's value.
    t.c.connection.pump.CountdownStart = 5;
    MinimizeMainWindow(t.f);
    Form_Resize(t.s());
    RestoreMainWindow(t.f);
    Form_Resize(t.s());
    EXPECT_EQ(t.c.connection.pump.CountdownStart, 5);
}

TEST(Keys, EscHidesTheOpenShopPanelsOneAtATimeThenOpensTheDialog)
{
    ShellTable t;
    t.plugInOn();
    RewardsView& r = t.c.form.rewards;
    // Esc hides the shop panels in order: Pic_buy first, then Pic_chipinfo. Only the third press
    // opens the exit dialog, and the fourth hides it.
    r.Pic_buy->show();
    r.Pic_chipinfo->show();
    Pic1_KeyDown(t.s(), KeyEscape, 0);
    EXPECT_FALSE(r.Pic_buy->isVisible());
    EXPECT_TRUE(r.Pic_chipinfo->isVisible());
    Pic1_KeyDown(t.s(), KeyEscape, 0);
    EXPECT_FALSE(r.Pic_chipinfo->isVisible());
    EXPECT_EQ(FindFrmExit(t.s()), nullptr);
    Pic1_KeyDown(t.s(), KeyEscape, 0);
    ASSERT_TRUE(FindFrmExit(t.s()));
    EXPECT_TRUE(FindFrmExit(t.s())->isVisible());
    Pic1_KeyDown(t.s(), KeyEscape, 0);
    EXPECT_FALSE(FindFrmExit(t.s())->isVisible());
    // Four Esc presses gave four bank-state notices.
    EXPECT_EQ(t.bankStates.size(), 4u) << "every Esc on the table tells the plug-in";

    // The match panels do not end the key: the dialog opens with the same press.
    ShellTable u;
    u.c.form.match.Pic_matchDetail->show();
    Pic1_KeyDown(u.s(), KeyEscape, 0);
    EXPECT_FALSE(u.c.form.match.Pic_matchDetail->isVisible());
    ASSERT_TRUE(FindFrmExit(u.s()));
    EXPECT_TRUE(FindFrmExit(u.s())->isVisible());

    // Pic2's Esc leaves the match panels alone; the shop panels' own Esc hides only themselves.
    ShellTable v;
    v.c.form.match.Pic_matchDetail->show();
    v.c.form.rewards.Pic_prizesort->show();
    Pic2_KeyDown(v.s(), KeyEscape, 0);
    EXPECT_TRUE(v.c.form.match.Pic_matchDetail->isVisible());
    EXPECT_FALSE(v.c.form.rewards.Pic_prizesort->isVisible());
    v.c.form.rewards.Pic_buy->show();
    // With the plug-in off, each shop panel's own Esc hides that panel, and neither press opens
    // the exit dialog.
    Pic_buy_KeyDown(v.s(), KeyEscape, 0);
    Pic_chipinfo_KeyDown(v.s(), KeyEscape, 0);
    EXPECT_FALSE(v.c.form.rewards.Pic_buy->isVisible());
    EXPECT_EQ(FindFrmExit(v.s()), nullptr);
}

TEST(Keys, EscChoosesTheDialogsNotices)
{
    struct Case {
        bool countdown, playing, spectator;
        bool question, warning, starting;
    };
    // Countdown on shows only Label3. Playing as a player shows Label1 and Label2, and as a
    // spectator only Label1.
    for (const Case& k : {Case{true, true, false, false, false, true}, Case{false, true, false, true, true, false},
                          Case{false, true, true, true, false, false}}) {
        ShellTable t;
        t.c.dispatcher.state.isCountdownAnimOn = k.countdown;
        t.c.dispatcher.state.isPlaying = k.playing;
        t.c.connection.commandLine.isSpectator = k.spectator;
        Pic1_KeyDown(t.s(), KeyEscape, 0);
        FrmExit* w = FindFrmExit(t.s());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Label1->isVisible(), k.question);
        EXPECT_EQ(w->Label2->isVisible(), k.warning);
        EXPECT_EQ(w->Label3->isVisible(), k.starting);
    }
}

TEST(Keys, AltAndCOpenTheChatHistoryBesideTheTable)
{
    struct Case {
        std::vector<int> keys;
        bool opens;
    };
    // Alt and C open the history in either order. X between them cancels, but Esc between them
    // does not.
    for (const Case& k : {Case{{KeyAlt, KeyC}, true}, Case{{KeyC, KeyAlt}, true}, Case{{KeyAlt, 88, KeyC}, false},
                          Case{{KeyAlt, KeyEscape, KeyC}, true}}) {
        ShellTable t;
        for (int key : k.keys)
            Pic1_KeyDown(t.s(), key, 0);
        ASSERT_EQ(t.talkShown(), k.opens);
        if (!k.opens)
            continue;
        const MainForm& f = t.c.form;
        const TalkForm& talk = *t.c.chat.windows.Talk;
        // Example: with Pic1 at top 0, the form at 0 and Pic1 500 high, top is 0.62 * 500 + 120 =
        // 430.
        EXPECT_DOUBLE_EQ(talk.top(), f.Pic1->top() + f.top() + 0.62 * f.Pic1->height() + 120);
        EXPECT_DOUBLE_EQ(talk.left(), f.Pic1->left() + f.left() + 0.3 * f.Pic1->width());
        EXPECT_FALSE(talk.isTopMost());
        // Both key-state slots are back to 0 once the window opens.
        EXPECT_EQ(t.c.chat.state.AltCKeyState, (std::array<std::int16_t, 2>{0, 0}));
    }

    // Pic2 places it higher, top-most, by other shares on a small screen.
    for (QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        ShellTable t(screen);
        Pic2_KeyDown(t.s(), KeyAlt, 0);
        Pic2_KeyDown(t.s(), KeyC, 0);
        ASSERT_TRUE(t.talkShown());
        const MainForm& f = t.c.form;
        const TalkForm& talk = *t.c.chat.windows.Talk;
        const bool small = screen.width() == 800;
        // At 800 wide the shares are 0.6 and 0.27 instead of 0.66 and 0.3, and there is no 120
        // offset on either screen.
        EXPECT_DOUBLE_EQ(talk.top(), f.Pic1->top() + f.top() + (small ? 0.6 : 0.66) * f.Pic1->height());
        EXPECT_DOUBLE_EQ(talk.left(), f.Pic1->left() + f.left() + (small ? 0.27 : 0.3) * f.Pic1->width());
        EXPECT_TRUE(talk.isTopMost());
    }
}

// A key pressed on the window system's side lands in the handler of the control that has
// the focus, once, and never also in the window's.
TEST(Keys, AKeyReachesOnlyTheFocusedControlsHandler)
{
    ShellTable t;
    t.plugInOn();
    QWidget* window = t.f.surface();
    // The window is shown and made active so setFocus takes effect and sendEvent reaches the
    // focused widget.
    window->show();
    QApplication::setActiveWindow(window);
    QWidget* chat = t.c.form.chat.Chat->widget();
    t.c.form.chat.Chat->show();
    chat->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), chat);

    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(chat, &f3);
    // F3 sent to the focused chat box reaches the plug-in exactly once.
    EXPECT_EQ(t.keysToPlugin, std::vector<std::int16_t>{114});

    // Pic2 hands the focus back to the chat box after its key.
    QWidget* pic2 = t.c.form.Pic2->widget();
    t.c.form.Pic2->show();
    pic2->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), pic2);
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
    QApplication::sendEvent(pic2, &x);
    // X on Pic2 sends nothing to the plug-in and returns the focus to the chat box.
    EXPECT_EQ(QApplication::focusWidget(), chat);
    EXPECT_EQ(t.keysToPlugin.size(), 1u);

    // F1 in the chat box is the chat box's boss key, not the table's: huifu stays.
    showSideWindow(t.s(), SideWindow::huifu);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // This matches the "chat box" case of the boss-key table: huifu is the window it keeps.
    QApplication::sendEvent(chat, &f1);
    EXPECT_TRUE(t.c.shell.state.isBossKey);
    EXPECT_EQ(t.keysToPlugin, (std::vector<std::int16_t>{114, 112}));
    EXPECT_TRUE(isSideWindowVisible(t.s(), SideWindow::huifu));
}

TEST(Keys, EscOnATournamentPanelClosesThatPanelOnly)
{
    ShellTable t;
    QWidget* window = t.f.surface();
    window->show();
    QApplication::setActiveWindow(window);
    MatchView& m = t.c.form.match;
    m.Pic_matchDetail->show();
    m.Pic_sortDetail->show();
    m.Pic_sortDetail->widget()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), m.Pic_sortDetail->widget());
    // A key other than Esc leaves the focused panel open.
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
    QApplication::sendEvent(m.Pic_sortDetail->widget(), &x);
    EXPECT_TRUE(m.Pic_sortDetail->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m.Pic_sortDetail->widget(), &esc);
    EXPECT_FALSE(m.Pic_sortDetail->isVisible());
    EXPECT_TRUE(m.Pic_matchDetail->isVisible());
}

TEST(Keys, KeyCodesOfTheWindowSystem)
{
    struct Case {
        Qt::Key key;
        int code;
    };
    // Maps Qt keys to the window system's key codes, which KeyCodeOf returns for the handlers
    // above.
    for (const Case& k : {Case{Qt::Key_F1, 112}, Case{Qt::Key_F6, 117}, Case{Qt::Key_Escape, 27},
                          Case{Qt::Key_Alt, 18}, Case{Qt::Key_C, 67}, Case{Qt::Key_X, 88}, Case{Qt::Key_F, 70}}) {
        const QKeyEvent e(QEvent::KeyPress, k.key, Qt::NoModifier);
        EXPECT_EQ(KeyCodeOf(e), k.code) << k.key;
    }
}

} // namespace
} // namespace cpq::test
