// Two hands over a real loopback socket, after a real login and the seating at the scripted
// table server: each ends with the hands laid open, three settlements and three results; the
// Score window comes up after its delay, the History window lists both hands and brings the
// first one back, and leaving through the exit dialog empties it and removes the history file.
#include "support/Names.h"
#include "app/StartupFixture.h"
#include "chat/Chat.h"
#include "chat/ChatWindows.h"
#include "connection/Pump.h"
#include "protocol/Commands.h"
#include "results/HandHistory.h"
#include "shell/ButtonBar.h"
#include "shell/FrmExit.h"
#include "support/Blocks.h"
#include "support/LocalFiles.h"
#include "support/QueuedSocket.h"

#include "ServedTable.h"
#include "TableServer.h"

#include <QFile>
#include <QPixmap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace cpq::test {
namespace {

QString userLine(int seat, const QByteArray& login, const QString& nick, const QByteArray& avatar, std::uint64_t gold)
{
    return BlockBuilder(CMD_USER_INFO)
        .seat(seat)
        .gbk(16, nick)
        .bytes(48, avatar)
        .byte(64, 1)
        .u64le(96, gold)
        .gbk(112, QStringLiteral("新手"))
        .bytes(168, login)
        .sendLine();
}

// The seating: the own record (seat field 15), the two newcomers, the names of seats 1, 2
// and 4, then the three records with their seat bits. The player sits at seat 2.
QStringList seating()
{
    auto own = [](int seat) { return userLine(seat, bytesOf(QuYou), QuYou, "m3", 12000); };
    auto li = [](int seat) { return userLine(seat, bytesOf(LiSi), LiSi, "w3", 8800); };
    auto wang = [](int seat) { return userLine(seat, bytesOf(Long16), WangWu, "m7", 5000); };
    auto name = [](int seat, const QByteArray& login) {
        return BlockBuilder(CMD_PLAYER_NAME).seat(seat).bytes(16, login).sendLine();
    };
    return {own(15), li(0), wang(0), name(1, bytesOf(LiSi)), name(2, bytesOf(QuYou)), name(4, bytesOf(Long16)), li(1), own(2), wang(4)};
}

// A hand dealt by the player at seat 2, won self-drawn by `winner`, laid open.
QStringList playedHand(int winner)
{
    QStringList s{BlockBuilder(CMD_HAND_START).seat(2).values({3, 4, 2, 5}).sendLine()};
    const int own[3][4] = {{0x15, 0x23, 0x81, 0x21}, {0x88, 0x11, 0x42, 0x29}, {0x33, 0x34, 0x35, 0x17}};
    for (const auto& round : own)
        for (int seat : {2, 4, 1}) {
            BlockBuilder b(CMD_DEAL);
            b.seat(seat);
            if (seat == 2)
                b.values({round[0], round[1], round[2], round[3]});
            s << b.sendLine();
        }
    s << BlockBuilder(CMD_DRAW).seat(2).values({0, 0, 0, 0x45}).sendLine()
      << BlockBuilder(CMD_DRAW).seat(4).sendLine() << BlockBuilder(CMD_DRAW).seat(1).sendLine()
      << BlockBuilder(CMD_DRAW).seat(2).values({0x47, 0, 0, 0}).sendLine();
    s << BlockBuilder(CMD_OPERATION).seat(winner).values({0x80, 0, 0, 0}).sendLine();
    s << BlockBuilder(CMD_REVEAL_HAND).seat(2).sendLine();
    s << BlockBuilder(CMD_REVEAL_HAND).seat(1).bytes(16, QByteArray::fromHex("45112983214713812223242526")).sendLine();
    s << BlockBuilder(CMD_REVEAL_HAND).seat(4).bytes(16, QByteArray::fromHex("12444444272785868716161649")).sendLine();
    return s;
}

// Settlement and result of a seat: `amount` coins won or lost, base 10.
QStringList ended(int seat, std::int64_t amount, bool wins)
{
    const std::uint64_t size = static_cast<std::uint64_t>(amount < 0 ? -amount : amount);
    const QString settle = BlockBuilder(CMD_HAND_SETTLE).seat(seat).value(1, 1).u64le(16, static_cast<std::uint64_t>(amount)).sendLine();
    BlockBuilder r(CMD_HAND_RESULT);
    r.seat(seat).value(1, 10).value(3, 1).byte(33, 1);
    r.u64le(36, size).byte(44, amount < 0 ? 2 : 1).u64le(106, size).byte(103, amount < 0 ? 2 : 1);
    if (wins)
        r.byte(19, 1).byte(27, 1).byte(34, 1).byte(21, 1);
    return {settle, r.sendLine()};
}

QStringList handEnd(const std::array<std::int64_t, 3>& amounts, int winner)
{
    QStringList settles, results;
    const int seats[3] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        const QStringList l = ended(seats[i], amounts[static_cast<std::size_t>(i)], seats[i] == winner);
        settles << l[0];
        results << l[1];
    }
    return settles + results;
}

struct Lists {
    std::array<QStringList, 7> lines;
    bool operator==(const Lists&) const = default;
};

// The Score window's six lists; `asLoaded` writes an empty line as the load gives it back,
// a blank.
Lists scoreLists(ScoreWindow& w, bool asLoaded = false)
{
    Lists l;
    for (int i : {0, 1, 2, 4, 5, 6}) {
        QStringList lines = w.State(i).allItems();
        if (asLoaded)
            lines.replaceInStrings(QRegularExpression(QStringLiteral("^$")), QStringLiteral(" "));
        l.lines[static_cast<std::size_t>(i)] = lines;
    }
    return l;
}

void saveShot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CPQ_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + "/" + name);
}

// The client at a scripted table server over a real loopback socket.
struct ServedHands : ServedTable {
    int results = 0; // hand results dispatched

    // Starts the server with the script and the client with a player's line for it; an
    // error text when either cannot.
    QString start(const QStringList& script)
    {
        if (QString error = serve(script); !error.isEmpty())
            return error;
        t.c.dispatcher.hooks.seen = [this](const Message& m) { results += m.info.cmd == CMD_HAND_RESULT; };
        t.load(t.playerLine(0, QString::number(server->port())));
        return {};
    }
    // Runs the link and the pump until `n` hand results have come.
    bool runUntil(int n)
    {
        for (int i = 0; i < 2000 && results < n; ++i) {
            sock.step(5);
            TimerBong_Timer(t.c.connection);
        }
        return results == n;
    }
};

TEST(HandEndIntegrationTest, TwoHandsEndIntoScoreAndHistory)
{
    QStringList script{"accept timeout=10000", "expect 18 timeout=10000", "send 18 v=0,8,0,1"};
    script << seating() << playedHand(2) << handEnd({-100, 200, -100}, 2);
    // The next hand once the player has spoken between the hands.
    script << "expect 19 timeout=20000" << playedHand(4) << handEnd({-100, -100, 200}, 4);
    script << "expect 16 timeout=20000";
    ServedHands served;
    ASSERT_EQ(served.start(script), QString());
    tableserver::TableServer& server = *served.server;
    TableFixture& t = served.t;
    QueuedSocket& sock = served.sock;
    Client& c = t.c;
    auto runUntil = [&served](int n) { return served.runUntil(n); };
    ASSERT_TRUE(runUntil(3)) << server.failure().toStdString();

    // The hands laid open: both other seats recorded, their faces shown at 45 x 35.
    const TableState& ts = c.table.state;
    EXPECT_TRUE(ts.isHandRevealed);
    EXPECT_EQ(ts.custom[1].sum, 0);
    EXPECT_EQ(ts.custom[2].sum, 0);
    EXPECT_EQ(ts.RevealedTiles[0][0], 0x45);
    EXPECT_EQ(ts.RevealedTiles[1][12], 0x49);
    const TileSlot& left = ts.custom[1].tileSlots[static_cast<std::size_t>(ts.custom[1].firstConcealed)];
    EXPECT_EQ(left.code, 0x81) << "sorted";
    EXPECT_EQ(c.form.table.MJ_Image(left.image).pictureId(), 201 + 36 + 3 * 9);
    EXPECT_DOUBLE_EQ(c.form.table.MJ_Image(left.image).width(), 45);

    // The sheet and the bookkeeping of the first hand.
    ScoreWindow& score = c.results.windows.Score();
    EXPECT_EQ(score.State(0).itemText(0), QStringLiteral("初始：12000金币"));
    EXPECT_EQ(score.State(4).allItems(), QStringList{QStringLiteral("最终分：200金币")});
    EXPECT_EQ(score.State(5).allItems(), QStringList{QStringLiteral("最终分：-100金币")});
    EXPECT_EQ(score.ID(0).caption(), QuYou);
    EXPECT_EQ(score.ID(0).foreColor(), QColor(0xC0, 0, 0));
    EXPECT_EQ(score.ID(1).caption(), QStringLiteral("李四"));
    EXPECT_EQ(c.form.table.Cash(0).caption(), QStringLiteral("12200金币"));
    EXPECT_EQ(c.form.table.Cash(1).caption(), QStringLiteral("8700金币"));
    EXPECT_EQ(c.mainWindow.Sysmsg[0], QStringList{QStringLiteral("请点击【继续】按钮继续游戏！")});
    EXPECT_EQ(c.mainWindow.Sysmsg[1], QStringList{QStringLiteral("游戏将在15秒内开始")});
    // The next-game countdown, armed at 15: its first second counts in the same tick.
    EXPECT_TRUE(c.shell.state.isAutoStartArmed);
    EXPECT_EQ(c.form.table.Number->caption(), QStringLiteral("14"));
    const Lists first = scoreLists(score, true);
    saveShot(c.form.surface(), "hand-end-table.png");

    // The Score window comes up with the pump once more than 2000 ms have passed.
    const qint64 ended = t.fp.clock.ms;
    for (int s = 1; s <= 2; ++s) {
        t.fp.clock.ms = ended + 1000 * s;
        TimerBong_Timer(c.connection);
        EXPECT_FALSE(score.isVisible()) << s << " s";
    }
    t.fp.clock.ms = ended + 3000;
    TimerBong_Timer(c.connection);
    ASSERT_TRUE(score.isVisible());
    saveShot(score.surface(), "score-window.png");

    // The player starts the next hand and says so; the server plays it.
    AnNiu_Click(c.shell, 2);
    EXPECT_FALSE(score.isVisible());
    c.form.chat.Chat->setText(QStringLiteral("再来"));
    c.chat.input().Chat_KeyPress(13);
    ASSERT_TRUE(runUntil(6)) << server.failure().toStdString();
    EXPECT_EQ(c.dispatcher.state.HandNumber, 2);
    const Lists second = scoreLists(score, true);
    EXPECT_EQ(second.lines[6], QStringList{QStringLiteral("最终分：200金币")});

    // Both hands are in the history file and in the History window.
    QFile file(t.folder.file(HandHistoryFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[juNum:1]\r\n"));
    EXPECT_TRUE(text.contains("[juNum:2]\r\n"));
    file.close();
    HeroWindow& hero = c.results.windows.Hero();
    EXPECT_EQ(hero.Num->allItems(), (QStringList{QStringLiteral("           1"), QStringLiteral("           2")}));
    EXPECT_EQ(hero.Grade(0).allItems(), (QStringList{QStringLiteral("      200金币"), QStringLiteral("     -100金币")}));
    EXPECT_EQ(hero.Grade(2).allItems(), (QStringList{QStringLiteral("     -100金币"), QStringLiteral("      200金币")}));
    EXPECT_EQ(hero.sumScore(0).caption(), QStringLiteral("100金币"));
    EXPECT_EQ(hero.sumScore(1).caption(), QStringLiteral("-200金币"));
    EXPECT_EQ(hero.sumScore(2).caption(), QStringLiteral("100金币"));
    EXPECT_EQ(hero.ID(1).caption(), QStringLiteral("李四"));

    // The history button shows it; a double-click on the first row brings hand 1 back.
    AnNiu_Click(c.shell, 6);
    ASSERT_TRUE(hero.isVisible());
    hero.Num->setListIndex(0);
    hero.Num->mouse.dblClick();
    EXPECT_TRUE(score.isVisible());
    const Lists back = scoreLists(score);
    for (int i : {0, 1, 2, 4, 5, 6})
        EXPECT_EQ(back.lines[static_cast<std::size_t>(i)], first.lines[static_cast<std::size_t>(i)]) << "list " << i;
    EXPECT_FALSE(back == second);
    hero.Num->setListIndex(1);
    saveShot(hero.surface(), "history-window.png");
    AnNiu_Click(c.shell, 6);
    EXPECT_FALSE(hero.isVisible());

    // Leaving through the exit dialog: the file goes, the rows go.
    ShowFrmExit(c.shell);
    FrmExit_pbCloseMe_Click(c.shell);
    for (int i = 0; i < 400 && !server.finished(); ++i)
        sock.step(5);
    EXPECT_TRUE(server.finished()) << server.failure().toStdString();
    EXPECT_FALSE(QFile::exists(t.folder.file(HandHistoryFile)));
    EXPECT_EQ(hero.Num->listCount(), 0);
    EXPECT_EQ(hero.Grade(0).listCount(), 0);
    EXPECT_TRUE(hero.sumScore(0).caption().isEmpty());
}

// The program's folder takes no writes (even from the superuser) for two hands: the player
// is told once that the hands are not kept, each hand tries again, and once the folder
// takes writes the next hand is in the file.
TEST(HandEndIntegrationTest, AHistoryTheFolderDoesNotTakeIsToldOnceAndTriedAgain)
{
    QStringList script{"accept timeout=10000", "expect 18 timeout=10000", "send 18 v=0,8,0,1"};
    script << seating();
    for (int hand = 1; hand <= 3; ++hand)
        script << playedHand(2) << handEnd({-100, 200, -100}, 2) << "pause 200";
    script << "pause 20000";
    ServedHands served;
    ASSERT_EQ(served.start(script), QString());
    Client& c = served.t.c;
    const QString history = served.t.folder.file(HandHistoryFile);
    auto told = [&c] { return Talk(c.chat).Text1->allItems().filter(HistoryNotSavedText).size(); };
    auto failure = [&served] { return served.server->failure().toStdString(); };

    auto locked = std::make_unique<UnwritableFolder>(served.t.folder.path());
    ASSERT_TRUE(locked->ok());
    ASSERT_TRUE(served.runUntil(3)) << failure();
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(c.mainWindow.Sysmsg[1], QStringList{HistoryNotSavedText}) << "the ticker's newest line";
    ASSERT_TRUE(served.runUntil(6)) << failure();
    EXPECT_EQ(told(), 1) << "once a stay";
    locked.reset();
    EXPECT_FALSE(QFile::exists(history));

    ASSERT_TRUE(served.runUntil(9)) << failure();
    QFile file(history);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[juNum:3]\r\n"));
    EXPECT_FALSE(text.contains("[juNum:1]"));
    EXPECT_EQ(told(), 1);
}

} // namespace
} // namespace cpq::test
