/*
 * Small steps that the game's handlers call on the window and the shell's flags: the seat-shuffle
 * display, the boss key, the start of a hand, the continue countdown, the exit dialog's question,
 * bringing the table back, and the facts the chat and the plug-in need about the main window.
 */
#include "shell/GameEvents.h"

#include "connection/Lobby.h"
#include "media/PictureLoad.h"
#include "platform/Memory.h"
#include "shell/FrmExit.h"
#include "shell/Keys.h"
#include "shell/MainForm.h"
#include "shell/MainFormEvents.h"
#include "shell/Shell.h"

#include <QGuiApplication>
#include <QWidget>

namespace cpq {

void ShuffleDisplayOff(Shell& s)
{
    MainForm& f = s.form;
    f.TimerShuffle.setEnabled(false);
    f.LblShuffle->hide();
    f.ImgShuffle->hide();
    s.state.isShuffleArmed = false;
    s.state.isShuffling = false;
}

void StopShuffleDisplay(Shell& s)
{
    MainForm& f = s.form;
    if (f.TimerShuffle.enabled() || f.LblShuffle->isVisible() || s.state.isShuffleArmed)
        ShuffleDisplayOff(s);
    f.WebBrowser3->hide();
}

// Only hides these three; unlike ShuffleDisplayOff, the timer and the armed and shuffling flags
// stay as they are.
void HideShuffleDisplay(Shell& s)
{
    s.form.ImgShuffle->hide();
    s.form.LblShuffle->hide();
    s.form.WebBrowser3->hide();
}

void HandStarting(Shell& s)
{
    ClearBossKey(s);
    s.state.isAutoStartArmed = false;
    // A dialog that is loaded but hidden is left alone.
    if (FrmExit* f = FindFrmExit(s); f && f->isVisible())
        UnloadFrmExit(s);
    // What the last hand's windows and lists freed goes back to the system.
    ReturnFreedMemory();
}

void ClearBossKey(Shell& s)
{
    s.state.isBossKey = false;
    s.state.TimeoutCount = 0;
}

void PressBossKeyForPlayer(Shell& s)
{
    PluginState& p = s.game.plugin.state;
    // The plug-in hears F1 only when PropState is positive and it has a key handler; the table's
    // own F1 handling runs either way.
    if (p.PropState > 0 && p.SetKeyDown) {
        std::int16_t key = KeyF1;
        p.SetKeyDown(key);
    }
    Pic1_KeyDown(s, KeyF1, 0);
}

void ArmContinueCountdown(Shell& s)
{
    s.state.isAutoStartArmed = true;
    // Clearing isTableCleared lets the countdown's end clear the table once.
    s.link.pump.CountdownSeconds = 15;
    s.game.state.AnNiuLocked[2] = false;
    s.game.state.isTableCleared = false;
}

void ShowExitPlainQuestion(Shell& s)
{
    FrmExit& e = LoadFrmExit(s);
    e.Label1->show();
    e.Label3->hide();
}

void BringTableBack(Shell& s)
{
    // The window state is a bit mask, so either minimised or maximised counts.
    if ((s.form.surface()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) && !s.state.isBossKey) {
        RestoreMainWindow(s.form);
        MinimizeLobbyWindow(s.link);
    }
}

void ConnectingAgain(Shell& s)
{
    s.game.state.AnNiuLocked[2] = false;
    LoadResGif(at(s.game.resourceIds.AnNiuPicIds, 4), PictureResourceType, s.form.AnNiu(2));
    s.form.table.Time_Img->hide();
    s.form.table.Number->hide();
}

ChatPlace ChatPlaceOf(const Shell& s)
{
    const MainForm& f = s.form;
    ChatPlace p;
    p.mainWindow = f.geometry();
    p.pic1 = QRectF(f.Pic1->left(), f.Pic1->top(), f.Pic1->width(), f.Pic1->height());
    p.minimised = IsMainWindowMinimized(f);
    p.ScaleX = s.state.ScaleX;
    p.ScaleY = s.state.ScaleY;
    return p;
}

std::uint64_t MainWindowId(MainForm& f)
{
    QWidget* w = f.surface();
    // Checking WA_WState_Created first keeps winId() from creating a native window.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !w || !w->testAttribute(Qt::WA_WState_Created))
        return 0;
    return static_cast<std::uint64_t>(w->winId());
}

} // namespace cpq
