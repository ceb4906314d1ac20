// The goods bag over real sockets: after a real login the table server sends the player's
// goods, their missing pictures come one at a time from a loopback HTTP server, the bag
// shows them, and leaving through the exit dialog stops the pictures.
#include "StartupFixture.h"

#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "platform/HttpQt.h"
#include "protocol/Commands.h"
#include "rewards/Bag.h"
#include "rewards/Goods.h"
#include "support/Blocks.h"
#include "support/HttpResponder.h"
#include "support/OversizedPictures.h"
#include "support/ProcessorTime.h"
#include "support/QueuedSocket.h"
#include "support/RealPictures.h"

#include "TableServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace cpq::test {
namespace {

// The most processor time one tick of the client may take: a few milliseconds on an idle
// machine, with room for a crowded one. Decoded in full, a frame bomb takes most of a minute.
constexpr double TickCpuMs = 2000;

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

// The client logged in at a scripted table server that then waits, its goods pictures
// named `icons` in the catalogue and served by a loopback picture host. Every tick runs the
// socket, the application's events (the transfers) and the pump, and the lobby asks
// whether a hand is being played.
struct AtThePictureHost {
    HttpResponder web;
    std::unique_ptr<tableserver::TableServer> server;
    TableFixture f;
    QueuedSocket sock;
    QtHttp http;
    Client& c = f.c;
    GoodsState& g = c.rewards.goods;
    int busyQueries = 0;
    double longestTickCpuMs = 0;

    // `blocks`: script lines the server sends after the login reply.
    explicit AtThePictureHost(const QStringList& icons, const QStringList& blocks = {})
    {
        std::vector<tableserver::Step> steps;
        QString error;
        const QStringList script = QStringList{"accept timeout=30000", "expect 18 timeout=30000", "send 18 v=0,8,0,1"} +
                                   blocks + QStringList{"pause 120000"};
        EXPECT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
        server = std::make_unique<tableserver::TableServer>(std::move(steps));
        f.fp.platform.socket = &sock;
        f.fp.platform.http = &http;
        QString catalogue;
        for (int k = 1; k <= icons.size(); ++k)
            catalogue += QStringLiteral("<i%1 id=\"%1\" na=\"物品%1\" des=\"说明%1\" un=\"个\" sid1=\"%2\" qlt=\"1\" "
                                        "exchange=\"0\" price1=\"1\"/>")
                             .arg(k)
                             .arg(icons[k - 1]);
        f.writeCatalogue(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><download res=\"%1\"/>"
                                        "<item n=\"%2\">%3</item></root>")
                             .arg(web.url("/p/"))
                             .arg(icons.size())
                             .arg(catalogue));
        QDir().mkpath(f.goodsBase() + "/res");
    }
    void start()
    {
        ASSERT_TRUE(server->start());
        f.load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server->port()).arg(f.goodsBase()));
    }
    template <class F>
    bool tickUntil(F done)
    {
        for (int i = 0; i < 3000 && !done(); ++i) {
            const double start = threadCpuMs();
            sock.step(10);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            TimerBong_Timer(c.connection);
            f.lobby.send(WM_GAME_BUSY_QUERY, f.lobbyWindow);
            ++busyQueries;
            longestTickCpuMs = std::max(longestTickCpuMs, threadCpuMs() - start);
        }
        return done();
    }
    // The lobby answered throughout: one answer for every question, and none held up. The
    // test asks between its ticks, so an answer comes for each however long a tick held the
    // window thread; how long the lobby waited is told by the longest tick.
    void expectTheLobbyAnsweredThroughout() const
    {
        const auto posted = f.lobby.postedNumbers();
        const auto answers = std::count_if(posted.begin(), posted.end(),
                                           [](int n) { return n == WM_GAME_QUIT || n == WM_GAME_BUSY; });
        EXPECT_GT(busyQueries, 0);
        EXPECT_EQ(answers, busyQueries) << "one answer for every question";
        EXPECT_LT(longestTickCpuMs, TickCpuMs) << "ms of processor time the longest tick held the answer up";
    }
    QString stored(const QString& icon) { return f.goodsBase() + "/res/" + icon + ".gif"; }
};

// The picture host serves a GIF whose logical screen is 16 x 16 pixels and whose one
// frame is 65,535 x 65,535 of one colour, each 12-bit code standing for 4,091 pixels:
// within the byte bound, and as the whole 1.5 MB file. Read in full, such a frame held
// the window thread for most of a minute and was stored. Both are refused at their
// descriptor or their size, no pixel of them decoded; the lobby is answered throughout, the
// next picture comes and is shown, and nothing of the bombs is stored.
TEST(GoodsIntegration, AGifFrameLargerThanItsScreenIsRefusedUndecodedAndTheNextPictureComes)
{
    AtThePictureHost at({"bomb", "whole", "fine"});
    at.web.route("/p/bomb.gif", 200, gifFrameBomb(16, 16, 65535, 65535, GoodsPicMaxBytes));
    at.web.route("/p/whole.gif", 200, gifFrameBomb(16, 16, 65535, 65535));
    at.web.route("/p/fine.gif", 200, pictureBytes(Qt::red));
    at.start();
    ASSERT_EQ(at.g.PicPendingCount, 3);
    ASSERT_TRUE(at.tickUntil([&] { return at.g.GoodsList[3].picLoaded; })) << at.server->failure().toStdString();
    EXPECT_EQ(at.web.requests, (QStringList{"/p/bomb.gif", "/p/whole.gif", "/p/fine.gif"}));
    EXPECT_EQ(at.g.PicTally.refused, 2);
    // A picture that arrives is decoded to be checked, and again from the folder to be shown.
    EXPECT_EQ(at.g.PicTally.pixels, 2 * 48 * 48) << "pixels decoded: only the fine picture's";
    at.expectTheLobbyAnsweredThroughout();
    EXPECT_FALSE(QFile::exists(at.stored("bomb")));
    EXPECT_FALSE(QFile::exists(at.stored("whole")));
    EXPECT_TRUE(QFile::exists(at.stored("fine")));
    EXPECT_FALSE(at.g.GoodsList[1].picLoaded);
    EXPECT_EQ(at.g.GoodsList[3].pic.pixel(5, 5), qRgb(255, 0, 0));
}

// The same bomb stored by an earlier client: the start removes it unread and fetches the
// picture again, which the host now serves as a goods picture is; it is stored and shown.
TEST(GoodsIntegration, AStoredGifFrameLargerThanItsScreenIsDroppedAtTheStartAndFetchedAgain)
{
    AtThePictureHost at({"bomb", "fine"});
    at.web.route("/p/bomb.gif", 200, pictureBytes(Qt::green));
    at.web.route("/p/fine.gif", 200, pictureBytes(Qt::red));
    QFile stored(at.stored("bomb"));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write(gifFrameBomb(16, 16, 65535, 65535, GoodsPicMaxBytes));
    stored.close();
    at.start();
    EXPECT_EQ(at.g.PicTally.refused, 1);
    EXPECT_EQ(at.g.PicTally.pixels, 0);
    EXPECT_FALSE(QFile::exists(at.stored("bomb")));
    ASSERT_EQ(at.g.PicPendingCount, 2);
    ASSERT_TRUE(at.tickUntil([&] { return at.g.GoodsList[1].picLoaded && at.g.GoodsList[2].picLoaded; }))
        << at.server->failure().toStdString();
    EXPECT_EQ(at.web.requests, (QStringList{"/p/bomb.gif", "/p/fine.gif"}));
    EXPECT_EQ(at.g.PicTally.pixels, 2 * 2 * 48 * 48);
    at.expectTheLobbyAnsweredThroughout();
    EXPECT_EQ(at.g.GoodsList[1].pic.pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_TRUE(QFile::exists(at.stored("bomb")));
}

// The pictures real hosts serve, in each format and in the shapes editors, phones and
// everyday encoders write (metadata, palettes with transparency, 16 bits, interlacing,
// animation, sloppy GIF screens, JPEGs without JFIF, run-length and top-down BMPs): each is
// fetched, stored and shown with the pixels and transparency a reference decoding of the
// whole file gives, in the bag's cells as in the catalogue.
TEST(GoodsIntegration, AGoodsPictureOfEachFormatIsFetchedStoredAndShown)
{
    const std::vector<RealPicture> pictures = realGoodsPictures();
    QStringList icons;
    for (const RealPicture& r : pictures) {
        ASSERT_FALSE(r.shown.isNull()) << r.name << ": no reference decoding";
        icons << QString::fromLatin1(r.name);
    }
    // The player holds one of each goods.
    BlockBuilder items(CMD_ITEM_LIST);
    items.byte(16, int(pictures.size()));
    for (int k = 0; k < int(pictures.size()); ++k)
        items.byte(17 + 6 * k, k + 1).u32le(19 + 6 * k, 1);
    AtThePictureHost at(icons, {items.sendLine()});
    for (const RealPicture& r : pictures)
        at.web.route(QStringLiteral("/p/%1.gif").arg(QString::fromLatin1(r.name)), 200, r.bytes);
    at.start();
    ASSERT_TRUE(at.tickUntil([&] {
        return at.g.GoodsBag.size() == pictures.size() + 1 && at.g.PicPendingCount == 0 && at.g.PicPump == PicPumpState::Idle;
    })) << at.server->failure().toStdString();
    EXPECT_EQ(at.web.requests.size(), int(pictures.size()));
    EXPECT_EQ(at.g.PicTally.refused, 0);
    Bank_Click(at.c.rewards, at.c.plugin.state);
    FrmGoods& bag = frmGoods(at.c.rewards);
    ASSERT_TRUE(bag.isVisible());
    // Pixel by pixel: the same transparency, and the same colour where anything shows.
    const auto differences = [](const QImage& a, const QImage& b) {
        const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
        int n = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
                n += qAlpha(p) != qAlpha(q) || (qAlpha(p) > 0 && (p & 0xFFFFFF) != (q & 0xFFFFFF));
            }
        return n;
    };
    for (std::size_t k = 1; k <= pictures.size(); ++k) {
        const RealPicture& r = pictures[k - 1];
        EXPECT_TRUE(QFile::exists(at.stored(QString::fromLatin1(r.name)))) << r.name;
        const QImage& pic = at.g.GoodsList[k].pic;
        if (!at.g.GoodsList[k].picLoaded || pic.isNull()) {
            ADD_FAILURE() << r.name << " is not shown";
            continue;
        }
        ASSERT_EQ(pic.size(), r.shown.size()) << r.name;
        EXPECT_EQ(differences(pic, r.shown), 0) << r.name << ": pixels unlike the reference decoding";
        // The bag's first page.
        if (k <= 12) {
            const QImage cell = bag.iPic1(int(k)).picture().image();
            EXPECT_EQ(cell.size(), r.shown.size()) << r.name;
            if (cell.size() == r.shown.size())
                EXPECT_EQ(differences(cell, r.shown), 0) << r.name << " in its cell";
        }
    }
    const QString dir = qEnvironmentVariable("CPQ_SHOT_DIR");
    if (!dir.isEmpty())
        EXPECT_TRUE(bag.surface()->grab().save(dir + "/goods-bag-of-each-format.png"));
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
