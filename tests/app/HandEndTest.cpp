// The end of a hand through the dispatcher: three settlements, three results, the score
// sheet with its bookkeeping, the saved hand and the delayed Score window.
#include "support/Names.h"
#include "StartupFixture.h"

#include "dispatch/Dispatcher.h"
#include "protocol/Commands.h"
#include "results/HandHistory.h"
#include "rewards/RewardSequence.h"
#include "support/Blocks.h"

#include <gtest/gtest.h>

#include <QFile>

namespace cpq::test {
namespace {

// Builds the Message the dispatcher would get from the wire for a block, so the tests can call
// Control without a socket: the command comes from the byte at packet::CmdLow, the seat from the
// Seat byte and the four values from bytes 8 to 15.
Message message(const BlockBuilder& b)
{
    Message m;
    m.raw = b.packet();
    m.info.cmd = static_cast<std::int16_t>(m.raw[packet::CmdLow]);
    // Only the low four bits carry the seat, so a Seat byte of 0x12 yields seat 2.
    m.info.seat = static_cast<std::uint8_t>(m.raw[packet::Seat] & 0x0F);
    // Each value is a big-endian pair: bytes 8 and 9 holding 0x00 and 0x0A give Value[0] = 10.
    for (int i = 0; i < 4; ++i)
        m.info.Value[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(m.raw[static_cast<std::size_t>(8 + 2 * i)] << 8 | m.raw[static_cast<std::size_t>(9 + 2 * i)]);
    return m;
}

// The player sits at seat 2: seat 1 is position 1, seat 4 position 2.
struct HandEnd : TableFixture {
    // Gives each position 1000 coins, both in the state and on the Cash label, so a settlement of
    // +200 or -100 can be checked as 1200 or 900.
    HandEnd()
    {
        load(playerLine());
        // Position 0 is the player; the other two positions follow the seat order 1, then 4.
        auto& custom = c.table.state.custom;
        custom[0].seat = 2;
        custom[1].seat = 1;
        custom[2].seat = 4;
        const QString names[3] = {QuYou, LiSi, Long16};
        for (int i = 0; i < 3; ++i) {
            c.results.HistoryPlayers[static_cast<std::size_t>(i)] = {nameOf(names[i]), QString::number(i + 3)};
            c.table.state.Detail[static_cast<std::size_t>(i)].gold = 1000;
            f.table.Cash(i).setCaption(QStringLiteral("1000金币"));
        }
    }
    void run(const BlockBuilder& b) { Control(c.dispatcher, message(b)); }
    // A negative change goes in as its two's-complement u64, so -100 is written as
    // 0xFFFFFFFFFFFFFF9C; `cap` lands at byte 116 and shows up in CoinCapFlags for that position.
    void settle(int seat, std::int64_t change, int cap = 0)
    {
        run(BlockBuilder(CMD_HAND_SETTLE).seat(seat).value(1, 1).u64le(16, static_cast<std::uint64_t>(change)).byte(116, cap));
    }
    // A result: base 10, coins; amount and subtotal; the dealer at seat 2 wins self-drawn.
    void result(int seat, std::int64_t amount, bool wins)
    {
        BlockBuilder b(CMD_HAND_RESULT);
        b.seat(seat).value(1, 10).value(3, 1).byte(33, 1);
        // The size goes in unsigned with a sign byte beside it, 2 for a loss and 1 for a gain, for
        // both the amount at 36 and the subtotal at 106; -100 becomes 100 with sign 2.
        b.u64le(36, static_cast<std::uint64_t>(amount < 0 ? -amount : amount)).byte(44, amount < 0 ? 2 : 1);
        b.u64le(106, static_cast<std::uint64_t>(amount < 0 ? -amount : amount)).byte(103, amount < 0 ? 2 : 1);
        if (wins)
            b.byte(19, 1).byte(27, 1).byte(34, 1).byte(21, 1);
        b.gbk(235, QStringLiteral("恭喜"));
        run(b);
    }
    // Three settlements come before three results, since the third of each is what finishes its
    // stage.
    void wholeHand()
    {
        settle(1, -100);
        settle(2, 200, 1);
        settle(4, -100);
        result(1, -100, false);
        result(2, 200, true);
        result(4, -100, false);
    }
};

TEST(HandEndTest, SettlementsFillPositionsAndTheThirdFinishes)
{
    HandEnd t;
    ScoreWindow& score = t.c.results.windows.Score();
    // A stale line on the sheet, which must be gone once the second settlement has come.
    score.State(0).addItem(QStringLiteral("old"));
    t.c.rewards.order.g_can_buy_flg = true;
    t.c.rewards.order.g_buy_smoke_num = 3;
    t.c.shell.state.isBossKey = true;
    // Turned off here so the check after the third settlement shows that a table that is not a
    // match table leaves the keep-alive off.
    t.c.connection.pump.TimerKeepAlive.setEnabled(false);
    t.settle(1, -100);
    EXPECT_TRUE(t.c.connection.pump.isHeartbeatMode);
    EXPECT_TRUE(t.c.connection.pump.isCigaretteHold);
    t.c.connection.pump.isCigaretteHold = false; // a later settlement does not arm it again
    t.settle(2, 200, 1);
    EXPECT_EQ(score.State(0).listCount(), 0);
    EXPECT_FALSE(t.c.connection.pump.isCigaretteHold);
    // Taken just before the third settlement, so exactly one more packet in the send ring can be
    // told apart.
    const int ringBefore = t.c.connection.transport.SendRing.waiting();
    t.settle(4, -100);
    EXPECT_EQ(t.c.table.state.custom[0].scoreChange, 200);
    EXPECT_EQ(t.c.table.state.custom[1].scoreChange, -100);
    EXPECT_EQ(t.c.results.state.CoinCapFlags[0], 1);
    EXPECT_FALSE(t.c.connection.pump.TimerKeepAlive.enabled()); // not a match table
    EXPECT_EQ(t.c.connection.transport.SendRing.waiting(), ringBefore + PacketSize); // message 93, once
    EXPECT_FALSE(t.c.rewards.order.g_can_buy_flg);
    EXPECT_EQ(t.f.rewards.Img_chip_bt->pictureId(), 1652);
    EXPECT_EQ(t.f.rewards.Img_chip_bt->tag, QStringLiteral("0"));
    EXPECT_FALSE(t.c.shell.state.isBossKey);
    // The count is back to zero once the third settlement is handled.
    EXPECT_EQ(t.c.results.state.SettleCount, 0);
}

TEST(HandEndTest, ThirdResultShowsTheSheetAndEndsTheHand)
{
    HandEnd t;
    // Hand 7 lets the history row and the reload below be matched by number; isPlaying is set so
    // the test can see the end of the hand clear it.
    t.c.dispatcher.state.HandNumber = 7;
    t.c.dispatcher.state.isPlaying = true;
    t.fp.clock.ms = 5000;
    t.wholeHand();
    ScoreWindow& score = t.c.results.windows.Score();
    EXPECT_FALSE(score.isVisible());
    EXPECT_EQ(score.State(0).itemText(0), QStringLiteral("初始：1000金币"));
    EXPECT_TRUE(score.State(0).allItems().contains(QStringLiteral("金币封顶")));
    EXPECT_TRUE(score.State(0).allItems().contains(QStringLiteral("恭喜")));
    EXPECT_EQ(score.State(4).allItems(), QStringList{QStringLiteral("最终分：200金币")});
    EXPECT_EQ(score.ID(0).caption(), QStringLiteral("雀友"));
    EXPECT_EQ(score.ID(0).foreColor(), QColor(0xC0, 0, 0));
    EXPECT_EQ(score.Tou(1).pictureId(), t.c.resourceIds.TouPicIds[4]);
    EXPECT_EQ(t.f.table.Cash(0).caption(), QStringLiteral("1200金币"));
    EXPECT_EQ(t.f.table.Cash(1).caption(), QStringLiteral("900金币"));
    HeroWindow& hero = t.c.results.windows.Hero();
    EXPECT_EQ(hero.Num->allItems(), QStringList{QStringLiteral("           7")});
    EXPECT_EQ(hero.Grade(1).allItems(), QStringList{QStringLiteral("     -100金币")});
    EXPECT_EQ(hero.sumScore(0).caption(), QStringLiteral("200金币"));
    EXPECT_EQ(t.f.Sysmsg(0).allItems(), QStringList{QStringLiteral("请点击【继续】按钮继续游戏！")});
    EXPECT_EQ(t.f.Sysmsg(1).allItems(), QStringList{QStringLiteral("游戏将在15秒内开始")});
    EXPECT_EQ(t.f.table.Number->caption(), QStringLiteral("15"));
    EXPECT_TRUE(t.f.table.Number->isVisible());
    EXPECT_TRUE(t.c.shell.state.isAutoStartArmed);
    EXPECT_FALSE(t.c.dispatcher.state.isPlaying);
    EXPECT_FALSE(t.c.connection.pump.isHeartbeatMode);
    EXPECT_EQ(t.c.plugin.state.Prop_SheetPhase, 2);
    // The hand is in the history file under its number.
    EXPECT_TRUE(QFile::exists(t.folder.file(HandHistoryFile)));
    // The reward step shows the window after more than 2000 ms.
    t.fp.clock.ms = 7000;
    // At 7000 exactly 2000 ms have passed since the hand ended at 5000, which is not yet enough;
    // at 7001 it is more, and the window shows.
    RewardPumpSteps(t.c.rewards);
    EXPECT_FALSE(score.isVisible());
    t.fp.clock.ms = 7001;
    RewardPumpSteps(t.c.rewards);
    EXPECT_TRUE(score.isVisible());
    EXPECT_FALSE(t.c.rewards.jade.ScorePending);
    // Hand 7 comes back into the window from the file.
    score.State(0).clear();
    LoadHandHistory(t.c.results, 7);
    EXPECT_EQ(score.State(0).itemText(0), QStringLiteral("初始：1000金币"));
}

TEST(HandEndTest, SpectatorGetsNoCountdownAndPlugInDefersTheSheet)
{
    HandEnd t;
    // A spectator still gets the start notice but no armed countdown.
    t.c.connection.commandLine.isSpectator = true;
    t.wholeHand();
    EXPECT_FALSE(t.c.shell.state.isAutoStartArmed);
    EXPECT_EQ(t.f.Sysmsg(1).allItems(), QStringList{QStringLiteral("游戏将在15秒内开始")});

    HandEnd p;
    // With PropState 1 the sheet is held back: phase 1 instead of 2, the plugin's score lines
    // emptied and no row in the history list.
    p.c.plugin.state.PropState = 1;
    p.c.plugin.state.Prop_ScoreLines[0] = QStringLiteral("x");
    p.wholeHand();
    EXPECT_TRUE(p.c.plugin.state.Prop_ScoreWait);
    EXPECT_EQ(p.c.plugin.state.Prop_SheetPhase, 1);
    EXPECT_TRUE(p.c.plugin.state.Prop_ScoreLines[0].isEmpty());
    EXPECT_EQ(p.c.results.windows.Hero().Num->listCount(), 0);
}

} // namespace
} // namespace cpq::test
