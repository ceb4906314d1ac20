// The turn over a real socket: the scripted table server prompts, the player clicks the
// drawn tile and later pungs, and the server reads the blocks.
#include "TurnFixture.h"

#include "claims/Turn.h"
#include "connection/Pump.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QImage>
#include <QTcpServer>

namespace cpq::test {
namespace {

using tableserver::TableServer;

std::unique_ptr<TableServer> startServer(const QString& script)
{
    std::vector<tableserver::Step> steps;
    QString error;
    EXPECT_TRUE(tableserver::parseScript(script, steps, error)) << error.toStdString();
    auto s = std::make_unique<TableServer>(std::move(steps));
    EXPECT_TRUE(s->start());
    return s;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 p = probe.serverPort();
    probe.close();
    return p;
}

// The client started against a server on a free port, over a real socket.
struct Wired {
    QueuedSocket sock;
    quint16 port = freePort();
};

struct TurnOverSocket : Wired, TurnFixture {
    std::unique_ptr<TableServer> server;

    TurnOverSocket() : TurnFixture(NotLoaded{}) {}

    // Starts the server with the script, then the client against it.
    void begin(const QString& script)
    {
        server = startServer(script);
        fp.platform.socket = &sock;
        start(playerLine(0, QString::number(server->port())));
        c.connection.pump.isInGame = false; // the login reply says so
    }

    void tick(int ioMs = 20)
    {
        sock.step(ioMs);
        TimerBong_Timer(c.connection);
    }
    template <typename Pred>
    bool tickUntil(Pred done, int maxTicks = 300)
    {
        for (int i = 0; i < maxTicks && !done(); ++i)
            tick();
        return done();
    }
    static QByteArray bytes(const QByteArray& b, int from, int to) { return b.mid(from, to - from).toHex(' '); }
};

TEST_F(TurnOverSocket, DiscardByClickThenPung)
{
    begin(R"(
        accept timeout=5000
        expect 18 timeout=5000
        send 18 v=0,8,0,1 at=260:11,22
        pause 300
        send 6 seat=2 seq=0x37 v=1,0,0,0 at=100:0F at=260:5A,A5
        expect 7 timeout=10000
        expect 2 timeout=10000
        send 2 seat=2 v=0,1,0,0x23 at=260:5A,A6
        send 2 seat=1 v=0,1,0,0x25 at=260:5A,A7
        send 6 seat=2 seq=0x38 v=9,0,0,0 at=100:0F at=260:5A,A8
        expect 7 timeout=10000
    )");
    ASSERT_TRUE(tickUntil([&] { return c.connection.pump.isInGame; }));
    // The hand as the deal and the draw left it: a pair of &H25, &H23 drawn last.
    hand({0x21, 0x22, 0x25, 0x25, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x23});
    c.table.state.DrawnTileImage = 13;
    ASSERT_TRUE(tickUntil([&] { return op(5).isVisible(); }));
    EXPECT_EQ(op(5).pictureId(), 157);
    MJ_Image_MouseDown(c.claims, 13, kit::LeftButton);
    QByteArray pass, discard;
    ASSERT_TRUE(tickUntil([&] { return server->waitForBlock(2, 0, &discard); }));
    ASSERT_TRUE(server->waitForBlock(7, 0, &pass));
    EXPECT_EQ(bytes(pass, 2, 16), "00 07 00 00 02 37 00 01 00 00 00 00 00 00");
    EXPECT_EQ(bytes(pass, 260, 262), "5a a5");
    EXPECT_EQ(bytes(discard, 2, 16), "00 02 00 00 02 37 00 00 00 00 00 00 40 23");
    const auto order = server->commands();
    EXPECT_LT(std::find(order.begin(), order.end(), 7) - order.begin(),
              std::find(order.begin(), order.end(), 2) - order.begin());

    // The next seat's discard of &H25 and the prompt with pung.
    c.table.state.LastDiscardTile = 0x25;
    c.table.state.LastDiscardImage = 70;
    ASSERT_TRUE(tickUntil([&] { return c.claims.state.canDa[1] == 2; }));
    EXPECT_EQ(op(1).pictureId(), 145);
    QImage shot = f.Pic1->surface()->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR"))
        shot.save(qEnvironmentVariable("CPQ_SHOT_DIR") + "/turn-prompt.png");
    Operation_Click(c.claims, 1);
    ASSERT_TRUE(tickUntil([&] { return server->finished(); }));
    EXPECT_TRUE(server->failure().isEmpty()) << server->failure().toStdString();
    const auto blocks = server->blocks();
    const QByteArray pung = blocks.back().bytes;
    EXPECT_EQ(bytes(pung, 2, 16), "00 07 00 00 02 38 00 08 20 25 20 25 20 25");
}

} // namespace
} // namespace cpq::test
