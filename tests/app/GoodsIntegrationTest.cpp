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
#include "support/GoodsPictureCases.h"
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
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// Pixel by pixel, of two pictures of one size: the same transparency, and where anything
// shows the same colour, or for a lossy picture channels no further apart than `tolerance`
// on average over the picture and than `blockTolerance` over any block of 8 x 8 pixels
// (the unit a JPEG is coded in; one pixel's channel may lie far off at a sharp edge of
// colour). 0 when alike, else the pixels unlike (or the channels' mean distance, or that
// of the farthest block).
double unlike(const QImage& a, const QImage& b, int tolerance = 0, int blockTolerance = 0)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size())
        return -1;
    int n = 0;
    qint64 distance = 0;
    const int blocksAcross = (x.width() + 7) / 8;
    std::vector<qint64> blocks(std::size_t(blocksAcross * ((x.height() + 7) / 8)));
    std::vector<int> channels(blocks.size());
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            const std::size_t block = std::size_t(row / 8 * blocksAcross + col / 8);
            distance += d;
            blocks[block] += d;
            channels[block] += 3;
            n += qAlpha(p) != qAlpha(q) || (tolerance == 0 && qAlpha(p) > 0 && (p & 0xFFFFFF) != (q & 0xFFFFFF));
        }
    if (n > 0 || tolerance == 0)
        return double(n);
    const double mean = double(distance) / (3.0 * x.width() * x.height());
    double farthest = 0;
    for (std::size_t k = 0; k < blocks.size(); ++k)
        farthest = std::max(farthest, double(blocks[k]) / channels[k]);
    return mean > tolerance ? mean : farthest > blockTolerance ? farthest : 0.0;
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
    // The start, which loads the stored pictures, holds the window thread as a tick does.
    void start()
    {
        ASSERT_TRUE(server->start());
        const double cpu = threadCpuMs();
        f.load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server->port()).arg(f.goodsBase()));
        longestTickCpuMs = std::max(longestTickCpuMs, threadCpuMs() - cpu);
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
    // window thread; how long the lobby waited is told by the longest tick or the start.
    void expectTheLobbyAnsweredThroughout() const
    {
        const auto posted = f.lobby.postedNumbers();
        const auto answers = std::count_if(posted.begin(), posted.end(),
                                           [](int n) { return n == WM_GAME_QUIT || n == WM_GAME_BUSY; });
        EXPECT_GT(busyQueries, 0);
        EXPECT_EQ(answers, busyQueries) << "one answer for every question";
        EXPECT_LT(longestTickCpuMs, TickCpuMs) << "ms of processor time the longest tick or the start held the answer up";
    }
    QString stored(const QString& icon) { return f.goodsBase() + "/res/" + icon + ".gif"; }
};

// The picture host serves a GIF whose logical screen is 16 x 16 pixels and whose one
// frame is 65,535 x 65,535 of one colour, each 12-bit code standing for 4,091 pixels:
// within the byte bound, and as the whole 1.5 MB file. Read in full, such a frame held
// the window thread for most of a minute and was stored. Both are refused at their
// descriptor or their size, no pixel of them decoded; the lobby is answered throughout, the
// next picture comes and is shown, and nothing of the bombs is stored.
TEST(GoodsIntegration, AGifFrameLargerThanAnyGoodsPictureIsRefusedUndecodedAndTheNextPictureComes)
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

// The same bomb stored by an earlier client, beside GIFs of the byte bound whose walk
// would go on at every start, one of 174,700 frames of 1 x 1 pixels, one of 419,000
// application blocks: the start removes them, the bomb unread and the others walked no
// further than their bounds, and fetches the pictures again, which the host now serves as
// goods pictures are; they are stored and shown.
TEST(GoodsIntegration, AStoredGifFrameLargerThanAnyGoodsPictureIsDroppedAtTheStartAndFetchedAgain)
{
    const QStringList bombs{"bomb", "frames", "extensions"};
    AtThePictureHost at(bombs + QStringList{"fine"});
    for (const QString& icon : bombs)
        at.web.route("/p/" + icon + ".gif", 200, pictureBytes(Qt::green));
    at.web.route("/p/fine.gif", 200, pictureBytes(Qt::red));
    const QByteArray stored[] = {gifFrameBomb(16, 16, 65535, 65535, GoodsPicMaxBytes), gifOfTinyFrames(GoodsGifMaxBytes),
                                 gifOfTinyExtensions(GoodsGifMaxBytes)};
    for (int k = 0; k < 3; ++k) {
        QFile f(at.stored(bombs[k]));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stored[k]);
    }
    at.start();
    EXPECT_EQ(at.g.PicTally.refused, 3);
    EXPECT_EQ(at.g.PicTally.pixels, 0);
    // The tiny frames up to the frame bound; the other's frame and its extensions up to
    // their bound. The bomb is refused inside its one frame's data, before the frame counts.
    EXPECT_EQ(at.g.PicTally.gifBlocks, GoodsPicMaxFrames + 1 + GoodsGifMaxExtensions);
    for (const QString& icon : bombs)
        EXPECT_FALSE(QFile::exists(at.stored(icon))) << icon.toStdString();
    ASSERT_EQ(at.g.PicPendingCount, 4);
    ASSERT_TRUE(at.tickUntil([&] { return at.g.PicPendingCount == 0 && at.g.GoodsList[4].picLoaded; }))
        << at.server->failure().toStdString();
    EXPECT_EQ(at.web.requests, (QStringList{"/p/bomb.gif", "/p/frames.gif", "/p/extensions.gif", "/p/fine.gif"}));
    EXPECT_EQ(at.g.PicTally.pixels, 4 * 2 * 48 * 48);
    at.expectTheLobbyAnsweredThroughout();
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(at.g.GoodsList[std::size_t(k)].pic.pixel(5, 5), qRgb(0, 255, 0)) << k;
        EXPECT_TRUE(QFile::exists(at.stored(bombs[k - 1]))) << k;
    }
}

// GIFs of 2 MiB whose first frame carries the rest as image data: 1,048,000 one-byte
// sub-blocks, and 8,188 full sub-blocks of clear codes before the frame's pixels. Read in
// full, each held the window thread for 5 to 16 ms at every reading, the start included,
// and was stored. Stored by an earlier client and served again, each is refused at the
// sub-block that goes past what a frame of the goods picture size can need, the rest
// neither walked nor joined: removed at the start and not stored when it comes again. The
// largest real animation the byte bound admits comes beside them and is shown; the lobby
// is answered throughout.
TEST(GoodsIntegration, AGifWhoseFirstFrameCarriesMoreDataThanAGoodsPictureCanNeedIsRefusedUnjoined)
{
    using namespace goodscases;
    const QStringList bombs{"sub-blocks", "clear-codes"};
    const QByteArray bytes[] = {gifOfFirstFrameData(1048000, 1), gifOfFirstFrameFullSubBlocks()};
    AtThePictureHost at(bombs + QStringList{"animation"});
    for (int k = 0; k < 2; ++k) {
        ASSERT_LE(bytes[k].size(), GoodsGifMaxBytes);
        at.web.route("/p/" + bombs[k] + ".gif", 200, bytes[k]);
        QFile f(at.stored(bombs[k]));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes[k]);
    }
    at.web.route("/p/animation.gif", 200, noiseAnimation(0, GoodsGifMaxBytes));
    at.start();
    const double startCpuMs = at.longestTickCpuMs;
    EXPECT_EQ(at.g.PicTally.refused, 2);
    for (const QString& icon : bombs)
        EXPECT_FALSE(QFile::exists(at.stored(icon))) << icon.toStdString();
    ASSERT_EQ(at.g.PicPendingCount, 3);
    ASSERT_TRUE(at.tickUntil([&] { return at.g.PicPendingCount == 0 && at.g.PicPump == PicPumpState::Idle; }))
        << at.server->failure().toStdString();
    EXPECT_EQ(at.web.requests, (QStringList{"/p/sub-blocks.gif", "/p/clear-codes.gif", "/p/animation.gif"}));
    EXPECT_EQ(at.g.PicTally.refused, 4);
    EXPECT_LE(at.g.PicTally.gifFrameDataMost, GoodsGifMaxFrameData + 255) << "bytes of a first frame's data one reading walked";
    EXPECT_EQ(at.g.PicTally.pixels, 2 * 128 * 128) << "pixels decoded: only the animation's, when it came and from the folder";
    for (const QString& icon : bombs) {
        EXPECT_FALSE(QFile::exists(at.stored(icon))) << icon.toStdString();
        EXPECT_FALSE(at.g.GoodsList[std::size_t(bombs.indexOf(icon) + 1)].picLoaded) << icon.toStdString();
    }
    EXPECT_TRUE(QFile::exists(at.stored("animation")));
    EXPECT_TRUE(at.g.GoodsList[3].picLoaded);
    EXPECT_EQ(at.g.GoodsList[3].pic.size(), QSize(128, 128));
    at.expectTheLobbyAnsweredThroughout();
    std::printf("processor time of the window thread: the start %.1f ms, the longest tick or the start %.1f ms\n", startCpuMs,
                at.longestTickCpuMs);
}

// The pictures real hosts serve, in each format and in the shapes editors, phones and
// everyday encoders write (metadata, palettes with transparency, 16 bits, interlacing,
// animation beyond the other formats' byte bound, sloppy GIF screens, JPEGs without JFIF,
// run-length, top-down and 16-bit BMPs): each is fetched, stored and shown with the pixels
// and transparency it was written from (a lossy one within its tolerance), in the bag's
// cells as in the catalogue.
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
    const auto differences = [](const QImage& a, const RealPicture& r) { return unlike(a, r.shown, r.tolerance, r.blockTolerance); };
    for (std::size_t k = 1; k <= pictures.size(); ++k) {
        const RealPicture& r = pictures[k - 1];
        EXPECT_TRUE(QFile::exists(at.stored(QString::fromLatin1(r.name)))) << r.name;
        const QImage& pic = at.g.GoodsList[k].pic;
        if (!at.g.GoodsList[k].picLoaded || pic.isNull()) {
            ADD_FAILURE() << r.name << " is not shown";
            continue;
        }
        ASSERT_EQ(pic.size(), r.shown.size()) << r.name;
        EXPECT_EQ(differences(pic, r), 0.0) << r.name << ": pixels unlike those it was written from";
        // The bag's first page.
        if (k <= 12) {
            const QImage cell = bag.iPic1(int(k)).picture().image();
            EXPECT_EQ(cell.size(), r.shown.size()) << r.name;
            if (cell.size() == r.shown.size())
                EXPECT_EQ(differences(cell, r), 0.0) << r.name << " in its cell";
        }
    }
    const QString dir = qEnvironmentVariable("CPQ_SHOT_DIR");
    if (!dir.isEmpty())
        EXPECT_TRUE(bag.surface()->grab().save(dir + "/goods-bag-of-each-format.png"));
}

// The BMP `bmp` with its pixel data cut to `keep` bytes.
QByteArray bmpCut(const QByteArray& bmp, qsizetype keep)
{
    const qsizetype offset = qFromLittleEndian<quint32>(bmp.constData() + 10);
    return bmp.left(offset + keep);
}

// The run-length data of `bmp` (coded as bmpOf codes it: runs and line ends) up to the end
// of its first `rows` lines.
qsizetype rleRowsBytes(const QByteArray& bmp, int rows)
{
    const qsizetype offset = qFromLittleEndian<quint32>(bmp.constData() + 10);
    qsizetype at = offset;
    for (int ends = 0; ends < rows; at += 2)
        ends += bmp[at] == 0 && bmp[at + 1] == 0;
    return at - offset;
}

// BMPs whose data stops short of their rows, as a host cut off halfway sends them. An
// uncompressed one (24 bits bottom up and top down, 8, 16 and 32 bits) is refused and not
// stored; run-length data that stops after half the lines, or ends the picture there,
// shows the lines it reaches and leaves the others transparent. Each reads the same when
// it arrives, from the folder and at every later reading: no pixel comes from memory the
// file did not fill.
TEST(GoodsIntegration, ABmpWhoseDataStopsShortOfItsRowsShowsNothingItDidNotHold)
{
    const QImage opaque = samplePicture(48, 48, false);
    const QByteArray rle = bmpOf(opaque, 8, true);
    const qsizetype halfRows = rleRowsBytes(rle, 24);
    const struct {
        const char* icon;
        QByteArray bytes;
        bool kept;
    } cases[] = {
        {"bmp-24-bit", bmpCut(bmpOf(opaque, 24), 24 * 144), false},
        {"bmp-24-bit-top-down", bmpCut(bmpOf(opaque, 24, false, true), 24 * 144), false},
        {"bmp-24-bit-last-byte", bmpCut(bmpOf(opaque, 24), 48 * 144 - 1), false},
        {"bmp-8-bit", bmpCut(bmpOf(opaque, 8), 24 * 48), false},
        {"bmp-16-bit", bmpCut(bmpOf(opaque, 565), 24 * 96), false},
        {"bmp-32-bit", bmpCut(bmpOf(opaque, 32), 24 * 192), false},
        {"rle8-stops", bmpCut(rle, halfRows), true},
        {"rle8-ends-early", bmpCut(rle, halfRows) + QByteArray("\x00\x01", 2), true},
    };
    // The lines reached are the bottom half; the top half stays transparent.
    QImage shown = indexedOf(opaque).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
            shown.setPixel(x, y, 0);
    QStringList icons;
    for (const auto& c : cases)
        icons << QString::fromLatin1(c.icon);
    AtThePictureHost at(icons);
    for (const auto& c : cases)
        at.web.route(QStringLiteral("/p/%1.gif").arg(QString::fromLatin1(c.icon)), 200, c.bytes);
    at.start();
    ASSERT_TRUE(at.tickUntil([&] { return at.g.PicPendingCount == 0 && at.g.PicPump == PicPumpState::Idle; }))
        << at.server->failure().toStdString();
    EXPECT_EQ(at.web.requests.size(), int(std::size(cases)));
    for (std::size_t k = 1; k <= std::size(cases); ++k) {
        const auto& c = cases[k - 1];
        const QString file = at.stored(QString::fromLatin1(c.icon));
        EXPECT_EQ(QFile::exists(file), c.kept) << c.icon;
        EXPECT_EQ(at.g.GoodsList[k].picLoaded, c.kept) << c.icon;
        if (!c.kept || !at.g.GoodsList[k].picLoaded)
            continue;
        EXPECT_EQ(unlike(at.g.GoodsList[k].pic, shown), 0) << c.icon << ": pixels unlike the lines it holds";
        for (int again = 0; again < 3; ++again) {
            QImage pic;
            ASSERT_TRUE(loadStoredGoodsPicture(file, pic)) << c.icon;
            EXPECT_EQ(unlike(pic, shown), 0) << c.icon << ": pixels unlike the lines it holds, read again";
        }
    }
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
