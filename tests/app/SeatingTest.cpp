// Players arriving at the table: the player name messages (3) and the user-information
// messages (20) through the dispatcher, on a laid-out main window.
#include "support/Names.h"
#include "app/StartupFixture.h"
#include "dispatch/Handlers.h"
#include "dispatch/Seating.h"
#include "shell/MainFormEvents.h"
#include "protocol/Blocks.h"
#include "protocol/Commands.h"
#include "support/Blocks.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace cpq::test {
namespace {

// Defaults for one user-information record. Each test overrides only the fields it checks, using
// designated initializers, so an unnamed field keeps these values: login and nick "li", avatar
// "m1", sex 1, 12000 gold and title 新手.
struct User {
    int seat = 0;
    QByteArray login = "li";
    QString nick = QStringLiteral("li");
    QByteArray avatar = "m1";
    int sex = 1;
    std::uint64_t gold = 12000;
    int vip = 0;
    QString tag;
    int ready = 0;
    std::uint32_t wealth = 0;
    int dice = 0;
    int noProps = 0;
    std::uint64_t userid = 0;
    QString title = QStringLiteral("新手");
};

// Builds a command-20 block at fixed byte offsets. The nick sits at 16, the avatar at 48, the sex
// at 64 and the gold as little-endian u64 at 96. The title sits at 112, the login at 168, the tag
// at 184, ready at 208 and vip at 209. The userid is a u64 at 226, wealth a u32 at 234, dice at
// 238 and the no-props flag at 255.
Packet userBlock(const User& u)
{
    BlockBuilder b(20);
    b.seat(u.seat).gbk(16, u.nick).bytes(48, u.avatar).byte(64, u.sex).u64le(96, u.gold).gbk(112, u.title);
    b.bytes(168, u.login).gbk(184, u.tag).byte(208, u.ready).byte(209, u.vip).u64le(226, u.userid);
    b.u32le(234, u.wealth).byte(238, u.dice).byte(255, u.noProps);
    return b.packet();
}

// One recorded SetUserinfo call. The defaulted == lets a test compare a whole call, argument by
// argument, against a single expected value.
struct Call {
    QString username, loginname;
    std::int16_t seat, pos;
    bool vip;
    int sex;
    QString tag, avatar;
    bool operator==(const Call&) const = default;
};

// Drives the seating handlers directly through Control(), with no socket. Hooks and plug-in
// callbacks record what the handlers do, so tests can check those calls alongside the visible
// table.
class SeatingTest : public ::testing::Test {
protected:
    TableFixture t;
    // These references bind into t, so they must stay declared after t; members are initialised in
    // declaration order.
    Client& c = t.c;
    Dispatcher& d = t.c.dispatcher;
    TableView& v = t.c.form.table;
    // Seats passed to the showSeatDraw hook, one entry per seat draw.
    std::vector<int> seatDraws;
    // The plug-in's calls, when a test gives it an object.
    std::vector<std::tuple<int, bool, std::optional<std::int16_t>>> recStates;
    // SetUserinfo arguments, copied before the recorder overwrites its by-value parameters.
    std::vector<Call> userinfos;
    std::vector<int> clearUsers;
    std::vector<int> exits;
    // What SetUserinfo returns. Setting it to false makes the plug-in refuse the user.
    bool acceptUsers = true;

    void load(const QString& line)
    {
        // The seat-draw hook is installed after loading, the same order the integration test uses.
        t.load(line);
        d.hooks.showSeatDraw = [this](int seat) { seatDraws.push_back(seat); };
    }
    void SetUp() override
    {
        // Own name "abc" in custom[0] is what names() matches against. It is also the name the
        // placement cases expect to survive at position 0.
        load(t.playerLine());
        c.table.state.custom[0].name = nameOf("abc");
    }

    // The plug-in object with recorders that scribble on their arguments.
    void givePlugin(std::int16_t state)
    {
        // Marks a plug-in object as present and sets its state. PropState 0 and 1 behave
        // differently in the keep-alive test's ClearUser check.
        PluginState& p = c.plugin.state;
        p.isPropObjSet = true;
        p.PropState = state;
        p.rec_state = [this](std::int16_t kind, bool flag, std::optional<std::int16_t> pos) {
            recStates.emplace_back(kind, flag, pos);
            // Assigns to the by-value copy only. PlugInNotices checks that this changes nothing
            // the handler keeps.
            pos = 99;
        };
        p.SetUserinfo = [this](const UserName& user, const UserName& login, std::int16_t seat, std::int16_t pos,
                               bool vip, std::uint8_t sex, QString tag, QString avatar) {
            userinfos.push_back({user.text(), login.text(), seat, pos, vip, sex, tag, avatar});
            // The writes land on local copies. Later records must still report the real tag,
            // avatar, seat and position.
            tag = avatar = "scribbled";
            seat = pos = 77;
            return acceptUsers;
        };
        p.ClearUser = [this](std::int16_t pos) { clearUsers.push_back(pos); };
        p.InitExit = [this](std::int16_t code) { exits.push_back(code); };
    }

    // Wraps a raw block in a Message and passes it through the dispatcher's Control entry point.
    void deliver(const Packet& raw, int seatField = -1)
    {
        Message m;
        m.raw = raw;
        m.info.cmd = raw[packet::CmdLow];
        // The seat normally comes from the low nibble of the block's seat byte. A test can instead
        // force any value, such as 15 or 0x12 (18 after the uint8 cast), while the raw byte says
        // something else.
        m.info.seat = static_cast<std::uint8_t>(seatField >= 0 ? seatField : raw[packet::Seat] & 0x0F);
        Control(d, m);
    }
    void user(const User& u, int seatField = -1) { deliver(userBlock(u), seatField); }
    // The name block carries only the seat. The name for each seat is read from the transport's
    // SeatNames, which names() fills beforehand.
    void playerName(int seat) { deliver(BlockBuilder(CMD_PLAYER_NAME).seat(seat).packet()); }
    // The three player name messages with these names at seat indexes 0, 1, 2.
    void names(const std::array<QString, 3>& n)
    {
        // SeatNames index i is sent as seat bit 1<<i, which is why the three messages go to seats
        // 1, 2 and 4.
        for (std::size_t i = 0; i < 3; ++i)
            c.connection.transport.SeatNames[i] = nameOf(n[i]);
        for (int seat : {1, 2, 4})
            playerName(seat);
    }
    // Seat 15 (abc), then li and wang as newcomers.
    void seatThree()
    {
        // The own record arrives at seat field 15, with vip 2 and tag VIP. The next two have seat
        // 0 and count as newcomers; after them OtherPlayerCount reads 2.
        user({.seat = 15, .login = "abc", .nick = "abc", .vip = 2, .tag = "VIP"});
        user({.seat = 0, .login = "li", .nick = "li"});
        user({.seat = 0, .login = "wang", .nick = "wang", .avatar = "w3", .sex = 0});
    }
};

TEST_F(SeatingTest, PlayerNamesSettleTheSeatsAtTheThird)
{
    struct Case {
        std::array<QString, 3> names;
        std::array<std::uint8_t, 3> bits;
        std::array<QString, 3> custom;
    } cases[] = {
        {{"li", "abc", "wang"}, {2, 1, 4}, {"abc", "li", "wang"}},
        {{"abc", "li", "wang"}, {1, 4, 2}, {"abc", "wang", "li"}},
        {{"li", "wang", "abc"}, {4, 2, 1}, {"abc", "wang", "li"}},
        {{"abc", "abc", "wang"}, {2, 1, 4}, {"abc", "abc", "wang"}}, // the higher index wins
    };
    // The own name's index gives custom[0] the bit 1<<index. custom[1] takes the index before it,
    // cyclically, and custom[2] the one after. In case 2, abc is at index 0, so custom[1] is wang
    // at index 2 with bit 4, and custom[2] is li with bit 2. In case 4, abc appears twice, and
    // index 1 wins, giving bit 2.
    for (const Case& k : cases) {
        names(k.names);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(c.table.state.custom[j].seat, k.bits[j]) << k.names[0].toStdString() << " " << j;
            EXPECT_EQ(c.table.state.custom[j].name.text(), k.custom[j]);
        }
        // The third message settles the seats and zeroes the count, but counting stays switched
        // on.
        EXPECT_EQ(d.state.SeatInfoCount, 0);
        EXPECT_TRUE(d.state.isSeatInfoCounting);
        // Restores the own name before the next case, so each case is matched against the same own
        // name.
        c.table.state.custom[0].name = nameOf("abc");
    }

    // No match keeps the seats; the new-game button is locked with its picture all the same.
    names({"x", "y", "z"});
    // The values left by the last case (abc at custom[1] with bit 1) stay unchanged.
    EXPECT_EQ(c.table.state.custom[1].seat, 1);
    EXPECT_EQ(c.table.state.custom[1].name.text(), "abc");
    EXPECT_TRUE(d.state.AnNiuLocked[2]);
    EXPECT_EQ(c.form.AnNiu(2).pictureId(), 107);

    // A fourth message starts a new count; the marks and the dealer go at every message.
    v.OK(1).show();
    c.table.state.custom[2].isDealer = true;
    // With counting switched off, the next name message starts a fresh count at 1 instead of
    // adding to the old one.
    d.state.isSeatInfoCounting = false;
    playerName(1);
    EXPECT_EQ(d.state.SeatInfoCount, 1);
    EXPECT_TRUE(d.state.isSeatInfoCounting);
    EXPECT_FALSE(v.OK(1).isVisible());
    EXPECT_FALSE(c.table.state.custom[2].isDealer);
}

TEST_F(SeatingTest, PlayerNamesStopTheKeepAliveOfANormalTableOnlyAndClearTheRunningPlugIn)
{
    // Returns whether the keep-alive timer survives one name message. Only a non-spectator at
    // match type 1 has it stopped; a spectator, or match type 2, keeps it running.
    auto keepAliveAfterName = [&](bool spectator, int matchType) {
        c.connection.commandLine.isSpectator = spectator;
        c.tournament.state.G_MatchType = static_cast<std::int16_t>(matchType);
        c.connection.pump.TimerKeepAlive.setEnabled(true);
        playerName(1);
        return c.connection.pump.TimerKeepAlive.enabled();
    };
    EXPECT_FALSE(keepAliveAfterName(false, 1));
    EXPECT_TRUE(keepAliveAfterName(true, 1));
    EXPECT_TRUE(keepAliveAfterName(false, 2));

    givePlugin(0);
    // Zeroes the count so the three messages that follow form one full count and settle the seats.
    d.state.SeatInfoCount = 0;
    names({"li", "abc", "wang"});
    EXPECT_TRUE(clearUsers.empty());
    givePlugin(1);
    names({"li", "abc", "wang"});
    // With PropState 1, ClearUser is called for positions 1 and 2 only. With PropState 0, it is
    // not called at all.
    EXPECT_EQ(clearUsers, (std::vector<int>{1, 2}));
}

TEST_F(SeatingTest, PlacementOfARecord)
{
    struct Case {
        std::uint8_t own;
        int seatField;
        int pos;
        // fills means the account name and the detail are written at pos. The seat-name panel at
        // pos is checked separately, below.
        bool fills; // writes the account name and the detail at pos
    } cases[] = {
        {1, 2, 2, true}, {1, 4, 1, true}, {1, 8, 0, false}, {0, 1, 0, false}, {0, 2, 2, true},
        {0, 4, 1, true}, {2, 0x12, 2 /* seat 2 = own: no panel */, false}, {1, 3, 0, false}, {1, 15, 0, true},
    };
    // Traced examples: with own bit 1, field 2 lands at position 2 and field 4 at position 1.
    // Fields 8 and 3 are not placed. Field 15 is the own record at position 0. Field 0x12 arrives
    // as 18 and is not placed either.
    for (const Case& k : cases) {
        for (int p = 0; p < 3; ++p) {
            // Each case starts with only the own name at position 0 and no captions. A stray write
            // at any position then shows up as a mismatch.
            c.table.state.custom[p].name = nameOf(p == 0 ? "abc" : "");
            c.table.state.Detail[p] = UserDetail{};
            v.Nid(p).setCaption(QString());
        }
        c.table.state.custom[0].seat = k.own;
        // Locked before every record. Only seat field 15 clears it, as the check after the loop
        // requires.
        d.state.AnNiuLocked[2] = true;
        user({.seat = 0, .login = "zz", .nick = "zz"}, k.seatField);
        const bool ownSeat = k.seatField == 0x12;
        for (int p = 0; p < 3; ++p) {
            const bool hit = k.fills && p == k.pos;
            EXPECT_EQ(c.table.state.custom[p].name.text(), hit ? "zz" : (p == 0 ? "abc" : ""))
                << int(k.own) << "/" << k.seatField << " at " << p;
            EXPECT_EQ(c.table.state.Detail[p].loginname.text(), hit ? "zz" : "");
            // Records that are not placed still fill the panel at position 0. Only the own-seat
            // value 0x12 leaves every panel empty.
            const bool panel = !ownSeat && p == k.pos;
            EXPECT_EQ(v.Nid(p).caption().isEmpty(), !panel) << int(k.own) << "/" << k.seatField << " at " << p;
        }
        EXPECT_EQ(d.state.AnNiuLocked[2], k.seatField != 15);
    }

    // Newcomers fill 1, then 2; a third overwrites 1.
    for (int p = 0; p < 3; ++p)
        v.Nid(p).setCaption(QString());
    // Newcomers with seat 0 take position 1, then 2, then 1 again. The count reaches 3, and the
    // third overwrites n1.
    d.state.OtherPlayerCount = 0;
    for (const char* name : {"n1", "n2", "n3"})
        user({.seat = 0, .login = name, .nick = name});
    EXPECT_EQ(c.table.state.custom[1].name.text(), "n3");
    EXPECT_EQ(c.table.state.custom[2].name.text(), "n2");
    EXPECT_EQ(d.state.OtherPlayerCount, 3);
}

TEST_F(SeatingTest, TheOwnSeatRecordLeavesThePanelAndTellsThePlugIn)
{
    // A first parse of the own record, at field 15, fills Detail[0] and the panel. The next record
    // is then checked against these values.
    user({.seat = 15, .login = "abc", .nick = "abc", .gold = 500, .vip = 1, .tag = "T"});
    c.table.state.custom[0].seat = 2;
    const QString caption = v.Nid(0).caption();
    givePlugin(1);
    // Once the own seat bit is known (2), a record at that seat is not parsed into the detail or
    // the panel. It still reaches the plug-in with the stored name, tag and avatar, at position 0.
    user({.seat = 2, .login = "abc", .nick = "other", .gold = 9, .wealth = 4});
    EXPECT_EQ(c.table.state.Detail[0].username.text(), "abc") << "not parsed again";
    EXPECT_EQ(v.Nid(0).caption(), caption);
    EXPECT_EQ(recStates.size(), 2u) << "the position notice only";
    ASSERT_EQ(userinfos.size(), 1u);
    EXPECT_EQ(userinfos[0], (Call{"abc", "abc", 2, 0, false, 1, "T", "m1"}));
    EXPECT_FALSE(v.Tou(0).isVisible());
    EXPECT_FALSE(v.Tou(0).isEnabled());
    // The wealth figure comes from this second record (4), even though the rest of it is ignored.
    EXPECT_EQ(v.lbwealth->caption(), "4");

    // No coins: no call, the avatar stays.
    v.Tou(0).show();
    v.Tou(0).setEnabled(true);
    // With zero stored gold, SetUserinfo is skipped and the avatar is left visible.
    c.table.state.Detail[0].gold = 0;
    user({.seat = 2, .login = "abc"});
    EXPECT_EQ(userinfos.size(), 1u);
    EXPECT_TRUE(v.Tou(0).isVisible());
}

TEST_F(SeatingTest, TheSecondOpponentStartsTheTableOnce)
{
    // The window is minimized first, so the test can see the handler restore it.
    MinimizeMainWindow(c.form);
    const std::size_t minimized = t.lobby.minimized.size();
    user({.seat = 15, .login = "abc", .nick = "abc"});
    user({.seat = 0, .login = "li", .nick = "li"});
    EXPECT_EQ(t.lobby.minimized.size(), minimized);
    EXPECT_FALSE(d.state.isTableCleared);
    d.state.isSeatInfoCounting = true;
    // Preset to show that starting the table resets the name count to 0.
    d.state.SeatInfoCount = 2;
    c.mainWindow.Sysmsg[0] = QStringList{"old"};
    // The second newcomer restores the main window and minimizes the lobby window once. It also
    // sets isTableCleared and replaces system message 0, and no seat draw happens.
    user({.seat = 0, .login = "wang", .nick = "wang"});
    EXPECT_FALSE(IsMainWindowMinimized(c.form));
    ASSERT_EQ(t.lobby.minimized.size(), minimized + 1);
    EXPECT_EQ(t.lobby.minimized.back(), t.lobbyWindow);
    EXPECT_TRUE(d.state.isTableCleared);
    EXPECT_EQ(c.mainWindow.Sysmsg[0], QStringList{"游戏将在15秒内开始"});
    EXPECT_EQ(d.state.SeatInfoCount, 0) << "the reset cancels this message's count";
    EXPECT_TRUE(seatDraws.empty());

    // A third newcomer does none of it.
    MinimizeMainWindow(c.form);
    // Cleared so that only a new table start could set it again.
    d.state.isTableCleared = false;
    user({.seat = 0, .login = "zhao", .nick = "zhao"});
    EXPECT_TRUE(IsMainWindowMinimized(c.form));
    EXPECT_EQ(t.lobby.minimized.size(), minimized + 1);
    EXPECT_FALSE(d.state.isTableCleared);
}

TEST_F(SeatingTest, ReadyMarks)
{
    c.table.state.custom[0].seat = 1;
    v.OK(2).show();
    // With own bit 1, seat 2 is position 2. A ready byte of 0 leaves the OK mark as it was.
    user({.seat = 2, .login = "li", .ready = 0});
    EXPECT_TRUE(v.OK(2).isVisible()) << "a byte other than 1 leaves the mark";
    // Seat 4 is position 1. A ready byte of 1 shows its mark, but clears nothing while no hand has
    // started.
    user({.seat = 4, .login = "wang", .ready = 1});
    EXPECT_TRUE(v.OK(1).isVisible());
    EXPECT_FALSE(d.state.isTableCleared) << "no hand played yet";

    // After a hand has started, a ready record clears the table and puts picture 107 back on the
    // new-game button.
    d.state.hasHandStarted = 1;
    c.form.AnNiu(2).clearPicture();
    user({.seat = 4, .login = "wang", .ready = 1});
    EXPECT_TRUE(d.state.isTableCleared);
    EXPECT_EQ(c.form.AnNiu(2).pictureId(), 107);
}

TEST_F(SeatingTest, SeatPanels)
{
    c.table.state.custom[0].seat = 1;
    struct Avatar {
        const char* code;
        int picture;
    } avatars[] = {{"m1", 191}, {"m10", 200}, {"w1", 401}, {"w10", 410}, {"m11", 191}, {"w11", 401}, {"w0", 200}, {"m0", 191}};
    for (const Avatar& a : avatars) {
        user({.seat = 2, .login = "li", .nick = "abc", .avatar = a.code});
        EXPECT_EQ(v.Tou(2).pictureId(), a.picture) << a.code;
        // The index is the picture minus 191 below 400, or minus 391 above it. So w10 (410) gives
        // 19, m10 (200) gives 9 and w0 (200) gives 9. The same index goes to the score window tag
        // and the history entry.
        const QString index = QString::number(a.picture < 400 ? a.picture - 191 : a.picture - 391);
        EXPECT_EQ(c.results.windows.Score().Tou(2).tag, index);
        EXPECT_EQ(c.results.HistoryPlayers[2].PicIndex, index);
        EXPECT_EQ(c.results.HistoryPlayers[2].name.text(), "abc");
        EXPECT_EQ(c.results.windows.Hero().Tou(2).pictureId(), a.picture);
    }
    // The name caption is "[tag] nick", with empty brackets when there is no tag. Gold is printed
    // in full with 金币 appended, even at 10^15.
    EXPECT_EQ(v.Nid(2).caption(), "[] abc");
    EXPECT_EQ(v.Cash(2).caption(), "12000金币");
    EXPECT_EQ(v.Level(2).caption(), "新手");
    user({.seat = 2, .login = "li", .gold = 1000000000000000ULL});
    EXPECT_EQ(v.Cash(2).caption(), "1000000000000000金币");

    const QColor colours[] = {{128, 255, 255}, {112, 245, 137}, {2, 101, 237}, {255, 255, 0},
                              {235, 36, 36},   {181, 46, 238},  {255, 132, 0}};
    // Each VIP record zeroes the animation ticks. Levels 1..6 also show badge 906+4*level (level 2
    // gives 914) and restart the animation at frame 1. Level 0 hides the badge and leaves frame 3
    // alone.
    for (int level = 0; level <= 6; ++level) {
        c.table.state.VipAnimFrame[1] = 3;
        c.table.state.VipAnimTicks[1] = 5;
        user({.seat = 4, .login = "wang", .vip = level});
        EXPECT_EQ(v.Nid(1).foreColor(), colours[level]) << level;
        EXPECT_EQ(v.img_vip(1).isVisible(), level > 0);
        EXPECT_EQ(c.table.state.VipAnimTicks[1], 0);
        if (level > 0) {
            EXPECT_EQ(v.img_vip(1).pictureId(), 906 + 4 * level);
            EXPECT_EQ(c.table.state.VipAnimFrame[1], 1);
            EXPECT_TRUE(c.table.state.isVipAnimOn);
        } else {
            EXPECT_EQ(c.table.state.VipAnimFrame[1], 3);
        }
    }
    // Level 7 has no colour or badge of its own. The badge is hidden and the name keeps the
    // level-6 colour set just before.
    user({.seat = 4, .login = "wang", .vip = 7});
    EXPECT_FALSE(v.img_vip(1).isVisible());
    EXPECT_EQ(v.Nid(1).foreColor(), colours[6]) << "level 7 keeps the colour";

    // Roster labels only for a player the roster names.
    c.form.match.lbl_score(1).setCaption("s");
    user({.seat = 4, .login = "wang"});
    EXPECT_EQ(c.form.match.lbl_score(1).caption(), "s");
    // The score and rank labels change only once MatchRoster holds an entry with the player's
    // login name.
    c.tournament.state.MatchRoster[1] = {nameOf("wang"), 340, 2};
    user({.seat = 4, .login = "wang"});
    EXPECT_EQ(c.form.match.lbl_score(1).caption(), "340");
    EXPECT_EQ(c.form.match.lbl_sort(1).caption(), "2");
}

// The two multiplier badges read "财富加倍 ×" and "骰子加倍 ×": the gold words of the art end
// in a × (the last glyph mirrors onto itself both ways), and the figure the table writes
// beside the badge stands after it without touching the art's words.
TEST_F(SeatingTest, TheBadgesFigureStandsAfterTheirTimesSign)
{
    // Own bit 1 and zeroed multipliers, so the own record's wealth of 8 sets up the wealth badge.
    c.table.state.custom[0].seat = 1;
    d.state.SeatWealthMultipliers = {0, 0, 0, 0};
    user({.seat = 15, .login = "abc", .wealth = 8});
    // A hand-start message built in place, with four values and byte 18 set. After it, the loop
    // requires both badges and their figures to be visible.
    OnHandStart(d, [] {
        Message m;
        m.raw = BlockBuilder(4).seat(1).values({3, 4, 2, 5}).byte(18, 1).packet();
        m.info.cmd = 4;
        m.info.seat = 1;
        m.info.Value = {3, 4, 2, 5};
        return m;
    }());
    struct Case {
        kit::ImageItem* badge;
        kit::LabelItem* figure;
        const char* shot;
    };
    for (const Case& k : {Case{v.Imgwealth, v.lbwealth, "badge-wealth.png"},
                          Case{v.imgBeishu, v.lblDifen, "badge-dice.png"}}) {
        SCOPED_TRACE(k.shot);
        ASSERT_TRUE(k.badge->isVisible() && k.figure->isVisible());
        // Converted to ARGB32 so that qAlpha and the colour channels can be read per pixel.
        const QImage art = k.badge->picture().image().convertToFormat(QImage::Format_ARGB32);
        const auto gold = [](QRgb p) { return qAlpha(p) > 128 && qRed(p) > 180 && qGreen(p) > 140 && qBlue(p) < 140; };
        // The figure as the table paints it, in the badge's pixels.
        QImage figure(art.size() + QSize(80, 0), QImage::Format_ARGB32);
        figure.fill(Qt::transparent);
        {
            QPainter p(&figure);
            // Moves the painter to the badge's top-left, so the label's pixels line up with the
            // art's pixel columns.
            p.translate(-k.badge->pixelRect().topLeft());
            k.figure->paint(p);
        }
        // words ends as the rightmost column holding gold, and figureFrom as the leftmost painted
        // column of the figure.
        int words = -1, figureFrom = figure.width(), overlaps = 0;
        std::vector<bool> column(static_cast<std::size_t>(art.width()));
        for (int x = 0; x < figure.width(); ++x)
            for (int y = 0; y < art.height(); ++y) {
                const bool f = qAlpha(figure.pixel(x, y)) > 128;
                const bool w = x < art.width() && gold(art.pixel(x, y));
                if (f)
                    figureFrom = std::min(figureFrom, x);
                if (w) {
                    words = std::max(words, x);
                    column[static_cast<std::size_t>(x)] = true;
                }
                // Counts pixels that are both gold art and figure. Any overlap means the figure
                // covers the badge's words.
                overlaps += f && w;
            }
        EXPECT_EQ(overlaps, 0);
        ASSERT_GE(words, 0);
        EXPECT_LT(words, figureFrom);
        // The last glyph: the columns of gold after the last empty column before `words`.
        int from = words;
        // Walks left from the last gold column while the previous column also has gold. from ends
        // at the first column of the last connected run, which is the last glyph.
        while (from > 0 && column[static_cast<std::size_t>(from - 1)])
            --from;
        int top = art.height(), bottom = -1;
        for (int y = 0; y < art.height(); ++y)
            for (int x = from; x <= words; ++x)
                if (gold(art.pixel(x, y)))
                    top = std::min(top, y), bottom = std::max(bottom, y);
        // Crops that glyph to the rows where it has gold, so the shape comparisons ignore empty
        // margins.
        const QImage glyph = art.copy(from, top, words - from + 1, bottom - top + 1);
        // How much of the two shapes is shared, at the best offset of up to a pixel (a glyph's
        // strokes need not sit symmetrically on the pixel grid).
        const auto sameShape = [&gold](const QImage& a, const QImage& b) {
            const auto at = [&gold](const QImage& i, int x, int y) { return i.valid(x, y) && gold(i.pixel(x, y)); };
            double best = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int both = 0, either = 0;
                    for (int y = -1; y <= a.height(); ++y)
                        for (int x = -1; x <= a.width(); ++x) {
                            both += at(a, x, y) && at(b, x + dx, y + dy);
                            either += at(a, x, y) || at(b, x + dx, y + dy);
                        }
                    best = std::max(best, either > 0 ? double(both) / either : 0.0);
                }
            return best;
        };
        // The glyph must be wider than 5 pixels. It must also match its horizontal mirror, its
        // vertical mirror and its 90-degree rotation above 0.6, as the shape of a × does.
        EXPECT_GT(glyph.width(), 5);
        EXPECT_GT(sameShape(glyph, glyph.mirrored(true, false)), 0.6);
        EXPECT_GT(sameShape(glyph, glyph.mirrored(false, true)), 0.6);
        EXPECT_GT(sameShape(glyph, glyph.transformed(QTransform().rotate(90))), 0.6);
        if (!qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR")) {
            // The capture area is padded 4 pixels on each side and 60 on the right, so it includes
            // the figure beside the badge.
            const QRect r = k.badge->pixelRect().toAlignedRect().adjusted(-4, -4, 60, 4);
            c.form.show();
            c.form.Pic1->surface()->grab(r).save(qEnvironmentVariable("CPQ_SHOT_DIR") + QLatin1Char('/') + QLatin1String(k.shot));
        }
    }
}

TEST_F(SeatingTest, WealthLabels)
{
    // With own bit 1, seat 4 is position 1 and seat 2 is position 2. The stored multipliers are
    // indexed by position.
    c.table.state.custom[0].seat = 1;
    d.state.SeatWealthMultipliers = {0, 0, 0, 0};
    user({.seat = 15, .login = "abc", .wealth = 3});
    user({.seat = 4, .login = "li", .wealth = 5});
    user({.seat = 2, .login = "wang", .wealth = 8});
    EXPECT_EQ(v.lbwealth->caption(), "3");
    EXPECT_TRUE(v.lbwealth->isVisible());
    EXPECT_TRUE(v.Imgwealth->isVisible());
    EXPECT_TRUE(v.lbfont(1).isVisible());
    EXPECT_TRUE(v.lbfont(2).isVisible());
    EXPECT_EQ(v.lbwealth->font().size, 18);
    // In the full layout, the figure sits 54 pixels right of and 2 below the badge, in an 18-point
    // font.
    EXPECT_DOUBLE_EQ(v.lbwealth->left(), v.Imgwealth->left() + 54);
    EXPECT_DOUBLE_EQ(v.lbwealth->top(), v.Imgwealth->top() + 2);

    // Multiplier 0 hides picture and label and keeps the entries; byte 238 shows lbfont(0).
    user({.seat = 15, .login = "abc", .wealth = 0, .dice = 1});
    EXPECT_FALSE(v.lbwealth->isVisible());
    EXPECT_FALSE(v.Imgwealth->isVisible());
    EXPECT_TRUE(v.lbfont(0).isVisible());
    EXPECT_TRUE(v.lbfont(1).isVisible());
    EXPECT_EQ(d.state.SeatWealthMultipliers, (std::array<std::int32_t, 4>{3, 5, 8, 0}));
    // With the own entry cleared, li's record of 150 leaves the caption at 8.
    d.state.SeatWealthMultipliers[0] = 0;
    user({.seat = 4, .login = "li", .wealth = 150});
    EXPECT_EQ(v.lbwealth->caption(), "8");
    // With entry 2 at -1, li's own value of 120 becomes the caption. It uses a 13-point font, and
    // lbfont(0) is hidden.
    d.state.SeatWealthMultipliers = {0, 0, -1, 0};
    user({.seat = 4, .login = "li", .wealth = 120});
    EXPECT_EQ(v.lbwealth->caption(), "120");
    EXPECT_EQ(v.lbwealth->font().size, 13);
    EXPECT_FALSE(v.lbfont(0).isVisible());

    // The reduced layout.
    d.hooks.scaleX = d.hooks.scaleY = [] { return 0.78125; };
    user({.seat = 4, .login = "li", .wealth = 120});
    EXPECT_DOUBLE_EQ(v.lbwealth->left(), v.Imgwealth->left() + 52 * 0.78125 - 4 * 0.78125 + 12);
    EXPECT_DOUBLE_EQ(v.lbwealth->top(), v.Imgwealth->top() + 6 * 0.78125);

    // The own-seat form: entry 0 and the caption, nothing else.
    v.lbfont(1).hide();
    const double left = v.lbwealth->left();
    // A record whose seat equals the own bit only updates entry 0 and the caption. lbfont(1) stays
    // hidden, and the figure does not move.
    user({.seat = 1, .login = "abc", .wealth = 2});
    EXPECT_EQ(d.state.SeatWealthMultipliers[0], 2);
    EXPECT_EQ(v.lbwealth->caption(), "2");
    EXPECT_FALSE(v.lbfont(1).isVisible());
    EXPECT_DOUBLE_EQ(v.lbwealth->left(), left);
    user({.seat = 1, .login = "abc", .wealth = 0});
    EXPECT_FALSE(v.lbwealth->isVisible());
}

TEST_F(SeatingTest, PlugInNotices)
{
    // Switch 0: props off, whatever the block says.
    c.plugin.state.Prop_swicth = 0;
    // Prop switch 0 forces PropState to -1, whatever the block says.
    user({.seat = 15, .login = "abc"});
    EXPECT_EQ(c.plugin.state.PropState, -1);

    // With the switch and no plug-in library: off too.
    c.plugin.state.Prop_swicth = 1;
    // No plug-in object has been given yet, so even with the switch on, props end up off.
    c.plugin.state.PropState = 0;
    user({.seat = 15, .login = "abc"});
    EXPECT_EQ(c.plugin.state.PropState, -1);

    // A running plug-in at a table without props is told to stop first.
    givePlugin(2);
    // The no-props byte makes a running plug-in exit with code 0 before its state is set to -1.
    user({.seat = 15, .login = "abc", .noProps = 1});
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(c.plugin.state.PropState, -1);

    // Before the names the seat bit is 2^pos; the recorder's scribbling changes nothing.
    givePlugin(1);
    userinfos.clear();
    recStates.clear();
    // The own bit is still 0 here, so the newcomer goes to position 1. It is reported with seat
    // bit 2 = 2^1, and rec_state receives (2, true, 1).
    user({.seat = 0, .login = "li", .nick = "li", .avatar = "w2", .sex = 0, .tag = "t"});
    ASSERT_EQ(userinfos.size(), 1u);
    EXPECT_EQ(userinfos[0], (Call{"li", "li", 2, 1, false, 0, "t", "w2"}));
    EXPECT_EQ(recStates, (decltype(recStates){{2, true, 1}}));
    EXPECT_EQ(c.table.state.custom[1].name.text(), "li");
    EXPECT_EQ(c.table.state.Detail[1].tag, "t");

    // 0 coins: neither SetUserinfo nor its rec_state; a seat bit gives the position notice.
    c.table.state.custom[0].seat = 1;
    userinfos.clear();
    recStates.clear();
    // Zero gold skips SetUserinfo. The rec_state notices are still recorded, the last one for
    // position 2.
    user({.seat = 2, .login = "wang", .gold = 0});
    EXPECT_TRUE(userinfos.empty());
    EXPECT_EQ(recStates, (decltype(recStates){{2, true, 1}, {2, true, 2}}));

    // A refusal ends the plug-in's work and still reports the position.
    acceptUsers = false;
    exits.clear();
    recStates.clear();
    // Puts the plug-in back into the running state, so that the refusal can end it.
    c.plugin.state.PropState = 1;
    // Seat 4 is position 1 with own bit 1. SetUserinfo returns false, which triggers InitExit(0)
    // and PropState -1, yet the position notice is still recorded.
    user({.seat = 4, .login = "zhao", .gold = 5});
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(c.plugin.state.PropState, -1);
    EXPECT_EQ(recStates, (decltype(recStates){{2, true, 1}, {2, true, 2}, {2, true, 1}}));
    EXPECT_EQ(userinfos.back().pos, 1);
}

TEST_F(SeatingTest, SeatDrawAfterTheNamesAndThreeUserDetails)
{
    seatThree();
    EXPECT_EQ(d.state.OtherPlayerCount, 2);
    names({"li", "abc", "wang"});
    // Both buttons are locked beforehand, so the draw can be seen unlocking them.
    d.state.AnNiuLocked[5] = d.state.AnNiuLocked[6] = true;
    // Fixed random values make the voices the draw picks the same on every run.
    t.fp.random.values = {0.0, 0.0, 0.0};
    user({.seat = 1, .login = "li", .nick = "li", .sex = 0});
    user({.seat = 2, .login = "abc", .nick = "abc"});
    EXPECT_TRUE(seatDraws.empty());
    // The third detail record after the names runs the seat draw for seat 1. Counting then stops,
    // with the count reading 4.
    user({.seat = 4, .login = "wang", .nick = "wang", .sex = 0});
    EXPECT_EQ(seatDraws, std::vector<int>{1});
    EXPECT_EQ(d.state.SeatInfoCount, 4);
    EXPECT_FALSE(d.state.isSeatInfoCounting);
    EXPECT_FALSE(d.state.AnNiuLocked[5]);
    EXPECT_FALSE(d.state.AnNiuLocked[6]);
    EXPECT_TRUE(c.sound.VoiceDir.endsWith("/../common/wqz/"));
    // Own (male, parsed at seat 15), left li (seat 1, a woman), right wang (seat 4, a woman).
    EXPECT_EQ(d.state.VoiceSubCodes, (std::array<QString, 3>{"10", "10", "20"}));
    EXPECT_EQ(c.table.state.Detail[0].voicevariant, 3);
    EXPECT_EQ(c.table.state.Detail[1].voicevariant, 2);
    EXPECT_EQ(c.table.state.Detail[2].voiceset, "27");
    // A repeated record for the same seat does not run the draw again.
    user({.seat = 4, .login = "wang"});
    EXPECT_EQ(seatDraws.size(), 1u) << "once per seat assignment";

    // The second edition switches the voice folder when the draw is run again directly.
    d.state.isSecondEdition = true;
    RunSeatDraw(d);
    EXPECT_TRUE(c.sound.VoiceDir.endsWith("/../common/blwqz/"));
    EXPECT_EQ(seatDraws, (std::vector<int>{1, 1}));

    // The sound settings window switches the voices the draw gave.
    const SeatVoiceRef ref = c.vosSetHooks().seatVoice(2);
    EXPECT_EQ(ref.voiceSub, &c.table.state.Detail[2].voicesub);
    EXPECT_EQ(ref.savedVoiceSub, d.state.VoiceSubCodes[2]);
}

class SpectatorSeatingTest : public SeatingTest {
protected:
    // The load line makes the client a spectator. Its last field, 123456, is the userid the tests
    // use for the record that goes to position 0. The base SetUp does not run, so no own name is
    // preset.
    void SetUp() override { load(QStringLiteral("看客$t$127.0.0.1$8000$翠屏厅$123456")); }
};

TEST_F(SpectatorSeatingTest, ThreeBlocksAreKeptAndShownTogether)
{
    // Spectator slots are indexed by seat: seat 1 goes to slot 0, seat 2 to slot 1 and seat 4 to
    // slot 2. Nothing is placed before the third block.
    user({.seat = 1, .login = "li", .nick = "li", .userid = 7});
    user({.seat = 0x12, .login = "abc", .nick = "abc", .avatar = "w3", .tag = "VIP", .userid = 123456}, 2);
    EXPECT_EQ(c.table.state.custom[0].seat, 0) << "the first two are only kept";
    EXPECT_TRUE(c.table.state.Detail[0].username.isEmpty());
    EXPECT_EQ(d.state.SpectatorUserInfo[1][packet::Seat], 0x12);

    // The third block places all three. The first userid match (abc) takes position 0, and its
    // stored seat byte is rewritten from 0x12 to 2.
    user({.seat = 4, .login = "wang", .nick = "wang", .userid = 123456}); // a second match: the first wins
    EXPECT_EQ(c.table.state.custom[0].seat, 2);
    EXPECT_EQ(c.table.state.custom[0].name.text(), "abc");
    EXPECT_EQ(d.state.SpectatorUserInfo[1][packet::Seat], 2);
    EXPECT_EQ(c.table.state.custom[1].seat, 1);
    EXPECT_EQ(c.table.state.custom[1].name.text(), "li");
    EXPECT_EQ(c.table.state.custom[2].seat, 4);
    EXPECT_EQ(c.table.state.custom[2].name.text(), "wang");
    EXPECT_EQ(v.Tou(0).pictureId(), 403);
    EXPECT_EQ(v.Nid(0).caption(), "[VIP] abc");
    EXPECT_EQ(v.Cash(0).caption(), "12000金币");
    EXPECT_EQ(c.results.windows.Score().ID(1).caption(), "li");
    EXPECT_EQ(c.results.windows.Hero().Tou(0).pictureId(), 403);
    EXPECT_TRUE(v.img_zhuang->isVisible());

    // A fourth block replaces the slot of its seat and shows the table again.
    user({.seat = 1, .login = "zhao", .nick = "zhao", .userid = 8});
    EXPECT_EQ(blocks::bytesAt(d.state.SpectatorUserInfo[0], 168, 16), QByteArray("zhao"));
    EXPECT_EQ(c.table.state.custom[1].name.text(), "zhao");
    EXPECT_EQ(v.Nid(1).caption(), "[] zhao");
}

TEST_F(SpectatorSeatingTest, NoMatchPlacesNothing)
{
    // With no userid match, position 0 stays unset. The blocks are placed as a player's would be.
    for (int seat : {1, 2, 4})
        user({.seat = seat, .login = "x", .nick = "x", .userid = 5});
    EXPECT_EQ(c.table.state.custom[0].seat, 0);
    EXPECT_EQ(c.table.state.custom[1].name.text(), "x") << "the third block is placed as a player's would be";
    EXPECT_EQ(d.state.SpectatorUserInfo[0][packet::Seat], 1);
    // A block with no slot of its seat is dropped.
    user({.seat = 8, .login = "y", .nick = "y"});
    EXPECT_EQ(blocks::bytesAt(d.state.SpectatorUserInfo[2], 168, 16), QByteArray("x"));
}

} // namespace
} // namespace cpq::test
