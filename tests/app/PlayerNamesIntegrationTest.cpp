// Players named as players are, through the whole client: the lobby's line names the player
// in Chinese (雀友, and a name whose GBK bytes fill the 16 bytes of a name field), the scripted
// table server names the others the same way, and every place that keeps, signs or hands on a
// name gets its GBK bytes or its text: the remembered stake in userinfo.ini, the signed VIP
// link, the props plug-in, and a watcher's Score window and hand history.
#include "OperatorFor.h"
#include "app/StartupFixture.h"
#include "connection/Pump.h"
#include "plugin/PluginLoader.h"
#include "protocol/Commands.h"
#include "results/HandHistory.h"
#include "rewards/ChipPanels.h"
#include "rewards/PrizePool.h"
#include "rewards/RewardsView.h"
#include "rewards/VipLink.h"
#include "support/Blocks.h"
#include "support/QueuedSocket.h"

#include "FakePropDll.h"
#include "Presses.h"
#include "ServedTable.h"
#include "TableServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

namespace cpq::test {
namespace {

const QString QuYou = QStringLiteral("雀友");          // C8B8 D3D1
const QString LiSi = QStringLiteral("李四");           // C0EE CBC4
const QString Long16 = QStringLiteral("欧阳王五爱打麻将"); // 16 bytes: no zero after it in a name field

// The own names every case runs with.
const QString OwnNames[] = {QuYou, Long16};

QByteArray gbkOf(const QString& text) { return gbk::encode(text); }

// A user-information block of `seat` for a player whose nickname and account are `name`.
QString userLine(int seat, const QString& name, std::uint64_t coins = 12000, std::uint64_t userid = 0)
{
    return BlockBuilder(CMD_USER_INFO)
        .seat(seat)
        .gbk(16, name)
        .bytes(48, "m2")
        .byte(64, 1)
        .u64le(96, coins)
        .bytes(168, gbkOf(name))
        .u64le(226, userid)
        .sendLine();
}

// A client at a scripted table server over a real loopback socket, loaded with a player's
// line naming `own`; `folder` is the program's folder when another run's is to be used.
struct NamedTable : ServedTable {
    QString start(const QStringList& script, const QString& own, IProgramFolder* folder = nullptr,
                  const QString& props = QStringLiteral("0$0"))
    {
        if (folder)
            t.fp.platform.folder = folder;
        const QString goods = (folder ? folder->path() : t.folder.path()) + "/goods";
        return startWith(script, own + QStringLiteral("$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$") + props +
                                     QStringLiteral("$1$") + goods + "$");
    }
    // The same with the lobby's whole line, "%1" standing for the server's port.
    QString startWith(const QStringList& script, const QString& line)
    {
        if (QString error = serve(script); !error.isEmpty())
            return error;
        t.load(line.arg(server->port()));
        return {};
    }
    template <typename F>
    bool tickUntil(F done, int limit = 2000)
    {
        for (int i = 0; i < limit && !done(); ++i) {
            sock.step(5);
            t.fp.clock.advance(50);
            TimerBong_Timer(t.c.connection);
        }
        return done();
    }
    // The amounts of the stake messages (item use, kind 3) the server has had.
    std::vector<int> stakes() const
    {
        std::vector<int> out;
        for (const auto& b : server->blocks())
            if (b.command() == CMD_ITEM_USE && static_cast<unsigned char>(b.bytes[16]) == 3)
                out.push_back(static_cast<unsigned char>(b.bytes[21]) | static_cast<unsigned char>(b.bytes[22]) << 8);
        return out;
    }
};

// The login, the own record and ten cigarettes (goods 3): the client sends the remembered
// stake and asks for the pool; `more` follows.
QStringList stakeScript(const QString& own, const QStringList& more = {})
{
    QStringList s{"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1", userLine(15, own),
                  BlockBuilder(CMD_ITEM_LIST).byte(16, 1).byte(17, 3).u32le(19, 10).sendLine(),
                  "expect 93 timeout=10000", "expect 95 timeout=10000"};
    return s + more + QStringList{"pause 200"};
}

const char* const CatalogueWithCigarettes =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><download res=\"http://127.0.0.1/\"/>"
    "<item n=\"1\"><i1 id=\"3\" na=\"香烟\" des=\"赠品\" un=\"支\" sid1=\"s\" qlt=\"1\" exchange=\"0\" price1=\"100\"/>"
    "</item></root>";

// The lines of userinfo.ini that name a user.
QList<QByteArray> userLines(const QString& folder)
{
    QFile f(folder + "/userinfo.ini");
    QList<QByteArray> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.trimmed().toLower().startsWith("username"))
            out << l.trimmed();
    return out;
}

// The player types the stake into the stake box of the shown table and presses its button.
void confirmStakeOnScreen(Presser& hand, RewardsView& v, const char* stake)
{
    QLineEdit* box = v.Txt_chip->edit();
    ASSERT_TRUE(XInput::waitExposed(box));
    hand.pressAt(box, box->rect().center());
    hand.input.focus(box);
    ASSERT_TRUE(XInput::waitUntil([&] { return box->hasFocus(); }));
    for (const char* key : {"End", "BackSpace", stake})
        hand.input.tap(key);
    ASSERT_TRUE(XInput::waitUntil([&] { return v.Txt_chip->text() == QLatin1String(stake); }))
        << v.Txt_chip->text().toStdString();
    hand.press(*v.Img_chip_bt);
}

// A stake of 4 typed into the shown stake box and confirmed with its button at one run goes
// to the server and is in userinfo.ini once, under the name's GBK bytes; at the next run in
// the same folder it is the stake the client sends, and confirming it again on the screen
// adds no entry.
TEST(OnScreenPlayerNames, AStakeTypedAndConfirmedOnTheShownTableIsKeptAndComesBackAfterARestart)
{
    for (const QString& own : OwnNames) {
        SCOPED_TRACE(own.toStdString());
        Presser hand;
        CPQ_NEEDS_SCREEN(hand.input);
        NamedTable first;
        first.t.writeCatalogue(QString::fromUtf8(CatalogueWithCigarettes));
        ASSERT_EQ(first.start(stakeScript(own, {"expect 93 timeout=10000"}), own), QString());
        ASSERT_TRUE(first.tickUntil([&] { return first.server->waitForBlock(95, 0); })) << first.server->failure().toStdString();
        EXPECT_EQ(first.stakes(), std::vector<int>{1});
        RewardsView& v = first.t.c.form.rewards;
        ASSERT_TRUE(exposed(first.t.c.form));
        confirmStakeOnScreen(hand, v, "4");
        ASSERT_TRUE(first.tickUntil([&] { return first.stakes().size() == 2; }));
        EXPECT_EQ(first.stakes(), (std::vector<int>{1, 4}));
        EXPECT_FALSE(v.Img_chip_bt->isEnabled()) << "the button waits for the server's answer";
        EXPECT_TRUE(XInput::waitUntil([&] { return showsOnScreen(hand.input, *v.Img_chip_bt); }, 3000))
            << "the screen shows the waiting button";
        EXPECT_EQ(userLines(first.t.folder.path()), QList<QByteArray>{"username1=" + gbkOf(own)});
        first.t.c.form.surface()->hide();

        // The restart: a new client in the same program folder.
        NamedTable second;
        ASSERT_EQ(second.start(stakeScript(own, {"expect 93 timeout=10000"}), own, &first.t.folder), QString());
        ASSERT_TRUE(second.tickUntil([&] { return second.server->waitForBlock(95, 0); })) << second.server->failure().toStdString();
        RewardsView& w = second.t.c.form.rewards;
        EXPECT_EQ(w.Txt_chip->text(), "4");
        EXPECT_EQ(second.stakes(), std::vector<int>{4}) << "the remembered stake goes out";
        ASSERT_TRUE(exposed(second.t.c.form));
        confirmStakeOnScreen(hand, w, "4");
        ASSERT_TRUE(second.tickUntil([&] { return second.stakes().size() == 2; }));
        EXPECT_EQ(second.stakes(), (std::vector<int>{4, 4}));
        EXPECT_EQ(userLines(first.t.folder.path()), QList<QByteArray>{"username1=" + gbkOf(own)});
    }
}

// A userinfo.ini written by another client, with GBK names, gives the player its stake.
TEST(PlayerNamesIntegration, AUserinfoIniWithGbkNamesFromAnotherClientIsRead)
{
    for (const QString& own : OwnNames) {
        SCOPED_TRACE(own.toStdString());
        NamedTable table;
        table.t.writeCatalogue(QString::fromUtf8(CatalogueWithCigarettes));
        {
            QFile f(table.t.folder.path() + "/userinfo.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[user]\r\nnum=2\r\nusername1=" + gbkOf(LiSi) + "\r\nchip1=3\r\nusername2=" + gbkOf(own) +
                    "\r\nchip2=6\r\n");
        }
        ASSERT_EQ(table.start(stakeScript(own), own), QString());
        ASSERT_TRUE(table.tickUntil([&] { return table.server->waitForBlock(95, 0); })) << table.server->failure().toStdString();
        EXPECT_EQ(table.t.c.form.rewards.Txt_chip->text(), "6");
        EXPECT_EQ(table.stakes(), std::vector<int>{6});
    }
}

QString md5Hex(const QByteArray& bytes)
{
    return QString::fromUtf8(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// The query value of GBK bytes: every byte of a double-byte character as %XX.
QString percent(const QByteArray& bytes)
{
    QString out;
    for (char ch : bytes)
        out += QStringLiteral("%%1").arg(static_cast<unsigned char>(ch), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

// The VIP link of a player who came from the lobby: the name's GBK bytes in the address and
// under the digest.
TEST(PlayerNamesIntegration, TheVipLinkNamesAndSignsTheGbkBytes)
{
    const OperatorFor op({.OperatorSite = QStringLiteral("http://op.example"), .VipSignSalt = QStringLiteral("12345678")});
    for (const QString& own : OwnNames) {
        SCOPED_TRACE(own.toStdString());
        TableFixture t;
        t.load(own + QStringLiteral("$T1CKET$127.0.0.1$8000$翠屏厅$0$$0$$$0$$$0$0$1$") + t.goodsBase() + "$");
        openVipLink(t.c.rewards);
        const QString expected = QStringLiteral("http://op.example/chongzhi/member.php?l=") + percent(gbkOf(own)) +
                                 QStringLiteral("&z=&m=") + md5Hex(gbkOf(own) + "12345678");
        EXPECT_EQ(t.fp.urls.opened, std::vector<QString>{expected});
    }
    // The case of the page's own description.
    TableFixture t;
    t.load(QStringLiteral("雀友$T1CKET$127.0.0.1$8000$翠屏厅$0$$0$$$0$$$0$0$1$") + t.goodsBase() + "$");
    openVipLink(t.c.rewards);
    ASSERT_EQ(t.fp.urls.opened.size(), 1u);
    EXPECT_TRUE(t.fp.urls.opened[0].contains(QStringLiteral("?l=%C8%B8%D3%D1&z=&m=")));
    EXPECT_TRUE(t.fp.urls.opened[0].endsWith(md5Hex(QByteArray("\xC8\xB8\xD3\xD1" "12345678"))));
}

// The props plug-in, the fake one in the program folder: Initdll and SetUserinfo get the names
// as UTF-8, and a name the plug-in writes back signs the VIP link as its GBK bytes.
TEST(PlayerNamesIntegration, ThePlugInGetsUtf8NamesAndARewrittenNameSignsTheLink)
{
    for (const QString& own : OwnNames) {
        SCOPED_TRACE(own.toStdString());
        NamedTable table;
        DlopenPluginLoader loader;
        table.t.fp.platform.plugins = &loader;
        const QString dir = table.t.folder.path() + "/plugin/tools";
        QDir().mkpath(dir);
        ASSERT_TRUE(QFile::copy(QStringLiteral(CPQ_FAKE_PROP_LIBRARY), dir + "/PropDll.so"));
        void* lib = dlopen(QFile::encodeName(dir + "/PropDll.so").constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(lib);
        fakeprop::Script& plug = *reinterpret_cast<fakeprop::ScriptFn>(dlsym(lib, fakeprop::ScriptFnName))();
        const QString renamed = own + QStringLiteral("会员");
        plug.renameUser = renamed.toStdString();

        // The own record, then 李四 arriving.
        const QStringList script{"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1",
                                 userLine(15, own), userLine(0, LiSi), "pause 300"};
        ASSERT_EQ(table.start(script, own, nullptr, QStringLiteral("1$7")), QString());
        Client& c = table.t.c;
        ASSERT_TRUE(table.tickUntil([&] {
            return std::count_if(plug.calls.begin(), plug.calls.end(),
                                 [](const std::string& s) { return s.rfind("SetUserinfo", 0) == 0; }) >= 2;
        })) << ::testing::PrintToString(plug.calls);
        const std::string ownUtf8 = own.toStdString(), liUtf8 = LiSi.toStdString();
        EXPECT_NE(std::find(plug.calls.begin(), plug.calls.end(), "Initdll " + ownUtf8 + "|DLL|zuvevovad|0|1|7"),
                  plug.calls.end())
            << ::testing::PrintToString(plug.calls);
        std::vector<std::string> users;
        for (const std::string& s : plug.calls)
            if (s.rfind("SetUserinfo ", 0) == 0)
                users.push_back(s.substr(12, s.find('|', s.find('|') + 1) - 12));
        EXPECT_EQ(users, (std::vector<std::string>{ownUtf8 + "|" + ownUtf8, liUtf8 + "|" + liUtf8}));

        // The name the plug-in wrote is the one the link names and signs.
        const OperatorFor op({.OperatorSite = QStringLiteral("http://op.example"), .VipSignSalt = QStringLiteral("12345678")});
        openVipLink(c.rewards);
        const QString expected = QStringLiteral("http://op.example/chongzhi/member.php?l=") + percent(gbkOf(renamed)) +
                                 QStringLiteral("&z=code-1&m=") + md5Hex(gbkOf(renamed) + "code-1" + "12345678");
        EXPECT_EQ(table.t.fp.urls.opened, std::vector<QString>{expected});
    }
}

// A hand dealt by seat 2 and won self-drawn by seat 2, then its three settlements and results.
QStringList firstHand()
{
    QStringList s{BlockBuilder(CMD_HAND_START).seat(2).values({3, 4, 2, 5}).sendLine()};
    for (int round = 0; round < 3; ++round)
        for (int seat : {2, 4, 1})
            s << BlockBuilder(CMD_DEAL).seat(seat).values({0x11, 0x12, 0x13, 0x14}).sendLine();
    s << BlockBuilder(CMD_DRAW).seat(2).values({0, 0, 0, 0x45}).sendLine()
      << BlockBuilder(CMD_OPERATION).seat(2).values({0x80, 0, 0, 0}).sendLine();
    const int seats[3] = {1, 2, 4};
    const std::int64_t amounts[3] = {-100, 200, -100};
    QStringList results;
    for (int i = 0; i < 3; ++i) {
        const std::int64_t amount = amounts[i];
        const std::uint64_t size = static_cast<std::uint64_t>(amount < 0 ? -amount : amount);
        s << BlockBuilder(CMD_HAND_SETTLE).seat(seats[i]).value(1, 1).u64le(16, static_cast<std::uint64_t>(amount)).sendLine();
        BlockBuilder r(CMD_HAND_RESULT);
        r.seat(seats[i]).value(1, 10).value(3, 1).byte(33, 1);
        r.u64le(36, size).byte(44, amount < 0 ? 2 : 1).u64le(106, size).byte(103, amount < 0 ? 2 : 1);
        results << r.sendLine();
    }
    return s + results;
}

// A watcher of 雀友 at a table of 雀友, 李四 and the 16-byte name: after the first hand the
// Score window and the history file name all three.
TEST(PlayerNamesIntegration, AWatchersScoreWindowAndHistoryNameAllThreeAfterTheFirstHand)
{
    QStringList script{"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1",
                       userLine(1, LiSi, 8800, 7), userLine(2, QuYou, 12000, 123456), userLine(4, Long16, 5000, 9),
                       "pause 400"};
    script << firstHand() << "pause 300";
    NamedTable table;
    TableFixture& t = table.t;
    Client& c = t.c;
    int results = 0;
    c.dispatcher.hooks.seen = [&](const Message& m) { results += m.info.cmd == CMD_HAND_RESULT; };
    ASSERT_EQ(table.startWith(script, QStringLiteral("看客$t$127.0.0.1$%1$翠屏厅$123456")), QString());
    ASSERT_TRUE(c.connection.commandLine.isSpectator);
    ASSERT_TRUE(table.tickUntil([&] { return results == 3; })) << table.server->failure().toStdString();

    ScoreWindow& score = c.results.windows.Score();
    EXPECT_EQ(score.ID(0).caption(), QuYou);
    EXPECT_EQ(score.ID(1).caption(), LiSi) << "seat 1 sits at position 1 of seat 2";
    EXPECT_EQ(score.ID(2).caption(), Long16);
    HeroWindow& hero = c.results.windows.Hero();
    EXPECT_EQ(hero.ID(2).caption(), Long16);

    QFile file(t.folder.file(HandHistoryFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("name( 0 )=" + gbkOf(QuYou) + "\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("name( 1 )=" + gbkOf(LiSi) + "\r\n"));
    EXPECT_TRUE(text.contains("name( 2 )=" + gbkOf(Long16) + "\r\n"));
    for (const char* avatar : {"PicIndex( 0 )=1\r\n", "PicIndex( 1 )=1\r\n", "PicIndex( 2 )=1\r\n"})
        EXPECT_TRUE(text.contains(avatar)) << avatar << ": the avatar m2 of every seat";
}

} // namespace
} // namespace cpq::test
