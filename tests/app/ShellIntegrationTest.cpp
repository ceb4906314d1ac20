// The shell over a real loopback socket, after a real login and the seating at the scripted
// table server: the card shows what the server sent, the boss key and the restore, and the
// exit dialog's leave block reaching the server.
#include "app/StartupFixture.h"
#include "connection/Pump.h"
#include "protocol/Commands.h"
#include "shell/ButtonBar.h"
#include "shell/FrmExit.h"
#include "shell/Information.h"
#include "shell/Keys.h"
#include "shell/MainFormEvents.h"
#include "platform/Gbk.h"
#include "support/Blocks.h"
#include "support/Names.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

// Builds the user-info block for one seat: the nickname GBK-encoded at offset 16, the sex byte at
// 64, the gold as a little-endian 64-bit value at 96 and the login at 168, stamped like the login
// reply. Sex 0 is what the card later shows for 李四 as 女.
QString userLine(int seat, const QByteArray& login, const QString& nick, int sex, std::uint64_t gold)
{
    return BlockBuilder(CMD_USER_INFO)
        .seat(seat)
        .gbk(16, nick)
        .bytes(48, "m3")
        .byte(64, sex)
        .u64le(96, gold)
        .bytes(168, login)
        .stamp(0xAB, 0xCD)
        .sendLine();
}

// The player-name block that ties a seat to a login, with the same stamp as the user-info blocks.
QString nameLine(int seat, const QByteArray& login)
{
    return BlockBuilder(CMD_PLAYER_NAME).seat(seat).bytes(16, login).stamp(0xAB, 0xCD).sendLine();
}

// userInfos counts every user-info block the dispatcher reports, and seated() waits for it to
// reach the six that the seating script sends.
struct ShellAtServer {
    TableFixture t;
    QueuedSocket sock;
    std::unique_ptr<tableserver::TableServer> server;
    int userInfos = 0;

    explicit ShellAtServer(const QStringList& tail)
    {
        // Each lambda fixes one player's login, nickname, sex and gold so that only the seat
        // varies: 15 for the own record, 0 for the two arrivals, then the seat bits 2, 1 and 4.
        auto own = [](int seat) { return userLine(seat, bytesOf(QuYou), QuYou, 1, 12000); };
        auto li = [](int seat) { return userLine(seat, bytesOf(LiSi), LiSi, 0, 8800); };
        auto wang = [](int seat) { return userLine(seat, bytesOf(Long16), WangWu, 1, 4400); };
        // The server accepts, waits for a command 18 block, answers with the login block and then
        // sends the seating. That is the own record, the two arrivals, the three names and the
        // three seated records, so own, li and wang appear six times in all.
        QStringList script{"accept timeout=5000", "expect 18 timeout=5000",
                           BlockBuilder(CMD_LOGIN).values({0, 6, 0, 1}).stamp(0xAB, 0xCD).sendLine(),
                           own(15), li(0), wang(0), nameLine(1, bytesOf(LiSi)), nameLine(2, bytesOf(QuYou)), nameLine(4, bytesOf(Long16)),
                           li(1), own(2), wang(4)};
        // A test's own steps run only after the whole seating has been sent.
        script << tail;
        std::vector<tableserver::Step> steps;
        QString error;
        // gtest's ASSERT macros cannot be used in a constructor, so a bad script or a failed start
        // is recorded and construction carries on.
        EXPECT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
        server = std::make_unique<tableserver::TableServer>(std::move(steps));
        EXPECT_TRUE(server->start());
        t.fp.platform.socket = &sock;
        // The hook is installed before load, so it sees every user-info block that arrives after
        // loading.
        t.c.dispatcher.hooks.seen = [this](const Message& m) { userInfos += m.info.cmd == CMD_USER_INFO; };
        // The start-up line is '$'-separated, with the server's port in %1 and the goods base in
        // %2.
        t.load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$")
                   .arg(server->port())
                   .arg(t.goodsBase()));
        t.c.dispatcher.hooks.showSeatDraw = [](int) {};
    }
    // One tick lets the socket move by 20 and then runs the connection timer once.
    void tick()
    {
        sock.step(20);
        TimerBong_Timer(t.c.connection);
    }
    bool seated()
    {
        // At most 400 ticks, stopping as soon as six user-info blocks were seen. A seventh block
        // would also make this false.
        for (int i = 0; i < 400 && userInfos < 6; ++i)
            tick();
        return userInfos == 6;
    }
};

TEST(ShellIntegrationTest, CardBossKeyAndLeavingAtTheScriptedServer)
{
    // After the seating, the server waits up to ten seconds for a command 16 block and then pauses
    // for 100.
    ShellAtServer a({"expect 16 timeout=10000", "pause 100"});
    ASSERT_TRUE(a.seated()) << a.server->failure().toStdString();
    Client& c = a.t.c;
    ASSERT_EQ(c.connection.pump.CountdownStart, 6);

    // The pointer on the left seat's name: the card with the server's values.
    c.form.table.Nid(1).raiseMove(kit::MouseEvent{});
    ASSERT_TRUE(c.shell.information);
    Information& card = *c.shell.information;
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.Inf(0).caption(), QString::fromUtf8("李四"));
    EXPECT_EQ(card.Inf(1).caption(), QString::fromUtf8("女"));
    const QString out = qEnvironmentVariable("CPQ_SCREENSHOT_DIR");
    if (!out.isEmpty())
        card.surface()->grab().save(out + "/shell-card.png");

    // F1 on the table: both windows minimised, the turns automatic; the restore gives the
    // countdown back.
    const std::size_t lobbyMinimised = a.t.lobby.minimized.size();
    Pic1_KeyDown(c.shell, KeyF1, 0);
    EXPECT_TRUE(IsMainWindowMinimized(c.form));
    EXPECT_EQ(a.t.lobby.minimized.size(), lobbyMinimised + 1);
    // While minimised the countdown is 0. Only the restore followed by Form_Resize brings it back,
    // and at 8 instead of the 6 it had after seating.
    EXPECT_EQ(c.connection.pump.CountdownStart, 0);
    EXPECT_FALSE(card.isVisible());
    RestoreMainWindow(c.form);
    Form_Resize(c.shell);
    EXPECT_EQ(c.connection.pump.CountdownStart, 8);

    // Button 0 sends the chat box's line; after a click on the right seat's avatar it is a
    // whisper carrying that seat's bit.
    c.form.chat.Chat->setText(QStringLiteral("你好"));
    AnNiu_Click(c.shell, 0);
    // The click on Tou(2) picks the right seat, 王五 at seat bit 4, as the whisper's target for the
    // next send.
    c.form.table.Tou(2).raiseClick();
    c.form.chat.Chat->setText(c.form.chat.Chat->text() + QStringLiteral("再见"));
    // Set again before the second send, so that it is not held back.
    c.chat.state.canSendChat = true;
    AnNiu_Click(c.shell, 0);
    std::vector<QByteArray> lines;
    // Each tick rebuilds the list of chat blocks the server has received, polling up to 200 ticks
    // until both lines are there.
    for (int i = 0; i < 200 && lines.size() < 2; ++i) {
        a.tick();
        lines.clear();
        for (const auto& b : a.server->blocks())
            if (b.command() == CMD_CHAT)
                lines.push_back(b.bytes);
    }
    ASSERT_EQ(lines.size(), 2u) << a.server->failure().toStdString();
    // The chat text is GBK, starting at offset 16, at most 200 bytes and cut at its first NUL.
    const auto text = [](const QByteArray& b) { return gbk::decode(b.mid(16, 200).split('\0').front()); };
    EXPECT_EQ(text(lines[0]), QStringLiteral("雀友说道: 你好"));
    // Byte 11 is the target seat bit: 0 for a line to everyone, and 4 for the whisper to 王五.
    EXPECT_EQ(static_cast<unsigned char>(lines[0][11]), 0);
    EXPECT_EQ(text(lines[1]), QStringLiteral("雀友对王五说: 再见"));
    EXPECT_EQ(static_cast<unsigned char>(lines[1][11]), 4) << "the whisper's target seat bit in Value(1)";

    // Esc opens the exit dialog; its OK sends the leave block and hands the screen back.
    Pic1_KeyDown(c.shell, KeyEscape, 0);
    ASSERT_TRUE(FindFrmExit(c.shell));
    ASSERT_TRUE(FindFrmExit(c.shell)->isVisible());
    if (!out.isEmpty()) {
        AnNiu_MouseMove(c.shell, 8);
        c.form.surface()->grab().save(out + "/shell-table.png");
        FindFrmExit(c.shell)->surface()->grab().save(out + "/shell-exit.png");
    }
    FrmExit_pbCloseMe_Click(c.shell);
    // This waits up to five seconds for the leave block, which the tail's "expect 16" step also
    // waits for.
    ASSERT_TRUE(a.server->waitForBlock(CMD_CONTINUE, 5000)) << a.server->failure().toStdString();
    const auto blocks = a.server->blocks();
    const auto leave = std::find_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.command() == CMD_CONTINUE; });
    ASSERT_NE(leave, blocks.end());
    // Byte 6 holds the leaver's seat bit, which is 2 for 雀友.
    EXPECT_EQ(static_cast<unsigned char>(leave->bytes[6]), 2) << "the own seat bit";
    EXPECT_EQ(leave->bytes.mid(260, 2), QByteArray(2, '\0')) << "the leave block carries no echo stamp";
    EXPECT_EQ(a.t.lobby.restored.back(), a.t.lobbyWindow);
    EXPECT_EQ(FindFrmExit(c.shell), nullptr);
}

} // namespace
} // namespace cpq::test
