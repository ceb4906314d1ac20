// The button bar through its handlers (AnNiu_Click, AnNiu_MouseMove): its hover pictures and
// tooltips, and what each button's click does.
#include "ShellFixture.h"
#include "support/Names.h"

#include "shell/ButtonBar.h"
#include "shell/FrmExit.h"
#include "shell/HoverResets.h"
#include "shell/MainFormEvents.h"

namespace cpq::test {
namespace {

// Buttons 0-8 are checked one by one. The first move over a button loads its hover picture and
// sets its tip. After clearing both, a second move must restore the tip but leave the picture at
// 0, which shows the hover is lit only once.
TEST(ButtonBarHandlers, HoverLightsEachButtonOnceAndSetsItsTipOnEveryMove)
{
    ShellTable t;
    const QStringList tips{"发送信息，快捷键为回车键", "点击打开聊天窗口", "点击开始新一局游戏",
                           "游戏的基本设置", "最小化窗口，快捷键为F1", "可以查看当前牌局详细结果",
                           "可以查看本次游戏的所有牌局详细结果", "点击这里了解游戏规则", "退出游戏"};
    // hover[i] and normal[i] are the picture-table entries expected for button i. For example,
    // button 2 gets 5 and 4 because a fresh ShellTable has no hand played yet, which is the
    // first-game look tested below.
    const int hover[9] = {1, 3, 5, 9, 11, 13, 15, 17, 19};
    const int normal[9] = {0, 2, 4, 8, 10, 12, 14, 16, 18};
    for (int i = 0; i <= 8; ++i) {
        SCOPED_TRACE(i);
        AnNiu_MouseMove(t.s(), i);
        EXPECT_EQ(t.buttonPicture(i), t.entry(hover[i]));
        EXPECT_EQ(t.c.form.AnNiu(i).toolTip(), tips[i]);
        // A further move sets the tip again but loads no picture.
        t.c.form.AnNiu(i).clearPicture();
        t.c.form.AnNiu(i).setToolTip({});
        AnNiu_MouseMove(t.s(), i);
        EXPECT_EQ(t.buttonPicture(i), 0);
        EXPECT_EQ(t.c.form.AnNiu(i).toolTip(), tips[i]);
    }
    // Moving from button to button crossed no table: every one stays lit until the table resets them.
    for (int i = 0; i <= 8; ++i)
        EXPECT_TRUE(t.c.mainWindow.AnNiuHover[static_cast<std::size_t>(i)]);
    // Moving over Pic1 clears every AnNiuHover flag and puts back each button's normal entry.
    Pic1_MouseMove(t.s(), 1, 1);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_FALSE(t.c.mainWindow.AnNiuHover[static_cast<std::size_t>(i)]);
        EXPECT_EQ(t.buttonPicture(i), t.entry(normal[i])) << i;
    }
    // Index 9 and index -1 name no button, so the move and both clicks must neither open the talk
    // window nor create an exit window.
    AnNiu_MouseMove(t.s(), 9); // no such button
    AnNiu_Click(t.s(), 9);
    AnNiu_Click(t.s(), -1);
    EXPECT_FALSE(t.talkShown());
    EXPECT_EQ(FindFrmExit(t.s()), nullptr);
}

// Button 2's pictures depend on the hand count and isFirstGame. Only 0 hands with isFirstGame
// gives entries 5/4. One hand, or a game that is not the first, gives 7/6. ResetButtonBarHover
// must restore the matching normal entry.
TEST(ButtonBarHandlers, NewGameButtonLooksLikeTheFirstGameOnlyBeforeAnyHand)
{
    struct Case {
        int hands;
        bool firstGame;
        int hover, normal;
    };
    for (const Case& k : {Case{0, true, 5, 4}, Case{1, true, 7, 6}, Case{0, false, 7, 6}}) {
        ShellTable t;
        t.c.dispatcher.state.HandNumber = static_cast<std::int16_t>(k.hands);
        t.c.shell.state.isFirstGame = k.firstGame;
        AnNiu_MouseMove(t.s(), 2);
        EXPECT_EQ(t.buttonPicture(2), t.entry(k.hover));
        ResetButtonBarHover(t.s());
        EXPECT_EQ(t.buttonPicture(2), t.entry(k.normal));
    }
}

// NewGameTable sets up a table where the new-game click may act: button 2 unlocked, the table not
// yet cleared, and no chip refresh skipped. It also counts resetGameData calls in clears.
struct NewGameTable : ShellTable {
    int clears = 0;
    NewGameTable()
    {
        c.table.hooks.resetGameData = [this] { ++clears; };
        c.dispatcher.state.AnNiuLocked[2] = false; // a hand result unlocked it
        c.dispatcher.state.isTableCleared = false;
        c.rewards.prize.SkipChipRefresh = false;
    }
    // RewardStepPending is what a successful new-game click leaves set, so it serves as the sign
    // that the click went through.
    bool rewardStageArmed() { return c.rewards.jade.RewardStepPending; }
};

TEST(ButtonBarHandlers, NewGameClearsTheTableOnceAndAsksForTheNextHand)
{
    NewGameTable t;
    // The ring's size is noted before the click so the test can show the click queues nothing
    // itself.
    const int queued = t.c.connection.transport.SendRing.waiting();
    AnNiu_MouseMove(t.s(), 2);
    // Countdown pieces, auto start and both result windows are made visible so the click can be
    // seen to clear each one.
    t.c.form.table.Time_Img->show();
    t.c.form.table.Number->show();
    t.c.shell.state.isAutoStartArmed = true;
    t.c.results.windows.Score().showOwned();
    t.c.results.windows.Hero().showOwned();

    AnNiu_Click(t.s(), 2);
    EXPECT_TRUE(t.rewardStageArmed());
    // The flag is reset before a second click. That way, with button 2 now locked, the click is
    // shown to arm nothing and the table stays cleared once (clears == 1).
    t.c.rewards.jade.RewardStepPending = false;
    AnNiu_Click(t.s(), 2); // locked now
    EXPECT_FALSE(t.rewardStageArmed());
    EXPECT_EQ(t.clears, 1);
    EXPECT_TRUE(t.c.dispatcher.state.AnNiuLocked[2]);
    EXPECT_TRUE(t.c.dispatcher.state.isTableCleared);
    EXPECT_FALSE(t.c.shell.state.isFirstGame);
    EXPECT_FALSE(t.c.shell.state.isAutoStartArmed) << "the countdown must not start the hand as well";
    EXPECT_FALSE(t.c.form.table.Time_Img->isVisible());
    EXPECT_FALSE(t.c.form.table.Number->isVisible());
    EXPECT_TRUE(t.c.form.table.OK(0).isVisible());
    EXPECT_FALSE(t.c.results.windows.Score().isVisible());
    EXPECT_FALSE(t.c.results.windows.Hero().isVisible());
    // The pointer still rests on the button: it keeps the continue look's normal picture,
    // and further moves over it load nothing until the table resets it.
    EXPECT_EQ(t.buttonPicture(2), t.entry(6));
    AnNiu_MouseMove(t.s(), 2);
    EXPECT_EQ(t.buttonPicture(2), t.entry(6));
    EXPECT_EQ(t.c.connection.transport.SendRing.waiting(), queued) << "the continue message is the reward stage's, not the button's";
}

// A pending SkipChipRefresh is used up by one click (left false). Because isTableCleared is
// already true, resetGameData is not called.
TEST(ButtonBarHandlers, NewGameSkipsOneChipRefreshWhenAskedTo)
{
    NewGameTable t;
    t.c.rewards.prize.SkipChipRefresh = true;
    t.c.dispatcher.state.isTableCleared = true;
    AnNiu_Click(t.s(), 2);
    EXPECT_TRUE(t.rewardStageArmed());
    EXPECT_FALSE(t.c.rewards.prize.SkipChipRefresh);
    EXPECT_EQ(t.clears, 0) << "a table already cleared is not cleared again";
}

// The shuffle starts only when both isShuffleArmed and isContinueExtraStep are set. It zeroes
// every seat, shows the image and label with the first caption, and runs TimerShuffle at 300. It
// also shows WebBrowser3, navigates it to GameAdUrl, and turns isShuffleArmed into isShuffling.
TEST(ButtonBarHandlers, NewGameStartsTheSeatShuffleWhenBothSidesAskedForIt)
{
    NewGameTable t;
    t.c.shell.state.ShuffleCaptions = {"正在随机换座中", "正在随机换座中.", "正在随机换座中..", "正在随机换座中..."};
    t.c.dispatcher.state.GameAdUrl = "http://ads.example/p.gamead";
    t.c.shell.state.isShuffleArmed = true;
    t.c.dispatcher.state.isContinueExtraStep = true;
    for (int i = 0; i < 3; ++i)
        t.c.table.state.custom[static_cast<std::size_t>(i)].seat = static_cast<std::uint8_t>(1 << i);
    // Earlier pane calls are cleared, so the single expected entry is the click's own navigation.
    t.panes.calls.clear();
    AnNiu_Click(t.s(), 2);
    for (const PlayerRecord& p : t.c.table.state.custom)
        EXPECT_EQ(p.seat, 0);
    MainForm& f = t.c.form;
    EXPECT_TRUE(f.ImgShuffle->isVisible());
    EXPECT_TRUE(f.LblShuffle->isVisible());
    EXPECT_EQ(f.LblShuffle->caption(), "正在随机换座中");
    EXPECT_TRUE(f.TimerShuffle.enabled());
    EXPECT_EQ(f.TimerShuffle.interval(), 300);
    EXPECT_TRUE(f.WebBrowser3->isVisible());
    EXPECT_EQ(t.panes.calls, QStringList{"navigate 3 http://ads.example/p.gamead"});
    EXPECT_FALSE(t.c.shell.state.isShuffleArmed);
    EXPECT_TRUE(t.c.shell.state.isShuffling);

    // Only the server's announcement, without the continue message's request: no shuffle.
    NewGameTable u;
    u.c.shell.state.isShuffleArmed = true;
    AnNiu_Click(u.s(), 2);
    EXPECT_FALSE(u.c.form.ImgShuffle->isVisible());
    EXPECT_FALSE(u.c.shell.state.isShuffling);
}

// In leave mode the click closes the socket, minimises the main window, restores the lobby window,
// keeps isLeavePending and arms no reward step. If the lobby window is missing, the click ends the
// process instead.
TEST(ButtonBarHandlers, NewGameInLeaveModeGoesBackToTheLobbyOrEnds)
{
    {
        NewGameTable t;
        t.socket.peerAccepts();
        t.c.dispatcher.state.isLeavePending = true;
        t.c.dispatcher.state.AnNiuLocked[2] = true; // not consulted in leave mode
        AnNiu_Click(t.s(), 2);
        EXPECT_EQ(t.socket.state(), sck::Closed);
        EXPECT_TRUE(IsMainWindowMinimized(t.f));
        EXPECT_EQ(t.lobby.restored.back(), t.lobbyWindow);
        EXPECT_TRUE(t.c.dispatcher.state.isLeavePending);
        EXPECT_FALSE(t.rewardStageArmed());
    }
    {
        NewGameTable t;
        t.c.dispatcher.state.isLeavePending = true;
        t.lobby.removeWindow(DefaultLobbyTitle);
        EXPECT_THROW(AnNiu_Click(t.s(), 2), ProcessEnded);
    }
}

// The result button loads the last finished hand. With 0 hands it asks for 0. With 3 hands and one
// open it asks for 2, since hand 3 is still in play. With 3 hands and none open it asks for 3. A
// second click only hides the Score window.
TEST(ButtonBarHandlers, ResultButtonAsksForTheLastFinishedHand)
{
    struct Case {
        int hands;
        bool open;
        int asked;
    };
    for (const Case& k : {Case{0, false, 0}, Case{3, true, 2}, Case{3, false, 3}}) {
        ShellTable t;
        t.c.dispatcher.state.HandNumber = static_cast<std::int16_t>(k.hands);
        t.c.dispatcher.state.isHandOpen = k.open;
        AnNiu_Click(t.s(), 5);
        EXPECT_EQ(t.handsLoaded, std::vector<std::int16_t>{static_cast<std::int16_t>(k.asked)});
        EXPECT_TRUE(t.c.results.windows.Score().isVisible());
        AnNiu_Click(t.s(), 5);
        EXPECT_FALSE(t.c.results.windows.Score().isVisible());
        EXPECT_EQ(t.handsLoaded.size(), 1u) << "hiding loads nothing";
    }
}

TEST(ButtonBarHandlers, SideWindowButtonsToggleTheirWindowsAndTellThePlugIn)
{
    ShellTable t;
    t.plugInOn();
    // Score is shown first so the test can see that opening Hero hides it.
    t.c.results.windows.Score().showOwned();
    AnNiu_Click(t.s(), 6);
    EXPECT_TRUE(t.c.results.windows.Hero().isVisible());
    EXPECT_FALSE(t.c.results.windows.Score().isVisible());
    AnNiu_Click(t.s(), 6);
    EXPECT_FALSE(t.c.results.windows.Hero().isVisible());

    AnNiu_Click(t.s(), 3);
    ASSERT_TRUE(t.c.shell.vosSet);
    kit::Window& v = t.c.shell.vosSet->window();
    EXPECT_TRUE(v.isVisible());
    const MainForm& f = t.c.form;
    // The settings window is placed from Pic1's bottom-right corner: it sits 1.35 of its own
    // height above Pic1's bottom edge and 1.1 of its own width left of Pic1's right edge.
    EXPECT_DOUBLE_EQ(v.top(), f.top() + f.Pic1->top() + f.Pic1->height() - 1.35 * v.height());
    EXPECT_DOUBLE_EQ(v.left(), f.left() + f.Pic1->left() + f.Pic1->width() - 1.1 * v.width());
    AnNiu_Click(t.s(), 3);
    EXPECT_FALSE(v.isVisible());

    AnNiu_Click(t.s(), 7);
    ASSERT_TRUE(t.c.shell.frmRule);
    EXPECT_TRUE(t.c.shell.frmRule->isVisible());
    AnNiu_Click(t.s(), 7);
    EXPECT_FALSE(t.c.shell.frmRule->isVisible());

    AnNiu_Click(t.s(), 1);
    EXPECT_TRUE(t.talkShown());
    AnNiu_Click(t.s(), 1);
    EXPECT_FALSE(t.talkShown());

    AnNiu_Click(t.s(), 5);
    AnNiu_Click(t.s(), 8);
    // Buttons 3, 5, 6 and 8 tell the plug-in, each click; 1 and 7 do not.
    EXPECT_EQ(t.bankStates, std::vector<std::int16_t>(6, 2));

    // Here the plug-in is never switched on, yet a recording hook is installed so any call from
    // the clicks would show up.
    ShellTable off;
    off.c.plugin.state.setbankstate = [&](std::int16_t v) { off.bankStates.push_back(v); };
    for (int i : {3, 5, 6, 8})
        AnNiu_Click(off.s(), i);
    EXPECT_TRUE(off.bankStates.empty()) << "a plug-in that does not run is not called";
}

// With the countdown animation on, the exit window shows only Label3. A second click hides it, but
// FindFrmExit still finds the same window. When it is reopened during play, Label2 is added and
// the other labels keep their earlier state.
TEST(ButtonBarHandlers, ExitButtonChoosesTheNoticesAndKeepsThemWhileHidden)
{
    ShellTable t;
    t.c.dispatcher.state.isCountdownAnimOn = true;
    AnNiu_Click(t.s(), 8);
    FrmExit* w = FindFrmExit(t.s());
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Label1->isVisible());
    EXPECT_FALSE(w->Label2->isVisible());
    EXPECT_TRUE(w->Label3->isVisible());

    AnNiu_Click(t.s(), 8); // hidden, not closed
    EXPECT_EQ(FindFrmExit(t.s()), w);
    EXPECT_FALSE(w->isVisible());
    t.c.dispatcher.state.isCountdownAnimOn = false;
    t.c.dispatcher.state.isPlaying = true;
    AnNiu_Click(t.s(), 8);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Label1->isVisible()) << "the question stays as the countdown left it";
    EXPECT_TRUE(w->Label3->isVisible());
    EXPECT_TRUE(w->Label2->isVisible()) << "a seated player in a hand gets the warning";
}

// Minimising also hides the Hero, talk and rule windows, sets isBossKey and adds one entry to the
// lobby's minimised list. CountdownStart is set to 6 beforehand to show it is left alone.
TEST(ButtonBarHandlers, MinimiseHidesTheSideWindowsAndPressesTheBossKey)
{
    ShellTable t;
    t.c.connection.pump.CountdownStart = 6;
    t.c.results.windows.Hero().showOwned();
    Talk(t.c.chat).show();
    ShowFrmRule(t.s());
    const std::size_t minimized = t.lobby.minimized.size();
    AnNiu_Click(t.s(), 4);
    EXPECT_TRUE(IsMainWindowMinimized(t.f));
    EXPECT_FALSE(t.c.results.windows.Hero().isVisible());
    EXPECT_FALSE(t.talkShown());
    EXPECT_FALSE(t.c.shell.frmRule->isVisible());
    EXPECT_TRUE(t.c.shell.state.isBossKey);
    EXPECT_EQ(t.c.connection.pump.CountdownStart, 6) << "the window's own boss key keeps the countdown";
    EXPECT_EQ(t.lobby.minimized.size(), minimized + 1);
}

// Before isInGame is set, the send button keeps the typed text and queues nothing. Afterwards it
// clears the box and queues exactly one PacketSize block.
TEST(ButtonBarHandlers, SendButtonSendsTheChatLineOnlyAfterTheLogin)
{
    ShellTable t;
    t.c.table.state.custom[0].seat = 2;
    t.c.table.state.Detail[0].username = nameOf(QuYou);
    const ByteRing& ring = t.c.connection.transport.SendRing;
    const int queued = ring.waiting();
    t.c.form.chat.Chat->setText("你好");
    AnNiu_Click(t.s(), 0);
    EXPECT_EQ(t.c.form.chat.Chat->text(), "你好") << "before the login reply nothing is sent";
    EXPECT_EQ(ring.waiting(), queued);
    t.c.connection.pump.isInGame = true;
    AnNiu_Click(t.s(), 0);
    EXPECT_TRUE(t.c.form.chat.Chat->text().isEmpty());
    // One chat block (command 19) from seat bit 2: "雀友说道: 你好" in GBK.
    ASSERT_EQ(ring.waiting(), queued + PacketSize);
    QByteArray block;
    for (int k = 0; k < PacketSize; ++k)
        block += static_cast<char>(ring.peek(queued + k));
    // Bytes 2-7 carry command 0x13 (19) and, at byte 6, the sender's seat bit 2 from custom[0].
    EXPECT_EQ(block.mid(2, 6).toHex(' '), "00 13 00 00 02 00");
    // The text starts at byte 16: the nickname, the separator and the line, in GBK, ending in a
    // zero byte.
    EXPECT_EQ(block.mid(16, 15).toHex(' '), "c8 b8 d3 d1 cb b5 b5 c0 3a 20 c4 e3 ba c3 00");
}

} // namespace
} // namespace cpq::test
