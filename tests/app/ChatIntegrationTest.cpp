// The chat over a real loopback socket after a real login: lines, a phrase with its bubble
// and voice, an emoticon, and a typed line going back to the scripted table server. The
// render of the table with the history and the bubble is written beside the test's output.
#include "support/Names.h"
#include "app/Client.h"
#include "chat/Chat.h"
#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "media/Sound.h"
#include "platform/Gbk.h"
#include "support/FakeLobbyLink.h"
#include "support/FakePlatform.h"
#include "support/FakeSound.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

QString hex(const QByteArray& b)
{
    QStringList parts;
    for (char ch : b)
        parts << QStringLiteral("%1").arg(static_cast<unsigned char>(ch), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(',');
}

QByteArray gbkOf(const char* utf8) { return gbk::encode(QString::fromUtf8(utf8)); }

// The seams, in place before the client is made.
struct LoopbackSeams {
    FakePlatform fp;
    QueuedSocket sock;
    FakeLobbyLink lobby;
    FakeSound sound;
    LoopbackSeams()
    {
        fp.platform.socket = &sock;
        fp.platform.lobby = &lobby;
        fp.platform.sound = &sound;
    }
};

// A client over fake seams but a real socket, to be logged in at the scripted table server.
struct LoopbackClient : LoopbackSeams {
    Client c{fp.platform};
    std::unique_ptr<tableserver::TableServer> server;

    explicit LoopbackClient(const UserName& ownName)
    {
        lobby.addWindow("栎舟山庄");
        c.connection.commandLine.LobbyTitle = "栎舟山庄";
        c.connection.commandLine.ServerHost = "127.0.0.1";
        c.connection.commandLine.ownName = ownName;
        c.connection.commandLine.loginTicket = "T1CKET";
        InitTransport(c.connection);
    }
    // Starts the server on `script` and connects to it; false when the script does not parse.
    bool connect(const QString& script)
    {
        std::vector<tableserver::Step> steps;
        QString error;
        if (!tableserver::parseScript(script, steps, error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        server = std::make_unique<tableserver::TableServer>(std::move(steps));
        if (!server->start())
            return false;
        c.connection.commandLine.ServerPort = server->port();
        ConnectAtStartup(c.connection);
        return true;
    }
    void tick()
    {
        sock.step(20);
        TimerBong_Timer(c.connection);
    }
};

TEST(ChatIntegration, LinesPhrasesAndEmoticonsFromTheServerAndALineBack)
{
    LoopbackClient l(nameOf(QuYou));
    Client& c = l.c;
    FakePlatform& fp = l.fp;
    FakeSound& sound = l.sound;
    InitDirectSound(c.sound, &sound);
    // The login reply sets the voice folder of the edition.
    const QString voices = VoiceFolderPath(fp.folder, VoiceFolder::Dialect);
    QDir().mkpath(voices);
    {
        QFile v(voices + "v2701300102.wav");
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    }
    {
        QFile f(fp.folder.path() + "/chat.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gbkOf("[Phrase1]\r\nnum=2\r\n1=快点吧\r\n2=你的牌打得太好了\r\n[Phrase2]\r\nnum=0\r\n"));
    }
    // The seats as the seating messages leave them: own bit 2, 牌友 at 1, 老王 (whose login
    // name fills its 16 bytes) at 4.
    const QString names[3] = {QuYou, QStringLiteral("牌友"), Long16};
    const char* nicks[3] = {"雀友", "牌友", "老王"};
    const std::uint8_t bits[3] = {2, 1, 4};
    for (int i = 0; i < 3; ++i) {
        c.table.state.custom[i].name = nameOf(names[i]);
        c.table.state.custom[i].seat = bits[i];
        c.table.state.Detail[i].username = nameOf(QString::fromUtf8(nicks[i]));
        c.table.state.Detail[i].voiceset = "27";
        c.table.state.Detail[i].voicesub = "0";
        c.table.state.Detail[i].sex = 1;
        c.table.state.Detail[i].voicevariant = 3;
    }
    c.table.state.Detail[0].gold = 5000;
    c.dispatcher.state.isSpeakBoxOn = true; // a hand has started
    c.form.surface()->resize(1024, 768);
    c.form.show();

    const QString script = QStringLiteral(R"(
        accept timeout=5000
        expect 18 timeout=5000
        send 18 v=0,8,0,1 at=260:AB,CD
        send 19 seat=1 at=16:%1
        send 19 seat=4 v=1,0,0,2 at=16:%2 at=217:%3
        send 19 seat=1 v=3,0,0,11 at=217:%4
        expect 19 timeout=10000
    )")
                               .arg(hex(gbkOf("牌友说道: 开始吧")), hex(gbkOf("老王说道: 你的牌打得太好了")),
                                    hex(gbk::encode(Long16)), hex(gbkOf("牌友")));
    ASSERT_TRUE(l.connect(script));
    tableserver::TableServer& server = *l.server;
    auto tick = [&] { l.tick(); };
    for (int i = 0; i < 400 && c.chat.windows.bbqsIds[1] == 0; ++i)
        tick();

    Chat& chat = c.chat;
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    EXPECT_EQ(Talk(chat).Text1->allItems(),
              (QStringList{QStringLiteral("牌友说道: 开始吧"), QStringLiteral("老王说道: 你的牌打得太好了")}));
    EXPECT_EQ(c.form.Sysmsg(1).itemText(0), QStringLiteral("老王说道: 你的牌打得太好了"));
    SpeakBoxForm* bubble = FindSpeakBox(chat, 2);
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->labPhrase->caption(), QStringLiteral("你的牌打得太好了"));
    ASSERT_FALSE(sound.played.empty());
    EXPECT_TRUE(sound.played.back().endsWith(QStringLiteral("00102.wav"))) << sound.played.back().toStdString();
    EXPECT_EQ(chat.windows.bbqsIds[1], 678);

    // The render: the table, the history open with the lines, the bubble faded in.
    Lbchat_Click(chat);
    for (int i = 0; i < 26; ++i)
        bubble->tmrFadeIn.fire();
    {
        QImage shot = c.form.surface()->grab().toImage();
        QPainter p(&shot);
        const QPoint origin = c.form.surface()->geometry().topLeft();
        for (kit::Window* w : {static_cast<kit::Window*>(&Talk(chat)), static_cast<kit::Window*>(bubble)}) {
            QPixmap pm = w->surface()->grab();
            if (!w->maskRegion().isEmpty())
                p.setClipRegion(w->maskRegion().translated(w->surface()->geometry().topLeft() - origin));
            p.drawPixmap(w->surface()->geometry().topLeft() - origin, pm);
            p.setClipping(false);
        }
        p.end();
        const QString dir = QDir::currentPath() + "/screenshots";
        QDir().mkpath(dir);
        EXPECT_TRUE(shot.save(dir + "/chat-table.png"));
    }

    // 你好 and Enter: command 19 with the line and the last echo stamp.
    c.form.chat.Chat->setText(QStringLiteral("你好"));
    chat.input().Chat_KeyPress(13);
    QByteArray line;
    for (int i = 0; i < 200 && !server.waitForBlock(19, 0, &line); ++i)
        tick();
    ASSERT_EQ(line.size(), 272);
    EXPECT_EQ(line.mid(16, 14).toHex(' '), "c8 b8 d3 d1 cb b5 b5 c0 3a 20 c4 e3 ba c3");
    EXPECT_EQ(line.mid(260, 2), QByteArray("\xAB\xCD", 2));
    EXPECT_EQ(static_cast<unsigned char>(line[6]), 2);
    EXPECT_TRUE(server.waitFinished(3000)) << server.failure().toStdString();
}

// Seat nibbles that name no single seat (3, 5, 6, 7) count by their highest bit, as every
// seat bit does; and an emoticon sent under a lobby name longer than the name's 16 bytes
// carries only what fits, never half of a double-byte pair.
TEST(ChatIntegration, OddSeatNibblesAndALongLobbyName)
{
    // 15 letters, then a double-byte pair over bytes 15-16, then three more letters.
    const QByteArray lobbyName("longlobbyname15\xD5\xC5xyz", 20);
    // As the command line leaves it: cut to its field before the pair.
    LoopbackClient l{UserName(lobbyName).fittedToField()};
    Client& c = l.c;
    c.table.state.custom[0].name = c.connection.commandLine.ownName; // as the start-up sets it
    c.table.state.custom[0].seat = 1;
    c.table.state.custom[1] = {};
    c.table.state.custom[1].name = nameOf(QStringLiteral("牌友"));
    c.table.state.custom[1].seat = 2;
    c.table.state.custom[2].name = nameOf(Long16);
    c.table.state.custom[2].seat = 4;
    c.table.state.Detail[0].gold = 5000;
    c.form.surface()->resize(1024, 768);
    c.form.show();

    // What the dispatcher sees of each line, and whether the history button was set blinking.
    std::vector<std::pair<int, int>> seen;
    c.dispatcher.hooks.seen = [&](const Message& m) {
        if (m.info.cmd != 19)
            return;
        seen.push_back({m.info.seat, c.chat.state.ChatBlinkCount});
        c.chat.state.ChatBlinkCount = 0;
    };
    const int nibbles[] = {3, 5, 6, 7, 0x13, 4, 2, 1};
    QString script = QStringLiteral("accept timeout=5000\nexpect 18 timeout=5000\nsend 18 v=0,8,0,1\n");
    for (int seat : nibbles)
        script += QStringLiteral("send 19 seat=%1 at=16:%2\n").arg(seat).arg(hex("hello"));
    script += QStringLiteral("expect 19 timeout=10000\n");
    ASSERT_TRUE(l.connect(script));
    tableserver::TableServer& server = *l.server;
    auto tick = [&] { l.tick(); };
    for (int i = 0; i < 600 && seen.size() < std::size(nibbles); ++i)
        tick();
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();

    // Own bit 1 (index 0): a sender of index 1 sits at position 2, one of index 2 at 1.
    const std::vector<std::pair<int, int>> expected{{2, 8}, {1, 8}, {1, 8}, {1, 8}, {2, 8}, {1, 8}, {2, 8}, {0, 0}};
    EXPECT_EQ(seen, expected);

    // An emoticon of the picker's first cell.
    FrmBiaoqing(c.chat);
    ucAni_DBQ_Click(c.chat, 0);
    QByteArray block;
    for (int i = 0; i < 200 && !server.waitForBlock(19, 0, &block); ++i)
        tick();
    ASSERT_EQ(block.size(), 272);
    EXPECT_EQ(block.mid(217, 16), QByteArray("longlobbyname15\0", 16));
    QByteArray login;
    ASSERT_TRUE(server.waitForBlock(18, 0, &login));
    EXPECT_EQ(login.mid(16, 16), block.mid(217, 16)) << "the server knows the name the chat carries";
    EXPECT_EQ(block.mid(233, 27), QByteArray(27, '\0'));
    EXPECT_EQ(block.mid(262, 10), QByteArray(10, '\0'));
    EXPECT_TRUE(server.waitFinished(3000)) << server.failure().toStdString();
}

} // namespace
} // namespace cpq::test
