// Piao, the show-hand prompts and the automatic play of a timed-out turn.
#include "TurnFixture.h"

#include "claims/ClaimOps.h"
#include "claims/Turn.h"
#include "spectator/AutoPlay.h"

namespace cpq::test {
namespace {

// Adds to the turn fixture a record of every voice request and a builder for piao blocks. The
// constructor turns sound on so that voice requests reach the hook.
struct ShowHandPiao : TurnFixture {
    std::vector<std::pair<int, QString>> voices;
    ShowHandPiao()
    {
        // Stores the seat position and the file ending of each requested voice and returns an
        // empty path, so tests can count announcements without playing anything.
        c.claims.hooks.voiceFile = [this](int pos, const QString& ending) {
            voices.emplace_back(pos, ending);
            return QString();
        };
        c.sound.isSoundOn = true;
    }
    // Puts 0, v1, 0 and v3 into the four values and the seconds into byte 100. The tests below use
    // v1 for an open choice and v3 for an announcement.
    static Packet piao(int seat, int v1, int v3, int seconds = 0)
    {
        return BlockBuilder(CMD_PIAO).seat(seat).values({0, v1, 0, v3}).byte(100, seconds).packet();
    }
};

TEST_F(ShowHandPiao, PiaoPrompt)
{
    // Seats 1, 2 and 4 each get the prompt with one second in byte 100, yet the countdown reads 8
    // after every one.
    for (int seat : {1, 2, 4}) {
        deliver(piao(seat, 1, 1, 1));
        EXPECT_EQ(c.table.turn.InputState, 4);
        EXPECT_TRUE(f.table.imgPiao->isVisible());
        EXPECT_TRUE(f.table.imgNoPiao->isVisible());
        EXPECT_TRUE(c.dispatcher.state.isPiaoPrompt);
        EXPECT_EQ(c.connection.pump.CountdownSeconds, 8);
    }
    const double left = f.table.Time_Img->left();
    // With the boss key set, a prompt of 30 seconds leaves the countdown at 1, leaves the timer
    // image where it was and clears the drawn tile image to -1.
    c.shell.state.isBossKey = true;
    deliver(piao(2, 1, 0, 30));
    EXPECT_EQ(c.connection.pump.CountdownSeconds, 1);
    EXPECT_DOUBLE_EQ(f.table.Time_Img->left(), left);
    EXPECT_EQ(c.table.state.DrawnTileImage, -1);
    // neither value: only the reset, which keeps the open choice
    deliver(piao(2, 0, 0));
    // The piao buttons and the prompt flag are exactly as the earlier prompt left them.
    EXPECT_TRUE(f.table.imgPiao->isVisible());
    EXPECT_TRUE(c.dispatcher.state.isPiaoPrompt);
}

TEST_F(ShowHandPiao, PiaoAnnouncements)
{
    // The prompt at seat 2 gives the own seat its turn before any piao block arrives.
    deliver(prompt(2, 0x09).packet());
    deliver(piao(2, 1, 0, 9)); // the own choice is open
    deliver(piao(1, 0, 1));    // the left seat chose piao
    EXPECT_TRUE(f.table.imgPiao->isVisible());
    EXPECT_TRUE(f.table.Number->isVisible());
    EXPECT_FALSE(op(1).isVisible());
    EXPECT_FALSE(c.connection.pump.isTurnCountdown);
    // The left seat (position 1) fills notice bubble 0 with picture 950, not the plain speech
    // image, and asks for the voice "07.wav" once.
    EXPECT_EQ(c.form.chat.tsSpeak(0).pictureId(), 950);
    EXPECT_TRUE(c.form.chat.tsSpeak(0).isVisible());
    EXPECT_FALSE(c.form.chat.Speak(0).isVisible());
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0], std::make_pair(1, QStringLiteral("07.wav")));
    EXPECT_TRUE(c.table.turn.isBubbleShown);
    EXPECT_EQ(c.table.turn.BubbleSeat, 0);
    EXPECT_TRUE(f.table.Piaoimg(1).isVisible());
    // the right seat next: one notice, both markers
    c.sound.isSoundOn = false;
    // With sound off, no voice is requested. The notice moves to bubble 1 with picture 951, bubble
    // 0 hides, and the left marker stays.
    deliver(piao(4, 0, 1));
    EXPECT_FALSE(c.form.chat.tsSpeak(0).isVisible());
    EXPECT_EQ(c.form.chat.tsSpeak(1).pictureId(), 951);
    EXPECT_TRUE(f.table.Piaoimg(1).isVisible());
    EXPECT_TRUE(f.table.Piaoimg(2).isVisible());
    EXPECT_EQ(voices.size(), 1u);
    // the own announcement shows only the own marker
    c.form.chat.tsSpeak(1).hide();
    // Seat 2 is the own seat: its announcement shows marker 0 and leaves the hidden bubble hidden.
    deliver(piao(2, 0, 1));
    EXPECT_TRUE(f.table.Piaoimg(0).isVisible());
    EXPECT_FALSE(c.form.chat.tsSpeak(1).isVisible());
}

TEST_F(ShowHandPiao, PiaoAnswers)
{
    deliver(piao(2, 1, 0, 9));
    imgPiao_Click(c.claims);
    // Bytes 2 to 15 hold command 8 in bytes 2 to 3, seat 2 in byte 6, 1 in byte 11 and 1 in byte
    // 15. The countdown stays 8 and no voice is added.
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(hex(sent()[0], 2, 16), "00 08 00 00 02 00 00 00 00 01 00 00 00 01");
    EXPECT_FALSE(f.table.imgPiao->isVisible());
    EXPECT_FALSE(f.table.Number->isVisible());
    EXPECT_EQ(c.connection.pump.CountdownSeconds, 8);
    EXPECT_EQ(voices.size(), 1u);
    deliver(piao(2, 1, 0, 9));
    imgNoPiao_Click(c.claims);
    ASSERT_EQ(sent().size(), 2u);
    // Declining differs only in byte 11, which is 0 instead of 1; byte 15 is still 1.
    EXPECT_EQ(hex(sent()[1], 8, 16), "00 00 00 00 00 00 00 01");
    EXPECT_EQ(voices.size(), 1u);
}

TEST_F(ShowHandPiao, ShowHandPromptOpensTheHand)
{
    hand({0x12, 0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    // A 14-tile hand and a show-hand prompt that carries sequence 0x55.
    deliver(BlockBuilder(CMD_SHOWHAND_PROMPT).seat(2).seq(0x55).packet());
    EXPECT_TRUE(c.table.state.isShowHandMode);
    EXPECT_TRUE(c.claims.state.isShowHandChoosing);
    EXPECT_EQ(f.table.Number->caption(), "10");
    // Show-hand mode shows a 10-second count with the timer image at left 752.
    EXPECT_DOUBLE_EQ(f.table.Time_Img->left(), 752);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(op(i).isEnabled());
        // Buttons 1 to 4 are disabled with pictures 141 + 3i, that is 144, 147, 150 and 153.
        // Button 5 stays enabled with picture 157.
        EXPECT_EQ(op(i).pictureId(), 141 + 3 * i);
    }
    EXPECT_TRUE(op(5).isEnabled());
    EXPECT_EQ(op(5).pictureId(), 157);
    // The prompt's sequence 0x55 is not taken as the stored prompt sequence.
    EXPECT_NE(c.connection.transport.PromptSeq, 0x55);
    for (int k = 0; k < 14; ++k)
        EXPECT_DOUBLE_EQ(img(k).top(), kHandTop); // nothing raised with an empty list
    EXPECT_EQ(img(0).pictureId(), 201 + 1); // the lying face
    EXPECT_TRUE(c.claims.state.isDiscardAllowed);
}

TEST_F(ShowHandPiao, ShowHandPromptKindsRaiseTheList)
{
    hand({0x12, 0x21, 0x21, 0x21, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x12, 0x21});
    // two chosen triplets before command 10: the count becomes 0
    c.claims.state.AnDaoChosenCount = 2;
    // The list holds 0x12 twice and the hand holds two 0x12 tiles, so exactly two images rise by
    // 10.
    c.table.state.DiscardCandidates = {0x12, 0x12};
    deliver(BlockBuilder(CMD_SHOWHAND_PROMPT).seat(2).packet());
    EXPECT_EQ(c.claims.state.AnDaoChosenCount, 0);
    int raised = 0;
    for (int k = 0; k < 14; ++k) {
        const double top = img(k).top();
        EXPECT_TRUE(top == kHandTop || top == kHandTop - 10);
        raised += top == kHandTop - 10;
    }
    EXPECT_EQ(raised, 2);

    // kind 2 keeps a chosen triplet covered; its code on the list raises only open tiles
    hand({0x21, 0x21, 0x21, 0x12, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x21});
    c.claims.state.AnDaoChosenCount = 1;
    c.claims.state.AnDaoChosen[0] = {0, 4, 0x21};
    // Kind 2 sits in byte 16 and the code 0x21 in byte 20. The list becomes {0x21, 0}. Slots 4 to
    // 6 stay at the hand top with the covered picture 209, and of slots 7 to 17 only the remaining
    // 0x21 rises.
    deliver(BlockBuilder(CMD_SHOWHAND_PROMPT2).seat(2).byte(16, 2).bytes(20, {0x21}).packet());
    EXPECT_EQ(c.table.state.DiscardCandidates[0], 0x21);
    EXPECT_EQ(c.table.state.DiscardCandidates[1], 0);
    for (int s = 4; s <= 6; ++s) {
        const int image = own().tileSlots[static_cast<std::size_t>(s)].image;
        EXPECT_DOUBLE_EQ(img(image).top(), kHandTop);
        EXPECT_EQ(img(image).pictureId(), 201 + 8);
    }
    int openRaised = 0;
    for (int s = 7; s < 18; ++s)
        openRaised += img(own().tileSlots[static_cast<std::size_t>(s)].image).top() == kHandTop - 10;
    EXPECT_EQ(openRaised, 1);

    // kind 3: count 0, the tip, the old list
    c.claims.state.AnDaoChosenCount = 1;
    // Kind 3 resets the chosen count and shows the tip, but ignores the block's 0x45, so the list
    // keeps 0x21 from kind 2.
    deliver(BlockBuilder(CMD_SHOWHAND_PROMPT2).seat(2).byte(16, 3).bytes(20, {0x45}).packet());
    EXPECT_EQ(c.claims.state.AnDaoChosenCount, 0);
    EXPECT_TRUE(c.claims.state.isTipShown);
    EXPECT_TRUE(f.table.img_tip->isVisible());
    EXPECT_EQ(c.table.state.DiscardCandidates[0], 0x21);

    // kind 5: flags, the countdown and the pass only
    c.table.state.isShowHandMode = false;
    // Kind 5 switches show-hand mode back on and shows 10 but leaves the list untouched.
    deliver(BlockBuilder(CMD_SHOWHAND_PROMPT2).seat(2).byte(16, 5).bytes(20, {0x45}).packet());
    EXPECT_TRUE(c.table.state.isShowHandMode);
    EXPECT_EQ(c.table.state.DiscardCandidates[0], 0x21);
    EXPECT_EQ(f.table.Number->caption(), "10");
    // boss key; another seat
    c.shell.state.isBossKey = true;
    deliver(BlockBuilder(CMD_SHOWHAND_PROMPT2).seat(2).byte(16, 5).packet());
    // Under the boss key the caption reads 0. A prompt for seat 4 hides button 5 and the count.
    EXPECT_EQ(f.table.Number->caption(), "0");
    deliver(BlockBuilder(CMD_SHOWHAND_PROMPT).seat(4).packet());
    EXPECT_FALSE(op(5).isVisible());
    EXPECT_FALSE(f.table.Number->isVisible());
}

TEST_F(ShowHandPiao, AutoPlay)
{
    // 13 tiles: the pass only
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    // With 13 tiles the timeout sends only the pass, bytes 8 to 9 reading 00 01, and hides all
    // five buttons.
    deliver(prompt(2, 0x09).packet());
    AutoPlayOnTimeout(c.claims);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(hex(sent()[0], 8, 10), "00 01");
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(op(i).isVisible());
    EXPECT_EQ(own().sum, 13);
    // 14 tiles after a pass by hand: only the discard of the last slot
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    deliver(prompt(2, 0x01).packet());
    // Once the pass has gone and no drawn image is marked, the timeout sends command 2, discarding
    // the last slot's 0x46 as 40 46 in bytes 14 to 15.
    c.table.turn.isOperationSent = true;
    c.table.state.DrawnTileImage = -1;
    AutoPlayOnTimeout(c.claims);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(hex(sent()[1], 2, 4), "00 02");
    EXPECT_EQ(hex(sent()[1], 8, 16), "00 00 00 01 00 00 40 46");
    // The discarded image 13 shrinks to 36 by 50, comes first in Pic1 and is recorded in slot 17,
    // and isMyClickMJ holds its code.
    EXPECT_DOUBLE_EQ(img(13).width(), 36);
    EXPECT_DOUBLE_EQ(img(13).height(), 50);
    EXPECT_EQ(f.Pic1->items().front(), &img(13));
    EXPECT_EQ(own().sum, 13);
    EXPECT_EQ(own().tileSlots[17].image, 13);
    EXPECT_EQ(c.table.state.isMyClickMJ, 0x46);
    // the drawn tile goes with Value(1) 0; a last slot outside the record sends the pass only
    hand({0x21, 0x22, 0x23, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    deliver(prompt(2, 0x01).packet());
    // With image 13 marked as drawn, the fourth sent block, the second of this timeout, has zero
    // in bytes 10 to 11.
    c.table.state.DrawnTileImage = 13;
    AutoPlayOnTimeout(c.claims);
    EXPECT_EQ(hex(sent()[3], 10, 12), "00 00");
    // a last slot outside the record is an internal fault: "FailFool", the lobby, status 1
    hand({0x21, 0x22});
    // Two tiles from slot 17 put the last slot at 17 + 2 - 1 = 18, past slot 17, the last one used
    // above.
    own().firstConcealed = 17;
    deliver(prompt(2, 0x01).packet());
    int status = -1;
    try {
        // The timeout ends the process with ExitOnError after showing one OK-only box.
        AutoPlayOnTimeout(c.claims);
    } catch (const ProcessEnded& e) {
        status = e.code;
    }
    EXPECT_EQ(status, ExitOnError);
    ASSERT_EQ(fp.messageBox.shown.size(), 1u);
    EXPECT_EQ(fp.messageBox.shown[0].text, "FailFool");
    EXPECT_EQ(fp.messageBox.shown[0].title, "翠屏雀");
    EXPECT_EQ(fp.messageBox.shown[0].style, mb::OkOnly);
}

} // namespace
} // namespace cpq::test
