// The chat at a table: typed lines and whispers, what arrives in the history and the
// ticker, bubbles, emoticons and quick replies, through the whole client.
#include "StartupFixture.h"

#include "chat/Chat.h"
#include "chat/ChatText.h"
#include "controls/AniGif.h"
#include "media/Utility.h"
#include "platform/Gbk.h"
#include "shell/MainFormEvents.h"
#include "support/XInput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

QByteArray gbkBytes(const char* utf8) { return gbk::encode(QString::fromUtf8(utf8)); }

struct ChatTable : TableFixture {
    Chat& chat = c.chat;

    ChatTable()
    {
        load(playerLine());
        c.connection.pump.isInGame = true;
        // Own login name 雀友, seat bit 2; 牌友 at bit 1, 老王 (whose login name fills its 16
        // bytes) at bit 4.
        const char* names[3] = {"雀友", "牌友", "欧阳王五爱打麻将"};
        const char* nicks[3] = {"雀友", "牌友", "老王"};
        const std::uint8_t bits[3] = {2, 1, 4};
        for (int i = 0; i < 3; ++i) {
            c.table.state.custom[i].name = UserName(gbkBytes(names[i]));
            c.table.state.custom[i].seat = bits[i];
            c.table.state.Detail[i].username = UserName(gbkBytes(nicks[i]));
            c.table.state.Detail[i].voiceset = "27";
            c.table.state.Detail[i].voicesub = "1";
            c.table.state.Detail[i].sex = static_cast<std::uint8_t>(i % 2);
            c.table.state.Detail[i].voicevariant = static_cast<std::uint8_t>(i + 2);
        }
        c.table.state.Detail[0].tag = "VIP";
        c.table.state.Detail[0].gold = 5000;
        c.connection.transport.EchoStamp = {0x12, 0x34};
        QDir().mkpath(c.sound.VoiceDir);
        for (const char* v : {"v2710400102.wav", "v2711300201.wav"}) {
            QFile f(c.sound.VoiceDir + QString::fromLatin1(v));
            f.open(QIODevice::WriteOnly);
        }
    }

    std::vector<Packet> sent() const
    {
        std::vector<Packet> out;
        const ByteRing& r = c.connection.transport.SendRing;
        for (int at = 0; at + PacketSize <= r.waiting(); at += PacketSize) {
            Packet b{};
            for (int k = 0; k < PacketSize; ++k)
                b[static_cast<std::size_t>(k)] = r.peek(at + k);
            out.push_back(b);
        }
        return out;
    }
    static QByteArray bytes(const Packet& b, int from, int to)
    {
        return QByteArray(reinterpret_cast<const char*>(b.data() + from), to - from);
    }
    static int value(const Packet& b, int i) { return (b[8 + 2 * i] << 8) | b[9 + 2 * i]; }

    void type(const QString& s) { f.chat.Chat->setText(f.chat.Chat->text() + s); }
    void enter() { chat.input().Chat_KeyPress(13); }

    // A chat block from the server.
    Message incoming(std::uint8_t seatBit, int kind, int number, const QByteArray& text, const QByteArray& sender = {})
    {
        Message m;
        m.raw[3] = 19;
        m.raw[6] = seatBit;
        m.raw[9] = static_cast<std::uint8_t>(kind);
        m.raw[15] = static_cast<std::uint8_t>(number);
        for (int i = 0; i < text.size() && 16 + i < 216; ++i)
            m.raw[16 + i] = static_cast<std::uint8_t>(text[i]);
        for (int i = 0; i < sender.size() && i < 16; ++i)
            m.raw[217 + i] = static_cast<std::uint8_t>(sender[i]);
        m.info.cmd = 19;
        m.info.seat = seatBit & 0x0F;
        m.info.Value = {static_cast<std::int16_t>(kind), 0, 0, static_cast<std::int16_t>(number)};
        return m;
    }
    Message receive(std::uint8_t seatBit, int kind, int number, const QByteArray& text, const QByteArray& sender = {})
    {
        Message m = incoming(seatBit, kind, number, text, sender);
        ShowChatMsg(chat, m);
        return m;
    }
    QStringList history() { return Talk(chat).Text1->allItems(); }
    QStringList ticker() { return {f.Sysmsg(0).allItems().join('|'), f.Sysmsg(1).allItems().join('|')}; }
};

TEST(ChatSend, EnterSendsTheLineWithTheOwnNickname)
{
    ChatTable t;
    t.type(QStringLiteral("你好"));
    t.enter();
    auto s = t.sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(t.bytes(s[0], 16, 30).toHex(' '), "c8 b8 d3 d1 cb b5 b5 c0 3a 20 c4 e3 ba c3");
    EXPECT_EQ(t.bytes(s[0], 30, 260), QByteArray(230, '\0'));
    EXPECT_EQ(s[0][3], 19);
    EXPECT_EQ(s[0][6], 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.value(s[0], i), 0);
    EXPECT_EQ(s[0][260], 0x12);
    EXPECT_EQ(s[0][261], 0x34);
    EXPECT_TRUE(t.f.chat.Chat->text().isEmpty());
}

TEST(ChatSend, TheChatBoxKeysReachTheInput)
{
    ChatTable t;
    t.type(QStringLiteral("hi"));
    QLineEdit* e = t.f.chat.Chat->edit();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(e, &press);
    EXPECT_EQ(t.sent().size(), 1u);
    EXPECT_TRUE(t.f.chat.Chat->text().isEmpty());
}

// Counts the key presses a widget is sent, before anything else sees them.
struct KeyPresses : QObject {
    explicit KeyPresses(QObject* on) { on->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        presses += e->type() == QEvent::KeyPress;
        return false;
    }
    int presses = 0;
};

// Real keys typed into the chat box: only a key that types a character runs the box's key
// step, so Shift, an arrow, a function key and Delete leave a history of 101 lines alone; a
// letter empties it.
TEST(OnScreenChat, KeysThatTypeNothingLeaveTheHistory)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    ChatTable t;
    QLineEdit* e = t.f.chat.Chat->edit();
    ASSERT_TRUE(XInput::waitExposed(e));
    input.click(e, e->rect().center());
    input.focus(e);
    ASSERT_TRUE(XInput::waitUntil([&] { return e->hasFocus() && QGuiApplication::focusWindow(); }));
    for (int i = 0; i < 101; ++i)
        Talk(t.chat).Text1->addItem("l");
    KeyPresses keys(e);
    for (const char* k : {"Shift_L", "Left", "F5", "Delete"})
        input.tap(k);
    ASSERT_TRUE(XInput::waitUntil([&] { return keys.presses >= 4; })) << keys.presses;
    EXPECT_EQ(Talk(t.chat).Text1->listCount(), 101);
    input.tap("a");
    ASSERT_TRUE(XInput::waitUntil([&] { return keys.presses >= 5; }));
    EXPECT_EQ(Talk(t.chat).Text1->listCount(), 0);
    EXPECT_EQ(e->text(), QStringLiteral("a"));
}

TEST(ChatSend, ClosingWithTheFocusInTheChatBox)
{
    // The window outlives the chat's owner: the focus leaving the box as it closes reaches
    // nothing that is gone (were it to, the gone owner's input would be reached through a
    // null pointer and the run would end here).
    auto t = std::make_unique<ChatTable>();
    t->f.show();
    t->f.surface()->activateWindow();
    QLineEdit* e = t->f.chat.Chat->edit();
    e->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(e->hasFocus()) << "the focus is in the box";
    ASSERT_TRUE(t->chat.state.isChatFocused) << "and the chat heard it come";
    bool focusLeft = false;
    struct FocusOut : QObject {
        bool& left;
        explicit FocusOut(bool& l) : left(l) {}
        bool eventFilter(QObject*, QEvent* ev) override
        {
            left = left || ev->type() == QEvent::FocusOut;
            return false;
        }
    } watch(focusLeft);
    e->installEventFilter(&watch);
    t.reset();
    EXPECT_TRUE(focusLeft) << "the focus left the box as the window closed";
}

TEST(ChatSend, AWhisperToTheAvatarWhoseClickHandlerIsCalled)
{
    ChatTable t;
    t.type(QStringLiteral("abc"));
    t.f.table.Tou(1).raiseClick();
    EXPECT_EQ(t.f.chat.Chat->text(), QStringLiteral("你对牌友说: abc"));
    t.enter();
    auto s = t.sent();
    ASSERT_EQ(s.size(), 1u);
    const QByteArray whisper = gbkBytes("雀友对牌友说: abc");
    EXPECT_EQ(t.bytes(s[0], 16, 16 + whisper.size() + 1), whisper + QByteArray(1, '\0'));
    EXPECT_EQ(t.value(s[0], 1), 1);
    EXPECT_TRUE(t.chat.state.WhisperPrefix.isEmpty());
}

TEST(ChatSend, LongLinesAreCutToAHundredCharacters)
{
    ChatTable t;
    t.chat.state.ChatSendText = QString(100, QChar(0x7FE0)); // 翠
    SendChat(t.chat, ChatRecord(t.chat));
    t.f.chat.Chat->setMaxLength(200);
    t.f.chat.Chat->setText(QString(150, QLatin1Char('x')));
    t.enter();
    auto s = t.sent();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(t.bytes(s[0], 16, 216), gbk::encode(QString(100, QChar(0x7FE0))));
    EXPECT_EQ(s[0][216], 0);
    // 雀友说道: is six characters: 94 of the line follow.
    EXPECT_EQ(t.bytes(s[1], 16, 26), gbkBytes("雀友说道: "));
    EXPECT_EQ(t.bytes(s[1], 26, 120), QByteArray(94, 'x'));
    EXPECT_EQ(s[1][120], 0);
}

TEST(ChatSend, ThrottleWhispersAndTheWaysNothingIsSent)
{
    ChatTable t;
    Chat& c = t.chat;
    t.type("one");
    t.enter();
    t.type("two");
    t.enter(); // within 800 ms
    EXPECT_EQ(t.sent().size(), 1u);
    EXPECT_EQ(t.history(), QStringList{QStringLiteral("（发送消息太快！）")});
    EXPECT_TRUE(t.f.chat.Chat->text().isEmpty());
    t.enter(); // empty box, token spent: no notice
    EXPECT_EQ(t.history().size(), 1);
    t.f.chat.TimerChat.fire();
    EXPECT_TRUE(c.state.canSendChat);
    EXPECT_FALSE(t.f.chat.TimerChat.enabled());

    // Avatar B then C: C's prefix stays with the text.
    t.type("abc");
    c.input().Tou_Click(1);
    c.input().Tou_Click(2);
    EXPECT_EQ(t.f.chat.Chat->text(), QStringLiteral("你对老王说: abc"));
    // Backspace right after the prefix: the whisper is over, abc stays.
    QLineEdit* e = t.f.chat.Chat->edit();
    e->setCursorPosition(static_cast<int>(c.state.WhisperPrefix.size()));
    QKeyEvent bs(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &bs);
    EXPECT_EQ(t.f.chat.Chat->text(), QStringLiteral("abc"));
    EXPECT_TRUE(c.state.WhisperPrefix.isEmpty());
    EXPECT_EQ(c.state.WhisperSeat, 0);

    // The own avatar and an empty seat do nothing.
    t.f.chat.Chat->setText(QString());
    c.input().Tou_Click(0);
    t.c.table.state.Detail[2].username.clear();
    c.input().Tou_Click(2);
    EXPECT_TRUE(t.f.chat.Chat->text().isEmpty());

    // Only the prefix: the button keeps it and sends nothing; Enter spends the token.
    c.input().Tou_Click(1);
    c.input().sendButton();
    EXPECT_EQ(t.f.chat.Chat->text(), QStringLiteral("你对牌友说: "));
    t.enter();
    EXPECT_TRUE(t.f.chat.Chat->text().isEmpty());
    EXPECT_FALSE(c.state.canSendChat);
    EXPECT_EQ(t.sent().size(), 1u);

    // Not in a game, or a spectator: nothing.
    t.f.chat.TimerChat.fire();
    t.c.connection.pump.isInGame = false;
    t.type("x");
    t.enter();
    c.input().sendButton();
    t.c.connection.pump.isInGame = true;
    t.c.connection.commandLine.isSpectator = true;
    t.enter();
    c.input().sendButton();
    EXPECT_EQ(t.sent().size(), 1u);

    // 101 history lines are emptied by the next key.
    for (int i = 0; i < 100; ++i)
        Talk(c).Text1->addItem("l");
    t.c.connection.commandLine.isSpectator = false;
    c.input().Chat_KeyPress('a');
    EXPECT_EQ(Talk(c).Text1->listCount(), 0);
}

TEST(ChatReceive, LinesInTheHistoryAndTheTicker)
{
    ChatTable t;
    Chat& c = t.chat;
    t.receive(1, 0, 0, QByteArray("\xB0\xA1\x41\x00\x42", 5));
    EXPECT_EQ(t.history(), QStringList{QStringLiteral("啊A")});
    EXPECT_EQ(c.state.ChatBlinkCount, 8);

    Talk(c).Text1->clear();
    c.state.ChatBlinkCount = 0;
    t.receive(2, 0, 0, gbkBytes("[VIP]雀友说道: 雀友和雀友"));
    t.receive(2, 0, 0, gbkBytes("系统提示: [VIP]雀友 雀友"));
    EXPECT_EQ(t.history(), (QStringList{QStringLiteral("你说道: 你和雀友"), QStringLiteral("系统提示: 你 雀友")}));
    EXPECT_EQ(c.state.ChatBlinkCount, 0) << "the own line does not blink";

    // Filter words only: no line, but an empty ticker line.
    Talk(c).Text1->clear();
    t.c.lines.clear();
    t.receive(4, 0, 0, gbkBytes("色他妈的情"));
    EXPECT_TRUE(t.history().isEmpty());
    EXPECT_EQ(t.f.Sysmsg(0).listCount(), 1);
    EXPECT_EQ(t.f.Sysmsg(0).itemText(0), QString());
}

TEST(ChatReceive, RelativeSeatsAndPluginTraffic)
{
    ChatTable t;
    struct Case {
        std::uint8_t from;
        int rel;
    };
    for (Case k : {Case{4, 2}, Case{1, 1}, Case{2, 0}}) {
        Message m = t.receive(k.from, 0, 0, "x");
        EXPECT_EQ(m.info.seat, k.rel) << int(k.from);
    }
    Talk(t.chat).Text1->clear();
    for (std::int16_t state : {0, 1}) {
        t.c.plugin.state.PropState = state;
        Message m = t.incoming(1, 0, 0, "props");
        m.raw[238] = 1;
        m.raw[239] = 0x10;
        ShowChatMsg(t.chat, m);
    }
    EXPECT_TRUE(t.history().isEmpty());
}

TEST(ChatReceive, SystemNoticesWalkThroughTheTicker)
{
    ChatTable t;
    ShowSysMsg(t.chat, "a");
    ShowSysMsg(t.chat, "b");
    ShowSysMsg(t.chat, "c");
    EXPECT_EQ(t.ticker(), (QStringList{"b", "c"}));
    ShowSysMsg(t.chat, "   ");
    EXPECT_EQ(t.ticker(), (QStringList{"b", "c"}));
    Talk(t.chat).Text1->clear();
    const QString sixty = QString(60, QLatin1Char('n'));
    ShowSysMsg(t.chat, sixty);
    EXPECT_EQ(t.f.Sysmsg(1).itemText(0), QString(45, QLatin1Char('n')));
    EXPECT_EQ(t.history(), WrapLines(sixty, 44)) << "the whole notice, wrapped at 44";
    EXPECT_EQ(t.history().size(), 2);
}

TEST(ChatReceive, PhrasesGetABubbleAndAVoice)
{
    ChatTable t;
    Chat& c = t.chat;
    Huifu(c).List1->addItem(QStringLiteral("快点吧"));
    Huifu(c).List1->addItem(QStringLiteral("你好啊"));
    Huifu(c).List2->addItem(QStringLiteral("再见"));
    Huifu(c).List2->addItem(QStringLiteral("谢谢"));
    t.c.dispatcher.state.isSpeakBoxOn = true;
    t.f.surface()->showNormal();

    // First edition, phrase 2 of the first list from 老王 (bit 4, sender index 2).
    t.receive(4, 1, 2, gbkBytes("老王说道: 你好啊"), gbkBytes("欧阳王五爱打麻将"));
    SpeakBoxForm* b = FindSpeakBox(c, 2);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->labPhrase->caption(), QStringLiteral("你好啊"));
    EXPECT_TRUE(b->isVisible());
    ASSERT_FALSE(t.sound.played.empty());
    EXPECT_TRUE(t.sound.played.back().endsWith("v2710400102.wav")) << t.sound.played.back().toStdString();
    EXPECT_EQ(t.history().last(), QStringLiteral("老王说道: 你好啊"));

    // Second edition: kind 1 takes "0020" and the table position; kind 2 plays nothing.
    t.c.dispatcher.state.isSecondEdition = true;
    const std::size_t before = t.sound.played.size();
    t.receive(1, 1, 1, gbkBytes("x"), gbkBytes("欧阳王五爱打麻将")); // position 1 (牌友's details), index 2
    EXPECT_TRUE(t.sound.played.back().endsWith("v27113" "00201.wav")) << t.sound.played.back().toStdString();
    EXPECT_NE(t.c.sound.effectBuffers[2], 0);
    t.receive(4, 2, 1, gbkBytes("x"), gbkBytes("欧阳王五爱打麻将"));
    EXPECT_EQ(t.sound.played.size(), before + 1);
    EXPECT_EQ(t.c.sound.effectBuffers[2], 0) << "the seat's channel is stopped";

    // A second phrase of the seat mid-fade starts a new bubble at step 0.
    for (int i = 0; i < 40; ++i)
        FindSpeakBox(c, 2)->tmrFadeIn.fire();
    t.c.dispatcher.state.isSecondEdition = false;
    t.receive(4, 1, 1, gbkBytes("x"), gbkBytes("欧阳王五爱打麻将"));
    EXPECT_EQ(FindSpeakBox(c, 2)->fade.step, 0);
    int boxesOfSeat2 = 0;
    for (auto& box : c.windows.speakBoxes)
        boxesOfSeat2 += box->Tag == QStringLiteral("2speak");
    EXPECT_EQ(boxesOfSeat2, 1);

    // Out of range, before the first hand, minimised: the line only.
    for (int k = 0; k < 3; ++k) {
        c.windows.speakBoxes.clear();
        t.c.dispatcher.state.isSpeakBoxOn = k != 1;
        if (k == 2)
            MinimizeMainWindow(t.f);
        Talk(c).Text1->clear();
        t.receive(1, 1, k == 0 ? 9 : 1, gbkBytes("牌友说道: 嗯"), gbkBytes("牌友"));
        EXPECT_TRUE(c.windows.speakBoxes.empty()) << k;
        EXPECT_EQ(t.history().size(), 1) << k;
    }
}

TEST(ChatReceive, Emoticons)
{
    ChatTable t;
    Chat& c = t.chat;
    // 19: nothing loaded, no line.
    t.receive(1, 3, 19, QByteArray(1, '\0'), gbkBytes("牌友"));
    EXPECT_EQ(c.windows.bbqs[1]->frameCount(), 0);
    EXPECT_FALSE(c.windows.DBQS_flag);
    EXPECT_TRUE(t.history().isEmpty());
    // 11 from 牌友 by name at ucAni_BBQS(1).
    t.receive(1, 3, 11, QByteArray(1, '\0'), gbkBytes("牌友"));
    EXPECT_GT(c.windows.bbqs[1]->frameCount(), 0);
    EXPECT_TRUE(c.windows.DBQS_flag);
    EXPECT_EQ(c.state.ChatBlinkCount, 8);
    EXPECT_TRUE(t.history().isEmpty());
    // The charge notice only for the own name; an unknown name shows at place 0.
    t.receive(1, 3, 2, QByteArray(1, '\0'), "stranger");
    EXPECT_TRUE(t.history().isEmpty());
    EXPECT_GT(c.windows.bbqs[0]->frameCount(), 0);
    t.receive(2, 3, 2, QByteArray(1, '\0'), gbkBytes("雀友"));
    EXPECT_EQ(t.history(), QStringList{QStringLiteral("您使用动态表情，消耗50金币!")});
}

TEST(ChatEmoticons, SendingFromThePicker)
{
    ChatTable t;
    Chat& c = t.chat;
    imgword1_Click(c);
    BiaoqingForm& p = FrmBiaoqing(c);
    EXPECT_TRUE(p.isVisible());

    t.c.table.state.Detail[0].gold = 1000;
    ucAni_DBQ_Click(c, 0);
    EXPECT_EQ(t.history(), QStringList{QStringLiteral("您的金币低于1000，不能发送表情!")});
    EXPECT_TRUE(t.sent().empty());
    t.c.table.state.Detail[0].gold = 5000;

    // Page 2, cell 2 with a whisper set.
    t.fp.clock.ms = 100000;
    Cmd_Dnp_Click(c);
    c.input().Tou_Click(2);
    ucAni_DBQ_Click(c, 2);
    auto s = t.sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(t.value(s[0], 0), 3);
    EXPECT_EQ(t.value(s[0], 1), 4);
    EXPECT_EQ(t.value(s[0], 3), 11);
    EXPECT_EQ(s[0][16], 0);
    EXPECT_EQ(t.bytes(s[0], 217, 222), gbkBytes("雀友") + QByteArray(1, '\0'));
    EXPECT_TRUE(c.state.WhisperPrefix.isEmpty());
    EXPECT_GT(c.windows.bbqs[0]->frameCount(), 0) << "the own emoticon shows at once";
    EXPECT_FALSE(p.isVisible());

    // 6.9 s later: ignored; 7.0 s: sent.
    t.fp.clock.ms += 6900;
    ucAni_DBQ_Click(c, 0);
    EXPECT_EQ(t.sent().size(), 1u);
    t.fp.clock.ms += 100;
    ucAni_DBQ_Click(c, 0);
    EXPECT_EQ(t.sent().size(), 2u);

    // Page 3, cell 2: nothing sent, but the click counts.
    Cmd_Dnp_Click(c);
    t.fp.clock.ms += 7000;
    ucAni_DBQ_Click(c, 2);
    EXPECT_EQ(t.sent().size(), 2u);
    EXPECT_EQ(c.windows.DBQ_click_time, t.fp.clock.ms);

    // The display ends 60 ticks later.
    c.windows.DBQS_Num = 0;
    for (int i = 0; i < 59; ++i)
        EmoticonEndStep(c);
    EXPECT_GT(c.windows.bbqs[0]->frameCount(), 0);
    EmoticonEndStep(c);
    EXPECT_EQ(c.windows.bbqs[0]->frameCount(), 0);
    EXPECT_FALSE(c.windows.DBQS_flag);
}

TEST(ChatEmoticons, PickerPages)
{
    ChatTable t;
    Chat& c = t.chat;
    BiaoqingForm& p = FrmBiaoqing(c);
    struct Step {
        void (*click)(Chat&);
        int page, dpp, dnp;
        bool dppOn, dnpOn;
        int loadedCells;
    };
    const Step steps[] = {
        {nullptr, 1, 772, 773, false, true, 8},  {Cmd_Dnp_Click, 2, 769, 773, true, true, 8},
        {Cmd_Dnp_Click, 3, 769, 776, true, false, 2}, {Cmd_Dnp_Click, 3, 769, 776, true, false, 2},
        {Cmd_Dpp_Click, 2, 769, 773, true, true, 8}, {Cmd_Dpp_Click, 1, 772, 773, false, true, 8},
        {Cmd_Dpp_Click, 1, 772, 773, false, true, 8},
    };
    for (const Step& s : steps) {
        if (s.click)
            s.click(c);
        SCOPED_TRACE(s.page);
        EXPECT_EQ(c.state.curpage, s.page);
        EXPECT_EQ(p.Lbl_Dcp->caption(), QString::number(s.page));
        EXPECT_EQ(p.Cmd_Dpp->pictureId(), s.dpp);
        EXPECT_EQ(p.Cmd_Dnp->pictureId(), s.dnp);
        EXPECT_EQ(p.Cmd_Dpp->isEnabled(), s.dppOn);
        EXPECT_EQ(p.Cmd_Dnp->isEnabled(), s.dnpOn);
        int loaded = 0;
        for (AniGif* g : p.cells)
            loaded += g->frameCount() > 0;
        EXPECT_EQ(loaded, s.loadedCells);
    }
}

TEST(ChatReplies, PhrasesFromTheFileAndSendingThem)
{
    ChatTable t;
    Chat& c = t.chat;
    LoadPhrases(c, t.folder.path() + "/chat.ini"); // no file
    EXPECT_EQ(Huifu(c).List1->listCount(), 0);
    {
        QFile f(t.folder.path() + "/chat.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gbkBytes("[Phrase1]\r\nnum=3\r\n1=快点吧\r\n3=好牌\r\n[Phrase2]\r\nnum=4\r\n1=a\r\n2=b\r\n3=c\r\n4=再见了\r\n"));
    }
    LoadPhrases(c, t.folder.path() + "/chat.ini");
    EXPECT_EQ(Huifu(c).List1->allItems(), (QStringList{QStringLiteral("快点吧"), QString(), QStringLiteral("好牌")}));
    EXPECT_EQ(Huifu(c).List2->listCount(), 4);

    // The button: List2 shown; after the tab to List1, the button goes back to List2, then closes.
    imgword2_Click(c);
    HuifuForm& h = Huifu(c);
    EXPECT_TRUE(h.isVisible());
    EXPECT_TRUE(h.List2->isVisible());
    huifu_Picture2_Click(c);
    EXPECT_TRUE(h.List1->isVisible());
    imgword2_Click(c);
    EXPECT_TRUE(h.isVisible());
    EXPECT_TRUE(h.List2->isVisible());
    EXPECT_FALSE(h.List1->isVisible());

    h.List2->setListIndex(3);
    huifu_List_DblClick(c, 2);
    auto s = t.sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(t.value(s[0], 0), 2);
    EXPECT_EQ(t.value(s[0], 2), 97);
    EXPECT_EQ(t.value(s[0], 3), 4);
    const QByteArray phrase = gbkBytes("雀友说道: 再见了");
    EXPECT_EQ(t.bytes(s[0], 16, 16 + phrase.size() + 1), phrase + QByteArray(1, '\0'));
    EXPECT_EQ(t.bytes(s[0], 217, 222), gbkBytes("雀友") + QByteArray(1, '\0'));
    EXPECT_FALSE(h.isVisible());

    // "num=x": empty.
    {
        QFile f(t.folder.path() + "/chat.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Phrase1]\r\nnum=x\r\n1=a\r\n");
    }
    LoadPhrases(c, t.folder.path() + "/chat.ini");
    EXPECT_EQ(Huifu(c).List1->listCount(), 0);
}

// Real clicks on the phrase window: a click on a line makes it the list's tip, and a
// double-click sends it.
TEST(OnScreenChat, APhraseDoubleClickedInItsWindowIsSent)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    ChatTable t;
    {
        QFile f(t.folder.path() + "/chat.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gbkBytes("[Phrase2]\r\nnum=2\r\n1=快点吧\r\n2=再见了\r\n"));
    }
    LoadPhrases(t.chat, t.folder.path() + "/chat.ini");
    imgword2_Click(t.chat);
    HuifuForm& h = Huifu(t.chat);
    ASSERT_TRUE(h.List2->isVisible());
    ASSERT_TRUE(h.List2->hasWidget());
    QListView* view = h.List2->list();
    ASSERT_TRUE(XInput::waitExposed(view));
    const QPoint line = view->visualRect(view->model()->index(1, 0)).center();
    input.click(view->viewport(), line);
    ASSERT_TRUE(XInput::waitUntil([&] { return h.List2->toolTip() == QStringLiteral("再见了"); })) << qPrintable(h.List2->toolTip());
    input.settleWithPostedWork();
    EXPECT_TRUE(t.sent().empty());
    input.doubleClick(view->viewport(), line);
    ASSERT_TRUE(XInput::waitUntil([&] { return !t.sent().empty(); }));
    const auto s = t.sent();
    ASSERT_EQ(s.size(), 1u);
    const QByteArray phrase = gbkBytes("雀友说道: 再见了");
    EXPECT_EQ(t.bytes(s[0], 16, 16 + phrase.size() + 1), phrase + QByteArray(1, '\0'));
}

// The bubble of a quick phrase, shown as the chat receive path shows it, on a desktop with a
// window manager: placed by the seat, asked into the band above the other windows (which
// the window manager says it keeps), faded out and parked with no part of it on the screen.
TEST(OnDesktopChatBubbles, PlacesFadeAndTheTopMostBand)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    constexpr int LongWait = 60000;
    for (double scale : {1.0, 0.78125}) {
        ChatTable t;
        Chat& c = t.chat;
        t.c.shell.state.ScaleX = t.c.shell.state.ScaleY = static_cast<float>(scale);
        const ChatPlace p = c.hooks.place();
        SpeakBoxForm* b = CreateSpeakBox(c, 1);
        EXPECT_TRUE(b->isTopMost());
        EXPECT_EQ(b->Tag, QStringLiteral("1speak"));
        EXPECT_EQ(b->width(), 208 * 15);
        EXPECT_FALSE(b->maskRegion().isEmpty());
        EXPECT_FALSE(b->isVisible()) << "shown at its first place, wholly left of the screen";

        // The own bubble on the screen: the window manager keeps it in the band above.
        SpeakBoxForm* own = CreateSpeakBox(c, 0);
        showMe(c, *own, 0, "x", 210, 8, 4, 2000);
        EXPECT_DOUBLE_EQ(own->left(), p.mainWindow.left() + 1500 * scale);
        EXPECT_DOUBLE_EQ(own->top(), p.mainWindow.top() + 8550 * scale);
        own->show();
        ASSERT_TRUE(XInput::waitUntil([&] { return input.isMapped(own->surface()); }, LongWait));
        ASSERT_TRUE(XInput::waitUntil(
            [&] { return input.netWmState(own->surface()).contains("_NET_WM_STATE_ABOVE"); }, LongWait))
            << "the window manager keeps " << input.netWmState(own->surface()).join(' ').toStdString();

        showMe(c, *b, 1, QStringLiteral("快点吧"), 210, 8, 4, 2000);
        b->show();
        EXPECT_DOUBLE_EQ(b->left(), p.mainWindow.left() + 1050 * scale - 400 * scale);
        EXPECT_DOUBLE_EQ(b->top(), p.pic1.top() + p.mainWindow.top() + 0.11 * p.pic1.height() + 80 * scale);
        // The whole fade: 26 + 250 + 53 ticks, then parked off the screen.
        for (int i = 0; i < 26 + 250 + 52; ++i)
            b->tmrFadeIn.fire();
        EXPECT_EQ(b->opacity(), 2);
        EXPECT_TRUE(b->tmrFadeIn.enabled());
        b->tmrFadeIn.fire();
        EXPECT_EQ(b->opacity(), 2) << "-2 changes nothing";
        EXPECT_FALSE(b->tmrFadeIn.enabled());
        EXPECT_TRUE(b->labPhrase->caption().isEmpty());
        EXPECT_DOUBLE_EQ(b->left(), -2 * b->width());
        const int width = b->surface()->width();
        const auto offTheScreen = [&] {
            return !input.isMapped(b->surface()) || input.placeOf(b->surface()).x() + width <= 0;
        };
        EXPECT_TRUE(XInput::waitUntil(offTheScreen, LongWait))
            << "parked at " << input.placeOf(b->surface()).x() << ", " << width << " wide";
    }
}

} // namespace
} // namespace cpq::test

namespace cpq::test {
namespace {

// The laid-out table with the history open, a bubble and an emoticon, rendered offscreen
// at 1024 × 768 as the player sees it: the top-level windows drawn over the main window
// through their masks. The picture is kept beside the test's output for a look.
TEST(ChatRender, TheTableWithTheHistoryAndABubble)
{
    ChatTable t;
    Chat& c = t.chat;
    t.f.surface()->resize(1024, 768);
    t.f.surface()->showNormal();
    Huifu(c).List1->addItem(QStringLiteral("快点吧"));
    Huifu(c).List1->addItem(QStringLiteral("你的牌打得太好了"));
    t.c.dispatcher.state.isSpeakBoxOn = true;
    t.receive(1, 0, 0, gbkBytes("牌友说道: 开始吧"), gbkBytes("牌友"));
    t.receive(4, 1, 2, gbkBytes("老王说道: 你的牌打得太好了"), gbkBytes("欧阳王五爱打麻将"));
    t.receive(1, 3, 11, QByteArray(1, '\0'), gbkBytes("牌友"));
    ShowSysMsg(c, QStringLiteral("系统提示: 欢迎来到翠屏雀"));
    Lbchat_Click(c);
    SpeakBoxForm* b = FindSpeakBox(c, 2);
    ASSERT_TRUE(b);
    for (int i = 0; i < 26; ++i)
        b->tmrFadeIn.fire();
    QImage shot = t.f.surface()->grab().toImage();
    const QImage table = shot; // the main window alone
    QPainter p(&shot);
    const QPoint origin = t.f.surface()->geometry().topLeft();
    const auto placeOf = [&](kit::Window& w) { return w.surface()->geometry().topLeft() - origin; };
    for (kit::Window* w : {static_cast<kit::Window*>(&Talk(c)), static_cast<kit::Window*>(b)}) {
        const QPoint at = placeOf(*w);
        if (!w->maskRegion().isEmpty())
            p.setClipRegion(w->maskRegion().translated(at));
        p.drawPixmap(at, w->surface()->grab());
        p.setClipping(false);
    }
    p.end();
    const QString dir = QDir::currentPath() + "/screenshots";
    QDir().mkpath(dir);
    shot.save(dir + "/chat-render.png");

    const auto count = [&shot](const QRect& r, auto pixelIs) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += pixelIs(QColor(shot.pixel(x, y))) ? 1 : 0;
        return n;
    };
    const auto ink = [](const QColor& k) { return qGray(k.rgb()) < 100; };

    // The left seat's emoticon plays over the felt: its yellow face.
    AniGif* face = c.windows.bbqs[1];
    ASSERT_TRUE(face);
    const QRect faceRect(face->mapTo(t.f.surface(), QPoint()), face->size());
    ASSERT_TRUE(shot.rect().contains(faceRect)) << faceRect.x() << "," << faceRect.y();
    EXPECT_GT(count(faceRect, [](const QColor& k) { return k.red() > 200 && k.green() > 160 && k.blue() < 100; }), 300);

    // The bubble: 老王's phrase written inside it, its corners cut away to the table.
    const QPoint bubble = placeOf(*b);
    const QRectF phrase = b->labPhrase->geometry(); // twips
    const QRect phraseRect = QRect(bubble + QPoint(int(phrase.left() / 15), int(phrase.top() / 15)),
                                   QSize(int(phrase.width() / 15), int(phrase.height() / 15)))
                                 .intersected(shot.rect());
    EXPECT_GT(count(phraseRect, ink), 100);
    for (const QPoint corner : {QPoint(1, 1), QPoint(1, b->surface()->height() - 2)})
        EXPECT_EQ(shot.pixel(bubble + corner), table.pixel(bubble + corner));
    EXPECT_NE(shot.pixel(phraseRect.topLeft()), table.pixel(phraseRect.topLeft())) << "the bubble over the felt";

    // The history: its three lines one above the other, and nothing below them.
    TalkForm& talk = Talk(c);
    const QRectF list = talk.Text1->geometry(); // pixels
    const QRect listRect =
        QRect(placeOf(talk) + list.topLeft().toPoint(), list.size().toSize()).adjusted(4, 2, -4, -4);
    int bands = 0;
    bool inBand = false;
    for (int y = listRect.top(); y <= listRect.bottom(); ++y) {
        const bool inked = count(QRect(listRect.left(), y, listRect.width(), 1), ink) > 0;
        bands += inked && !inBand ? 1 : 0;
        inBand = inked;
    }
    EXPECT_EQ(bands, 3);
}

} // namespace
} // namespace cpq::test
