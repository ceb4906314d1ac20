/*
 * Wires the chat to the main window's controls. The constructor gives `ChatInput` hooks that read
 * the connection and table state live, and adapter views over the chat box and the `Talk` history
 * list. It relays the box's keys and focus into `ChatInput` and ties the chat timer to the send
 * throttle. The `Talk` window is made on first use, placed against the main window and its table
 * picture, and reached through the notice, toggle and key handlers. Two timed steps run the
 * history button's flash and the end of emoticon displays.
 */
#include "chat/Chat.h"

#include "chat/ChatSend.h"
#include "chat/ChatText.h"
#include "connection/Connection.h"
#include "connection/SystemLines.h"
#include "controls/AniGif.h"
#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "protocol/Commands.h"
#include "table/Table.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace cpq {

ChatPerson ChatPersonOf(const UserDetail& d)
{
    ChatPerson p;
    p.username = d.username;
    p.bracketTag = d.tag;
    p.voiceSet = d.voiceset;
    p.voiceSub = d.voicesub;
    p.sex = d.sex;
    p.voiceByte = d.voicevariant;
    p.coins = d.gold;
    return p;
}

namespace {

// Column width for system notices in the history; the ticker gets only their first 45 characters.
constexpr int kHistoryWrapNotice = 44;
constexpr int kTickerChars = 45;

// Events of a widget handed to plain functions: the chat box's keys and focus, the
// history list's keys.
class EventRelay : public QObject {
public:
    EventRelay(QObject* parent, std::function<bool(QEvent*)> f) : QObject(parent), f_(std::move(f)) {}
    // Passes on the function's answer; the relays here always answer false, so the widget still
    // gets every event.
    bool eventFilter(QObject*, QEvent* e) override { return f_(e); }

private:
    std::function<bool(QEvent*)> f_;
};

// The classic key code of a typed key: Enter 13, Backspace 8, else its first character;
// 0 for a key that types nothing (Shift, an arrow, a function key, Delete), which raises no
// key-press event of its own.
int keyAsciiOf(const QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Delete:
        return 0;
    default:
        // Example: the A key typing "a" gives 97, while Shift types nothing and gives 0.
        return k->text().isEmpty() ? 0 : k->text().at(0).unicode();
    }
}

} // namespace

// The chat input's views over the real controls.
struct Chat::Adapters {
    struct Box : ChatBoxView {
        explicit Box(Chat& c) : c(c) {}
        // The box view forwards to the chat text box's edit widget; the history view goes through
        // `Talk`, so even counting lines makes the history window.
        QString text() const override { return c.view.Chat->text(); }
        void setText(const QString& t) override { c.view.Chat->setText(t); }
        int caret() const override { return c.view.Chat->edit()->cursorPosition(); }
        void setCaret(int p) override { c.view.Chat->edit()->setCursorPosition(p); }
        void takeFocus() override
        {
            // Focus is given only to a visible, enabled box.
            if (c.view.Chat->isVisible() && c.view.Chat->isEnabled())
                c.view.Chat->edit()->setFocus();
        }
        Chat& c;
    };
    struct History : ChatHistoryView {
        explicit History(Chat& c) : c(c) {}
        int lineCount() const override { return Talk(c).Text1->listCount(); }
        void clearLines() override { Talk(c).Text1->clear(); }
        void addLine(const QString& l) override { Talk(c).Text1->addItem(l); }
        void scrollToLast() override { Talk(c).Text1->showLastLine(); }
        Chat& c;
    };
    explicit Adapters(Chat& c) : box(c), history(c) {}
    Box box;
    History history;
};

Chat::Chat(ChatView& v, Platform& p, Connection& l, SystemLines& ln, Table& t, Plugin& pl, SoundState& s)
    : view(v), platform(p), link(l), lines(ln), table(t), plugin(pl), sound(s),
      adapters_(std::make_unique<Adapters>(*this))
{
    ChatInputHooks h;
    h.isInGame = [this] { return link.pump.isInGame; };
    h.isSpectator = [this] { return link.commandLine.isSpectator; };
    // Refilled on every call into one static copy, so a reference kept from an earlier call shows
    // the latest values; seat 0 is the own seat, and names are empty while `hooks.person` is
    // unset.
    h.seats = [this]() -> const ChatSeats& {
        static ChatSeats seats;
        for (int i = 0; i < 3; ++i) {
            seats.username[static_cast<std::size_t>(i)] = hooks.person ? hooks.person(i).username : UserName();
            seats.seatBit[static_cast<std::size_t>(i)] = table.state.custom[static_cast<std::size_t>(i)].seat;
        }
        return seats;
    };
    // Send throttle: a send switches the timer on, and its first tick switches it off again before
    // `TimerChat_Timer` lets the next send through.
    h.startThrottle = [this] { view.TimerChat.setEnabled(true); };
    h.send = [this](MsgRecord& rec) { SendChat(*this, rec); };
    input_ = std::make_unique<ChatInput>(state, adapters_->box, adapters_->history, std::move(h));

    view.TimerChat.setTick([this] {
        view.TimerChat.setEnabled(false);
        input_->TimerChat_Timer();
    });

    if (kit::TextBox* box = view.Chat) {
        box->setMaxLength(100);
        box->change = [this] { input_->Chat_Change(); };
        // Keys and focus come only to a box that was made, that is, shown.
        box->whenMade([this](QWidget& e) {
            auto* relay = new EventRelay(&e, [this](QEvent* ev) {
                switch (ev->type()) {
                case QEvent::KeyPress:
                    // A key that types nothing (0) is not passed to the input.
                    if (const int key = keyAsciiOf(static_cast<QKeyEvent*>(ev)))
                        input_->Chat_KeyPress(key);
                    break;
                case QEvent::FocusIn:
                    input_->Chat_GotFocus();
                    break;
                case QEvent::FocusOut:
                    input_->Chat_LostFocus();
                    break;
                default:
                    break;
                }
                return false;
            });
            // The name lets the destructor find this relay and delete it.
            relay->setObjectName(QStringLiteral("chatBoxRelay"));
            e.installEventFilter(relay);
        });
    }
    if (view.Lbchat)
        view.Lbchat->mouse.click = [this] { Lbchat_Click(*this); };
    if (view.imgword1) {
        view.imgword1->tag = QStringLiteral("0");
        view.imgword1->mouse.click = [this] { imgword1_Click(*this); };
        view.imgword1->mouse.move = [this](const kit::MouseEvent&) { imgword1_MouseMove(*this); };
    }
    if (view.imgword2) {
        view.imgword2->tag = QStringLiteral("0");
        view.imgword2->mouse.click = [this] { imgword2_Click(*this); };
        view.imgword2->mouse.move = [this](const kit::MouseEvent&) { imgword2_MouseMove(*this); };
    }
    // One animation per `ucAni_BBQS` slot; clicks pass through it to the slot, and `windows.bbqs`
    // keeps it for `EmoticonEndStep` to clear.
    for (int i = 0; i < view.ucAni_BBQS.count(); ++i) {
        auto* gif = new AniGif;
        gif->setAttribute(Qt::WA_TransparentForMouseEvents);
        view.ucAni_BBQS(i).setContent(gif);
        windows.bbqs[static_cast<std::size_t>(i)] = gif;
    }
}

Chat::~Chat()
{
    // The chat box outlives this owner: its focus leaving as the window closes must not
    // reach a handler of ours.
    if (!view.Chat)
        return;
    // The box lives longer than this object, so every handler holding `this` is taken off: the
    // relay is deleted if the widget exists, or the pending `whenMade` is cancelled if it does
    // not.
    view.Chat->change = nullptr;
    if (view.Chat->hasWidget())
        delete view.Chat->edit()->findChild<QObject*>(QStringLiteral("chatBoxRelay"), Qt::FindDirectChildrenOnly);
    else
        view.Chat->forgetWhenMade();
}

MsgRecord ChatRecord(const Chat& c)
{
    MsgRecord rec;
    rec.cmd = CMD_CHAT;
    // Relative seat 0 is the player's own seat.
    rec.seat = c.table.state.custom[0].seat;
    return rec;
}

void SendChat(Chat& c, const MsgRecord& rec)
{
    SendChatRecord(c.link.transport, rec, c.state.ChatSendText, c.table.state.custom[0].name);
}

// --- The history ---

TalkForm::TalkForm() : kit::Window(QStringLiteral("Talk"), kit::Unit::Pixel)
{
    setBorderless(true);
    setCaption(QStringLiteral("聊天"));
    // `Pic1` stays hidden; `Talk` uses its picture and size for the small layout.
    Pic1 = &create<kit::PictureBox>(QStringLiteral("Pic1"), kit::Unit::Pixel);
    Pic1->setPicture(designPicture(QStringLiteral("TalkSmall")));
    Pic1->setGeometry(0, 0, 248, 134);
    Pic1->hide();
    Label1 = &create<kit::LabelItem>(QStringLiteral("Label1"));
    Label1->setTransparent(true);
    Label1->setGeometry(0, 0, 317, 20);
    Text1 = &create<kit::ListBox>(QStringLiteral("Text1"));
    Text1->setFont({QStringLiteral("宋体"), 9.0});
}

TalkForm& Talk(Chat& c)
{
    // Made once; later calls return the same window.
    if (!c.windows.Talk) {
        auto w = std::make_unique<TalkForm>();
        const ChatPlace p = c.hooks.place ? c.hooks.place() : ChatPlace{};
        // A main window scaled below 1 takes the small layout: the list is `Pic1`'s size minus
        // margins, 248−30 = 218 wide and 134−35 = 99 high.
        if (p.ScaleX < 1.0) {
            w->setGeometry(0, 0, 3720, 2010);
            w->setPicture(w->Pic1->picture());
            w->Text1->setGeometry(14, 18.5, w->Pic1->width() - 30, w->Pic1->height() - 35);
            w->Label1->setWidth(248);
        } else {
            w->setGeometry(0, 0, 4755, 2550);
            w->setPicture(designPicture(QStringLiteral("Talk")));
            w->Text1->setGeometry(13, 24, 290, 132);
        }
        // Placed 30% across and 68.5% down the table picture: with the picture at left 100 and
        // width 1000, the window sits at the main window's left plus 400.
        w->setLeft(p.mainWindow.left() + p.pic1.left() + 0.3 * p.pic1.width());
        w->setTop(p.mainWindow.top() + p.pic1.top() + 0.685 * p.pic1.height());
        w->Label1->mouse.click = [&c] { Talk_Label1_Click(c); };
        w->Text1->whenMade([&c](QWidget& list) {
            list.installEventFilter(new EventRelay(&list, [&c](QEvent* ev) {
                if (ev->type() == QEvent::KeyPress) {
                    const int key = static_cast<QKeyEvent*>(ev)->key();
                    // Alt and C are passed as 18 and 67, the codes `Talk_Text1_KeyDown` tests;
                    // other keys pass their code cut to 16 bits.
                    Talk_Text1_KeyDown(c, key == Qt::Key_Alt ? 18 : key == Qt::Key_C ? 67 : key & 0xFFFF);
                }
                return false;
            }));
        });
        c.windows.Talk = std::move(w);
    }
    // Owned by the main window: kept above the table, with no taskbar entry of its own.
    if (c.hooks.mainWindowOwner)
        c.windows.Talk->setOwner(c.hooks.mainWindowOwner());
    return *c.windows.Talk;
}

void ClearChatHistory(Chat& c)
{
    // Clears only an existing window and never makes one.
    if (c.windows.Talk)
        c.windows.Talk->Text1->clear();
}

void AddHistoryLines(Chat& c, const QString& text, int width)
{
    TalkForm& t = Talk(c);
    WrapIntoList(*t.Text1, text, width);
    t.Text1->showLastLine();
}

void ShowSysMsg(Chat& c, const QString& text)
{
    // Blank text reaches neither the history nor the ticker.
    if (text.trimmed().isEmpty())
        return;
    AddHistoryLines(c, text, kHistoryWrapNotice);
    c.lines.ticker(leftChars(text, kTickerChars));
}

void Lbchat_Click(Chat& c)
{
    TalkForm& t = Talk(c);
    // A second click hides a visible window.
    if (t.isVisible()) {
        t.hide();
        return;
    }
    const ChatPlace p = c.hooks.place ? c.hooks.place() : ChatPlace{};
    t.setLeft(p.mainWindow.left() + p.pic1.left() + 0.3 * p.pic1.width());
    // Reopened higher than it was first placed: 62% of the picture's height plus 120, against
    // 68.5% at creation.
    t.setTop(p.mainWindow.top() + p.pic1.top() + 0.62 * p.pic1.height() + 120);
    ShowChatWindow(c, t);
}

void Talk_Label1_Click(Chat& c) { Talk(c).hide(); }

void Talk_Text1_KeyDown(Chat& c, int keyCode)
{
    auto& k = c.state.AltCKeyState;
    // Alt and C each set their own flag, in either order, and any other key clears both: Alt then
    // C hides the window, but Alt, X, C does not.
    if (keyCode == 18)
        k[0] = 1;
    else if (keyCode == 67)
        k[1] = 1;
    else
        k = {0, 0};
    if (k[0] == 1 && k[1] == 1) {
        k = {0, 0};
        Talk(c).hide();
    }
}

void ShowChatWindow(Chat& c, kit::Window& w)
{
    // With no owner hook, the window is shown with a null owner.
    w.showInFrontOf(c.hooks.mainWindowOwner ? c.hooks.mainWindowOwner() : nullptr);
}

void HideChatWindows(Chat& c, bool history, bool replies, bool emoticons)
{
    if (history && c.windows.Talk)
        c.windows.Talk->hide();
    if (replies && c.windows.huifu)
        c.windows.huifu->hide();
    if (emoticons && c.windows.frmBiaoqing)
        c.windows.frmBiaoqing->hide();
}

// --- Timed steps ---

void ChatBlinkStep(Chat& c)
{
    // Acts on every eighth call, and the count restarts even when the blink is off and nothing
    // changes.
    if (++c.state.ChatBlinkTicks < 8)
        return;
    c.state.ChatBlinkTicks = 0;
    if (c.hooks.isBlinkOn && !c.hooks.isBlinkOn())
        return;
    if (!c.hooks.historyButtonPicture)
        return;
    // Counts the flash down. From 4, the steps show entries 2, 3, 2, 3, and then stay on 2.
    if (c.state.ChatBlinkCount > 0) {
        c.state.ChatBlinkCount -= 1;
        c.hooks.historyButtonPicture(c.state.ChatBlinkCount % 2 == 0 ? 3 : 2);
    } else {
        c.hooks.historyButtonPicture(2);
    }
}

void EmoticonEndStep(Chat& c)
{
    ChatWindows& w = c.windows;
    // The counter restarts every 60 calls whether or not a display is on, so a display ends at the
    // next such boundary after it begins.
    if (++w.DBQS_Num < 60)
        return;
    if (w.DBQS_flag) {
        for (AniGif* g : w.bbqs)
            if (g)
                g->setAnimatedGif(std::nullopt);
        w.bbqsIds = {};
        w.DBQS_flag = false;
    }
    w.DBQS_Num = 0;
}

} // namespace cpq

namespace cpq {

void WireAvatarClicks(Chat& c)
{
    // The avatar's index goes to `Tou_Click`, which acts only on 1 and 2.
    c.table.view.Tou.events().click = [&c](int i) { c.input().Tou_Click(i); };
}

} // namespace cpq
