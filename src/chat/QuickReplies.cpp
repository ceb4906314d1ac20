// Quick replies: two lists of ready-made phrases read from the phrase file at the login,
// sent by a double click with their number so that receivers show the bubble and play
// the phrase's voice.
#include "chat/Chat.h"
#include "connection/Connection.h"
#include "media/IniFile.h"
#include "media/PictureLoad.h"
#include "platform/Platform.h"
#include "platform/Seams.h"


#include <algorithm>
#include <cmath>
#include <QLineEdit>

namespace cpq {
namespace {

ChatPlace placeOf(Chat& c) { return c.hooks.place ? c.hooks.place() : ChatPlace{}; }

// The number a phrase count's text begins with (blanks, a sign, digits, a point, digits,
// an exponent), rounded half to even and kept within 0 to 32767; 0 without a number.
int phraseCount(const QString& text)
{
    // Traced through the scan: " 12.5x" gives 12 (12.5 rounds to even), "3e2" gives 300, "-4"
    // gives 0, "40000" gives 32767, ".5" gives 0, and "+" or "abc" give 0.
    auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const int n = static_cast<int>(text.size());
    int k = 0;
    while (k < n && (text[k] == u' ' || text[k] == u'\t'))
        ++k;
    const int from = k;
    if (k < n && (text[k] == u'+' || text[k] == u'-'))
        ++k;
    int digits = 0;
    for (; k < n && digit(text[k]); ++k)
        ++digits;
    if (k < n && text[k] == u'.')
        for (++k; k < n && digit(text[k]); ++k)
            ++digits;
    if (digits == 0)
        return 0;
    if (k < n && (text[k] == u'e' || text[k] == u'E')) {
        int e = k + 1;
        if (e < n && (text[e] == u'+' || text[e] == u'-'))
            ++e;
        const int eFrom = e;
        while (e < n && digit(text[e]))
            ++e;
        // The exponent is taken only when a digit follows, so "7e" and "7e+" read as 7.
        if (e > eFrom)
            k = e;
    }
    bool ok = false;
    const double v = text.mid(from, k - from).toDouble(&ok);
    if (!ok || std::isnan(v))
        return 0;
    // Clamping before rounding keeps the cast within int.
    return static_cast<int>(std::nearbyint(std::clamp(v, 0.0, 32767.0)));
}

void showList(HuifuForm& h, int which)
{
    h.List1->setVisible(which == 1);
    h.List2->setVisible(which == 2);
}

void normalTabs(HuifuForm& h)
{
    // Both tabs get their normal picture and tag "0", undoing a hover picture.
    LoadResGif(1876, PictureResourceType, *h.Picture1);
    LoadResGif(1878, PictureResourceType, *h.Picture2);
    h.Picture1->tag = QStringLiteral("0");
    h.Picture2->tag = QStringLiteral("0");
}

} // namespace

HuifuForm::HuifuForm() : kit::Window(QStringLiteral("huifu"), kit::Unit::Twip)
{
    setBorderless(true);
    const kit::FontSpec font{QStringLiteral("华文新魏"), 14.25};
    List1 = &create<kit::ListBox>(QStringLiteral("List1"));
    List2 = &create<kit::ListBox>(QStringLiteral("List2"));
    List1->setFont(font);
    List2->setFont(font);
    List2->setToolTip(QStringLiteral("双击后发送你想说的话"));
    Picture1 = &create<kit::ImageItem>(QStringLiteral("Picture1"));
    Picture2 = &create<kit::ImageItem>(QStringLiteral("Picture2"));
    Picture1->move(195, 30);
    Picture2->move(1470, 30);
    Label1 = &create<kit::LabelItem>(QStringLiteral("Label1"));
    Label1->setTransparent(true);
    Label1->setGeometry(2800, 0, 1955, 330);
}

HuifuForm& Huifu(Chat& c)
{
    if (!c.windows.huifu) {
        auto w = std::make_unique<HuifuForm>();
        HuifuForm& h = *w;
        c.windows.huifu = std::move(w);
        if (placeOf(c).ScaleX < 1.0) {
            h.setGeometry(0, 0, 4800, 2730);
            for (kit::ListBox* l : {h.List1, h.List2}) {
                // On a small screen the lists follow the window: 4800 - 450 = 4350 twips wide and
                // 2730 - 300 = 2430 high.
                l->setGeometry(180, 255, h.width() - 450, h.height() - 300);
                l->setFontSize(12);
            }
            // Talk(c) creates the history window if needed, since its pictures are the background
            // here.
            h.setPicture(Talk(c).Pic1->picture());
        } else {
            h.setGeometry(0, 0, 4755, 2550);
            for (kit::ListBox* l : {h.List1, h.List2})
                l->setGeometry(195, 330, 4365, 2145);
            h.setPicture(Talk(c).picture());
        }
        normalTabs(h);
        // A new window shows the second list, the one the first tab selects.
        showList(h, 2);
        h.Label1->mouse.click = [&h] { h.hide(); };
        h.Picture1->mouse.click = [&c] { huifu_Picture1_Click(c); };
        h.Picture2->mouse.click = [&c] { huifu_Picture2_Click(c); };
        // A hover picture stays until normalTabs puts the normal ones back, which every tab click
        // does.
        h.Picture1->mouse.move = [&h](const kit::MouseEvent&) { LoadResGif(1877, PictureResourceType, *h.Picture1); };
        h.Picture2->mouse.move = [&h](const kit::MouseEvent&) { LoadResGif(1879, PictureResourceType, *h.Picture2); };
        for (int which : {1, 2}) {
            kit::ListBox* l = which == 1 ? h.List1 : h.List2;
            // The list's own events: its view's signals never come, the list box takes the
            // presses on its lines itself.
            l->mouse.click = [l] {
                // A click with a line selected makes that line's text the list's tooltip.
                if (l->listIndex() >= 0)
                    l->setToolTip(l->itemText(l->listIndex()));
            };
            l->mouse.dblClick = [&c, which] { huifu_List_DblClick(c, which); };
        }
    }
    return *c.windows.huifu;
}

void LoadPhrases(Chat& c, const QString& path)
{
    HuifuForm& h = Huifu(c);
    // Both lists start empty, so a second login does not list a phrase twice.
    h.List1->clear();
    h.List2->clear();
    classIniFile ini;
    ini.setINIFileName(path);
    for (int which : {1, 2}) {
        // Sections Phrase1 and Phrase2 fill List1 and List2; each holds a count under "num" and
        // the phrases under keys "1" up to that count.
        const IniSection phrases = ini.GetIniSection(QStringLiteral("Phrase%1").arg(which));
        kit::ListBox* list = which == 1 ? h.List1 : h.List2;
        // A count text without a number gives 0 and an empty list.
        const int n = phraseCount(phrases.key(QStringLiteral("num")));
        for (int i = 1; i <= n; ++i)
            list->addItem(phrases.key(QString::number(i)).remove(QChar(0)));
    }
}

void imgword2_MouseMove(Chat& c)
{
    kit::ImageItem* b = c.view.imgword2;
    if (b && b->isEnabled() && b->tag == QStringLiteral("0")) {
        b->tag = QStringLiteral("1");
        LoadResGif(666, PictureResourceType, *b);
    }
}

void imgword2_Click(Chat& c)
{
    HideChatWindows(c, true, false, true);
    HuifuForm& h = Huifu(c);
    // With the window shown, a click hides it when the second list is on show, and otherwise
    // switches to the second list and keeps it open.
    if (h.isVisible()) {
        if (h.List2->isVisible())
            h.hide();
        else
            showList(h, 2);
        return;
    }
    const ChatPlace p = placeOf(c);
    // When ScaleX is below 1, the window is placed by the main window's size, otherwise by pic1's.
    if (p.ScaleX < 1.0) {
        h.setLeft(p.mainWindow.left() + p.pic1.left() + 0.27 * p.mainWindow.width());
        h.setTop(p.mainWindow.top() + p.pic1.top() + 0.52 * p.mainWindow.height());
    } else {
        h.setLeft(p.mainWindow.left() + p.pic1.left() + 0.3 * p.pic1.width());
        h.setTop(p.mainWindow.top() + p.pic1.top() + 0.62 * p.pic1.height() + 120);
    }
    showList(h, 2);
    ShowChatWindow(c, h);
    normalTabs(h);
}

void huifu_Picture1_Click(Chat& c)
{
    HuifuForm& h = Huifu(c);
    showList(h, 2);
    normalTabs(h);
}

void huifu_Picture2_Click(Chat& c)
{
    HuifuForm& h = Huifu(c);
    showList(h, 1);
    normalTabs(h);
}

void huifu_List_DblClick(Chat& c, int which)
{
    // A spectator's client sends no chat: its seat bit and name are the watched player's.
    if (!c.link.pump.isInGame || c.link.commandLine.isSpectator)
        return;
    // Outside a game nothing is sent either.
    HuifuForm& h = Huifu(c);
    kit::ListBox* list = which == 1 ? h.List1 : h.List2;
    const int index = list->listIndex();
    if (list->listCount() == 0 || index < 0)
        return;
    const QString phrase = list->itemText(index);
    MsgRecord rec = ChatRecord(c);
    // Value(0) names the list and Value(3) the one-based line number, which receivers turn back
    // into an index in phraseAt; Value(2) is 97 only for the second list.
    rec.Value[0] = static_cast<std::int16_t>(which);
    rec.Value[2] = which == 2 ? 97 : 0;
    rec.Value[3] = static_cast<std::int16_t>(index + 1);
    const QString own = c.hooks.person ? c.hooks.person(0).username.text() : QString();
    const QString box = c.view.Chat ? c.view.Chat->text() : QString();
    // The whisper is kept only while its prefix is still in the box; if the prefix was erased from
    // the box, a plain line is sent.
    if (!c.state.WhisperPrefix.isEmpty() && box.contains(c.state.WhisperPrefix)) {
        rec.Value[1] = c.state.WhisperSeat;
        // The prefix's first character is dropped: with prefix "你对abc说: ", own name "me" and
        // phrase "好", the text is "me对abc说: 好".
        c.state.ChatSendText = own + c.state.WhisperPrefix.mid(1) + phrase;
    } else {
        c.state.ChatSendText = own + QStringLiteral("说道: ") + phrase;
    }
    if (c.view.Chat)
        c.view.Chat->setText(QString());
    // The prefix is cleared after either kind of line, so a later phrase or emoticon carries no
    // whisper seat until the prefix is set again.
    c.state.WhisperPrefix.clear();
    SendChat(c, rec);
    h.hide();
    // Focus goes back to the chat box only when it is shown and enabled.
    if (c.view.Chat && c.view.Chat->isVisible() && c.view.Chat->isEnabled())
        c.view.Chat->edit()->setFocus();
}

} // namespace cpq
