// The pump's countdowns and timed table effects, step by step on a fake clock.
#include "TurnFixture.h"

#include "claims/ClaimsState.h"
#include "claims/FrmAnDao.h"
#include "claims/Turn.h"
#include "dispatch/Countdowns.h"
#include "connection/Pump.h"
#include "shell/ButtonBar.h"
#include "shell/MainFormEvents.h"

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

TEST_F(CountdownTest, TheSecondTimeOutInARowPressesTheBossKeyForThePlayer)
{
    std::vector<int> keys;
    c.plugin.state.PropState = 1;
    c.plugin.state.SetKeyDown = [&](std::int16_t& key) { keys.push_back(key); };
    pump().TimeoutLimit = 2;
    c.shell.state.TimeoutCount = 1;
    hand({0x21, 0x22, 0x23, 0x24});
    ownTurn(0);
    turnSecond();
    EXPECT_EQ(keys, (std::vector<int>{112, 112})) << "the countdown's own F1, then the table's key handler";
    EXPECT_TRUE(c.shell.state.isBossKey);
    EXPECT_EQ(pump().CountdownStart, 0);
    EXPECT_TRUE(IsMainWindowMinimized(c.form));
    EXPECT_FALSE(lobby.minimized.empty());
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

    // The show-hand dialog's ten seconds, opened by the show-hand button over a hand with a
    // triplet, end as its cancel button does: the declaration goes without a triplet and
    // the dialog closes.
    c.connection.transport.SendRing.reset();
    hand({0x33, 0x33, 0x33, 0x12, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43});
    deliver(prompt(2, 0x01).byte(16, 1).packet());
    Operation_Click(c.claims, 3);
    c.connection.transport.SendRing.reset();
    ASSERT_TRUE(isFrmAnDaoVisible(c.claims));
    ASSERT_TRUE(pump().isShowHandCountdown);
    ASSERT_EQ(pump().CountdownSeconds, 10);
    for (int i = 0; i < 10; ++i) {
        fp.clock.advance(1000);
        ShowHandCountdownStep(d());
    }
    EXPECT_EQ(number().caption(), "0");
    EXPECT_TRUE(isFrmAnDaoVisible(c.claims)) << "open while the count shows 0";
    EXPECT_TRUE(sent().empty());
    fp.clock.advance(1000);
    ShowHandCountdownStep(d());
    EXPECT_FALSE(pump().isShowHandCountdown);
    EXPECT_FALSE(f.table.Time_Img->isVisible());
    EXPECT_FALSE(isFrmAnDaoVisible(c.claims));
    ASSERT_EQ(sentCommands(), (std::vector<int>{CMD_OPERATION}));
    EXPECT_EQ(hex(sent()[0], 16, 18), "01 00") << "no triplet chosen";
    EXPECT_EQ(c.claims.state.anDaoNum, 0);
}

// The client's own steps of the pump's tick, as the client wires them: each runs once per
// tick in its place (the tournament clock and the reward steps before the send step; the
// discard blink, the chat flash and the four countdowns after the receive and login steps;
// the bubbles, the plug-in, the emoticons and the VIP badges after the link check). A
// probe after each wired step sees what that step, and only it, moved.
TEST_F(CountdownTest, TheClientsStepsRunInTheirPlacesOfTheTick)
{
    PumpState& p = pump();
    TableState& t = c.table.state;
    socket.peerAccepts();
    p.isLoginPending = false;
    p.isLinkWatch = true;
    // Each step armed so that one tick moves a mark of its own.
    TournamentState& m = c.tournament.state;
    m.MatchListShown = true;
    m.ServerTime = 1700000000;
    m.ServerTimeSyncTick = 1;
    m.ServerTimeStepped = false;
    c.rewards.prize.MyPrizeRolling = true;
    c.rewards.jade.MyPrizePending = false;
    t.isBlinkOn = true;
    t.BlinkTicks = 0;
    c.chat.state.ChatBlinkTicks = 0;
    p.CountdownSeconds = 30;
    d().state.isPiaoPrompt = true;
    d().state.isSecondEdition = true;
    p.isTurnCountdown = true;
    c.table.turn.isOwnCountdown = true;
    p.isShowHandCountdown = true;
    c.shell.state.isAutoStartArmed = true;
    c.table.turn.isBubbleShown = true;
    c.table.turn.BubbleTicks = 0;
    c.plugin.state.Prop_BridgeOn = true;
    c.plugin.state.Prop_BaoCountdown = true;
    c.plugin.state.Prop_BaoTicks = 0;
    c.chat.windows.DBQS_Num = 0;
    t.isVipAnimOn = true;
    f.table.img_vip(0).show();
    t.VipAnimTicks = {};
    fp.clock.advance(5000);

    const auto marks = [&] {
        return std::vector<double>{double(m.ServerTimeStepped), double(c.rewards.prize.MyPrizeRolling),
                                   double(t.BlinkTicks), double(c.chat.state.ChatBlinkTicks),
                                   d().state.PiaoSecond, d().state.TurnSecond, d().state.ShowHandSecond,
                                   c.shell.state.AutoStartSecond, double(c.table.turn.BubbleTicks),
                                   double(c.plugin.state.Prop_BaoTicks), double(c.chat.windows.DBQS_Num),
                                   double(t.VipAnimTicks[0])};
    };
    const char* names[] = {"tournament clock", "reward steps", "discard blink", "chat flash",
                           "piao countdown", "turn countdown", "show-hand countdown", "next-game countdown",
                           "bubbles", "plug-in", "emoticons", "VIP badges"};
    // Where the pump's own steps stand when each wired step has run.
    struct Seen {
        std::vector<double> marks;
        std::size_t sent;
        std::size_t delivered;
        std::int32_t linkCheckTicks;
    };
    std::vector<Seen> seen;
    std::size_t delivered = 0;
    c.dispatcher.hooks.seen = [&](const Message&) { ++delivered; };
    const auto probe = [&] { seen.push_back({marks(), socket.sent.size(), delivered, p.LinkCheckTicks}); };
    std::vector<std::size_t> listSizes;
    for (auto* list : {&p.steps.beforeSend, &p.steps.afterLogin, &p.steps.afterLinkCheck}) {
        listSizes.push_back(list->size());
        std::vector<std::function<void()>> probed;
        for (auto& step : *list) {
            probed.push_back(step);
            probed.push_back(probe);
        }
        *list = probed;
    }
    ASSERT_EQ(listSizes, (std::vector<std::size_t>{2, 6, 4}));

    // A block to send and one arriving that has waited its two quiet ticks.
    c.connection.transport.SendRing.reset();
    TimerKeepAlive_Timer(c.connection);
    c.connection.transport.isSendPending = true;
    c.connection.transport.SendIdleTicks = 1;
    socket.arrive(QByteArray(reinterpret_cast<const char*>(BlockBuilder(CMD_KEEPALIVE).packet().data()), PacketSize));
    c.connection.transport.RecvIdleTicks = 2;
    p.LinkCheckTicks = 1;
    const std::vector<double> before = marks();
    TimerBong_Timer(c.connection);

    ASSERT_EQ(seen.size(), 12u);
    std::vector<double> last = before;
    for (std::size_t k = 0; k < seen.size(); ++k) {
        std::vector<std::string> moved;
        for (std::size_t i = 0; i < last.size(); ++i)
            if (seen[k].marks[i] != last[i])
                moved.emplace_back(names[i]);
        EXPECT_EQ(moved, std::vector<std::string>{names[k]}) << "wired step " << k;
        last = seen[k].marks;
        // The send step after the first two, the receive step before the blink, the link
        // check before the bubbles.
        EXPECT_EQ(seen[k].sent, k < 2 ? 0u : 1u) << names[k];
        EXPECT_EQ(seen[k].delivered, k < 2 ? 0u : 1u) << names[k];
        EXPECT_EQ(seen[k].linkCheckTicks == 0, k >= 8) << names[k];
    }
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

TEST_F(CountdownTest, TheNextGameCountdownStartsTheNextHandOnce)
{
    ShellState& sh = c.shell.state;
    DispatchState& ds = c.dispatcher.state;
    auto second = [&] {
        fp.clock.advance(1000);
        AutoStartCountdownStep(c.shell);
    };
    // Armed by the score sheet at 15 over the table of the hand just played.
    sh.isAutoStartArmed = true;
    ds.AnNiuLocked[2] = false;
    ds.isTableCleared = false;
    pump().CountdownSeconds = 15;
    f.table.Number->show();
    f.table.Time_Img->show();
    img(3).show();
    c.rewards.prize.SkipChipRefresh = true;
    sound.played.clear();
    std::vector<QString> shown;
    for (int i = 0; i < 15; ++i) {
        second();
        shown.push_back(number().caption());
    }
    EXPECT_EQ(shown.front(), "14");
    EXPECT_EQ(shown.back(), "0");
    EXPECT_EQ(number().foreColor(), QColor(255, 0, 0));
    EXPECT_TRUE(sound.played.empty()) << "the next-game countdown turns red silently";
    EXPECT_TRUE(sent().empty());
    second();
    EXPECT_FALSE(f.table.Number->isVisible());
    EXPECT_FALSE(f.table.Time_Img->isVisible());
    EXPECT_EQ(f.AnNiu(2).pictureId(), c.resourceIds.AnNiuPicIds[6]);
    EXPECT_TRUE(ds.AnNiuLocked[2]);
    EXPECT_TRUE(ds.isTableCleared);
    EXPECT_FALSE(img(3).isVisible());
    EXPECT_FALSE(c.rewards.prize.SkipChipRefresh) << "the skipped refresh is used up";
    ASSERT_EQ(sentCommands(), (std::vector<int>{CMD_CONTINUE}));
    EXPECT_EQ(hex(sent()[0], 2, 16), "00 10 00 00 02 00 00 00 00 00 00 00 00 01");
    EXPECT_FALSE(sh.isAutoStartArmed);
    second();
    EXPECT_EQ(sent().size(), 1u);

    // Over a table already cleared, with both sides asking for new seats: no clearing, the
    // continue message and the seat-shuffle display.
    c.connection.transport.SendRing.reset();
    sh.isAutoStartArmed = true;
    sh.isShuffleArmed = true;
    ds.isContinueExtraStep = true;
    pump().CountdownSeconds = 0;
    img(3).show();
    second();
    EXPECT_TRUE(img(3).isVisible());
    EXPECT_EQ(sentCommands(), (std::vector<int>{CMD_CONTINUE}));
    EXPECT_TRUE(f.LblShuffle->isVisible());
    EXPECT_TRUE(sh.isShuffling);
    EXPECT_EQ(c.table.state.custom[0].seat, 0);

    // The new-game button pressed first: the countdown's end does nothing.
    c.connection.transport.SendRing.reset();
    sh.isAutoStartArmed = true;
    ds.AnNiuLocked[2] = false;
    pump().CountdownSeconds = 0;
    AnNiu_Click(c.shell, 2);
    second();
    EXPECT_TRUE(sent().empty());
}

} // namespace
} // namespace cpq::test
