// Players arrive at the table over a real loopback socket, after a real login at the
// scripted table server; the seated table can be saved as a picture.
#include "support/Names.h"
#include "app/StartupFixture.h"
#include "connection/Pump.h"
#include "protocol/Commands.h"
#include "shell/MainFormEvents.h"
#include "support/Blocks.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

QString userLine(int seat, const QByteArray& login, const QString& nick, const QByteArray& avatar, int sex,
                 std::uint64_t gold, int vip, const QString& tag, const QString& title)
{
    return BlockBuilder(CMD_USER_INFO)
        .seat(seat)
        .gbk(16, nick)
        .bytes(48, avatar)
        .byte(64, sex)
        .u64le(96, gold)
        .gbk(112, title)
        .bytes(168, login)
        .gbk(184, tag)
        .byte(209, vip)
        .sendLine();
}

QString nameLine(int seat, const QByteArray& login)
{
    return BlockBuilder(CMD_PLAYER_NAME).seat(seat).bytes(16, login).sendLine();
}

TEST(SeatingIntegrationTest, ThreePlayersTakeTheirSeats)
{
    // 雀友 (the own record first, seat field 15), then the newcomers 李四 and 王五 (seat field 0,
    // the latter's login name filling its 16 bytes);
    // the names for seats 1, 2 and 4; the three records again with their seat bits.
    auto own = [](int seat) { return userLine(seat, bytesOf(QuYou), QuYou, "m3", 1, 12000, 2, "VIP", "雀圣"); };
    auto li = [](int seat) { return userLine(seat, bytesOf(LiSi), LiSi, "w3", 0, 8800, 5, "", "高手"); };
    auto wang = [](int seat) {
        return userLine(seat, bytesOf(Long16), WangWu, "m7", 1, 1000000000000000ULL, 0, "栎舟", "新手");
    };
    QStringList script{"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1", own(15), li(0),
                       wang(0), nameLine(1, bytesOf(LiSi)), nameLine(2, bytesOf(QuYou)), nameLine(4, bytesOf(Long16)), li(1), own(2), wang(4)};
    script << "pause 300";
    std::vector<tableserver::Step> steps;
    QString error;
    ASSERT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
    tableserver::TableServer server(std::move(steps));
    ASSERT_TRUE(server.start());

    TableFixture t;
    QueuedSocket sock;
    t.fp.platform.socket = &sock;
    Client& c = t.c;
    std::vector<int> draws;
    int handled = 0;
    c.dispatcher.hooks.seen = [&](const Message& m) { handled += m.info.cmd == CMD_USER_INFO; };
    t.load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server.port()).arg(t.goodsBase()));
    c.dispatcher.hooks.showSeatDraw = [&](int seat) { draws.push_back(seat); };
    MinimizeMainWindow(c.form);
    const std::size_t lobbyMinimized = t.lobby.minimized.size();

    for (int i = 0; i < 400 && handled < 6; ++i) {
        sock.step(20);
        TimerBong_Timer(c.connection);
    }
    ASSERT_EQ(handled, 6) << server.failure().toStdString();
    EXPECT_TRUE(server.waitForBlock(CMD_LOGIN, 0));

    const TableState& s = c.table.state;
    const std::array<std::uint8_t, 3> bits{2, 1, 4};
    const std::array<UserName, 3> names{nameOf(QuYou), nameOf(LiSi), nameOf(Long16)};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(s.custom[p].seat, bits[p]);
        EXPECT_EQ(s.custom[p].name, names[p]);
    }
    const TableView& v = c.form.table;
    EXPECT_EQ(v.Nid(0).caption(), QStringLiteral("[VIP] 雀友"));
    EXPECT_EQ(v.Nid(1).caption(), QString::fromUtf8("[] 李四"));
    EXPECT_EQ(v.Nid(2).caption(), QString::fromUtf8("[栎舟] 王五"));
    EXPECT_EQ(v.Cash(0).caption(), QString::fromUtf8("12000金币"));
    EXPECT_EQ(v.Cash(1).caption(), QString::fromUtf8("8800金币"));
    EXPECT_EQ(v.Cash(2).caption(), QString::fromUtf8("1000000000000000金币"));
    EXPECT_EQ(v.Tou(0).pictureId(), 193);
    EXPECT_EQ(v.Tou(1).pictureId(), 403);
    EXPECT_EQ(v.Tou(2).pictureId(), 197);
    EXPECT_EQ(v.img_vip(0).pictureId(), 914);
    EXPECT_EQ(draws, std::vector<int>{1});
    EXPECT_EQ(t.lobby.minimized.size(), lobbyMinimized + 1);
    EXPECT_FALSE(IsMainWindowMinimized(c.form));
    EXPECT_EQ(c.mainWindow.Sysmsg[0], QStringList{QString::fromUtf8("游戏将在15秒内开始")});

    // The seated table as the player sees it, when a folder for pictures is named.
    const QString out = qEnvironmentVariable("CPQ_SCREENSHOT_DIR");
    if (!out.isEmpty())
        c.form.surface()->grab().save(out + "/seated-table.png");
}

} // namespace
} // namespace cpq::test
