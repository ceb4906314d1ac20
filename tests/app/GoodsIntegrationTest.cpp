// The goods bag over real sockets: after a real login the table server sends the player's
// goods, their missing pictures come one at a time from a loopback HTTP server, the bag
// shows them, and leaving through the exit dialog stops the pictures.
#include "StartupFixture.h"

#include "connection/Pump.h"
#include "platform/HttpQt.h"
#include "protocol/Commands.h"
#include "rewards/Bag.h"
#include "support/Blocks.h"
#include "support/HttpResponder.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

QByteArray pictureBytes(const QColor& c)
{
    QImage img(48, 48, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

TEST(GoodsIntegration, TheBagFillsAndLeavingStopsThePictures)
{
    HttpResponder web;
    web.route("/p/a.gif", 200, pictureBytes(Qt::red));
    web.route("/p/b.gif", 200, pictureBytes(Qt::green));
    web.route("/p/c.gif", 200, pictureBytes(Qt::blue));
    web.route("/p/d.gif", 200, pictureBytes(Qt::yellow), HttpResponder::Mode::Late);
    web.route("/p/e.gif", 200, pictureBytes(Qt::cyan));

    BlockBuilder items(CMD_ITEM_LIST);
    items.byte(16, 3);
    const int ids[3] = {1, 2, 3};
    const std::uint32_t counts[3] = {5, 7, 2};
    for (int k = 0; k < 3; ++k)
        items.byte(17 + 6 * k, ids[k]).u32le(19 + 6 * k, counts[k]);
    const QStringList script{
        "accept timeout=5000",
        "expect 18 timeout=5000",
        "send 18 v=0,8,0,1",
        items.sendLine(),
        BlockBuilder(CMD_ITEM_COUNT).byte(16, 2).u32le(18, 9).sendLine(),
        "expect 16 timeout=30000",
    };
    std::vector<tableserver::Step> steps;
    QString error;
    ASSERT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
    tableserver::TableServer server(std::move(steps));
    ASSERT_TRUE(server.start());

    TableFixture f;
    QueuedSocket sock;
    QtHttp http;
    f.fp.platform.socket = &sock;
    f.fp.platform.http = &http;
    QString catalogue;
    const char* pics[5] = {"a", "b", "c", "d", "e"};
    for (int k = 1; k <= 5; ++k)
        catalogue += QStringLiteral("<i%1 id=\"%1\" na=\"物品%1\" des=\"说明%1\" un=\"个\" sid1=\"%2\" qlt=\"1\" "
                                    "exchange=\"%3\" price1=\"1\"/>")
                         .arg(k)
                         .arg(QString::fromLatin1(pics[k - 1]))
                         .arg(k == 1 ? 1 : 0);
    f.writeCatalogue(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><download res=\"%1\"/>"
                                    "<item n=\"5\">%2</item></root>")
                         .arg(web.url("/p/"), catalogue));
    Client& c = f.c;
    int handled = 0;
    c.dispatcher.hooks.seen = [&](const Message& m) { handled += m.info.cmd == CMD_ITEM_COUNT; };
    f.load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server.port()).arg(f.goodsBase()));
    GoodsState& g = c.rewards.goods;
    ASSERT_EQ(g.PicPendingCount, 5);

    const auto tickUntil = [&](auto done) {
        for (int i = 0; i < 3000 && !done(); ++i) { // a minute's safety net
            sock.step(10);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            TimerBong_Timer(c.connection);
        }
        return done();
    };
    // The goods and the new count arrive; the pictures come one at a time up to the held one.
    ASSERT_TRUE(tickUntil([&] { return handled == 1 && web.requests.size() == 4; })) << server.failure().toStdString();
    EXPECT_EQ(web.requests, (QStringList{"/p/a.gif", "/p/b.gif", "/p/c.gif", "/p/d.gif"}));
    EXPECT_EQ(web.maxOpen(), 1);
    ASSERT_TRUE(tickUntil([&] { return g.GoodsList[3].picLoaded; }));
    EXPECT_TRUE(c.form.props.Bank->isVisible());

    // The bag opened by its button: the three goods with their pictures and the new count.
    Bank_Click(c.rewards, c.plugin.state);
    FrmGoods& bag = frmGoods(c.rewards);
    EXPECT_TRUE(bag.isVisible());
    EXPECT_EQ(bag.LblNum(2).caption(), "9");
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(bag.iPic1(k).pictureId(), 0) << "the goods' own picture in cell " << k;
    const QString dir = qEnvironmentVariable("CPQ_SHOT_DIR");
    if (!dir.isEmpty())
        EXPECT_TRUE(bag.surface()->grab().save(dir + "/goods-bag-at-the-table-server.png"));

    // The exit dialog's confirm: the leave block goes out, the held picture is not stored,
    // nothing more is fetched.
    c.shell.hooks.leaveConfirmed();
    web.releaseLate();
    ASSERT_TRUE(tickUntil([&] { return server.waitFinished(0); })) << server.failure().toStdString();
    // Long enough for the bag's 50 ms timer to run several times, however fast a tick is.
    QElapsedTimer more;
    more.start();
    while (more.elapsed() < 300) {
        sock.step(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        TimerBong_Timer(c.connection);
    }
    EXPECT_EQ(web.requests.size(), 4);
    EXPECT_FALSE(QFile::exists(f.goodsBase() + "/res/d.gif"));
    EXPECT_FALSE(bag.Timer1.enabled());
}

} // namespace
} // namespace cpq::test
