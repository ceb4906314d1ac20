/*
 * Handles the nine-button bar under the table. It sets each button's tooltip and hover picture and
 * runs its click action: send, chat, new game, sound settings, minimise, score, history, rules and
 * exit. The new-game button and the automatic-start countdown share one path. It clears the table
 * once per hand, refreshes the stake, moves the reward sequence on and, when armed, starts the
 * seat-shuffle display. State is shared through Shell. DispatchState::isTableCleared guards the
 * clearing, and AnNiuLocked[2] keeps a second new-game press from running. isAutoStartArmed and
 * isShuffleArmed are flags that the press or the countdown consumes.
 */
#include "shell/ButtonBar.h"

#include "connection/Lobby.h"
#include "dispatch/Countdowns.h"
#include "media/PictureLoad.h"
#include "platform/Error.h"
#include "rewards/RewardSequence.h"
#include "shell/FrmExit.h"
#include "shell/Keys.h"
#include "shell/MainFormEvents.h"
#include "shell/Shell.h"
#include "shell/SideWindows.h"
#include "shell/WebPanes.h"
#include "table/GameDataReset.h"
#include "table/TableLayout.h"

#include <array>

namespace cpq {
namespace {

// Tooltips indexed by button number 0 to 8, one per button.
const std::array<QString, 9> Tips = {
    QStringLiteral("发送信息，快捷键为回车键"),
    QStringLiteral("点击打开聊天窗口"),
    QStringLiteral("点击开始新一局游戏"),
    QStringLiteral("游戏的基本设置"),
    QStringLiteral("最小化窗口，快捷键为F1"),
    QStringLiteral("可以查看当前牌局详细结果"),
    QStringLiteral("可以查看本次游戏的所有牌局详细结果"),
    QStringLiteral("点击这里了解游戏规则"),
    QStringLiteral("退出游戏"),
};

// Button 2 shows its first-game look until the first click, while no hand has started.
bool isFirstGameLook(const Shell& s) { return s.game.state.HandNumber < 1 && s.state.isFirstGame; }

// The entry of the button pictures' table: the normal picture, or the hover picture one
// entry after it.
int pictureEntry(const Shell& s, int index, bool hover)
{
    int normal = 0;
    // Each button has a normal/hover pair, and button 2 has two pairs. For example, button 0 uses
    // entries 0/1 and button 1 uses 2/3. Button 2 uses 4/5 in its first-game look and 6/7
    // otherwise. Button 3 uses 8/9 and button 8 uses 18/19.
    if (index < 2)
        normal = 2 * index;
    else if (index == 2)
        normal = isFirstGameLook(s) ? 4 : 6;
    else
        normal = 2 * index + 2;
    return normal + (hover ? 1 : 0);
}

void showPicture(Shell& s, int index, int entry)
{
    LoadResGif(at(s.game.resourceIds.AnNiuPicIds, entry), PictureResourceType, s.form.AnNiu(index));
}

void tellBankState(Shell& s)
{
    PluginState& p = s.game.plugin.state;
    // Only when the props plug-in is active and has given a callback.
    if (p.PropState > 0 && p.setbankstate)
        p.setbankstate(2);
}

// Either the window is hidden, or `show` shows it.
template <typename F>
void toggle(Shell& s, SideWindow w, F&& show)
{
    if (isSideWindowVisible(s, w))
        hideSideWindow(s, w);
    else
        show();
}

// Leave mode: the server ended the game here and the player stayed; the click leaves.
void leaveForLobby(Shell& s)
{
    // Cleared so that the next hand's clearForNextHand runs its reset again.
    s.game.state.isTableCleared = false;
    if (s.hooks.disconnectAndReset)
        s.hooks.disconnectAndReset();
    ResetGameDataKeepDiscard(s.game.table);
    ResetTableLayout(s.game.table);
    // A blank title names no lobby to go back to; that never ends the process.
    if (!s.link.commandLine.LobbyTitle.trimmed().isEmpty() && !FindLobby(s.link))
        s.platform.process->end(0);
    MinimizeMainWindow(s.form);
    RestoreLobbyWindow(s.link);
}

// The table of the hand just played goes, once, before the next hand is asked for.
void clearForNextHand(Shell& s)
{
    DispatchState& d = s.game.state;
    // The flag makes repeated presses, or a press after the countdown, clear only once.
    // leaveForLobby sets it back to false.
    if (!d.isTableCleared) {
        ClearTable(s.game.table);
        ResetTableLayout(s.game.table);
        ResetGameData(s.game.table);
        d.isTableCleared = true;
    }
}

void newGame(Shell& s)
{
    // Both history windows close even when the press is about to leave for the lobby.
    hideSideWindow(s, SideWindow::Hero);
    hideSideWindow(s, SideWindow::Score);
    DispatchState& d = s.game.state;
    if (d.isLeavePending) {
        leaveForLobby(s);
        return;
    }
    // A locked button ignores the press. The lock is set below and checked before any other state
    // changes.
    if (d.AnNiuLocked[2])
        return;
    s.state.isFirstGame = false;
    // Entry 6 is button 2's normal picture without the first-game look, which matches the cleared
    // isFirstGame.
    showPicture(s, 2, 6);
    s.game.table.view.OK(0).show();
    s.game.table.view.OK(0).bringToFront();
    // Disarming the automatic start keeps the countdown from sending a second continue after this
    // press.
    s.state.isAutoStartArmed = false;
    s.game.table.view.Time_Img->hide();
    s.game.table.view.Number->hide();
    d.AnNiuLocked[2] = true;
    clearForNextHand(s);
    ChipRefreshPoint(s.game.rewards, true);
    // The press goes through NextRewardStage, which ends with the continue message. The countdown
    // path sends it directly.
    NextRewardStage(s.game.rewards);
    if (s.state.isShuffleArmed && d.isContinueExtraStep)
        StartShuffleDisplay(s);
}

void toggleSoundSettings(Shell& s)
{
    if (isSideWindowVisible(s, SideWindow::VosSet)) {
        hideSideWindow(s, SideWindow::VosSet);
    } else {
        VosSet& v = LoadVosSet(s);
        v.show();
        kit::Window& w = v.window();
        const MainForm& f = s.form;
        // Anchors the settings window near Pic1's bottom-right corner. Its top is Pic1's bottom
        // minus 1.35 window heights, and its left is Pic1's right edge minus 1.1 window widths,
        // both offset by the main window's position.
        w.setTop(f.top() + f.Pic1->top() + f.Pic1->height() - 1.35 * w.height());
        w.setLeft(f.left() + f.Pic1->left() + f.Pic1->width() - 1.1 * w.width());
    }
    tellBankState(s);
}

void minimise(Shell& s)
{
    MinimizeMainWindow(s.form);
    for (SideWindow w : {SideWindow::Hero, SideWindow::Score, SideWindow::Talk, SideWindow::VosSet,
                         SideWindow::FrmRule, SideWindow::frmBiaoqing})
        hideSideWindow(s, w);
    // After the main window and its six side windows are hidden, the F1 key handler also runs.
    Form_KeyDown(s, KeyF1, 0);
}

void toggleScore(Shell& s)
{
    toggle(s, SideWindow::Score, [&] {
        // The hand under way has no result yet.
        const DispatchState& d = s.game.state;
        // During hand 5 the history of hand 4 is loaded; between hands the last hand number is
        // used as is.
        const std::int16_t hand = d.isHandOpen ? static_cast<std::int16_t>(d.HandNumber - 1) : d.HandNumber;
        if (s.hooks.loadHandHistory)
            s.hooks.loadHandHistory(hand);
        showSideWindow(s, SideWindow::Score);
    });
    tellBankState(s);
}

void toggleHistory(Shell& s)
{
    toggle(s, SideWindow::Hero, [&] {
        // The Score window is hidden first, so it and the history window are never shown together
        // from here.
        hideSideWindow(s, SideWindow::Score);
        showSideWindow(s, SideWindow::Hero);
    });
    tellBankState(s);
}

} // namespace

const QString& ButtonBarTip(int index) { return at(Tips, index); }

void AnNiu_Click(Shell& s, int index)
{
    switch (index) {
    case 0:
        s.game.chat.input().sendButton();
        break;
    case 1:
        Lbchat_Click(s.game.chat);
        break;
    case 2:
        newGame(s);
        break;
    case 3:
        toggleSoundSettings(s);
        break;
    case 4:
        minimise(s);
        break;
    case 5:
        toggleScore(s);
        break;
    case 6:
        toggleHistory(s);
        break;
    case 7:
        toggle(s, SideWindow::FrmRule, [&] { ShowFrmRule(s); });
        break;
    case 8:
        // The bank state is told before the exit dialog toggles, whichever way it goes.
        tellBankState(s);
        ToggleFrmExit(s);
        break;
    default:
        break;
    }
}

void AnNiu_MouseMove(Shell& s, int index)
{
    if (index < 0 || index > 8)
        return;
    // The lit flag keeps the hover picture from reloading on every move. The tooltip is set on
    // every move.
    bool& lit = at(s.window.AnNiuHover, index);
    if (!lit) {
        lit = true;
        showPicture(s, index, pictureEntry(s, index, true));
    }
    s.form.AnNiu(index).setToolTip(ButtonBarTip(index));
}

void ResetButtonBarHover(Shell& s)
{
    // Only lit buttons are reset. Button 2's normal picture follows its first-game look at the
    // time of the reset.
    for (int i = 0; i <= 8; ++i) {
        bool& lit = at(s.window.AnNiuHover, i);
        if (!lit)
            continue;
        lit = false;
        showPicture(s, i, pictureEntry(s, i, false));
    }
}

void ToggleFrmExit(Shell& s)
{
    if (isSideWindowVisible(s, SideWindow::frmExit)) {
        hideSideWindow(s, SideWindow::frmExit);
        return;
    }
    FrmExit& w = LoadFrmExit(s);
    // While the countdown animation runs, only Label3 shows. Otherwise only Label2 changes: it
    // shows only for a seated player in a hand.
    if (s.game.state.isCountdownAnimOn) {
        w.Label1->hide();
        w.Label2->hide();
        w.Label3->show();
    } else {
        w.Label2->setVisible(s.game.state.isPlaying && !s.link.commandLine.isSpectator);
    }
    ShowFrmExit(s);
}

namespace {

// The seat-shuffle display runs: the picture and the moving caption from its first text,
// every 300 ms, and the advertisement pane under them at the game's page.
void runShuffleDisplay(Shell& s)
{
    MainForm& f = s.form;
    f.ImgShuffle->show();
    f.ImgShuffle->bringToFront();
    f.LblShuffle->show();
    f.LblShuffle->bringToFront();
    f.TimerShuffle.setInterval(300);
    f.TimerShuffle.setEnabled(true);
    NavigateWebPane(s, 3, s.game.state.GameAdUrl);
    f.WebBrowser3->bringToFront();
    f.WebBrowser3->show();
    // The caption always restarts from the first text.
    s.state.ShuffleCaptionIndex = 0;
    f.LblShuffle->setCaption(s.state.ShuffleCaptions[0]);
    s.state.isShuffling = true;
}

} // namespace

void StartShuffleDisplay(Shell& s)
{
    // Every player's seat is set to 0 before the display starts.
    for (PlayerRecord& p : s.game.table.state.custom)
        p.seat = 0;
    runShuffleDisplay(s);
    s.state.isShuffleArmed = false;
}

void PlaceShuffleDisplay(Shell& s, bool startNow)
{
    MainForm& f = s.form;
    const double sx = s.state.ScaleX;
    const double sy = s.state.ScaleY;
    // Placed at (136, 520) scaled by the screen factors. The caption sits 6 scaled units below the
    // picture's top, and the browser pane sits below the picture, as wide and twice as high.
    f.ImgShuffle->move(136 * sx, 520 * sy);
    f.LblShuffle->move(f.ImgShuffle->left(), f.ImgShuffle->top() + 6 * sy);
    s.state.isShuffleArmed = true;
    f.WebBrowser3->setGeometry(f.ImgShuffle->left(), f.ImgShuffle->top() + f.ImgShuffle->height(),
                               f.ImgShuffle->width(), 2 * f.ImgShuffle->height());
    if (startNow)
        runShuffleDisplay(s);
}

void AutoStartCountdownStep(Shell& s)
{
    // Runs only while in a game with the countdown armed. The rest runs only on a tick for which
    // CountdownStep returns true.
    if (!s.link.pump.isInGame || !s.state.isAutoStartArmed)
        return;
    if (!CountdownStep(s.game, s.state.AutoStartSecond, false))
        return;
    s.game.table.view.Number->hide();
    s.game.table.view.Time_Img->hide();
    // Over a table already cleared (the others were ready first) the button stays free.
    if (!s.game.state.isTableCleared) {
        showPicture(s, 2, 6);
        s.game.state.AnNiuLocked[2] = true;
    }
    clearForNextHand(s);
    ChipRefreshPoint(s.game.rewards, true);
    SendContinue(s.game.rewards);
    if (s.state.isShuffleArmed && s.game.state.isContinueExtraStep)
        StartShuffleDisplay(s);
    // Disarmed last, so this path runs only once per arming.
    s.state.isAutoStartArmed = false;
}

void WireButtonBar(Shell& s)
{
    // The handlers capture s by reference, so s must outlive the form's button array.
    s.form.AnNiu.events().click = [&s](int i) { AnNiu_Click(s, i); };
    s.form.AnNiu.events().move = [&s](int i, const kit::MouseEvent&) { AnNiu_MouseMove(s, i); };
}

} // namespace cpq
