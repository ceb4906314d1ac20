// The pump's countdowns and timed table effects, step by step on a fake clock.
#include "TurnFixture.h"

#include "claims/ClaimsState.h"
#include "dispatch/Countdowns.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

struct CountdownTest : TurnFixture {
    Dispatcher& d() { return c.dispatcher; }
    PumpState& pump() { return c.connection.pump; }
    kit::LabelItem& number() { return *f.table.Number; }

    // The own turn countdown of `seconds`, shown.
    void ownTurn(int seconds)
    {
        pump().CountdownSeconds = static_cast<std::int16_t>(seconds);
        pump().isTurnCountdown = true;
        c.table.turn.isOwnCountdown = true;
        c.table.turn.InputState = 0;
        f.table.Time_Img->show();
        f.table.Number->show();
    }
    // One second later, one turn step.
    void turnSecond()
    {
        fp.clock.advance(1000);
        TurnCountdownStep(d());
    }
    std::vector<int> sentCommands() const
    {
        std::vector<int> v;
        for (const Packet& p : sent())
            v.push_back(p[packet::CmdLow]);
        return v;
    }
};

TEST_F(CountdownTest, AnOwnTurnOfEightCountsDownAndIsPlayedAtTheStepAfterZero)
{
    hand({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x11, 0x11, 0x11, 0x12, 0x13});
    ownTurn(8);
    std::vector<QString> shown;
    std::vector<bool> green;
    for (int i = 0; i < 8; ++i) {
        turnSecond();
        shown.push_back(number().caption());
        green.push_back(number().foreColor() == QColor(0, 255, 0));
    }
    EXPECT_EQ(shown, (std::vector<QString>{"7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(green, (std::vector<bool>{true, true, false, false, false, false, false, false}));
    EXPECT_EQ(number().foreColor(), QColor(255, 0, 0));
    EXPECT_TRUE(sent().empty());
    // Within the same second nothing happens; the next second plays the turn.
    TurnCountdownStep(d());
    EXPECT_TRUE(pump().isTurnCountdown);
    turnSecond();
    EXPECT_FALSE(pump().isTurnCountdown);
    EXPECT_EQ(c.table.turn.InputState, 3);
    EXPECT_FALSE(f.table.Time_Img->isVisible());
    EXPECT_EQ(pump().CountdownSeconds, pump().CountdownStart);
    EXPECT_EQ(sentCommands(), (std::vector<int>{CMD_OPERATION, CMD_DISCARD}));
    EXPECT_EQ(c.shell.state.TimeoutCount, 1);
}

TEST_F(CountdownTest, TurnExpiries)
{
    struct Case {
        const char* name;
        bool own;
        int input;
        bool bossKey;
        bool choosing;
        int limit, countBefore;
        bool hidden, sends, pressed;
        int countAfter;
    };
    const Case cases[] = {
        {"another seat's: only hidden", false, 0, false, false, 0, 0, true, false, false, 0},
        {"input 2 stays at 0", true, 2, false, false, 0, 0, false, false, false, 0},
        {"the second in a row presses the boss key", true, 0, false, false, 2, 1, true, true, true, 2},
        {"not while the boss key is in force", true, 0, true, false, 2, 1, true, true, false, 1},
        {"not while the show-hand is chosen", true, 0, false, true, 2, 1, true, true, false, 2},
        {"no limit, no boss key", true, 0, false, false, 0, 5, true, true, false, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.connection.transport.SendRing.reset();
        hand({0x21, 0x22, 0x23, 0x24});
        int presses = 0;
        c.dispatcher.hooks.pressBossKey = [&] { ++presses; };
        c.shell.state.isBossKey = k.bossKey;
        c.shell.state.TimeoutCount = static_cast<std::int16_t>(k.countBefore);
        c.claims.state.isShowHandChoosing = k.choosing;
        pump().TimeoutLimit = static_cast<std::int16_t>(k.limit);
        c.table.turn.isOperationSent = false;
        ownTurn(0);
        c.table.turn.isOwnCountdown = k.own;
        c.table.turn.InputState = static_cast<std::int16_t>(k.input);
        turnSecond();
        EXPECT_EQ(f.table.Time_Img->isVisible(), !k.hidden);
        EXPECT_EQ(pump().isTurnCountdown, !k.hidden);
        EXPECT_EQ(!sent().empty(), k.sends);
        EXPECT_EQ(presses, k.pressed ? 1 : 0);
        EXPECT_EQ(c.shell.state.TimeoutCount, k.countAfter);
    }
}

TEST_F(CountdownTest, ACountdownStepsAtOnceWhenTheClockPassedMidnight)
{
    ownTurn(8);
    fp.clock.midnightSeconds = 86399.5;
    TurnCountdownStep(d());
    EXPECT_EQ(number().caption(), "7");
    fp.clock.midnightSeconds = 0.2;
    TurnCountdownStep(d());
    EXPECT_EQ(number().caption(), "6");
}

TEST_F(CountdownTest, AShowHandChoiceThatRunsOutDiscardsTheFirstOfferedTile)
{
    // 3n + 2 tiles: one pass, then &H23 goes as 40 23 and the gap closes.
    hand({0x21, 0x22, 0x23, 0x24, 0x25});
    c.table.state.isShowHandMode = true;
    c.table.state.DiscardCandidates[0] = 0x23;
    c.table.state.isHandShown[0] = 1;
    ownTurn(0);
    turnSecond();
    const auto blocks = sent();
    ASSERT_EQ(sentCommands(), (std::vector<int>{CMD_OPERATION, CMD_DISCARD}));
    EXPECT_EQ(blocks[1][packet::Values + 6], 0x40);
    EXPECT_EQ(blocks[1][packet::Values + 7], 0x23);
    EXPECT_EQ(c.table.state.LastDiscardImage, 2);
    EXPECT_EQ(own().sum, 4);
    EXPECT_EQ(own().tileSlots[6].code, 0x24);
    EXPECT_DOUBLE_EQ(img(3).left(), kHandLeft + 6 * 48.0);
    EXPECT_EQ(c.table.state.isMyClickMJ, 0x23);

    // 3n + 1 tiles, a pass already sent: nothing goes.
    c.connection.transport.SendRing.reset();
    hand({0x21, 0x22, 0x23, 0x24});
    c.table.turn.isOperationSent = true;
    ownTurn(0);
    turnSecond();
    EXPECT_TRUE(sent().empty());

    // The offered tile is not in the hand: the newest tile goes.
    hand({0x21, 0x22, 0x24, 0x25, 0x26});
    c.table.turn.isOperationSent = true;
    ownTurn(0);
    turnSecond();
    ASSERT_EQ(sentCommands(), (std::vector<int>{CMD_DISCARD}));
    EXPECT_EQ(sent()[0][packet::Values + 7], 0x26);
}

TEST_F(CountdownTest, PiaoAndShowHandDialogExpiries)
{
    // The piao countdown runs only in the second edition; its end answers no piao.
    c.dispatcher.state.isPiaoPrompt = true;
    c.dispatcher.state.isSecondEdition = false;
    pump().CountdownSeconds = 0;
    fp.clock.advance(1000);
    PiaoCountdownStep(d());
    EXPECT_TRUE(sent().empty());
    c.dispatcher.state.isSecondEdition = true;
    f.table.imgPiao->show();
    PiaoCountdownStep(d());
    ASSERT_EQ(sentCommands(), (std::vector<int>{CMD_PIAO}));
    EXPECT_EQ(sent()[0][packet::Values + 3], 0);
    EXPECT_EQ(sent()[0][packet::Values + 7], 1);
    EXPECT_FALSE(c.dispatcher.state.isPiaoPrompt);
    EXPECT_FALSE(f.table.imgPiao->isVisible());

    // The show-hand dialog's countdown ends as its cancel button does.
    pump().isShowHandCountdown = true;
    pump().CountdownSeconds = 0;
    f.table.Time_Img->show();
    fp.clock.advance(1000);
    ShowHandCountdownStep(d());
    EXPECT_FALSE(pump().isShowHandCountdown);
    EXPECT_FALSE(f.table.Time_Img->isVisible());
}

TEST_F(CountdownTest, TheLaidDiscardBlinksAndTheBubblesAndBadgesMoveOn)
{
    TableState& t = c.table.state;
    auto blinkSteps = [&](int steps) {
        for (int i = 0; i < 8 * steps; ++i)
            BlinkStep(d());
    };
    t.isBlinkOn = true;
    img(5).show();
    t.LastDiscardImage = 5;
    t.BlinkCount = 3;
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        blinkSteps(1);
        seen.push_back(img(5).isVisible());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    // A new discard during the blink shows the older one at once.
    t.BlinkCount = 3;
    blinkSteps(1);
    EXPECT_FALSE(img(5).isVisible());
    img(6).show();
    t.LastDiscardImage = 6;
    blinkSteps(1);
    EXPECT_TRUE(img(5).isVisible());
    EXPECT_FALSE(img(6).isVisible());

    // A bubble goes 40 ticks after it was shown.
    c.table.turn.isBubbleShown = true;
    c.table.turn.BubbleSeat = 1;
    c.table.turn.BubbleTicks = 0;
    c.chat.view.tsSpeak(1).show();
    for (int i = 0; i < 39; ++i)
        BubbleStep(d());
    EXPECT_TRUE(c.chat.view.tsSpeak(1).isVisible());
    BubbleStep(d());
    EXPECT_FALSE(c.chat.view.tsSpeak(1).isVisible());

    // VIP level 6 at frame 1 moves to frame 3, picture 933; level 7 loses its badge.
    t.isVipAnimOn = true;
    t.Detail[0].viplevel = 6;
    t.Detail[1].viplevel = 7;
    t.VipAnimFrame = {1, 1, 1};
    t.VipAnimTicks = {};
    f.table.img_vip(0).show();
    f.table.img_vip(1).show();
    f.table.img_vip(2).hide();
    for (int i = 0; i < 10; ++i)
        VipBadgeStep(d());
    EXPECT_EQ(f.table.img_vip(0).pictureId(), 933);
    EXPECT_FALSE(f.table.img_vip(1).isVisible());
    EXPECT_EQ(t.VipAnimTicks[2], 0);
}

} // namespace
} // namespace cpq::test
