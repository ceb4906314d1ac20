// The login reply (command 18) and the reconnect reply (command 29).
#include "OperatorFor.h"
#include "StartupFixture.h"

#include "connection/Decoder.h"
#include "connection/Lobby.h"
#include "connection/Rings.h"
#include "platform/Gbk.h"
#include "protocol/Commands.h"
#include "support/Blocks.h"
#include "support/FakeWebPane.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// OperatorSite is the operator setting the fixture installs by default. SiteAddress is what the
// welcome line shows for it: the host without its scheme.
const QString OperatorSite = QStringLiteral("https://www.op.example");
const QString SiteAddress = QStringLiteral("www.op.example");

struct LoginFixture : TableFixture {
    OperatorFor settings;
    FakeWebPane panes;

    // settings is built after the TableFixture base but before the body's load(), so the operator
    // values are in place when the client starts.
    explicit LoginFixture(const QString& site = OperatorSite, const QString& updateHost = "update.op.example")
        : settings({.OperatorSite = site, .UpdateHost = updateHost})
    {
        // The FakeWebPane records each pane call as text, such as "navigate 1 <url>" or "show 2".
        // The tests compare those calls in order.
        fp.platform.webPane = &panes;
        load(playerLine());
        socket.peerAccepts();
        c.connection.transport.isProxyDone = true;
    }

    void dispatch(const Packet& p)
    {
        // The packet goes into the transport's arrival store, ReceiveMessage decodes one message,
        // and Control routes it. Because these ASSERTs sit in a void helper, a failure returns
        // from the helper only.
        ASSERT_EQ(AppendArrival(c.connection.transport, p.data(), PacketSize), Arrival::Stored);
        std::optional<Message> m = ReceiveMessage(c.connection);
        ASSERT_TRUE(m.has_value());
        Control(c.dispatcher, *m);
    }
    // Dispatches a block that ends the process; returns whether it did.
    bool dispatchEnds(const Packet& p)
    {
        try {
            dispatch(p);
        } catch (const ProcessEnded&) {
            return true;
        }
        return false;
    }

    // Index 0 and index 1 are the two Sysmsg lists the login writes to: the connection line and
    // the welcome line.
    QStringList lines(int list) const { return c.mainWindow.Sysmsg[static_cast<std::size_t>(list)]; }

    // The file is written as raw bytes with truncation, so the client's reader gets exactly the
    // GBK bytes the caller encoded.
    void writePhrases(const QString& name, const QByteArray& gbkText)
    {
        QFile file(folder.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(gbkText);
    }
};

// accepted() is the accepted login reply with values 0,8,0,1. The tests only add bytes to it.
BlockBuilder accepted() { return BlockBuilder(CMD_LOGIN).values({0, 8, 0, 1}); }

// This builds the expected pane-2 navigation on the fixture's default update host, always with an
// http scheme.
QString secondPane(const char* page) { return QStringLiteral("navigate 2 http://update.op.example/") + page; }

TEST(LoginReply, AcceptedTakesTheServersValuesAndOpensThePanes)
{
    LoginFixture t;
    t.c.connection.pump.isLoginAwaited = true;
    t.c.connection.pump.g_bCanRecon = false;
    // Byte 9 becomes TimeoutLimit, and byte 11 gives CountdownStart from its low nibble (0x1A
    // gives 10). The address starts at byte 16, and byte 268 is the edition. Edition 1 selects the
    // second edition and the blwqz voice folder.
    t.dispatch(accepted()
                   .byte(9, 3)
                   .byte(11, 0x1A)
                   .bytes(16, QByteArray("http://ad.example/p?x=1"))
                   .byte(268, 1)
                   .packet());
    const PumpState& p = t.c.connection.pump;
    EXPECT_TRUE(p.isInGame);
    EXPECT_TRUE(p.g_bCanRecon);
    EXPECT_FALSE(p.isLoginAwaited);
    EXPECT_EQ(p.CountdownStart, 10); // only the low nibble of &H1A
    EXPECT_EQ(p.TimeoutLimit, 3);
    EXPECT_TRUE(t.c.dispatcher.state.isSecondEdition);
    EXPECT_TRUE(t.c.sound.VoiceDir.endsWith("/../common/blwqz/")) << t.c.sound.VoiceDir.toStdString();
    EXPECT_EQ(t.lines(0), QStringList{"连接服务器成功！"});
    EXPECT_EQ(t.lines(1), QStringList{"欢迎进入北岭翠屏雀 " + SiteAddress});
    EXPECT_EQ(t.c.dispatcher.state.AdPageUrl, "http://ad.example/p?x=1");
    EXPECT_EQ(t.c.dispatcher.state.GameAdUrl, "http://ad.example/p?x=1.gamead");
    // Pane 1 opens the ad address and is shown. Pane 2 then navigates, comes to the front and is
    // shown. GameAdUrl is the ad address with ".gamead" appended.
    EXPECT_EQ(t.panes.calls, (QStringList{"navigate 1 http://ad.example/p?x=1", "show 1", secondPane("ad/korrimj.php"),
                                          "front 2", "show 2"}));
    EXPECT_EQ(t.lobby.postedNumbers().back(), WM_GAME_LOGGED_IN);
}

TEST(LoginReply, EditionsAndTimingValues)
{
    struct Case {
        int edition;
        int byte9, byte11;
        bool second;
        const char* voices;
        const char* welcome;
        int countdown;
    };
    // Only edition 1 is the second edition, and both 2 and 0 fall back. The countdown keeps only
    // the low nibble, so 0xF0 gives 0 and 0x0F gives 15. Byte 9 is copied as it is, so 255 stays
    // 255.
    const Case cases[] = {
        {1, 0, 0x08, true, "/../common/blwqz/", "欢迎进入北岭翠屏雀 ", 8},
        {2, 0, 0xF0, false, "/../common/wqz/", "欢迎进入翠屏雀 ", 0},
        {0, 255, 0x0F, false, "/../common/wqz/", "欢迎进入翠屏雀 ", 15},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.edition);
        LoginFixture t;
        t.dispatch(accepted().byte(9, k.byte9).byte(11, k.byte11).byte(268, k.edition).packet());
        EXPECT_EQ(t.c.dispatcher.state.isSecondEdition, k.second);
        EXPECT_TRUE(t.c.sound.VoiceDir.endsWith(k.voices));
        EXPECT_EQ(t.lines(1), QStringList{QString::fromUtf8(k.welcome) + SiteAddress});
        EXPECT_EQ(t.c.connection.pump.CountdownStart, k.countdown);
        EXPECT_EQ(t.c.connection.pump.TimeoutLimit, k.byte9);
    }
}

TEST(LoginReply, AdvertisementAddresses)
{
    const QByteArray hundred = "http://a.example/" + QByteArray(83, 'x'); // 100 bytes, no zero after
    struct Case {
        QByteArray bytes;
        QString taken; // empty: not taken
    };
    // Only absolute http and https addresses are taken. Empty, javascript:, file:, scheme-relative
    // and bare names are all refused.
    const Case cases[] = {
        {hundred, QString::fromLatin1(hundred)},
        {"https://b.example/", "https://b.example/"},
        {"", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"//c.example/x", ""},
        {"ad.html", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bytes.toStdString());
        LoginFixture t;
        t.c.dispatcher.state.GameAdUrl = "before";
        BlockBuilder b = accepted().bytes(16, k.bytes);
        // A 100-byte address fills its field with no zero after it. The 'Z' at byte 116, right
        // after 16 + 100, must not join the address.
        if (k.bytes.size() == 100)
            b.byte(116, 'Z'); // beyond the address's 100 bytes
        t.dispatch(b.packet());
        EXPECT_EQ(t.c.dispatcher.state.AdPageUrl, k.taken);
        // A refused address empties AdPageUrl, leaves GameAdUrl as it was, and never touches pane
        // 1. Pane 2 still opens.
        if (k.taken.isEmpty()) {
            EXPECT_EQ(t.c.dispatcher.state.GameAdUrl, "before");
            EXPECT_EQ(t.panes.calls, (QStringList{secondPane("ad/korrimj.php"), "front 2", "show 2"}));
        } else {
            EXPECT_EQ(t.c.dispatcher.state.GameAdUrl, k.taken + ".gamead");
            EXPECT_EQ(t.panes.calls.value(0), "navigate 1 " + k.taken);
        }
    }
    // The 'Z' branch depends on this size, so the case data is checked too.
    ASSERT_EQ(hundred.size(), 100);
}

TEST(LoginReply, TheSmallLayoutGetsTheOtherSecondPage)
{
    LoginFixture t;
    // With ScaleX at 0.78125, pane 2 opens addorva.php?cat=nqwqz instead of korrimj.php.
    t.c.shell.state.ScaleX = 0.78125f;
    t.dispatch(accepted().packet());
    EXPECT_TRUE(t.panes.calls.contains(secondPane("ad/addorva.php?cat=nqwqz")));
}

// The welcome line's address and the second pane's host are the operator's, nothing built
// in: without them the line names no address and the pane stays closed.
TEST(LoginReply, TheOperatorsAddressesComeFromItsSettings)
{
    struct Case {
        const char* site;
        const char* updateHost;
        const char* welcome;
        const char* secondPage; // nullptr: the pane stays closed
    };
    // The welcome line drops the scheme but keeps a port. A site with another scheme, or with no
    // scheme at all, gives no address. An update host carrying a path, a query, user info or a
    // port above 65535 keeps pane 2 closed, while an IP with a port is accepted.
    const Case cases[] = {
        {"", "", "欢迎进入翠屏雀", nullptr},
        {"http://www.op.example:8080", "upd.op.example", "欢迎进入翠屏雀 www.op.example:8080",
         "http://upd.op.example/ad/korrimj.php"},
        {"https://op.example", "10.0.0.7:8081", "欢迎进入翠屏雀 op.example", "http://10.0.0.7:8081/ad/korrimj.php"},
        {"javascript:alert(1)", "evil.example/x?y=", "欢迎进入翠屏雀", nullptr},
        {"www.op.example", "user@op.example", "欢迎进入翠屏雀", nullptr},
        {"", "op.example:99999", "欢迎进入翠屏雀", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.site) + " / " + k.updateHost);
        LoginFixture t(QString::fromUtf8(k.site), QString::fromUtf8(k.updateHost));
        t.dispatch(accepted().packet());
        EXPECT_EQ(t.lines(1), QStringList{QString::fromUtf8(k.welcome)});
        if (k.secondPage)
            EXPECT_EQ(t.panes.calls, (QStringList{QStringLiteral("navigate 2 ") + k.secondPage, "front 2", "show 2"}));
        else
            EXPECT_TRUE(t.panes.calls.isEmpty()) << t.panes.calls.join(", ").toStdString();
    }
}

TEST(LoginReply, QuickPhrasesFromTheEditionsFile)
{
    LoginFixture t;
    // num=2.5 rounds to 2, so the third Phrase1 line is never read. In Phrase2, num=3 with key 2
    // absent leaves an empty middle item.
    t.writePhrases("chat.ini", gbk::encode("[Phrase1]\r\nnum=2.5\r\n1=你好\r\n2=快点吧\r\n3=不读\r\n"
                                           "[Phrase2]\r\nnum=3\r\n1=再见\r\n3=第三\r\n"));
    t.writePhrases("chatp.ini", gbk::encode("[Phrase2]\r\nnum=1\r\n1=北岭\r\n"));
    t.dispatch(accepted().packet());
    HuifuForm& h = Huifu(t.c.chat);
    EXPECT_EQ(h.List1->allItems(), (QStringList{"你好", "快点吧"})); // 2.5 rounds to 2
    EXPECT_EQ(h.List2->allItems(), (QStringList{"再见", "", "第三"}));

    // A second login lists each phrase once.
    t.dispatch(accepted().packet());
    EXPECT_EQ(h.List1->listCount(), 2);
    EXPECT_EQ(h.List2->listCount(), 3);

    // The second edition's file has no Phrase1 section.
    t.dispatch(accepted().byte(268, 1).packet());
    EXPECT_EQ(h.List1->listCount(), 0);
    EXPECT_EQ(h.List2->allItems(), QStringList{"北岭"});
}

TEST(LoginReply, PhraseCounts)
{
    struct Case {
        const char* num;
        int count;
    };
    // The count rounds halves up (3.5 gives 4). Leading spaces are skipped and trailing text is
    // dropped (" 2abc" gives 2). Text, negatives and empty give 0, exponent form works (1e1 gives
    // 10), and 99999 is capped at 32767.
    const Case cases[] = {{"3.5", 4}, {" 2abc", 2}, {"abc", 0}, {"-4", 0}, {"", 0}, {"1e1", 10}, {"99999", 32767}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.num);
        LoginFixture t;
        t.writePhrases("chat.ini", QByteArray("[Phrase1]\nnum=") + k.num + "\n");
        t.dispatch(accepted().packet());
        EXPECT_EQ(Huifu(t.c.chat).List1->listCount(), k.count);
    }
}

TEST(LoginReply, WithoutAPhraseFileTheListsStayEmpty)
{
    LoginFixture t;
    // An item left over from before must also go when no phrase file exists.
    Huifu(t.c.chat).List1->addItem("old");
    t.dispatch(accepted().packet());
    EXPECT_EQ(Huifu(t.c.chat).List1->listCount(), 0);
    EXPECT_EQ(Huifu(t.c.chat).List2->listCount(), 0);
}

TEST(LoginReply, ResetsTheTournamentAndHidesTheMatchPanels)
{
    LoginFixture t;
    t.c.tournament.state.G_MatchType = 2;
    t.c.tournament.state.isLeaving = true;
    MatchView& mv = t.f.match;
    mv.Pic_matchDetail->show();
    mv.Pic_sortDetail->show();
    mv.ImgShowMatch->show();
    mv.ImgShowSort->show();
    t.dispatch(accepted().packet());
    EXPECT_FALSE(mv.Pic_matchDetail->isVisible());
    EXPECT_FALSE(mv.Pic_sortDetail->isVisible());
    EXPECT_FALSE(mv.ImgShowMatch->isVisible());
    EXPECT_FALSE(mv.ImgShowSort->isVisible());
    EXPECT_FALSE(t.c.tournament.state.isLeaving);
}

// What every reply resets, the refused ones too.
void dirty(LoginFixture& t)
{
    // dirty() sets every field that expectReset checks to a non-reset value. This includes
    // disabling the keep-alive, so the reply's re-enabling shows.
    PumpState& p = t.c.connection.pump;
    t.c.dispatcher.state.HandNumber = 4;
    t.c.results.state.TableTotal = {1.5, -2, 3};
    t.c.dispatcher.state.hasHandStarted = 1;
    t.c.tournament.state.isLeaving = true;
    t.c.plugin.state.isPropReinitDue = true;
    t.c.shell.state.isFirstGame = false;
    p.isHeartbeatMode = p.isCigaretteHold = p.isCigaretteShowHold = true;
    p.CigaretteHeld.fill(7);
    p.CigaretteShowHeld.fill(9);
    p.TimerKeepAlive.setEnabled(false);
    p.isLoginAwaited = true;
}

void expectReset(LoginFixture& t)
{
    const PumpState& p = t.c.connection.pump;
    EXPECT_EQ(t.c.dispatcher.state.HandNumber, 0);
    EXPECT_EQ(t.c.results.state.TableTotal, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(t.c.dispatcher.state.hasHandStarted, 0);
    EXPECT_FALSE(t.c.tournament.state.isLeaving);
    EXPECT_FALSE(t.c.plugin.state.isPropReinitDue);
    EXPECT_TRUE(t.c.shell.state.isFirstGame);
    EXPECT_FALSE(p.isHeartbeatMode || p.isCigaretteHold || p.isCigaretteShowHold);
    // Both held packets must come back all zero, from fills of 7 and 9.
    EXPECT_EQ(p.CigaretteHeld, Packet{});
    EXPECT_EQ(p.CigaretteShowHeld, Packet{});
    EXPECT_TRUE(p.TimerKeepAlive.enabled());
    EXPECT_FALSE(p.isLoginAwaited);
}

TEST(LoginReply, EveryReplyResetsTheStay)
{
    LoginFixture t;
    dirty(t);
    t.dispatch(accepted().packet());
    expectReset(t);
}

TEST(LoginReply, RefusedTellsTheLobbyRestoresItAndEnds)
{
    struct Case {
        int result;
        const char* text;
    };
    // The result value sits at offset 3. Code 2 has its own text, and 0 and 7 share the other one.
    const Case cases[] = {
        {0, "验证错误，请重新登陆游戏！"},
        {2, "启动游戏失败，请重新在大厅就座后进入游戏！"},
        {7, "验证错误，请重新登陆游戏！"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.result);
        LoginFixture t;
        dirty(t);
        // Posts and restores from the fixture's start are dropped, so only the refusal's own ones
        // are compared.
        t.lobby.posts.clear();
        t.lobby.restored.clear();
        t.c.mainWindow.Sysmsg[1] << "old";
        EXPECT_TRUE(t.dispatchEnds(BlockBuilder(CMD_LOGIN).value(3, k.result).packet()));
        EXPECT_EQ(t.fp.process.lastCode, ExitOnError) << "a refusal is no success";
        expectReset(t);
        EXPECT_EQ(t.lobby.postedNumbers(), std::vector<int>{WM_GAME_LOGIN});
        EXPECT_EQ(t.lobby.restored, std::vector<WindowHandle>{t.lobbyWindow});
        EXPECT_EQ(t.lines(0), QStringList{QString::fromUtf8(k.text)});
        EXPECT_TRUE(t.lines(1).isEmpty());
        EXPECT_FALSE(t.c.connection.pump.isInGame);
        EXPECT_TRUE(t.fp.messageBox.shown.empty()); // not the fatal path
        EXPECT_TRUE(t.panes.calls.isEmpty());
    }
}

TEST(ReconnectReply, AcceptedResumesThePlay)
{
    // The two loops make four runs: the countdown animation off or playing, crossed with PropState
    // 0 or 1.
    for (const bool anim : {false, true})
        for (const int prop : {0, 1}) {
            SCOPED_TRACE(anim);
            SCOPED_TRACE(prop);
            LoginFixture t;
            std::vector<std::pair<int, bool>> told;
            t.c.plugin.state.PropState = static_cast<std::int16_t>(prop);
            t.c.plugin.state.rec_state = [&told](std::int16_t k, bool v, std::optional<std::int16_t>) { told.emplace_back(k, v); };
            Dispatcher& d = t.c.dispatcher;
            TableView& v = t.f.table;
            // The animation is bound to Timer_ani and three pictures. Play(true, 500, true) starts
            // it only when anim is true.
            d.state.Animation.SetControl({&v.Timer_ani, v.Picture_ani1, v.Picture_ani2, v.Picture_ani3}, 0, 0);
            const int intervalBefore = v.Timer_ani.interval();
            if (anim) {
                d.state.Animation.Play(true, 500, true);
                v.Picture_ani1->show();
            }
            d.state.isCountdownAnimOn = anim;
            t.c.mainWindow.Sysmsg[1] << "old";
            t.c.connection.pump.isInGame = false;
            t.dispatch(BlockBuilder(CMD_RECONNECT_REPLY).value(3, 1).packet());
            EXPECT_EQ(t.lines(0), QStringList{"正在重连服务器，请等待...！"});
            EXPECT_TRUE(t.lines(1).isEmpty());
            EXPECT_TRUE(t.c.connection.pump.isInGame);
            EXPECT_TRUE(d.state.isReconnected);
            EXPECT_TRUE(t.c.connection.transport.isSendPending);
            EXPECT_FALSE(d.state.isCountdownAnimOn);
            EXPECT_FALSE(v.Timer_ani.enabled());
            // The reconnect reply stops the animation. The interval reads 1000 only if it had been
            // playing, and otherwise stays as it was.
            EXPECT_EQ(v.Timer_ani.interval(), anim ? 1000 : intervalBefore); // Play only while it ran
            EXPECT_FALSE(v.Picture_ani1->isVisible());
            using Told = std::vector<std::pair<int, bool>>;
            // rec_state is told (3, true) only when PropState is 1.
            EXPECT_EQ(told, (prop ? Told{{3, true}} : Told{}));
            EXPECT_TRUE(t.fp.messageBox.shown.empty());
        }
}

TEST(ReconnectReply, FailedEndsThePluginShowsTheBoxAndEnds)
{
    for (const int prop : {0, 1}) {
        SCOPED_TRACE(prop);
        LoginFixture t;
        std::vector<int> exits;
        t.c.plugin.state.PropState = static_cast<std::int16_t>(prop);
        t.c.plugin.state.InitExit = [&exits](std::int16_t code) { exits.push_back(code); };
        t.lobby.restored.clear();
        // Value 2 at offset 3 is the failed reconnect. It calls InitExit(0) only with PropState 1,
        // shows one OK-only box whose low 4 style bits are checked, restores the lobby, and ends
        // with ExitOnError.
        EXPECT_TRUE(t.dispatchEnds(BlockBuilder(CMD_RECONNECT_REPLY).value(3, 2).packet()));
        EXPECT_EQ(exits, prop ? std::vector<int>{0} : std::vector<int>{});
        ASSERT_EQ(t.fp.messageBox.shown.size(), 1u);
        EXPECT_EQ(t.fp.messageBox.shown[0].text, "重连服务器失败，退出后请重新入座！");
        EXPECT_EQ(t.fp.messageBox.shown[0].title, "翠屏雀");
        EXPECT_EQ(t.fp.messageBox.shown[0].style & 0x0F, mb::OkOnly);
        EXPECT_EQ(t.lobby.restored, std::vector<WindowHandle>{t.lobbyWindow});
        EXPECT_EQ(t.fp.process.lastCode, ExitOnError) << "a refusal is no success";
        EXPECT_FALSE(t.c.dispatcher.state.isReconnected);
    }
}

} // namespace
} // namespace cpq::test
