#include "shell/MainFormEvents.h"

#include "connection/Lobby.h"
#include "media/Sound.h"
#include "platform/Error.h"
#include "platform/LobbyLink.h"
#include "plugin/PropHost.h"
#include "rewards/Bag.h"
#include "rewards/VipLink.h"
#include "shell/Shell.h"
#include "shell/FrmExit.h"
#include "shell/MainForm.h"

#include <cstdlib>

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace cpq {
namespace {

// A step of the restore path whose failure skips only that step.
template <typename F>
void guarded(F&& step)
{
    try {
        step();
    } catch (const InternalError&) {
    }
}

void hideExchangeWindow(Shell& c)
{
    hideExchangeFrm(c.game.rewards);
}

// Brings the window in front of every other window without moving or sizing it.
void bringToFront(MainForm& f)
{
    QWidget* w = f.surface();
    w->raise();
    w->activateWindow();
}

class EventRelay : public QObject {
public:
    EventRelay(Shell& c, QObject* parent) : QObject(parent), c_(c) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Show: // the window gets its size on screen as it is shown
            Form_Resize(c_);
            break;
        case QEvent::Resize:
            if (w->isVisible())
                Form_Resize(c_);
            break;
        case QEvent::Close:
            Form_Unload(c_);
        default:
            break;
        }
        return false;
    }

private:
    Shell& c_;
};

} // namespace

void MinimizeMainWindow(MainForm& f) { f.surface()->showMinimized(); }

bool IsMainWindowMinimized(const MainForm& f) { return f.surface()->isMinimized(); }

void RestoreMainWindow(MainForm& f)
{
    QWidget* w = f.surface();
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    w->show();
    w->activateWindow();
    w->setFocus();
}

void Form_Resize(Shell& c)
{
    MainForm* f = &c.form;
    if (IsMainWindowMinimized(*f)) {
        HideSpeakBoxes(c.game.chat);
        hideExchangeWindow(c);
        return;
    }

    bringToFront(*f);
    if (c.state.isBossKey || c.state.isCountdownZeroedByBossKey) {
        c.link.pump.CountdownStart = 8;
        c.state.isBossKey = false;
        c.state.isCountdownZeroedByBossKey = false;
    }
    guarded([&] {
        // A hidden or disabled chat box cannot take the focus; the step is skipped.
        if (f->chat.Chat->isVisible() && f->chat.Chat->isEnabled())
            f->chat.Chat->widget()->setFocus();
    });
    // While start-up runs, the lobby's title is still the line's and not yet the one the
    // client goes by (a stale title would end the client before its window is seen): the
    // lobby is minimised once start-up has finished.
    if (c.state.isLobbyLinkOn)
        MinimizeLobbyWindow(c.link); // ends the program when the lobby window is gone
    else
        c.state.isLobbyMinimizeOwed = true;
    c.state.TimeoutCount = 0;
    guarded([&] {
        if (c.game.plugin.state.PropState > 0 && c.game.plugin.state.FixBuffPos)
            c.game.plugin.state.FixBuffPos();
    });
    if (c.game.state.HandNumber > 0) {
        // The bubbles exist above the window but show nothing until their next phrase.
        RestoreSpeakBoxes(c.game.chat);
    }
    hideExchangeWindow(c);
}

void Form_Unload(Shell& c)
{
    c.state.isLobbyLinkOn = false;
    if (ILobbyLink* l = c.platform.lobby)
        l->setReceiver({});
    if (c.sound.isMusicOn)
        StopMusic(c.sound);
    ExitPropPlugin(c.game.plugin, 1);
    ReleasePropObject(c.game.plugin.state);
    if (c.sound.isSoundOn)
        StopVoice(c.sound, c.platform.sound);
    c.frmRule.reset();
    unloadFrmGoods(c.game.rewards);
    UnloadFrmBiaoqing(c.game.chat);
    unloadFrmVip(c.game.rewards);
    c.platform.process->end(0);
    // The compiler cannot see through the virtual call that ending never returns.
    std::abort();
}

void WireMainFormEvents(Shell& c)
{
    QWidget* w = c.form.surface();
    w->installEventFilter(new EventRelay(c, w));
}

} // namespace cpq
