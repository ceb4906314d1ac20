// The dispatcher's one table: where every command number goes with the plug-in running and
// not, the echo stamp, the fatal path, the turn-prompt reset and the seats' positions.
#include "StartupFixture.h"

#include "connection/Decoder.h"
#include "connection/Rings.h"
#include "dispatch/Handlers.h"
#include "media/Utility.h"
#include "dispatch/TurnPrompt.h"
#include "media/PictureLoad.h"
#include "protocol/Commands.h"
#include "support/Blocks.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace cpq::test {

// A started client at a connected table, with helpers that put a block through the decoder
// and the dispatcher.
struct DispatchFixture : TableFixture {
    // Entries are appended in arrival order, so tests compare whole sequences. The echo-stamp test
    // reuses this list to hold the first stamp byte each handler saw, not command numbers.
    std::vector<int> toPlugin;     // commands the plug-in's Rec_MSG received
    std::vector<int> toMatch;      // commands the tournament channel received
    std::vector<int> toRoster;     // commands the roster decoder received

    DispatchFixture()
    {
        load(playerLine());
        socket.peerAccepts();
        c.connection.transport.isProxyDone = true;
        c.plugin.state.Rec_MSG = [this](const Packet& raw) { toPlugin.push_back(raw[packet::CmdLow]); };
        // Rows hold no captures. The table test compares them with ==, as plain function pointers,
        // so these recorders reach the fixture through the static spy() pointer, while the plug-in
        // entry can capture this.
        c.dispatcher.rows[CMD_MATCH_ROSTER] = [](Dispatcher&, const Message& m) {
            spy().toRoster.push_back(m.info.cmd);
        };
        for (int k = 72; k <= 99; ++k)
            c.dispatcher.rows[static_cast<std::size_t>(k)] = [](Dispatcher&, const Message& m) {
                spy().toMatch.push_back(m.info.cmd);
            };
        // Set last, after every recorder is in place. Only one fixture may be live at a time: the
        // tests that loop build each new fixture after the previous one's destructor has reset the
        // pointer to null.
        current() = this;
    }
    ~DispatchFixture() { current() = nullptr; }

    static DispatchFixture*& current()
    {
        static DispatchFixture* f = nullptr;
        return f;
    }
    static DispatchFixture& spy() { return *current(); }

    // Feeds one packet of PacketSize bytes to the transport and takes back exactly one message. If
    // either step fails, the EXPECTs record it and an empty Message comes back, so the test goes
    // on and reports every number.
    Message decode(const Packet& p)
    {
        EXPECT_EQ(AppendArrival(c.connection.transport, p.data(), PacketSize), Arrival::Stored);
        std::optional<Message> m = ReceiveMessage(c.connection);
        EXPECT_TRUE(m.has_value());
        return m.value_or(Message{});
    }
    void dispatch(const Packet& p) { Control(c.dispatcher, decode(p)); }
};

namespace {

using Rows = std::vector<int>;

// Inclusive at both ends, and empty when from exceeds to, so range(72, 99) gives 28 numbers.
Rows range(int from, int to)
{
    Rows r;
    for (int k = from; k <= to; ++k)
        r.push_back(k);
    return r;
}

// The numbers the dispatcher has no row for.
Rows withoutRow()
{
    // With 0, 12 and 14 these parts come to 202 numbers. The 54 listed in the table test make up
    // the other numbers from 0 to 255, so the two together cover every byte value.
    Rows r{0, 12, 14};
    for (const Rows& part : {range(24, 28), range(30, 43), range(48, 71), range(100, 255)})
        r.insert(r.end(), part.begin(), part.end());
    return r;
}

TEST(CommandTable, EveryNumberHasItsRow)
{
    // Numbers 10 and 11 share one handler, and 44 and 45 map to OnToPlugin as their own rows
    // rather than by fallback.
    const std::vector<std::pair<int, Handler>> rows = {
        {1, OnDeal},           {2, OnDiscard},         {3, OnPlayerName},      {4, OnHandStart},
        {5, OnDraw},           {6, OnOperationPrompt}, {7, OnOperation},       {8, OnPiao},
        {9, OnHandSettle},     {10, OnShowHandPrompt}, {11, OnShowHandPrompt}, {13, OnCountdownAnim},
        {15, OnRevealHand},    {16, OnContinue},       {17, OnHandResult},     {18, OnLogin},
        {19, OnChat},          {20, OnUserInfo},       {21, OnUserLeft},       {22, OnExitNotice},
        {23, OnReady},         {29, OnReconnectReply}, {44, OnToPlugin},       {45, OnToPlugin},
        {46, OnPropsScore},    {47, OnMatchRoster},
    };
    for (const auto& [cmd, h] : rows)
        EXPECT_EQ(HandlerFor(cmd), h) << cmd;
    for (int k = 72; k <= 99; ++k)
        EXPECT_EQ(HandlerFor(k), OnMatchChannel) << k;
    for (int k : withoutRow())
        EXPECT_EQ(HandlerFor(k), OnToPlugin) << k;
    // Numbers outside 0 to 255 fall back to OnToPlugin, like the numbers without a row.
    EXPECT_EQ(HandlerFor(-1), OnToPlugin);
    EXPECT_EQ(HandlerFor(256), OnToPlugin);
}

TEST(DispatchRouting, ThePluginGetsWhatHasNoRowOnlyWhileItRuns)
{
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        DispatchFixture t;
        t.c.plugin.state.PropState = running ? 1 : 0;
        Rows sent = withoutRow();
        // Numbers 44 and 45 forward through their own rows. Number 46 both forwards and marks the
        // score as announced, so all three reach the plug-in only while it runs.
        sent.insert(sent.end(), {44, 45, 46});
        for (int k : sent)
            t.dispatch(BlockBuilder(k).packet());
        Rows expected = running ? sent : Rows{};
        EXPECT_EQ(t.toPlugin, expected);
        // Prop_ScoreAnnounced stays false while the plug-in is stopped, so 46 changes nothing
        // then.
        EXPECT_EQ(t.c.plugin.state.Prop_ScoreAnnounced, running);
        EXPECT_TRUE(t.toMatch.empty());
        EXPECT_TRUE(t.toRoster.empty());
    }
}

TEST(DispatchRouting, RosterAndTournamentAlwaysReachTheirDecodersNeverThePlugin)
{
    // 0, -1 and 2 are all values other than 1, so none of them counts as a running plug-in, and
    // routing to the roster and tournament decoders must not depend on it.
    for (const int state : {0, -1, 2}) {
        SCOPED_TRACE(state);
        DispatchFixture t;
        t.c.plugin.state.PropState = static_cast<std::int16_t>(state);
        // The step is 25 only at 47, jumping to 72, then 1 up to 99, so the numbers sent are 47
        // and 72 to 99.
        for (int k = 47; k <= 99; k += (k == 47 ? 25 : 1))
            t.dispatch(BlockBuilder(k).packet());
        EXPECT_EQ(t.toRoster, Rows{47});
        EXPECT_EQ(t.toMatch, range(72, 99));
        EXPECT_TRUE(t.toPlugin.empty());
    }
}

TEST(DispatchRouting, TheRosterStopsTheKeepAliveAtAMatchTableAndTheChannelsWithoutBranchDoNothing)
{
    DispatchFixture t;
    // The real table comes back, so the roster and channel handlers themselves run. The plug-in
    // recorder stays in place to catch anything they forward.
    t.c.dispatcher.rows = DefaultCommandTable();
    t.c.plugin.state.PropState = 1;
    // The keep-alive stops for the roster only at a match table.
    t.c.connection.pump.TimerKeepAlive.setEnabled(true);
    t.dispatch(BlockBuilder(CMD_MATCH_ROSTER).packet());
    EXPECT_TRUE(t.c.connection.pump.TimerKeepAlive.enabled());
    t.c.tournament.state.G_MatchType = 2;
    t.dispatch(BlockBuilder(CMD_MATCH_ROSTER).packet());
    EXPECT_FALSE(t.c.connection.pump.TimerKeepAlive.enabled());
    // Each block carries four bytes at offset 16. These channels must neither forward to the
    // plug-in nor raise a message box.
    for (int k : {76, 84, 96, 97, 98, 99})
        t.dispatch(BlockBuilder(k).bytes(16, {1, 2, 3, 4}).packet());
    EXPECT_TRUE(t.toPlugin.empty());
    EXPECT_TRUE(t.fp.messageBox.shown.empty());
}

TEST(EchoStamp, SetBeforeTheHandlerByEveryNumberBut19_29And71To99)
{
    DispatchFixture t;
    for (int k = 0; k <= 255; ++k) {
        SCOPED_TRACE(k);
        // Every row records the stamp at the moment its handler runs, which shows whether the
        // dispatcher stamps before or after calling the row.
        t.c.dispatcher.rows[static_cast<std::size_t>(k)] = [](Dispatcher& d, const Message&) {
            DispatchFixture::spy().toPlugin.push_back(d.link.transport.EchoStamp[0]);
        };
        // Reset to 0xEE 0xEE on every pass, so a kept stamp is told apart from the 0x12 0x34 the
        // block carries.
        t.c.connection.transport.EchoStamp = {0xEE, 0xEE};
        t.toPlugin.clear();
        t.dispatch(BlockBuilder(k).stamp(0x12, 0x34).packet());
        const bool keeps = k == 19 || k == 29 || (k >= 71 && k <= 99);
        const std::array<std::uint8_t, 2> want = keeps ? std::array<std::uint8_t, 2>{0xEE, 0xEE}
                                                       : std::array<std::uint8_t, 2>{0x12, 0x34};
        EXPECT_EQ(t.c.connection.transport.EchoStamp, want);
        // Exactly one call per number shows the dispatcher called the row for all 256 numbers,
        // including those it keeps the stamp for.
        ASSERT_EQ(t.toPlugin.size(), 1u);
        EXPECT_EQ(t.toPlugin[0], want[0]); // the handler already sees it
    }
}

// A row that fails half-way: the fatal path, and nothing after the fault runs.
bool g_afterFault = false;

TEST(DispatchFatalPath, AFaultShowsFailControlRestoresTheLobbyAndEnds)
{
    struct Case {
        const char* what;
        Handler row;
    };
    const Case cases[] = {
        {"internal error",
         [](Dispatcher& d, const Message&) {
             at(d.table.state.custom, 7);
             g_afterFault = true;
         }},
        {"standard exception",
         [](Dispatcher&, const Message&) {
             throw std::runtime_error("x");
             g_afterFault = true;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DispatchFixture t;
        // Reset for each case, since one global flag serves both cases.
        g_afterFault = false;
        t.c.dispatcher.rows[CMD_OPERATION_PROMPT] = k.row;
        const Message m = t.decode(BlockBuilder(CMD_OPERATION_PROMPT).seat(1).packet());
        // Cleared after decoding, so the check below counts only the lobby restore that the fatal
        // path makes.
        t.lobby.restored.clear();
        EXPECT_THROW(Control(t.c.dispatcher, m), ProcessEnded);
        EXPECT_FALSE(g_afterFault);
        ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
        // The text carries the command number, 6 for the operation prompt, followed by a trailing
        // space.
        EXPECT_EQ(t.fp.messageBox.shown[0].text, QStringLiteral("fail control 6 "));
        EXPECT_EQ(t.fp.messageBox.shown[0].title, QStringLiteral("翠屏雀"));
        // Only the low four bits, the button set, are compared, so other style bits may be
        // present.
        EXPECT_EQ(t.fp.messageBox.shown[0].style & 0x0F, mb::OkOnly);
        EXPECT_EQ(t.lobby.restored, std::vector<WindowHandle>{t.lobbyWindow});
        EXPECT_EQ(t.fp.process.endCalls, 1);
    }
}

TEST(DispatchFatalPath, TheProcessSeamsOwnEndPassesThrough)
{
    DispatchFixture t;
    // The handler ends the process itself with code 3. That ProcessEnded must leave Control
    // unchanged, with no message box and no second call to end.
    t.c.dispatcher.rows[CMD_OPERATION_PROMPT] = [](Dispatcher& d, const Message&) { d.platform.process->end(3); };
    const Message m = t.decode(BlockBuilder(CMD_OPERATION_PROMPT).packet());
    try {
        Control(t.c.dispatcher, m);
        ADD_FAILURE() << "the process did not end";
    } catch (const ProcessEnded& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_TRUE(t.fp.messageBox.shown.empty());
    EXPECT_EQ(t.fp.process.endCalls, 1);
}

TEST(TurnPromptReset, PutsTheTurnAtRest)
{
    DispatchFixture t;
    TableView& v = t.f.table;
    PumpState& p = t.c.connection.pump;
    ClaimsState& cl = t.c.claims.state;
    // Before: a prompt in full swing.
    p.isShowHandCountdown = p.isTurnCountdown = true;
    cl.isShowHandPending = cl.isDiscardAllowed = cl.isTipShown = cl.frmAnDaoVisible = true;
    t.c.dispatcher.state.isPiaoPrompt = true;
    // The countdown is mid-run, 2 of 6 seconds left. The reset sets CountdownSeconds back to
    // CountdownStart.
    p.CountdownStart = 6;
    p.CountdownSeconds = 2;
    for (kit::ImageItem* i : {v.Time_Img, v.img_tip, v.imgPiao, v.imgNoPiao})
        i->show();
    v.Number->show();
    for (int i = 1; i <= 5; ++i) {
        v.Operation(i).show();
        v.Operation(i).setEnabled(true);
        LoadResGif(145, PictureResourceType, v.Operation(i)); // a lit picture
    }

    TurnPromptReset(t.c.dispatcher);

    EXPECT_FALSE(p.isShowHandCountdown || p.isTurnCountdown);
    EXPECT_FALSE(cl.isShowHandPending || cl.isDiscardAllowed || cl.isTipShown || cl.frmAnDaoVisible);
    EXPECT_FALSE(t.c.dispatcher.state.isPiaoPrompt);
    EXPECT_EQ(p.CountdownSeconds, 6);
    for (kit::ImageItem* i : {v.Time_Img, v.img_tip, v.imgPiao, v.imgNoPiao})
        EXPECT_FALSE(i->isVisible());
    EXPECT_FALSE(v.Number->isVisible());
    // The rest pictures for buttons 1 to 5 step by 3 from 144, so button 3 goes back to 150.
    const int pictures[] = {144, 147, 150, 153, 156};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(v.Operation(i).isVisible()) << i;
        EXPECT_FALSE(v.Operation(i).isEnabled()) << i;
        EXPECT_EQ(v.Operation(i).picture().resourceId, pictures[i - 1]) << i;
    }
}

// The reset hides img_tip only through the isTipShown flag. An img_tip shown while the flag is
// false stays visible.
TEST(TurnPromptReset, LeavesAnImgTipAloneThatNoTipFlagOwns)
{
    DispatchFixture t;
    t.f.table.img_tip->show();
    t.c.claims.state.isTipShown = false;
    TurnPromptReset(t.c.dispatcher);
    EXPECT_TRUE(t.f.table.img_tip->isVisible());
}

TEST(RelativePosition, OwnBitsAgainstSeatNibbles)
{
    // Rows: own seat bit 1, 2, 4, 0; columns: the seat nibble 1, 2, 4, 8, 0.
    const int own[] = {1, 2, 4, 0};
    const int seat[] = {1, 2, 4, 8, 0};
    // Own 0 gives the same row as own 1, and seat nibbles 8 and 0 give the same column as 1. For
    // example, own 2 against seat 4 gives 2.
    const int want[4][5] = {
        {0, 2, 1, 0, 0},
        {1, 0, 2, 1, 1},
        {2, 1, 0, 2, 2},
        {0, 2, 1, 0, 0},
    };
    // Each mismatch reports both inputs, so a failure names its cell of the table.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(RelativePosition(static_cast<std::uint8_t>(own[i]), static_cast<std::uint8_t>(seat[j])), want[i][j])
                << own[i] << " " << seat[j];
    // The high nibble of a seat byte is not part of the seat.
    EXPECT_EQ(RelativePosition(1, 0x24), 1);
}

} // namespace
} // namespace cpq::test
