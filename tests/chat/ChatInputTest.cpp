/*
 * Drives ChatInput through fake views. FakeBox holds the text and caret, FakeHistory collects the
 * history lines, and the fixture's callbacks answer the in-game, spectator and seat questions,
 * count throttle calls and record each send. Key codes 13 and 8 stand for Enter and Backspace,
 * Tou_Click picks a seat index to whisper to, and TimerChat_Timer hands back the send token.
 * Because the box's setText calls Chat_Change, every text the input writes back reaches it as an
 * edit.
 */
#include "chat/ChatInput.h"

#include "protocol/Packet.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace cpq;

namespace {

struct FakeBox : ChatBoxView {
    QString t;
    int c = 0;
    std::function<void()> onChange;
    QString text() const override { return t; }
    // setText moves the caret to the end and fires onChange, so a write-back from ChatInput
    // re-enters Chat_Change.
    void setText(const QString& s) override { t = s; c = static_cast<int>(s.size()); if (onChange) onChange(); }
    int caret() const override { return c; }
    void setCaret(int p) override { c = p; }
    void takeFocus() override {}
};

struct FakeHistory : ChatHistoryView {
    QStringList lines;
    int lineCount() const override { return static_cast<int>(lines.size()); }
    void clearLines() override { lines.clear(); }
    void addLine(const QString& l) override { lines << l; }
    void scrollToLast() override {}
};

struct Fixture : ::testing::Test {
    ChatState s;
    FakeBox box;
    FakeHistory hist;
    // Index 0 is the own seat. The names pair with seat numbers 2, 1 and 4, so a whisper to index
    // 1 carries seat 1 and a whisper to index 2 carries seat 4.
    ChatSeats seats{{UserName::fromText(QStringLiteral("雀友")), UserName::fromText(QStringLiteral("牌友")),
                     UserName::fromText(QStringLiteral("欧阳王五爱打麻将"))},
                    {2, 1, 4}};
    bool inGame = true, spectator = false;
    int throttles = 0;
    std::vector<std::pair<MsgRecord, QString>> sent;
    // The send callback keeps the record together with the text as it stands at send time, then
    // clears ChatSendText so the next send starts empty.
    ChatInput in{s, box, hist,
                 {[this] { return inGame; }, [this] { return spectator; }, [this]() -> const ChatSeats& { return seats; },
                  [this] { ++throttles; },
                  [this](MsgRecord& r) { sent.emplace_back(r, s.ChatSendText); s.ChatSendText.clear(); }}};
    Fixture() { box.onChange = [this] { in.Chat_Change(); }; }
    // Typing goes around setText, so Chat_Change does not run for it.
    void type(const QString& t) { box.t += t; box.c = static_cast<int>(box.t.size()); }
    void backspace()
    {
        // The key reaches ChatInput before the character is removed, and Chat_Change then sees the
        // text after the deletion.
        in.Chat_KeyPress(8);
        if (box.c > 0) { box.t.remove(box.c - 1, 1); box.setText(box.t); }
    }
};

} // namespace

TEST_F(Fixture, ThrottleAndNotice)
{
    type("hi");
    in.Chat_KeyPress(13);
    ASSERT_EQ(sent.size(), 1u);
    // A plain line goes out as the own name, the saying marker and the text, and seat 2 is the own
    // seat.
    EXPECT_EQ(sent[0].second, QStringLiteral("雀友说道: hi"));
    EXPECT_EQ(sent[0].first.seat, 2);
    type("again");
    // This second Enter comes before the timer tick, so nothing is sent, the box is emptied and
    // one notice goes to the history.
    in.Chat_KeyPress(13);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(hist.lines, QStringList{QStringLiteral("（发送消息太快！）")});
    EXPECT_TRUE(box.t.isEmpty());
    in.Chat_KeyPress(13); // empty box, token spent: no notice
    EXPECT_EQ(hist.lines.size(), 1);
    // The timer tick gives the send token back.
    in.TimerChat_Timer();
    EXPECT_TRUE(s.canSendChat);
}

TEST_F(Fixture, WhisperToB)
{
    type("abc");
    // The whisper prefix is put in front of the typed text. On sending, the header names both
    // sender and target, Value[1] holds the target's seat number and the prefix is dropped.
    in.Tou_Click(1);
    EXPECT_EQ(box.t, QStringLiteral("你对牌友说: abc"));
    in.Chat_KeyPress(13);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, QStringLiteral("雀友对牌友说: abc"));
    EXPECT_EQ(sent[0].first.Value[1], 1);
    EXPECT_TRUE(s.WhisperPrefix.isEmpty());
}

TEST_F(Fixture, WhisperBThenC)
{
    type("abc");
    in.Tou_Click(1);
    // A second click replaces the prefix instead of adding another one, and the seat becomes index
    // 2's seat number 4.
    in.Tou_Click(2);
    EXPECT_EQ(box.t, QStringLiteral("你对欧阳王五爱打麻将说: abc"));
    EXPECT_EQ(s.WhisperSeat, 4);
}

TEST_F(Fixture, BackspaceAfterPrefixEndsWhisper)
{
    type("abc");
    in.Tou_Click(1);
    // With the caret just after the prefix, a backspace takes the whole prefix out and ends the
    // whisper.
    box.c = static_cast<int>(s.WhisperPrefix.size());
    backspace();
    EXPECT_EQ(box.t, QStringLiteral("abc"));
    EXPECT_TRUE(s.WhisperPrefix.isEmpty());
    EXPECT_EQ(s.WhisperSeat, 0);
}

TEST_F(Fixture, TextBeforePrefixSurvives)
{
    in.Tou_Click(1);
    // Text typed both before and after the prefix reaches the sent line.
    box.t = QStringLiteral("xy") + box.t + QStringLiteral("z");
    in.Chat_KeyPress(13);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].second, QStringLiteral("雀友对牌友说: xyz"));
}

TEST_F(Fixture, PrefixOnly)
{
    in.Tou_Click(1);
    // With only the prefix in the box, the button does nothing. Enter also sends nothing, yet it
    // spends the token and empties the box.
    in.sendButton();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(box.t, QStringLiteral("你对牌友说: "));
    in.Chat_KeyPress(13);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(s.canSendChat);
    EXPECT_TRUE(box.t.isEmpty());
}

TEST_F(Fixture, NothingHappens)
{
    // The own index and a seat with no name add no prefix. Out of the game, or as a spectator,
    // neither Enter nor the button sends.
    in.Tou_Click(0);
    seats.username[2].clear();
    in.Tou_Click(2);
    EXPECT_TRUE(box.t.isEmpty());
    inGame = false;
    type("x");
    in.Chat_KeyPress(13);
    in.sendButton();
    EXPECT_TRUE(sent.empty());
    inGame = true;
    spectator = true;
    in.sendButton();
    in.Chat_KeyPress(13);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Fixture, HistoryTrimmedAt101)
{
    for (int i = 0; i < 101; ++i)
        hist.addLine("l");
    // Any key pressed while the history holds 101 lines clears it.
    in.Chat_KeyPress('a');
    EXPECT_EQ(hist.lines.size(), 0);
}
