/*
 * Turns key presses on the main window's controls into game actions. WireKeys installs a KeyRelay
 * filter on each control. The filter converts a Qt key press that lands on that control into a
 * handler key code and modifier mask through KeyCodeOf, then calls the control's handler. The
 * handlers forward F1-F6 to the props plug-in and run one of four boss-key variants, whose effect
 * on each side window comes from the BossRows table. Esc hides the first open shop panel or
 * toggles the exit dialog, and Alt and C are tracked in the chat state to open the chat history.
 * Plug-in calls go through guarded, so an InternalError skips only that call.
 */
#include "shell/Keys.h"

#include "connection/Lobby.h"
#include "platform/Error.h"
#include "shell/ButtonBar.h"
#include "shell/MainFormEvents.h"
#include "shell/Shell.h"
#include "shell/SideWindows.h"
#include "tournament/MatchControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QWidget>

#include <functional>

namespace cpq {
namespace {

// A step whose failure skips only that step.
template <typename F>
void guarded(F&& step)
{
    // Only InternalError is swallowed; any other exception still leaves the step and reaches the
    // caller.
    try {
        step();
    } catch (const InternalError&) {
    }
}

// The plug-in counts as loaded only while PropState is positive; zero or a negative value skips
// every plug-in call below.
bool isPlugInLoaded(const Shell& s) { return s.game.plugin.state.PropState > 0; }

// Hands the key to the plug-in, which may change it.
void forwardKey(Shell& s, int& keyCode)
{
    guarded([&] {
        PluginState& p = s.game.plugin.state;
        if (!isPlugInLoaded(s) || !p.SetKeyDown)
            return;
        // The code is narrowed to 16 bits and passed by reference, and whatever the plug-in leaves
        // in it is written back. The caller's later tests, such as keyCode == KeyF1 in
        // Form_KeyDown, therefore see the plug-in's key rather than the pressed one.
        std::int16_t k = static_cast<std::int16_t>(keyCode);
        p.SetKeyDown(k);
        keyCode = k;
    });
}

void tellBankState(Shell& s)
{
    guarded([&] {
        PluginState& p = s.game.plugin.state;
        if (isPlugInLoaded(s) && p.setbankstate)
            p.setbankstate(2);
    });
}

// What each form of the boss key does to a side window.
enum class Act { Keep, Hide, Close };

// One row per side window; a, b, c and d say what boss-key variants A, B, C and D do to it. For
// example huifu is hidden by A and D but kept by B and C, and Information is closed by A and D but
// only hidden by B and C.
struct BossRow {
    SideWindow window;
    Act a, b, c, d;
};

constexpr Act K = Act::Keep, H = Act::Hide, X = Act::Close;
// BossKey applies the rows in this order; a side window without a row is left as it is by every
// variant.
constexpr BossRow BossRows[] = {
    {SideWindow::Information, X, H, H, X},
    {SideWindow::Talk, H, H, H, H},
    {SideWindow::huifu, H, K, K, H},
    {SideWindow::VosSet, K, H, H, H},
    {SideWindow::frmExit, K, H, H, X},
    {SideWindow::Hero, K, H, H, H},
    {SideWindow::Score, K, H, H, H},
    {SideWindow::FrmRule, K, H, H, H},
    {SideWindow::frmBiaoqing, K, H, K, H},
};

Act actOf(const BossRow& r, BossKeyVariant v)
{
    switch (v) {
    case BossKeyVariant::A:
        return r.a;
    case BossKeyVariant::B:
        return r.b;
    case BossKeyVariant::C:
        return r.c;
    case BossKeyVariant::D:
        return r.d;
    }
    // Reached only for a value outside the four enumerators, which keeps the window.
    return Act::Keep;
}

bool hidePanel(kit::PictureBox* p)
{
    // Returns true only when it actually hid something: a null panel or one already hidden gives
    // false, which lets callers chain the calls with ||.
    if (!p || !p->isVisible())
        return false;
    p->hide();
    return true;
}

// Esc's first choice: the first open shop panel is hidden and the key is done.
bool hideShopPanel(Shell& s)
{
    RewardsView& r = s.form.rewards;
    // The || stops at the first panel that was visible. With the buy and prize panels both open,
    // one Esc hides only the buy panel and the next Esc the prize panel.
    return hidePanel(r.Pic_buy) || hidePanel(r.Pic_chipinfo) || hidePanel(r.Pic_prizesort);
}

void escOnTable(Shell& s)
{
    // Esc on the table first passes 2 to the plug-in's bank-state callback, then hides both
    // tournament panels whatever their state. Those results do not end the key; only then does it
    // pick between a shop panel and the exit dialog.
    tellBankState(s);
    hidePanel(s.form.match.Pic_matchDetail);
    hidePanel(s.form.match.Pic_sortDetail);
    if (!hideShopPanel(s))
        ToggleFrmExit(s);
}

void reducedEsc(Shell& s)
{
    // Pic2's Esc makes no bank-state call and leaves the tournament panels as they are.
    if (!hideShopPanel(s))
        ToggleFrmExit(s);
}

// Alt then C, or C then Alt, with no third key between, opens the chat history.
void altC(Shell& s, int keyCode, int placement)
{
    // The two flags persist in the chat state between key presses, so the pair may come in either
    // order. A repeated Alt or C keeps the flags, and any other key clears both. Example: Alt then
    // C opens; C then Alt opens; Alt, X, C leaves only the C flag set.
    auto& k = s.game.chat.state.AltCKeyState;
    if (keyCode == KeyAlt)
        k[0] = 1;
    else if (keyCode == KeyC)
        k[1] = 1;
    else
        k = {0, 0};
    if (k[0] == 1 && k[1] == 1) {
        // Both flags clear before the history opens, so a single further C does not reopen it.
        k = {0, 0};
        ShowTalkBesideTable(s, placement);
    }
}

// Where a key event lands: the focused widget, or the active window when none has the focus.
bool isKeyTarget(QObject* watched)
{
    // One filter sits on each of several nested widgets, and a key a child does not accept travels
    // up to its parents' filters too. Comparing with the focus widget lets only the widget the key
    // first landed on run its handler.
    if (QWidget* focus = QApplication::focusWidget())
        return focus == watched;
    return watched == QApplication::activeWindow();
}

class KeyRelay : public QObject {
public:
    using Handler = std::function<void(int keyCode, int shift)>;
    KeyRelay(QObject* parent, Handler h) : QObject(parent), h_(std::move(h)) {}

protected:
    // Always returns false, so the widget still receives and handles the key itself after the
    // handler has run.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && isKeyTarget(watched)) {
            const auto* k = static_cast<QKeyEvent*>(e);
            // The modifiers become the kit's Shift, Ctrl and Alt bits OR-ed together; Ctrl+Alt
            // gives CtrlMask | AltMask.
            int shift = 0;
            if (k->modifiers() & Qt::ShiftModifier)
                shift |= kit::ShiftMask;
            if (k->modifiers() & Qt::ControlModifier)
                shift |= kit::CtrlMask;
            if (k->modifiers() & Qt::AltModifier)
                shift |= kit::AltMask;
            h_(KeyCodeOf(*k), shift);
        }
        return false;
    }

private:
    Handler h_;
};

void relayKeys(QWidget* w, KeyRelay::Handler h)
{
    // A null widget gets no relay. The filter is a child of the widget, so Qt deletes it with the
    // widget.
    if (w)
        w->installEventFilter(new KeyRelay(w, std::move(h)));
}

} // namespace

int KeyCodeOf(const QKeyEvent& e)
{
    const int k = e.key();
    // Function keys keep their order: F6 becomes KeyF1 + 5 = 117, which equals KeyF6.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return KeyF1 + (k - Qt::Key_F1);
    // For letters, digits and space Qt's key value is already the code the handlers use; Qt::Key_C
    // is 67, the same as KeyC.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
        return k;
    switch (k) {
    case Qt::Key_Escape:
        return KeyEscape;
    case Qt::Key_Alt:
        return KeyAlt;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

void BossKey(Shell& s, BossKeyVariant v)
{
    // The flag is set before anything is hidden or minimised and is not cleared here.
    s.state.isBossKey = true;
    for (const BossRow& r : BossRows) {
        switch (actOf(r, v)) {
        case Act::Hide:
            hideSideWindow(s, r.window);
            break;
        case Act::Close:
            closeSideWindow(s, r.window);
            break;
        case Act::Keep:
            break;
        }
    }
    if (v != BossKeyVariant::A) {
        s.link.pump.CountdownStart = 0;
        // Restoring the window puts the countdown back even when a hand start has cleared
        // the boss key meanwhile.
        s.state.isCountdownZeroedByBossKey = true;
    }
    // Variants C and D come from the table, Pic2 and the system message lists, whose handlers do
    // not forward keys, so these variants press F1 on the plug-in themselves. The value the
    // plug-in writes back is discarded.
    if (v == BossKeyVariant::C || v == BossKeyVariant::D) {
        guarded([&] {
            PluginState& p = s.game.plugin.state;
            if (isPlugInLoaded(s) && p.SetKeyDown) {
                std::int16_t k = KeyF1;
                p.SetKeyDown(k);
            }
        });
    }
    // The lobby call comes after the main window's because it can end the program.
    MinimizeMainWindow(s.form);
    MinimizeLobbyWindow(s.link); // ends the program when the lobby window is gone
}

void Form_KeyDown(Shell& s, int keyCode, int)
{
    // F1 is always forwarded, but F2-F6 only while the chat line lacks the focus. Forwarding comes
    // first so that the boss-key test below sees the code the plug-in returned.
    if (keyCode == KeyF1 || (keyCode > KeyF1 && keyCode <= KeyF6 && !s.game.chat.state.isChatFocused))
        forwardKey(s, keyCode);
    if (keyCode == KeyF1)
        BossKey(s, BossKeyVariant::A);
}

void Chat_KeyDown(Shell& s, int keyCode, int)
{
    // Unlike the window, the chat line forwards F1-F6 whatever isChatFocused says.
    if (keyCode >= KeyF1 && keyCode <= KeyF6)
        forwardKey(s, keyCode);
    if (keyCode == KeyF1)
        BossKey(s, BossKeyVariant::B);
}

void Pic1_KeyDown(Shell& s, int keyCode, int)
{
    // F1 is not forwarded here, since variant C presses it on the plug-in itself. It then still
    // falls through to altC, which clears the Alt+C flags.
    if (keyCode == KeyF1)
        BossKey(s, BossKeyVariant::C);
    if (keyCode == KeyEscape)
        escOnTable(s);
    else
        altC(s, keyCode, 1);
}

void Pic2_KeyDown(Shell& s, int keyCode, int)
{
    if (keyCode == KeyF1)
        BossKey(s, BossKeyVariant::C);
    // Esc returns before the focus move below, so Pic2 keeps the focus.
    if (keyCode == KeyEscape) {
        reducedEsc(s);
        return;
    }
    altC(s, keyCode, 2);
    // After any other key the chat line takes the focus, so the keys that follow land in
    // Chat_KeyDown.
    guarded([&] {
        if (kit::TextBox* box = s.form.chat.Chat; box && box->widget())
            box->widget()->setFocus();
    });
}

// The list's index is not used; every list presses variant D.
void Sysmsg_KeyDown(Shell& s, int, int keyCode, int)
{
    if (keyCode == KeyF1)
        BossKey(s, BossKeyVariant::D);
}

void Pic_buy_KeyDown(Shell& s, int keyCode, int)
{
    if (keyCode == KeyEscape)
        hidePanel(s.form.rewards.Pic_buy);
}

void Pic_chipinfo_KeyDown(Shell& s, int keyCode, int)
{
    if (keyCode == KeyEscape)
        hidePanel(s.form.rewards.Pic_chipinfo);
}

void Pic_prizesort_KeyDown(Shell& s, int keyCode, int)
{
    if (keyCode == KeyEscape)
        hidePanel(s.form.rewards.Pic_prizesort);
}

void ShowTalkBesideTable(Shell& s, int placement)
{
    const MainForm& f = s.form;
    // The table's screen origin is the form's position plus Pic1's offset inside the form.
    const double x = f.left() + f.Pic1->left();
    const double y = f.top() + f.Pic1->top();
    const double w = f.Pic1->width();
    const double h = f.Pic1->height();
    TalkForm& talk = Talk(s.game.chat);
    // Placement 1 positions the history before showing it; any value other than 1 takes the
    // top-most branch, which shows it first.
    if (placement == 1) {
        talk.setTop(y + 0.62 * h + 120);
        talk.setLeft(x + 0.3 * w);
        talk.show();
    } else {
        // On a small screen placement 2 sits higher and further left: for a table 600 high, top is
        // y + 360 instead of y + 396.
        const bool small = s.state.ScaleY < 1;
        talk.show();
        SetTopMost(talk, true);
        talk.setTop(y + (small ? 0.6 : 0.66) * h);
        talk.setLeft(x + (small ? 0.27 : 0.3) * w);
    }
    // Raising the surface last puts the history above its sibling windows in both branches.
    talk.surface()->raise();
}

void WireKeys(Shell& s)
{
    MainForm& f = s.form;
    relayKeys(f.surface(), [&s](int k, int sh) { Form_KeyDown(s, k, sh); });
    // The chat line's widget may not exist yet, so its relay is installed when the widget is made.
    if (f.chat.Chat)
        f.chat.Chat->whenMade([&s](QWidget& w) { relayKeys(&w, [&s](int k, int sh) { Chat_KeyDown(s, k, sh); }); });
    // The table and Pic2 take the focus when clicked, as picture boxes do.
    f.Pic1->widget()->setFocusPolicy(Qt::ClickFocus);
    relayKeys(f.Pic1->widget(), [&s](int k, int sh) { Pic1_KeyDown(s, k, sh); });
    f.Pic2->widget()->setFocusPolicy(Qt::ClickFocus);
    relayKeys(f.Pic2->widget(), [&s](int k, int sh) { Pic2_KeyDown(s, k, sh); });
    // The tournament's two panels close on Esc once clicked.
    int panel = 0;
    for (auto* p : {f.match.Pic_matchDetail, f.match.Pic_sortDetail}) {
        if (p) {
            p->widget()->setFocusPolicy(Qt::ClickFocus);
            relayKeys(p->widget(), [&s, panel](int k, int) { panelKeyDown(s.game.tournament, panel, k); });
        }
        ++panel;
    }
    // Each system message list gets its relay when its widget is made, with its index captured.
    f.Sysmsg.whenMade([&s](int i, QWidget& w) {
        relayKeys(&w, [&s, i](int k, int sh) { Sysmsg_KeyDown(s, i, k, sh); });
    });
    RewardsView& r = f.rewards;
    if (r.Pic_buy)
        relayKeys(r.Pic_buy->widget(), [&s](int k, int sh) { Pic_buy_KeyDown(s, k, sh); });
    if (r.Pic_chipinfo)
        relayKeys(r.Pic_chipinfo->widget(), [&s](int k, int sh) { Pic_chipinfo_KeyDown(s, k, sh); });
    if (r.Pic_prizesort)
        relayKeys(r.Pic_prizesort->widget(), [&s](int k, int sh) { Pic_prizesort_KeyDown(s, k, sh); });
}

} // namespace cpq
