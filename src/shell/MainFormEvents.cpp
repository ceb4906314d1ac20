#include "shell/MainFormEvents.h"

#include "connection/Lobby.h"
#include "media/Sound.h"
#include "platform/Error.h"
#include "platform/LobbyLink.h"
#include "plugin/PropHost.h"
#include "shell/Client.h"
#include "shell/FrmExit.h"
#include "shell/MainForm.h"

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

void hideExchangeWindow(Client& c)
{
    // Reaching the window creates it, hidden.
    c.rewardWindows.exchangeFrmLoaded = true;
    c.rewardWindows.exchangeFrmVisible = false;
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
    EventRelay(Client& c, QObject* parent) : QObject(parent), c_(c) {}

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
    Client& c_;
};

} // namespace

void MinimizeMainWindow(MainForm& f) { f.surface()->showMinimized(); }

bool IsMainWindowMinimized(const MainForm& f) { return f.surface()->isMinimized(); }

void Form_Resize(Client& c)
{
    MainForm* f = c.form;
    if (!f)
        return;
    if (IsMainWindowMinimized(*f)) {
        for (SpeakBox& b : c.chatWindows.speakBoxes)
            b.visible = false;
        hideExchangeWindow(c);
        return;
    }

    bringToFront(*f);
    if (c.shell.isBossKey) {
        c.shell.CountdownStart = 8;
        c.shell.isBossKey = false;
    }
    guarded([&] {
        // A hidden or disabled chat box cannot take the focus; the step is skipped.
        if (f->Chat->isVisible() && f->Chat->isEnabled())
            f->Chat->widget()->setFocus();
    });
    MinimizeLobbyWindow(c); // ends the program when the lobby window is gone
    c.shell.TimeoutCount = 0;
    guarded([&] {
        if (c.plugin.PropState > 0 && c.plugin.FixBuffPos)
            c.plugin.FixBuffPos();
    });
    if (c.dispatch.HandCount > 0) {
        // The bubbles exist above the window but show nothing until their next phrase.
        for (SpeakBox& b : c.chatWindows.speakBoxes) {
            b.fadeTimerOn = false;
            b.alpha = 0;
            b.visible = true;
            b.topmost = true;
        }
    }
    hideExchangeWindow(c);
}

void Form_Unload(Client& c)
{
    c.shell.isLobbyLinkOn = false;
    if (ILobbyLink* l = c.platform.lobby)
        l->setReceiver({});
    if (c.sound.isMusicOn)
        StopMusic(c.sound);
    ExitPropPlugin(c.plugin, 1);
    ReleasePropObject(c.plugin);
    if (c.sound.isSoundOn)
        StopVoice(c.sound, c.platform.sound);
    c.shell.FrmRuleLoaded = false;
    c.shell.FrmRuleVisible = false;
    c.rewardWindows.FrmGoodsLoaded = false;
    c.chatWindows.frmBiaoqingLoaded = false;
    c.rewardWindows.FrmVipLoaded = false;
    c.platform.process->end(0);
}

void WireMainFormEvents(Client& c, MainForm& f)
{
    QWidget* w = f.surface();
    w->installEventFilter(new EventRelay(c, w));
}

} // namespace cpq
