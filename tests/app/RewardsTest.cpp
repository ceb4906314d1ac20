// The end-of-hand rewards on a laid-out table over a stepped clock: the prize strip's reset,
// the own-prize roll, the jade banner, the reward sequence up to the continue message, and
// the stake the client tells the server.
#include "support/Names.h"
#include "TableFixture.h"

#include "controls/Apng.h"
#include "protocol/Commands.h"
#include "rewards/PrizeRoll.h"
#include "rewards/RewardSequence.h"
#include "support/Blocks.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace cpq::test {
namespace {

// The kind goes at byte 16, and the GBK text starts at byte 19 for kind 7 and at byte 18 for every
// other kind.
Packet prizeBlock(int kind, const QString& text)
{
    return BlockBuilder(CMD_PRIZE_POOL).byte(16, kind).gbk(kind == 7 ? 19 : 18, text).packet();
}

// A laid-out table whose own record sits in seat 2 under QuYou's name; each time the Score window
// is shown, the hook records the clock time.
struct RewardTable : LaidTable {
    explicit RewardTable(QSize screen = {1024, 768}) : LaidTable(screen)
    {
        client->table.state.custom[0].seat = 2;
        client->table.state.custom[0].name = nameOf(QuYou);
        r().hooks.showScoreWindow = [this] { scoreShown.push_back(fp.clock.ms); };
    }
    Rewards& r() { return client->rewards; }
    RewardsView& v() { return client->form.rewards; }
    std::vector<qint64> scoreShown;

    // Pump ticks 50 ms apart up to and including `until`; each runs the due events first.
    std::vector<std::pair<qint64, std::function<void()>>> events;
    // Clock times at which a continue packet left the send ring.
    std::vector<qint64> continues;
    // The loop runs while the clock is below `until`, so runUntil(120) from 0 steps to 50, 100 and
    // 150. Events fire only on an exact match with a tick, so their times must be multiples of 50.
    // Packets sent during a tick are drained and dropped; only the times of continue packets are
    // kept.
    void runUntil(qint64 until)
    {
        while (fp.clock.ms < until) {
            fp.clock.advance(50);
            for (auto& [at, what] : events)
                if (at == fp.clock.ms)
                    what();
            RewardPumpSteps(r());
            for (const Packet& b : takeSent())
                if (b[packet::CmdLow] == CMD_CONTINUE)
                    continues.push_back(fp.clock.ms);
        }
    }
    // Drains the send ring, so each call returns only what was sent since the last drain.
    std::vector<Packet> takeSent()
    {
        std::vector<Packet> out;
        Packet b{};
        while (client->connection.transport.SendRing.popBlock(b))
            out.push_back(b);
        return out;
    }
    Apng& digit(int i) { return spriteOf(v().APNG_prizenum(i)); }
};

TEST(Rewards, ThePrizeStripIsLaidOutOnceAtEitherScale)
{
    for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
        RewardTable t(screen);
        // Pic_prize and Lb_prize are checked at fixed positions, while moveWord1 and the prize
        // frame's position scale by s; the frame's 603 × 115 size and the digits' 38 × 53 do not
        // scale.
        const double s = t.client->shell.state.ScaleX;
        SCOPED_TRACE(s);
        RewardsView& v = t.v();
        EXPECT_EQ(v.Pic_prize->geometry(), QRectF(104, 654, 528, 33));
        EXPECT_TRUE(v.Pic_prize->isVisible());
        EXPECT_EQ(v.Lb_prize(3).left(), 350 + 450);
        EXPECT_EQ(v.Lb_prize(3).top(), 100);
        EXPECT_FALSE(v.Lb_prize(3).isVisible());
        EXPECT_EQ(t.client->form.chat.moveWord1->geometry(), QRectF(156 * s, 97 * s, 728 * s, 25 * s));
        EXPECT_EQ(v.APNG_prize->geometry(), QRectF(200 * s, 280 * s, 603, 115));
        // Digit i sits at (340 + 40i) × s; at scale 1, digit 4 is at 500.
        for (int i : {0, 4, 10})
            EXPECT_EQ(v.APNG_prizenum(i).geometry(), QRectF((200 + 140 + 40 * i) * s, (280 + 35) * s, 38, 53));
        EXPECT_EQ(v.Img_chip_bt->pictureId(), 1652);
        EXPECT_EQ(v.Img_chip_bt->tag, "0");
        EXPECT_EQ(v.Img_yan->pictureId(), 579);
        EXPECT_TRUE(t.r().prize.SkipChipRefresh);
        // The strip was already reset once when the table was laid out; this call must reuse the
        // 11 digits it made.
        InitPrizeChip(t.r(), t.client->shell.state.ScaleX, t.client->shell.state.ScaleY);
        EXPECT_EQ(v.APNG_prizenum.count(), 11) << "a second reset makes no new digits";
    }
}

TEST(Rewards, TheOwnPrizeSpinsSpeedsUpStopsOnTheAmountAndCloses)
{
    RewardTable t;
    t.r().prize.NewMyPrize = 25000;
    t.r().jade.MyPrizePending = true;
    t.r().jade.ScorePending = true;
    StartMyPrizeRoll(t.r());
    // After one tick, digits 6..10 spin at 100 ms, one digit for each character of "25000",
    // right-aligned; digit 5 stays hidden.
    t.runUntil(50);
    for (int i = 6; i <= 10; ++i) {
        EXPECT_TRUE(t.v().APNG_prizenum(i).isVisible());
        EXPECT_TRUE(t.digit(i).timer().enabled());
        EXPECT_EQ(t.digit(i).timer().interval(), 100);
    }
    EXPECT_FALSE(t.v().APNG_prizenum(5).isVisible());
    t.runUntil(1050);
    EXPECT_EQ(t.digit(10).timer().interval(), 100) << "not at 1000 ms";
    // The speed-up to a 50 ms interval lands on the tick at 1100, not on the one at 1050.
    t.runUntil(1100);
    EXPECT_EQ(t.digit(10).timer().interval(), 50);
    t.runUntil(3150);
    EXPECT_TRUE(t.digit(10).timer().enabled()) << "still spinning 2000 ms after the speed-up";
    // The digits stop at 3200, 2100 ms after the speed-up, on 2, 5, 0, 0, 0.
    t.runUntil(3200);
    const int stopped[] = {2, 5, 0, 0, 0};
    for (int i = 6; i <= 10; ++i) {
        EXPECT_FALSE(t.digit(i).timer().enabled());
        EXPECT_EQ(t.digit(i).frameIndex(), stopped[i - 6]);
    }
    // The frame stays up for 5050 ms after the stop; at 8250 it closes, the Score window shows
    // once and the pending prize is cleared.
    t.runUntil(8200);
    EXPECT_TRUE(t.v().APNG_prize->isVisible());
    EXPECT_TRUE(t.scoreShown.empty());
    t.runUntil(8250);
    EXPECT_FALSE(t.v().APNG_prize->isVisible());
    EXPECT_FALSE(t.v().APNG_prizenum(10).isVisible());
    EXPECT_EQ(t.scoreShown, std::vector<qint64>{8250});
    EXPECT_FALSE(t.r().jade.MyPrizePending);

    // Clearing the pending prize stops a roll at its next step, leaving it on screen.
    t.r().jade.MyPrizePending = true;
    StartMyPrizeRoll(t.r());
    t.runUntil(8300);
    // Cleared between two ticks: by 8350 the roll has stopped, but its frame is still shown.
    t.r().jade.MyPrizePending = false;
    t.runUntil(8350);
    EXPECT_FALSE(t.r().prize.MyPrizeRolling);
    EXPECT_TRUE(t.v().APNG_prize->isVisible());
}

TEST(Rewards, NumbersLongerThanTheirControlsShowTheirLastCharacters)
{
    RewardTable t;
    // A 12-digit amount on 11 digit controls: the first "1" is dropped and the controls show
    // "23456789012".
    t.r().prize.NewMyPrize = 123456789012.0;
    ShowMyPrizeAtOnce(t.r());
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(t.digit(i).frameIndex(), QString("23456789012").at(i).digitValue()) << i;
    // A 13-character pool text on labels 0..11 keeps its last 12 characters, "234567890123".
    OnPrizeMessage(t.r(), prizeBlock(1, "1234567890123"));
    EXPECT_EQ(t.v().Lb_prize(0).caption(), "2");
    EXPECT_EQ(t.v().Lb_prize(11).caption(), "3");
}

TEST(Rewards, TheJadeDisplayIsPlacedAndItsDigitsCentredInTheBanner)
{
    RewardTable t;
    RewardsView& v = t.v();
    EXPECT_EQ(v.APNG_Jadefinish->geometry(), QRectF(340, 171, 350, 350));
    EXPECT_EQ(v.APNG_JadeKuang->geometry(), QRectF(310, 471, 418, 86));
    EXPECT_EQ(v.APNG_JadeNum(0).geometry(), QRectF(444, 501, 22, 29));
    EXPECT_EQ(v.Pic_Jadetask->geometry(), QRectF(680, 88, 200, 70));
    EXPECT_FALSE(v.Pic_Jadetask->isVisible());

    struct Case {
        QString text;
        double firstX;
        double step;
    };
    // x is taken from the banner's left edge at 310. One digit sits at 190; two to four digits
    // start 10 further left per extra digit and step 20; five or more start at 140 and step 16.
    // For "345" the third digit sits at 310 + 170 + 40 = 520.
    for (const Case& k : {Case{"7", 190, 0}, Case{"12", 180, 20}, Case{"345", 170, 20}, Case{"6789", 160, 20},
                          Case{"12345", 140, 16}, Case{"1234567", 140, 16}}) {
        SCOPED_TRACE(k.text.toStdString());
        t.r().jade.JadeNumText = k.text;
        ShowJadeNum(t.r());
        const int n = static_cast<int>(k.text.size());
        EXPECT_EQ(t.r().jade.JadeNumCount, n);
        for (int i = 0; i < n; ++i) {
            kit::HostBox& d = v.APNG_JadeNum(i);
            EXPECT_EQ(d.left(), 310 + k.firstX + k.step * i);
            EXPECT_EQ(d.top(), 501);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(spriteOf(d).frameIndex(), k.text.at(i).digitValue());
        }
        // Only the control just past the text is checked, and only when it was ever created.
        if (v.APNG_JadeNum.exists(n))
            EXPECT_FALSE(v.APNG_JadeNum(n).isVisible()) << "a digit of a longer amount is put away";
        EXPECT_TRUE(v.APNG_Jadefinish->isVisible());
        EXPECT_TRUE(v.APNG_JadeKuang->isVisible());
    }
    t.r().jade.JadeNumText = "4x";
    ShowJadeNum(t.r());
    EXPECT_EQ(spriteOf(v.APNG_JadeNum(1)).frameIndex(), 0) << "a character that is not a digit";

    // A second reset gives the same layout and empty tables.
    InitJadeTask(t.r());
    EXPECT_EQ(v.APNG_JadeNum(0).geometry(), QRectF(444, 501, 22, 29));
    EXPECT_FALSE(v.APNG_JadeKuang->isVisible());
    EXPECT_EQ(t.r().jade.JadeTasks.size(), 1u);
}

// The sequence from the hand's score sheet (armed at 0) to the continue message, on pump
// ticks 50 ms apart. Times are the tick at which a thing happens; -1 for never.
TEST(Rewards, TheRewardSequenceFromTheScoreSheetToTheContinue)
{
    struct Case {
        const char* name;
        QString jade;         // the jade text of a 95 kind 7 at 0, none when empty
        double prize;         // its won amount
        std::vector<qint64> presses;
        qint64 score;         // the Score window shown
        qint64 proceed;       // the continue sent
        qint64 prizeAmountAt = -1; // the won amount written at once
        std::function<void(RewardTable&)> extra = {};
    };
    // The continue always goes out 2000 ms after the last press; two presses at 3000 and 4000 give
    // a single continue at 6000. A press before 2050 moves the Score window to 3000. Without a
    // press no continue is sent.
    const Case cases[] = {
        {"no jade, no prize", "", 0, {3000}, 2050, 5000},
        {"a press before the Score window", "", 0, {1000}, 3000, 5000},
        {"jade only", "12", 0, {}, 5000, -1},
        {"prize only: the roll ends with Score", "", 25000, {}, 10300, -1},
        {"jade, then the roll", "12", 25000, {}, 13250, -1},
        {"a press during jade and prize", "12", 25000, {1000}, 5000, 7000, 3000},
        {"a press during the roll", "", 25000, {4000}, 6000, 8000, 4000},
        {"a second press re-arms", "", 0, {3000, 4000}, 2050, 6000},
        {"leaving after the press sends nothing", "", 0, {3000}, 2050, -1, -1,
         [](RewardTable& t) { t.events.push_back({3500, [&t] { InitJadeTask(t.r()); }}); }},
        {"a jade text longer than its digits still ends in the continue", "12", 0, {1000}, 3000, 5000, -1,
         [](RewardTable& t) {
             t.events.push_back({500, [&t] { OnPrizeMessage(t.r(), prizeBlock(7, "0;0;0;000000000000")); }});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RewardTable t;
        // The kind-7 text is "0;prize;0;jade", sent only when the case has jade or a prize.
        if (!k.jade.isEmpty() || k.prize > 0)
            OnPrizeMessage(t.r(), prizeBlock(7, QStringLiteral("0;%1;0;%2").arg(k.prize).arg(k.jade)));
        ArmScoreWindow(t.r(), 0);
        std::optional<qint64> amountAt;
        for (qint64 p : k.presses)
            t.events.push_back({p, [&t] { NextRewardStage(t.r()); }});
        if (k.extra)
            k.extra(t);
        // The won amount is written when the pending prize is taken without the roll's end.
        bool pending = t.r().jade.MyPrizePending;
        // Stepping 50 ms at a time lets each change of the pending flag be seen on the tick it
        // happens.
        for (qint64 at = 50; at <= 14000; at += 50) {
            t.runUntil(at);
            if (pending && !t.r().jade.MyPrizePending && !amountAt && t.digit(6).frameIndex() == 2 &&
                t.v().APNG_prizenum(6).isVisible())
                amountAt = at;
            pending = t.r().jade.MyPrizePending;
        }
        EXPECT_EQ(t.scoreShown, k.score < 0 ? std::vector<qint64>{} : std::vector<qint64>{k.score});
        EXPECT_EQ(t.continues, k.proceed < 0 ? std::vector<qint64>{} : std::vector<qint64>{k.proceed});
        if (k.prizeAmountAt >= 0)
            EXPECT_EQ(amountAt.value_or(-1), k.prizeAmountAt);
    }
}

TEST(Rewards, APrizeAfterTheScoreWindowWaitsForTheNextStageHandler)
{
    RewardTable t;
    ArmScoreWindow(t.r(), 0);
    t.runUntil(3000);
    EXPECT_EQ(t.scoreShown, std::vector<qint64>{2050});
    // A prize that arrives after the Score window starts no roll. The stage handler then shows the
    // amount at once, and the continue follows 2000 ms later, at 6000.
    OnPrizeMessage(t.r(), prizeBlock(7, "0;25000;0;0"));
    t.runUntil(4000);
    EXPECT_FALSE(t.v().APNG_prize->isVisible()) << "no roll";
    NextRewardStage(t.r());
    EXPECT_TRUE(t.v().APNG_prize->isVisible());
    EXPECT_EQ(t.digit(6).frameIndex(), 2);
    t.runUntil(6000);
    EXPECT_EQ(t.continues, std::vector<qint64>{6000});
}

TEST(Rewards, TheContinueBlockAndNoneFromASpectator)
{
    RewardTable t;
    t.client->connection.transport.EchoStamp = {0xAB, 0xCD};
    NextRewardStage(t.r());
    // Nothing goes out before 2000 ms. The last step is taken by hand, because runUntil would
    // drain and drop the packet.
    t.runUntil(1950);
    EXPECT_TRUE(t.takeSent().empty());
    t.fp.clock.advance(50);
    RewardPumpSteps(t.r());
    const std::vector<Packet> sent = t.takeSent();
    ASSERT_EQ(sent.size(), 1u);
    Packet want{};
    want[3] = 16;
    want[6] = 2;
    want[15] = 1;
    want[260] = 0xAB;
    want[261] = 0xCD;
    // The whole packet is compared, so any stray nonzero byte fails; the echo stamp ends up in
    // bytes 260 and 261.
    EXPECT_EQ(sent[0], want);
    t.runUntil(6000);
    EXPECT_TRUE(t.takeSent().empty()) << "one per call";

    // From a spectator, none of the stage handler, the 93 and the 95 sends anything.
    RewardTable watcher;
    watcher.client->connection.commandLine.isSpectator = true;
    NextRewardStage(watcher.r());
    Send93(watcher.r(), 3, 3, 1);
    Send95(watcher.r());
    watcher.runUntil(3000);
    EXPECT_TRUE(watcher.takeSent().empty());
}

TEST(Rewards, TheStakeIsRefilledAndToldToTheServer)
{
    struct Case {
        const char* name;
        std::int16_t remembered;
        std::int32_t owned;
        QString before;
        bool force;
        QString after;
        int sent; // the amount of the 93 sent, 0 for none
    };
    // With 7 remembered and 10 owned, the text stays "7" and 7 is sent only when forced. With 4
    // owned, the text falls to "1" and 1 is sent, unless the text already read "1". With none
    // owned, the text is "0" and nothing is sent even when forced.
    const Case cases[] = {
        {"unchanged, not forced", 7, 10, "7", false, "7", 0},
        {"unchanged, forced", 7, 10, "7", true, "7", 7},
        {"more remembered than owned", 7, 4, "7", false, "1", 1},
        {"more remembered than owned, same text", 7, 4, "1", false, "1", 0},
        {"none owned", 7, 0, "7", true, "0", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RewardTable t;
        // The remembered stake is written under the player's name to userinfo.ini in the fixture's
        // folder.
        SaveUserChip(t.fp.folder.path() + "/userinfo.ini", nameOf(QuYou), k.remembered);
        t.r().goods.GoodsInventory.push_back(GoodsStack{3, k.owned, 0});
        t.v().Txt_chip->setText(k.before);
        RefreshChipText(t.r(), k.force);
        EXPECT_EQ(t.v().Txt_chip->text(), k.after);
        const std::vector<Packet> sent = t.takeSent();
        if (k.sent == 0) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], ItemUseBlock(3, 3, k.sent));
        }
    }

    // The first refresh point after the strip's reset only clears the skip.
    RewardTable t;
    t.r().goods.GoodsInventory.push_back(GoodsStack{3, 5, 0});
    // The first refresh point after the strip's reset only clears the skip flag; the second sends
    // one packet.
    ChipRefreshPoint(t.r(), true);
    EXPECT_FALSE(t.r().prize.SkipChipRefresh);
    EXPECT_TRUE(t.takeSent().empty());
    ChipRefreshPoint(t.r(), true);
    EXPECT_EQ(t.takeSent().size(), 1u);

    // No pool request at a tournament table.
    t.client->tournament.state.G_MatchType = 2;
    Send95(t.r());
    EXPECT_TRUE(t.takeSent().empty());
    t.client->tournament.state.G_MatchType = 1;
    Send95(t.r());
    EXPECT_EQ(t.takeSent(), std::vector<Packet>{PoolRequestBlock()});
}

TEST(Rewards, ThePoolMessageShowsOrRollsTheValue)
{
    RewardTable t;
    // The first pool value is shown at once, right-aligned in labels 6..11; a later, different
    // value rolls instead.
    OnPrizeMessage(t.r(), prizeBlock(1, "123456"));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(t.v().Lb_prize(i).isVisible(), i >= 6) << i;
    EXPECT_EQ(t.v().Lb_prize(6).caption(), "1");
    EXPECT_FALSE(t.r().prize.PoolRolling);
    OnPrizeMessage(t.r(), prizeBlock(1, "123789"));
    EXPECT_TRUE(t.r().prize.PoolRolling);
    t.runUntil(20000);
    EXPECT_FALSE(t.r().prize.PoolRolling);
    QString shown;
    for (int i = 6; i < 12; ++i)
        shown += t.v().Lb_prize(i).caption();
    EXPECT_EQ(shown, "123789");

    // An own-prize message without a prize stops a roll where it stands.
    OnPrizeMessage(t.r(), prizeBlock(1, "555555"));
    t.runUntil(20500);
    // A kind-7 message stops the pool roll where it stands and leaves no prize pending.
    OnPrizeMessage(t.r(), prizeBlock(7, "0;999;0;0"));
    EXPECT_FALSE(t.r().prize.PoolRolling);
    EXPECT_FALSE(t.r().jade.MyPrizePending);
}

// Both texts fill their field to byte 255 with no zero byte; bytes 256-271 are not text.
TEST(Rewards, ThePoolAndOwnPrizeTextsEndAtTheirFieldsLastByte)
{
    RewardTable t;
    // Each text is placed so that its last byte lands on 255; for kind 1 that is 18 + 238 − 1.
    // Bytes 256 to 271 are filled with '8' and must not be read into the text.
    auto filled = [](int kind, const QByteArray& text) {
        const int from = kind == 7 ? 19 : 18;
        EXPECT_EQ(from + text.size() - 1, 255);
        return BlockBuilder(CMD_PRIZE_POOL).byte(16, kind).bytes(from, text).bytes(256, QByteArray(16, '8')).packet();
    };
    // 237 zeros followed by "1" read as 1.0, so the trailing '8' bytes never join the number.
    OnPrizeMessage(t.r(), filled(1, QByteArray(237, '0') + "1"));
    EXPECT_EQ(t.r().prize.NewPrizePool, 1.0);

    // Fields 0 and 2 hold names, field 2 padded so that the jade amount stands on byte 255.
    const QByteArray head = bytesOf(Long16 + ";25000;" + QuYou);
    const QByteArray tail = ";7";
    // The spaces pad the kind-7 text to 237 bytes, which puts the jade "7" on byte 255.
    OnPrizeMessage(t.r(), filled(7, head + QByteArray(237 - head.size() - tail.size(), ' ') + tail));
    EXPECT_EQ(t.r().prize.NewMyPrize, 25000.0);
    EXPECT_EQ(t.r().jade.JadeNumText, "7");
}

} // namespace
} // namespace cpq::test
