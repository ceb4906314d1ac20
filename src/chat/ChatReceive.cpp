// A received chat block: props traffic goes to the plug-in; a quick phrase gets its
// bubble and voice, an emoticon its animation; every other line reaches the history and
// the ticker.
#include "chat/Chat.h"
#include "chat/ChatText.h"
#include "media/Sound.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "plugin/Plugin.h"
#include "plugin/PropHost.h"
#include "table/Table.h"
#include "connection/SystemLines.h"

#include <QLineEdit>

namespace cpq {
namespace {

// The history wraps a line at this width; the ticker gets the first 45 characters of the same
// filtered line.
constexpr int kHistoryWrapChat = 46;
constexpr int kTickerChars = 45;

// A step whose failure is skipped, as the phrase steps are.
template <typename F>
void skipOnError(F&& f)
{
    // Only InternalError is swallowed; any other exception still leaves showPhrase.
    try {
        f();
    } catch (const InternalError&) {
    }
}

// Number is one-based: 3 reads item 2, and 0 or a number past the list's end gives an empty text,
// which makes showPhrase stop. Kind 1 reads List1, any other kind List2.
QString phraseAt(Chat& c, int kind, int number)
{
    HuifuForm& h = Huifu(c);
    kit::ListBox* list = kind == 1 ? h.List1 : h.List2;
    const int i = number - 1;
    if (i < 0 || i >= list->listCount())
        return {};
    return list->itemText(i);
}

void showPhrase(Chat& c, int kind, int number, int senderIndex, int relativeSeat)
{
    QString phrase;
    skipOnError([&] { phrase = phraseAt(c, kind, number); });
    if (phrase.isEmpty())
        return;
    const ChatPlace place = c.hooks.place ? c.hooks.place() : ChatPlace{};
    // A missing hook gives the default place or counts the speak box as off; a minimised window or
    // an off box shows no bubble and plays no voice.
    if (place.minimised || !(c.hooks.isSpeakBoxOn && c.hooks.isSpeakBoxOn()))
        return;
    skipOnError([&] { CreateSpeakBox(c, senderIndex); });
    skipOnError([&] {
        if (c.view.Chat && c.view.Chat->isVisible() && c.view.Chat->isEnabled())
            c.view.Chat->edit()->setFocus();
    });
    skipOnError([&] {
        if (SpeakBoxForm* b = FindSpeakBox(c, senderIndex)) {
            showMe(c, *b, senderIndex, phrase, 210, 8, 4, 2000);
            b->show();
        }
    });
    if (!c.sound.isSoundOn)
        return;
    skipOnError([&] {
        const bool second = c.hooks.isSecondEdition && c.hooks.isSecondEdition();
        const QString code = phraseVoiceCode(kind, second);
        QString file;
        if (!code.isEmpty()) {
            // The second edition names the voice by the sender's table position.
            const ChatPerson who = c.hooks.person ? c.hooks.person(second ? relativeSeat : senderIndex) : ChatPerson{};
            file = VoiceFile(c.sound, who.voiceSet, who.voiceSub, who.sex, who.voiceByte, code + QString::number(number));
        }
        PlayEffect(c.sound, c.platform.sound, file, senderIndex); // no file: the channel stops
    });
}

} // namespace

void ShowChatMsg(Chat& c, Message& m)
{
    const Packet& b = m.raw;
    // A plug-in block never reaches the history; it is handed on only while PropState is above 0.
    if (isPropChatBlock(b)) {
        if (c.plugin.state.PropState > 0)
            Rec_MSG(c.plugin.state, b);
        return;
    }
    QString text = chatTextOfBlock(b);
    const std::uint8_t own = c.table.state.custom[0].seat;
    const int rel = RelativePosition(own, b[packet::Seat]);
    m.info.seat = static_cast<std::uint8_t>(rel);

    const UserName sendname = chatSenderOfBlock(b);
    // A sender name that matches no seat leaves s at 0, the local player's place.
    int s = 0;
    for (int k = 0; k < 3; ++k) {
        if (c.table.state.custom[static_cast<std::size_t>(k)].name == sendname) {
            s = k;
            break;
        }
    }
    const int kind = m.info.Value[0];
    const int number = m.info.Value[3];
    // With an own seat bit of 0, only a block from relative seat 0 runs the phrase and emoticon
    // steps; the rest fall through to the plain line.
    const bool kindSteps = own != 0 || rel == 0;
    if (kindSteps && (kind == 1 || kind == 2)) {
        showPhrase(c, kind, number, s, rel);
    } else if (kindSteps && kind == 3) {
        const bool mine = !sendname.isEmpty() && sendname == c.table.state.custom[0].name;
        // An emoticon adds no history line; its animation loads only when the own seat bit is set
        // or the sender matched a seat index above 0.
        ShowReceivedEmoticon(c, s, rel, number, mine, own != 0 || s > 0);
        return;
    }

    // The line.
    const ChatPerson me = c.hooks.person ? c.hooks.person(0) : ChatPerson{};
    // Kinds 1 and 2 also reach here, so a quick phrase shows in the history besides its bubble.
    text = showOwnNameAsYou(text, me.bracketTag, me.username.text());
    text = FilterChatText(text);
    TalkForm& t = Talk(c);
    WrapIntoList(*t.Text1, text, kHistoryWrapChat);
    t.Text1->showLastLine();
    c.lines.ticker(leftChars(text, kTickerChars));
    if (rel > 0)
        c.state.ChatBlinkCount = 8;
}

} // namespace cpq
