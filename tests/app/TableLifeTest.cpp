// Between hands and departures through the dispatcher: the ready marks, the countdown
// pictures, the continue message's four notices, a player leaving and the exit notice with
// its leave-table window.
#include "support/Names.h"
#include "StartupFixture.h"

#include "connection/Pump.h"
#include "dispatch/Dispatcher.h"
#include "dispatch/FrmOtherExit.h"
#include "media/PictureLoad.h"
#include "protocol/Commands.h"
#include "shell/FrmExit.h"
#include "shell/MainFormEvents.h"
#include "support/Blocks.h"
#include "support/FakeWebPane.h"

#include <gtest/gtest.h>

#include <optional>

namespace cpq::test {
namespace {

Message message(const BlockBuilder& b)
{
    Message m;
    m.raw = b.packet();
    m.info.cmd = static_cast<std::int16_t>(m.raw[packet::CmdLow]);
    m.info.seat = static_cast<std::uint8_t>(m.raw[packet::Seat] & 0x0F);
    for (int i = 0; i < 4; ++i)
        m.info.Value[static_cast<std::size_t>(i)] = m.raw[static_cast<std::size_t>(9 + 2 * i)];
    return m;
}

// The player "me" sits at seat 1: seat 4 ("right") is position 1, seat 2 ("left") position 2.
struct Life : TableFixture {
    FakeWebPane panes;
    Life(bool spectator = false)
    {
        fp.platform.webPane = &panes;
        load(playerLine());
        c.connection.commandLine.isSpectator = spectator;
        RestoreMainWindow(f);
        seat({1, 4, 2});
    }
    void seat(std::array<std::uint8_t, 3> bits)
    {
        const char* names[3] = {"me", "right", "left"};
        const char* nicks[3] = {"我", "右家", "左家"};
        for (std::size_t i = 0; i < 3; ++i) {
            PlayerRecord& r = c.table.state.custom[i];
            r.name = nameOf(QString::fromUtf8(names[i]));
            r.seat = bits[i];
            UserDetail& u = c.table.state.Detail[i];
            u.username = nameOf(QString::fromUtf8(nicks[i]));
            u.loginname = r.name;
            u.tag = QStringLiteral("T");
            u.userid = 100 + static_cast<double>(i);
            u.gold = 5000;
            u.voiceset = QStringLiteral("27");
            const int k = static_cast<int>(i);
            f.table.Nid(k).setCaption(u.username.text());
            f.table.Cash(k).setCaption(QStringLiteral("5000金币"));
            f.table.Level(k).setCaption(QStringLiteral("雀圣"));
            f.table.Tou(k).setPicture(designPicture(QStringLiteral("frmExit")));
            f.table.img_vip(k).show();
        }
        c.dispatcher.state.OtherPlayerCount = 2;
    }
    void run(const BlockBuilder& b) { Control(c.dispatcher, message(b)); }
    // Runs a block that is to end the process; returns whether it did.
    bool ends(const BlockBuilder& b)
    {
        try {
            run(b);
        } catch (const ProcessEnded&) {
            return true;
        }
        return false;
    }
    static BlockBuilder cont(int kind, int seat = 0) { return std::move(BlockBuilder(CMD_CONTINUE).seat(seat).value(3, kind)); }
    static BlockBuilder left(const char* name, int countdown = 0)
    {
        return std::move(BlockBuilder(CMD_USER_LEFT).bytes(16, QByteArray(name)).byte(11, countdown));
    }
    FrmOtherExit* notice() { return FindFrmOtherExit(c.dispatcher); }
    QStringList line0() { return c.mainWindow.Sysmsg[0]; }
    bool panelEmpty(int p)
    {
        return f.table.Nid(p).caption().isEmpty() && f.table.Cash(p).caption().isEmpty() &&
               f.table.Level(p).caption().isEmpty() && f.table.Tou(p).picture().isNull() && !f.table.img_vip(p).isVisible() &&
               c.table.state.custom[static_cast<std::size_t>(p)].name.isEmpty() &&
               c.table.state.Detail[static_cast<std::size_t>(p)].username.isEmpty();
    }
};

TEST(TableLifeTest, ReadyMarksAndTheClearingOnceBothOthersAreReady)
{
    Life t;
    DispatchState& s = t.c.dispatcher.state;
    // A tile of the hand just played lies before the right seat.
    TileSlot& lying = t.c.table.state.custom[1].tileSlots[3];
    lying = TileSlot{.state = 2, .code = 0x25, .image = 40};
    kit::ImageItem& tile = t.f.table.MJ_Image(40);
    tile.show();
    t.run(BlockBuilder(CMD_READY).value(3, 1).bytes(16, QByteArray("right")));
    EXPECT_TRUE(t.f.table.OK(1).isVisible());
    // No seat by that name, or a seat whose name label is empty: no mark.
    t.run(BlockBuilder(CMD_READY).value(3, 1).bytes(16, QByteArray("righ")));
    t.f.table.Nid(2).setCaption(QString());
    t.run(BlockBuilder(CMD_READY).value(3, 1).bytes(16, QByteArray("left")));
    EXPECT_FALSE(t.f.table.OK(0).isVisible() || t.f.table.OK(2).isVisible());
    t.f.table.Nid(2).setCaption(QStringLiteral("左家"));
    t.run(BlockBuilder(CMD_READY).value(3, 1).bytes(16, QByteArray("left")));
    EXPECT_TRUE(t.f.table.OK(2).isVisible());
    // Before the first hand since the login the table is never cleared.
    EXPECT_FALSE(s.isTableCleared);
    EXPECT_EQ(lying.state, 2);
    EXPECT_EQ(lying.code, 0x25);
    EXPECT_TRUE(tile.isVisible());

    // Value(3) = 0 shows and hides nothing, but clears the table after a hand.
    s.hasHandStarted = 1;
    t.run(BlockBuilder(CMD_READY).value(3, 0).bytes(16, QByteArray("me")));
    EXPECT_FALSE(t.f.table.OK(0).isVisible());
    EXPECT_TRUE(t.f.table.OK(1).isVisible() && t.f.table.OK(2).isVisible());
    EXPECT_TRUE(s.isTableCleared);
    EXPECT_EQ(lying.state, SLOT_EMPTY);
    EXPECT_EQ(lying.code, 0);
    EXPECT_EQ(lying.image, -1);
    EXPECT_FALSE(tile.isVisible());
    EXPECT_EQ(t.f.AnNiu(2).pictureId(), t.c.resourceIds.AnNiuPicIds[6]);
}

TEST(TableLifeTest, CountdownPicturesRunUntilTheNextContinueMessage)
{
    Life t;
    DispatchState& s = t.c.dispatcher.state;
    TableView& v = t.f.table;
    for (int other : {1, 3}) {
        t.run(BlockBuilder(CMD_COUNTDOWN_ANIM).value(0, other));
        EXPECT_FALSE(s.isCountdownAnimOn);
        EXPECT_FALSE(v.Timer_ani.enabled());
    }
    t.run(BlockBuilder(CMD_COUNTDOWN_ANIM).value(0, 2));
    const double sx = t.c.shell.state.ScaleX, sy = t.c.shell.state.ScaleY;
    EXPECT_TRUE(s.isCountdownAnimOn);
    EXPECT_NEAR(v.Picture_ani1->left(), 458 * sx, 1);
    EXPECT_NEAR(v.Picture_ani1->top(), 370 * sy, 1);
    EXPECT_NEAR(v.Picture_ani1->width(), 111 * sx, 1);
    EXPECT_NEAR(v.Picture_ani1->height(), 133 * sy, 1);
    EXPECT_EQ(v.Timer_ani.interval(), 1500);
    for (int i = 0; i < 5; ++i)
        v.Timer_ani.fire();
    EXPECT_TRUE(v.Picture_ani3->isVisible()); // the third picture stays
    EXPECT_FALSE(v.Picture_ani1->isVisible() || v.Picture_ani2->isVisible());
    // A second one starts again from the first picture.
    t.run(BlockBuilder(CMD_COUNTDOWN_ANIM).value(0, 2));
    v.Timer_ani.fire();
    EXPECT_TRUE(v.Picture_ani1->isVisible());
    EXPECT_FALSE(v.Picture_ani3->isVisible());

    // Any continue message stops it and puts the exit dialog back to its plain question.
    FrmExit& exitDialog = LoadFrmExit(t.c.shell);
    exitDialog.Label1->hide();
    exitDialog.Label3->show();
    t.run(Life::cont(7, 7));
    EXPECT_FALSE(s.isCountdownAnimOn);
    EXPECT_FALSE(v.Timer_ani.enabled());
    EXPECT_FALSE(v.Picture_ani1->isVisible());
    EXPECT_TRUE(exitDialog.Label1->isVisible());
    EXPECT_FALSE(exitDialog.Label3->isVisible());
}

TEST(TableLifeTest, SeatingNoticeNamesTheDealerAndBringsTheTableBack)
{
    Life t;
    DispatchState& s = t.c.dispatcher.state;
    s.NewOpponentCount = 2;
    s.isContinueDue = false;
    t.c.table.state.Detail[1].username = nameOf(QStringLiteral("abcdefghij")); // 10 characters
    MinimizeMainWindow(t.f);
    const std::size_t lobbyMinimised = t.lobby.minimized.size();
    t.run(Life::cont(2, 0xF4).bytes(268, {0x78, 0x56, 0x34, 0x12}));
    EXPECT_TRUE(t.c.table.state.custom[1].isDealer);
    EXPECT_FALSE(t.c.table.state.custom[0].isDealer || t.c.table.state.custom[2].isDealer);
    EXPECT_EQ(t.f.table.lbZhuang->caption(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(t.f.table.lbZhuang->font().size, 12);
    EXPECT_EQ(t.c.connection.transport.ReconnectId, 0x12345678);
    EXPECT_EQ(s.NewOpponentCount, 0);
    EXPECT_EQ(s.LastOpponentNames[0].text(), QStringLiteral("right"));
    EXPECT_EQ(s.LastOpponentNames[1].text(), QStringLiteral("left"));
    EXPECT_TRUE(s.isContinueDue);
    EXPECT_TRUE(t.c.rewards.order.g_start_buy_flg);
    EXPECT_FALSE(IsMainWindowMinimized(t.f));
    EXPECT_EQ(t.lobby.minimized.size(), lobbyMinimised + 1);

    // Eleven characters take 9 points; with the boss key on the window stays down.
    t.c.table.state.Detail[2].username = nameOf(QStringLiteral("abcdefghijk"));
    t.c.shell.state.isBossKey = true;
    MinimizeMainWindow(t.f);
    t.run(Life::cont(2, 2));
    EXPECT_EQ(t.f.table.lbZhuang->font().size, 9);
    EXPECT_TRUE(IsMainWindowMinimized(t.f));
    EXPECT_EQ(t.lobby.minimized.size(), lobbyMinimised + 1);
}

TEST(TableLifeTest, ContinueQuestionOncePerHandThenOnlyTheWealthBadge)
{
    Life t;
    DispatchState& s = t.c.dispatcher.state;
    TableView& v = t.f.table;
    s.isContinueDue = true;
    s.isPlaying = true;
    s.GameAdUrl = QStringLiteral("http://ads.example/x.gamead");
    t.c.rewards.order.g_start_buy_flg = true;
    const double sx = t.c.shell.state.ScaleX, sy = t.c.shell.state.ScaleY;

    t.run(Life::cont(0).byte(11, 1).byte(13, 1).u32le(16, 5));
    EXPECT_FALSE(s.isContinueDue || s.isPlaying || t.c.rewards.order.g_start_buy_flg);
    EXPECT_TRUE(s.isContinueExtraStep);
    EXPECT_NEAR(v.Time_Img->left(), 752 * sx, 0.01);
    EXPECT_NEAR(v.Time_Img->top(), 430 * sy, 0.01);
    EXPECT_NEAR(v.Number->left(), 800 * sx, 0.01);
    EXPECT_NEAR(v.Number->top(), 435 * sy, 0.01);
    EXPECT_NEAR(t.f.ImgShuffle->left(), 136 * sx, 0.01);
    EXPECT_NEAR(t.f.ImgShuffle->top(), 520 * sy, 0.01);
    EXPECT_NEAR(t.f.LblShuffle->top(), 526 * sy, 0.01);
    EXPECT_TRUE(t.f.ImgShuffle->isVisible() && t.f.LblShuffle->isVisible());
    EXPECT_EQ(t.f.LblShuffle->caption(), QStringLiteral("正在随机换座中.."));
    EXPECT_TRUE(t.f.TimerShuffle.enabled());
    EXPECT_EQ(t.f.TimerShuffle.interval(), 300);
    EXPECT_TRUE(t.c.shell.state.isShuffleArmed && t.c.shell.state.isShuffling);
    EXPECT_TRUE(t.panes.calls.contains(QStringLiteral("navigate 3 http://ads.example/x.gamead")));
    EXPECT_TRUE(v.lbwealth->isVisible() && v.Imgwealth->isVisible());
    EXPECT_EQ(v.lbwealth->caption(), QStringLiteral("5"));
    EXPECT_EQ(v.lbwealth->font().size, 18);
    const double smallTop = v.lbwealth->top();

    // A second question in the same hand: the badge only.
    v.Time_Img->move(1, 1);
    t.f.ImgShuffle->move(2, 2);
    s.isPlaying = true;
    t.run(Life::cont(0).byte(13, 1).u32le(16, 300));
    EXPECT_EQ(v.Time_Img->left(), 1);
    EXPECT_EQ(t.f.ImgShuffle->left(), 2);
    EXPECT_TRUE(s.isPlaying);
    EXPECT_EQ(v.lbwealth->caption(), QStringLiteral("300"));
    EXPECT_EQ(v.lbwealth->font().size, 13);
    EXPECT_NEAR(v.lbwealth->top() - smallTop, 6 * sy - 2 * sx, 0.01);
    // A multiplier above the signed range is held at its top; none hides the badge.
    t.run(Life::cont(0).u32le(16, 0x80000001u));
    EXPECT_EQ(s.isWealthMutiple, 2147483647);
    t.run(Life::cont(0));
    EXPECT_FALSE(v.lbwealth->isVisible() || v.Imgwealth->isVisible());

    // The next hand: byte 11 = 0 leaves the extra step, Value(2) = 0 only places the display.
    Life u;
    u.c.dispatcher.state.isContinueDue = true;
    u.c.dispatcher.state.isContinueExtraStep = false;
    u.run(Life::cont(0));
    EXPECT_FALSE(u.c.dispatcher.state.isContinueExtraStep);
    EXPECT_TRUE(u.c.shell.state.isShuffleArmed);
    EXPECT_FALSE(u.f.ImgShuffle->isVisible() || u.c.shell.state.isShuffling);
}

TEST(TableLifeTest, ASpectatorsContinueQuestionMovesNothing)
{
    Life t(true);
    ASSERT_TRUE(t.c.connection.commandLine.isSpectator);
    t.c.dispatcher.state.isContinueDue = true;
    t.f.table.Time_Img->move(1, 1);
    t.run(Life::cont(0).byte(11, 1).byte(13, 1).u32le(16, 5));
    EXPECT_FALSE(t.c.dispatcher.state.isContinueDue);
    EXPECT_FALSE(t.c.dispatcher.state.isContinueExtraStep);
    EXPECT_EQ(t.f.table.Time_Img->left(), 1);
    EXPECT_FALSE(t.c.shell.state.isShuffleArmed || t.f.ImgShuffle->isVisible());
    EXPECT_EQ(t.f.table.lbwealth->caption(), QStringLiteral("5"));
}

TEST(TableLifeTest, PlayerExitOfAnotherSeatShowsTheNoticeAndEmptiesTheSeat)
{
    // Own seat, the seats that stay, and the position that left.
    struct Case {
        std::uint8_t own;
        int seatByte;
        int position;
    };
    for (const Case k : {Case{1, 5, 2}, Case{2, 3, 2}, Case{1, 0, 1}}) {
        SCOPED_TRACE(k.seatByte);
        Life t;
        const std::array<std::uint8_t, 3> bits = k.own == 1 ? std::array<std::uint8_t, 3>{1, 4, 2}
                                                            : std::array<std::uint8_t, 3>{2, 1, 4};
        t.seat(bits);
        // The line is written after the 2-second wait.
        t.fp.clock.midnightSeconds = 9 * 3600 + 5 * 60 + 5.5;
        t.c.shell.state.isAutoStartArmed = true;
        DispatchState& s = t.c.dispatcher.state;
        s.isSpeakBoxOn = true;
        s.isPlaying = true;
        s.isTableCleared = true;
        const QString nick = t.c.table.state.Detail[static_cast<std::size_t>(k.position)].username.text();
        t.run(Life::cont(1, k.seatByte));
        ASSERT_NE(t.notice(), nullptr);
        EXPECT_TRUE(t.notice()->isVisible());
        EXPECT_EQ(t.notice()->Label1->caption(), QStringLiteral("玩家") + nick + QStringLiteral("退出了游戏！游戏结束！"));
        EXPECT_EQ(t.fp.waits.sleeps, std::vector<int>{2000});
        EXPECT_TRUE(t.panelEmpty(k.position));
        EXPECT_FALSE(t.panelEmpty(3 - k.position));
        // The line was written before the record lost the name.
        EXPECT_EQ(t.line0(), QStringList{nick + QStringLiteral("退出了游戏！ 9:5:7")});
        EXPECT_EQ(s.OtherPlayerCount, 1);
        EXPECT_FALSE(s.isTableCleared || s.isPlaying || s.isSpeakBoxOn || t.c.shell.state.isAutoStartArmed);
        EXPECT_TRUE(t.c.results.windows.Hero().isVisible());
        // User id, tag and voice stay with the emptied detail.
        const UserDetail& u = t.c.table.state.Detail[static_cast<std::size_t>(k.position)];
        EXPECT_EQ(u.tag, QStringLiteral("T"));
        EXPECT_EQ(u.voiceset, QStringLiteral("27"));
        EXPECT_EQ(u.userid, 100 + k.position);
        EXPECT_EQ(u.gold, 0);

        // The same seat again: the count does not fall below the players there are.
        t.run(Life::cont(1, k.seatByte));
        t.run(Life::cont(1, k.seatByte));
        EXPECT_EQ(s.OtherPlayerCount, 1);
    }
}

TEST(TableLifeTest, PlayerExitThatIsIgnoredOrEndsTheClient)
{
    {
        // Seven or more: everyone stays, or flag bits.
        Life t;
        t.run(Life::cont(1, 7));
        t.run(Life::cont(1, 0x85));
        EXPECT_EQ(t.notice(), nullptr);
        EXPECT_FALSE(t.panelEmpty(2));
    }
    {
        // After a departure every seat bit is 0: an exit that maps to position 0 is another's.
        Life t;
        t.seat({0, 0, 0});
        t.run(Life::cont(1, 6));
        EXPECT_EQ(t.fp.process.endCalls, 0);
        EXPECT_EQ(t.notice(), nullptr);
    }
    {
        // The own seat: the plug-in told, the socket closed, the window unloaded; no lobby.
        Life t;
        t.c.plugin.state.PropState = 1;
        const int closes = t.socket.closeCalls;
        const std::size_t restored = t.lobby.restored.size();
        EXPECT_TRUE(t.ends(Life::cont(1, 6)));
        EXPECT_GT(t.socket.closeCalls, closes);
        EXPECT_EQ(t.c.plugin.state.PropState, 0);
        EXPECT_EQ(t.lobby.restored.size(), restored);
        EXPECT_EQ(t.notice(), nullptr);
    }
    {
        // The plug-in's end-of-hand display under way: the score sheet shuts it down later.
        Life t;
        t.c.plugin.state.PropState = 1;
        t.c.plugin.state.Prop_SheetPhase = 1;
        t.run(Life::cont(1, 5));
        EXPECT_TRUE(t.c.plugin.state.Prop_ExitDeferred);
        EXPECT_EQ(t.c.plugin.state.PropState, 1);
    }
    {
        // A spectator sees the notice, then the box, then the end.
        Life t(true);
        t.seat({1, 4, 2});
        EXPECT_TRUE(t.ends(Life::cont(1, 5)));
        ASSERT_NE(t.notice(), nullptr);
        ASSERT_FALSE(t.fp.messageBox.shown.empty());
        EXPECT_EQ(t.fp.messageBox.shown.back().text, QStringLiteral("有用户退出，旁观结束！"));
        EXPECT_TRUE(t.panelEmpty(2));
    }
}

TEST(TableLifeTest, CoinShortageOfOthersNamesThemAndStays)
{
    struct Case {
        std::uint8_t own;
        int seatByte;
        QString line;
        std::vector<int> emptied;
    };
    const std::vector<Case> cases{
        {1, 5, QStringLiteral("玩家左家金币不够，退出游戏！"), {2}},
        {1, 1, QStringLiteral("玩家左家，右家金币不够，退出游戏！"), {1, 2}},
        // The seats are unknown until the next set-up: position 0 is never named, and no
        // record holds a short seat.
        {0, 6, QStringLiteral("金币不够，退出游戏！"), {}},
        {0, 5, QStringLiteral("玩家左家金币不够，退出游戏！"), {}},
        {1, 0xF5, QStringLiteral("玩家左家金币不够，退出游戏！"), {2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seatByte);
        Life t;
        if (k.own == 0)
            t.seat({0, 0, 0});
        t.c.shell.state.isAutoStartArmed = true;
        t.c.dispatcher.state.isSpeakBoxOn = true;
        const int closes = t.socket.closeCalls;
        t.run(Life::cont(3, k.seatByte));
        EXPECT_EQ(t.line0(), QStringList{k.line});
        for (int p = 1; p <= 2; ++p)
            EXPECT_EQ(t.panelEmpty(p), std::find(k.emptied.begin(), k.emptied.end(), p) != k.emptied.end()) << p;
        EXPECT_EQ(t.c.dispatcher.state.OtherPlayerCount, 2 - static_cast<int>(k.emptied.size()));
        EXPECT_EQ(t.notice(), nullptr);
        EXPECT_EQ(t.socket.closeCalls, closes);
        EXPECT_FALSE(t.c.shell.state.isAutoStartArmed || t.c.dispatcher.state.isSpeakBoxOn);
        EXPECT_TRUE(t.c.rewards.jade.ScorePending);
    }
    {
        // A minimised window arms no Score window; a nibble of 8 or more is no set of seats.
        Life t;
        MinimizeMainWindow(t.f);
        t.run(Life::cont(3, 5));
        EXPECT_FALSE(t.c.rewards.jade.ScorePending);
        Life u;
        const QStringList before = u.line0();
        u.run(Life::cont(3, 0x0C));
        EXPECT_EQ(u.line0(), before);
        EXPECT_FALSE(u.panelEmpty(1) || u.panelEmpty(2));
    }
}

// Between hands the stay at the table goes on: the continue question, the seating notice and
// the notices about other seats leave the right to reconnect as the login reply gave it, so
// a link lost in any later hand is reconnected. Only the own seat's coin shortage (below)
// and leaving take it away.
TEST(TableLifeTest, TheNoticesBetweenHandsKeepTheRightToReconnect)
{
    struct Case {
        const char* notice;
        int kind;
        int seatByte;
    };
    for (const Case k : {Case{"continue question", 0, 0}, Case{"seating notice", 2, 1}, Case{"another's exit", 1, 5},
                         Case{"others short", 3, 5}}) {
        SCOPED_TRACE(k.notice);
        Life t;
        PumpState& pump = t.c.connection.pump;
        pump.g_bCanRecon = true;
        pump.isInGame = true;
        pump.isLinkWatch = true;
        pump.TimerBong.setEnabled(true);
        t.socket.st = sck::Connected;
        t.run(Life::cont(k.kind, k.seatByte));
        t.run(BlockBuilder(CMD_HAND_START).seat(1).values({3, 4, 2, 5}));
        EXPECT_TRUE(pump.g_bCanRecon);
        EXPECT_TRUE(pump.isLinkWatch && pump.TimerBong.enabled());
        // The link drops in the next hand: the hidden reconnect window takes over.
        t.socket.st = sck::Closed;
        for (int i = 0; i < 3; ++i)
            TimerBong_Timer(t.c.connection);
        EXPECT_TRUE(t.c.connection.reconnect.isLoaded);
        EXPECT_FALSE(t.c.connection.reconnect.isVisible);
        EXPECT_EQ(t.fp.process.endCalls, 0);
    }
}

TEST(TableLifeTest, OwnCoinShortageTellsThePlayerAndClosesTheLink)
{
    struct Case {
        std::uint8_t own;
        int seatByte;
        int changeRoom;
        QString notice;
    };
    const std::vector<Case> cases{
        {1, 6, 0, QStringLiteral("您的金币不够，请领取低保或充值后继续游戏！")},
        {1, 6, 1, QStringLiteral("您的金币不够，请更换房间或充值后继续游戏！")},
        {2, 0, 2, QStringLiteral("玩家右家，左家以及您的金币不够，请更换房间或充值后继续游戏！")},
        {2, 0, 0, QStringLiteral("玩家右家，左家以及您的金币不够，请领取低保或充值后继续游戏！")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.notice.toStdString());
        Life t;
        t.seat(k.own == 1 ? std::array<std::uint8_t, 3>{1, 4, 2} : std::array<std::uint8_t, 3>{2, 1, 4});
        DispatchState& s = t.c.dispatcher.state;
        PumpState& pump = t.c.connection.pump;
        pump.g_bCanRecon = true;
        pump.isLinkWatch = true;
        pump.TimerBong.setEnabled(true);
        pump.TimerKeepAlive.setEnabled(true);
        s.isWealthMutiple = 2;
        s.SeatWealthMultipliers = {50, 300, 120, 0};
        const int closes = t.socket.closeCalls;
        t.run(Life::cont(3, k.seatByte).value(1, k.changeRoom));
        ASSERT_NE(t.notice(), nullptr);
        EXPECT_EQ(t.notice()->Label1->caption(), k.notice);
        EXPECT_TRUE(t.panelEmpty(1) && t.panelEmpty(2));
        EXPECT_TRUE(s.LastOpponentNames[0].isEmpty() && s.LastOpponentNames[1].isEmpty());
        EXPECT_EQ(s.OtherPlayerCount, 0);
        EXPECT_GT(t.socket.closeCalls, closes);
        EXPECT_FALSE(pump.g_bCanRecon || pump.isLinkWatch || pump.TimerBong.enabled() || pump.TimerKeepAlive.enabled());
        EXPECT_TRUE(pump.isStoppedInTick);
        // The badge keeps the own multiplier, in the sizes of this notice, where it stood.
        EXPECT_EQ(s.SeatWealthMultipliers, (std::array<std::int32_t, 4>{50, 0, 0, 0}));
        EXPECT_EQ(t.f.table.lbwealth->caption(), QStringLiteral("50"));
        EXPECT_EQ(t.f.table.lbwealth->font().size, t.c.shell.state.ScaleX < 1 ? 15 : 16);
        EXPECT_TRUE(t.f.table.Imgwealth->isVisible());
        EXPECT_FALSE(s.isPlaying || s.isTableCleared);
    }
    {
        // A match table keeps its keep-alive.
        Life t;
        t.c.tournament.state.G_MatchType = 2;
        t.c.connection.pump.TimerKeepAlive.setEnabled(true);
        t.run(Life::cont(3, 6));
        EXPECT_TRUE(t.c.connection.pump.TimerKeepAlive.enabled());
    }
}

// The leave-table notice shows its longest texts whole, names of 16 GBK bytes included: the
// ink of the notice on the window is all the ink its text makes when nothing cuts it.
TEST(TableLifeTest, TheLeaveTableNoticeShowsItsLongestTextsWhole)
{
    const QString wide = QStringLiteral("WWWWWWWWWWWWWWWW"); // 16 bytes, as wide as a name gets
    struct Case {
        QString right, left;
        BlockBuilder block;
        std::optional<bool> designSize; // whether the notice keeps the design font
        const char* shot;
    };
    const std::vector<Case> cases{
        {QStringLiteral("欧阳雀友天下无双"), QStringLiteral("司马李四王五赵六"), Life::cont(3, 0).value(1, 1), false,
         "leave-table-notice.png"},
        {wide, wide, Life::cont(3, 0).value(1, 1), false, nullptr},
        {QStringLiteral("李四"), QStringLiteral("欧阳雀友天下无双"), Life::cont(1, 5), true, nullptr},
        {QStringLiteral("李四"), wide, Life::cont(1, 5), std::nullopt, nullptr},
        {QStringLiteral("王五"), QStringLiteral("李四"), Life::cont(3, 6).value(1, 0), true, nullptr},
    };
    for (const Case& k : cases) {
        Life t;
        t.c.table.state.Detail[1].username = UserName::fromText(k.right);
        t.c.table.state.Detail[2].username = UserName::fromText(k.left);
        t.run(k.block);
        ASSERT_NE(t.notice(), nullptr);
        const kit::LabelItem& label = *t.notice()->Label1;
        SCOPED_TRACE(label.caption().toStdString());
        if (k.designSize)
            EXPECT_EQ(label.shownFont().size == 14.25, *k.designSize) << label.shownFont().size;
        EXPECT_GE(label.shownFont().size, 9);

        const auto ink = [](const QImage& img, const QRect& r) {
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += qRed(img.pixel(x, y)) > 160 && qGreen(img.pixel(x, y)) > 160;
            return n;
        };
        const QImage shot = t.notice()->surface()->grab().toImage();
        // Down to the buttons: the text the window shows.
        const int shown = ink(shot, QRect(int(label.left()), int(label.top()), int(label.width()), 120 - int(label.top())));
        // The same label with room for any number of lines.
        kit::Window free(QStringLiteral("free"), kit::Unit::Pixel);
        free.setGeometry(0, 0, label.width() * 15, 400 * 15);
        kit::LabelItem& whole = free.create<kit::LabelItem>(QStringLiteral("whole"));
        whole.setGeometry(0, 0, label.width(), 400);
        whole.setFont(label.shownFont());
        whole.setForeColor(label.foreColor());
        whole.setAlignment(kit::Align::Center);
        whole.setBackColor(QColor(92, 52, 26));
        whole.setCaption(label.caption());
        const QImage all = free.surface()->grab().toImage();
        const int needed = ink(all, all.rect());
        EXPECT_GT(needed, 0);
        EXPECT_NEAR(shown, needed, needed / 50);
        if (k.shot && !qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR"))
            shot.save(qEnvironmentVariable("CPQ_SHOT_DIR") + QLatin1Char('/') + QLatin1String(k.shot));
    }
}

TEST(TableLifeTest, UserLeftEmptiesTheSeatAndStartsTheContinueCountdown)
{
    Life t;
    DispatchState& s = t.c.dispatcher.state;
    TableView& v = t.f.table;
    t.fp.clock.midnightSeconds = 9 * 3600 + 5 * 60 + 7;
    s.isContinueDue = true;
    s.AnNiuLocked[2] = true;
    s.isPlaying = true;
    s.isWealthMutiple = 2;
    s.SeatWealthMultipliers = {300, 250, 120, 0};
    s.LastOpponentNames = {nameOf("right"), nameOf("left"), UserName()};
    t.c.connection.pump.TimerKeepAlive.setEnabled(false);
    t.run(BlockBuilder(CMD_COUNTDOWN_ANIM).value(0, 2));

    t.run(Life::left("left", 0));
    EXPECT_TRUE(t.panelEmpty(2));
    EXPECT_FALSE(t.panelEmpty(1));
    EXPECT_EQ(t.c.table.state.Detail[2].loginname.text(), QStringLiteral("left"));
    EXPECT_EQ(t.line0(), QStringList{QStringLiteral("左家退出了游戏 9:5:7")});
    EXPECT_TRUE(t.c.mainWindow.Sysmsg[1].isEmpty());
    EXPECT_TRUE(s.LastOpponentNames[1].isEmpty());
    EXPECT_EQ(s.LastOpponentNames[0].text(), QStringLiteral("right"));
    EXPECT_EQ(s.SeatWealthMultipliers, (std::array<std::int32_t, 4>{300, 250, 0, 0}));
    EXPECT_EQ(v.lbwealth->caption(), QStringLiteral("250"));
    EXPECT_EQ(v.lbwealth->font().size, 13);
    for (const PlayerRecord& r : t.c.table.state.custom)
        EXPECT_EQ(r.seat, 0);
    EXPECT_FALSE(s.AnNiuLocked[2] || s.isPlaying || s.isCountdownAnimOn);
    EXPECT_TRUE(s.isContinueDue);
    EXPECT_TRUE(t.c.shell.state.isAutoStartArmed);
    EXPECT_EQ(v.Number->caption(), QStringLiteral("15"));
    EXPECT_TRUE(v.Number->isVisible() && v.Time_Img->isVisible());
    EXPECT_TRUE(t.c.connection.pump.TimerKeepAlive.enabled());
    EXPECT_EQ(s.OtherPlayerCount, 1);

    // A second departure repeats the countdown; with the boss key on it shows 0.
    t.run(Life::left("right", 1));
    EXPECT_EQ(v.Number->caption(), QStringLiteral("10"));
    EXPECT_EQ(t.c.connection.pump.CountdownSeconds, 10);
    t.c.shell.state.isBossKey = true;
    t.run(Life::left("nobody", 1));
    EXPECT_EQ(v.Number->caption(), QStringLiteral("0"));
    EXPECT_EQ(s.OtherPlayerCount, 0);
}

TEST(TableLifeTest, UserLeftNamesAndWhoTheyMatch)
{
    {
        // The own account name ends the client without a word.
        Life t;
        EXPECT_TRUE(t.ends(Life::left("me")));
        EXPECT_TRUE(t.fp.messageBox.shown.empty());
        EXPECT_TRUE(t.lobby.restored.empty());
    }
    {
        // The shift flag: 0x62 stands for "a"; both positions holding the name are emptied.
        Life t;
        t.c.table.state.custom[1].name = nameOf(QStringLiteral("ab"));
        t.c.table.state.custom[2].name = nameOf(QStringLiteral("ab"));
        t.run(BlockBuilder(CMD_USER_LEFT).byte(8, 1).bytes(16, {0x62, 0x62}));
        EXPECT_TRUE(t.panelEmpty(1) && t.panelEmpty(2));
    }
    {
        // A shifted 0 is no character: the empty name matches no seat, not even the own.
        Life t;
        t.c.table.state.custom[0].name.clear();
        t.c.table.state.custom[1].name.clear();
        t.c.dispatcher.state.isContinueDue = true;
        t.run(BlockBuilder(CMD_USER_LEFT).byte(8, 1).byte(16, 0));
        EXPECT_EQ(t.fp.process.endCalls, 0);
        EXPECT_EQ(t.c.dispatcher.state.OtherPlayerCount, 2);
        EXPECT_TRUE(t.c.shell.state.isAutoStartArmed); // the later steps still run
    }
    {
        // The plug-in hears of each emptied position (its restart is the plug-in host's).
        Life t;
        PluginState& ps = t.c.plugin.state;
        ps.PropState = 1;
        std::vector<int> cleared;
        ps.ClearUser = [&](std::int16_t k) { cleared.push_back(k); };
        t.run(Life::left("left"));
        t.run(Life::left("right"));
        EXPECT_EQ(cleared, (std::vector<int>{2, 1}));
    }
    {
        // A spectator: the seat is emptied, then the box and the end.
        Life t(true);
        t.seat({1, 4, 2});
        EXPECT_TRUE(t.ends(Life::left("left")));
        EXPECT_TRUE(t.panelEmpty(2));
        ASSERT_FALSE(t.fp.messageBox.shown.empty());
        EXPECT_EQ(t.fp.messageBox.shown.back().text, QStringLiteral("有用户退出，旁观结束！"));
    }
}

TEST(TableLifeTest, ExitNoticeTextsAndTheLeaveTableWindow)
{
    // Byte 16 = 0: an empty text; 200 bytes without a 0: the whole of them; a lead byte at
    // 215 takes byte 216 as its trail.
    QByteArray letters(200, 'x');
    QByteArray tail(199, 'y');
    tail += gbk::encode(QStringLiteral("局"));
    struct Case {
        QByteArray bytes;
        QString text;
    };
    for (const Case& k : {Case{QByteArray(), QString()}, Case{letters, QString::fromLatin1(letters)},
                          Case{tail, QString::fromLatin1(tail.left(199)) + QStringLiteral("局")}}) {
        Life t;
        t.run(BlockBuilder(CMD_EXIT_NOTICE).bytes(16, k.bytes).bytes(216 + (k.bytes.size() > 200 ? 1 : 0), QByteArray("zz")));
        ASSERT_NE(t.notice(), nullptr);
        EXPECT_EQ(t.notice()->Label1->caption(), k.text);
    }

    Life t;
    DispatchState& s = t.c.dispatcher.state;
    s.isSpeakBoxOn = true;
    t.c.shell.state.isAutoStartArmed = true;
    t.run(BlockBuilder(CMD_EXIT_NOTICE).gbk(16, QStringLiteral("游戏结束")));
    EXPECT_EQ(t.fp.waits.sleeps, (std::vector<int>{2000, 2000}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(t.f.table.Tou(i).picture().isNull());
    EXPECT_TRUE(s.isLeavePending);
    EXPECT_FALSE(s.isSpeakBoxOn || s.isPlaying || s.isTableCleared || t.c.shell.state.isAutoStartArmed);
    EXPECT_TRUE(t.c.connection.pump.isStoppedInTick);
    EXPECT_FALSE(t.c.connection.pump.TimerBong.enabled());

    // Cancel: the table stays, the next new-game press leaves.
    s.isLeavePending = false;
    t.notice()->imgCancel->mouse.click();
    EXPECT_TRUE(s.isLeavePending);
    EXPECT_EQ(t.notice(), nullptr);

    // OK with the lobby there: minimised, the lobby back, the client stays.
    t.run(BlockBuilder(CMD_EXIT_NOTICE).gbk(16, QStringLiteral("游戏结束")));
    const std::size_t restored = t.lobby.restored.size();
    t.notice()->imgOK->mouse.click();
    EXPECT_EQ(t.notice(), nullptr);
    EXPECT_TRUE(IsMainWindowMinimized(t.f));
    EXPECT_EQ(t.lobby.restored.size(), restored + 1);
    EXPECT_EQ(t.fp.process.endCalls, 0);

    // OK with the lobby gone: the end.
    Life u;
    u.run(BlockBuilder(CMD_EXIT_NOTICE).gbk(16, QStringLiteral("游戏结束")));
    u.lobby.removeWindow(DefaultLobbyTitle);
    EXPECT_THROW(u.notice()->imgOK->mouse.click(), ProcessEnded);
}

} // namespace
} // namespace cpq::test
