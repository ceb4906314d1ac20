// The exit dialog: what it shows when it loads, and the orderly leave of its OK button.
#include "support/Names.h"
#include "StartupFixture.h"

#include "shell/FrmExit.h"
#include "shell/MainFormEvents.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// Label2, the warning, shows only for a playing seat that is not a spectator. The background
// picture is missing only while shuffling.
TEST(FrmExitTest, LoadShowsTheWarningAndBackgroundThatFitTheTable)
{
    struct Case {
        bool playing, spectator, shuffling;
        bool warning, background;
    };
    for (const Case& k : {Case{true, false, false, true, true}, Case{true, true, false, false, true},
                          Case{false, false, false, false, true}, Case{false, false, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << k.playing << k.spectator << k.shuffling);
        // A fresh fixture for each case, so one case's flags cannot carry into the next.
        TableFixture t;
        t.c.dispatcher.state.isPlaying = k.playing;
        t.c.connection.commandLine.isSpectator = k.spectator;
        t.c.shell.state.isShuffling = k.shuffling;
        FrmExit& w = ShowFrmExit(t.c.shell);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.width(), 4800);
        EXPECT_EQ(w.height(), 2730);
        EXPECT_EQ(w.Label2->isVisible(), k.warning);
        EXPECT_TRUE(w.Label1->isVisible());
        EXPECT_FALSE(w.Label3->isVisible());
        EXPECT_EQ(!w.picture().isNull(), k.background);
    }
}

// The client is logged in and connected first, so a sent block or a dropped connection would show
// here.
TEST(FrmExitTest, CancelOnlyClosesTheDialog)
{
    TableFixture t;
    t.load(t.playerLine());
    t.socket.peerAccepts();
    ShowFrmExit(t.c.shell);
    FrmExit_pbCancel_Click(t.c.shell);
    EXPECT_EQ(FindFrmExit(t.c.shell), nullptr);
    EXPECT_TRUE(t.socket.sent.empty());
    EXPECT_EQ(t.socket.state(), sck::Connected);
    EXPECT_FALSE(t.c.tournament.state.isLeaving);
}

TEST(FrmExitTest, ConfirmWithTheLobbyLeavesTheClientMinimisedAndEmpty)
{
    TableFixture t;
    t.load(t.playerLine());
    t.socket.peerAccepts();
    // The own seat, 4, must come back at byte 6 of the leave block, which has command 16 at byte
    // 3.
    t.c.table.state.custom[0].seat = 4;
    t.c.table.state.custom[1].name = nameOf(QStringLiteral("邻座"));
    // A filled slot, checked after the leave to show that the per-hand reset ran.
    t.c.table.state.custom[0].tileSlots[0] = {1, 0x41, 5};
    ShowFrmExit(t.c.shell);
    const qint64 before = t.fp.clock.ms;
    FrmExit_pbCloseMe_Click(t.c.shell);

    // The fake clock advances with the waits the leave makes. With the plug-in stopped, the total
    // stays under 500 ms.
    EXPECT_LT(t.fp.clock.ms - before, 500) << "without the plug-in there is no extra wait";
    ASSERT_EQ(t.socket.sent.size(), 1u);
    EXPECT_EQ(t.socket.sent[0][3], 16);
    EXPECT_EQ(t.socket.sent[0][6], 4);
    EXPECT_EQ(t.socket.state(), sck::Closed);
    EXPECT_TRUE(t.c.tournament.state.isLeaving);
    EXPECT_TRUE(IsMainWindowMinimized(t.f));
    EXPECT_EQ(t.lobby.restored, std::vector<WindowHandle>{t.lobbyWindow});
    EXPECT_EQ(FindFrmExit(t.c.shell), nullptr);
    EXPECT_TRUE(t.c.table.state.custom[1].name.isEmpty());
    // The per-hand reset empties the slots; their codes wait for the next table clearing.
    EXPECT_EQ(t.c.table.state.custom[0].tileSlots[0].state, SLOT_EMPTY);
    EXPECT_EQ(t.c.table.state.custom[0].tileSlots[0].image, -1);
    // With the lobby present, the client minimises instead of ending the process.
    EXPECT_EQ(t.fp.process.endCalls, 0);
}

TEST(FrmExitTest, ConfirmWithTheLobbyGoneEndsAfterTheLeaveMessage)
{
    TableFixture t;
    t.load(t.playerLine());
    t.socket.peerAccepts();
    t.c.table.state.custom[0].seat = 1;
    // With no lobby window, the leave block still goes out first, and then the process ends.
    t.lobby.removeWindow(DefaultLobbyTitle);
    ShowFrmExit(t.c.shell);
    EXPECT_THROW(FrmExit_pbCloseMe_Click(t.c.shell), ProcessEnded);
    ASSERT_EQ(t.socket.sent.size(), 1u);
    EXPECT_EQ(t.socket.sent[0][3], 16);
    EXPECT_TRUE(t.lobby.restored.empty());
}

TEST(FrmExitTest, ThePlugInIsToldBeforeTheLeaveMessage)
{
    TableFixture t;
    t.load(t.playerLine());
    t.socket.peerAccepts();
    std::vector<std::string> calls;
    t.c.plugin.state.PropState = 1;
    // Records how many blocks had been sent at the moment of the call, which proves the plug-in
    // hears of the leave before the leave block goes out.
    t.c.plugin.state.UpdataMyProp = [&](bool v) {
        calls.push_back(std::string("UpdataMyProp ") + (v ? "1" : "0") + " sent " + std::to_string(t.socket.sent.size()));
    };
    t.c.plugin.state.InitExit = [&](std::int16_t code) { calls.push_back("InitExit " + std::to_string(code)); };
    ShowFrmExit(t.c.shell);
    const qint64 before = t.fp.clock.ms;
    FrmExit_pbCloseMe_Click(t.c.shell);
    EXPECT_EQ(calls, (std::vector<std::string>{"UpdataMyProp 0 sent 0", "InitExit 0"}));
    // The two waits add up: 250 ms for the plug-in, then 400 ms for the leave message.
    EXPECT_GT(t.fp.clock.ms - before, 650) << "0.25 s for the plug-in, then 0.4 s for the leave message";
}

} // namespace
} // namespace cpq::test
