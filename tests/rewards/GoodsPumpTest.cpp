// The goods picture pump against a loopback HTTP server: the missing pictures fetched one
// at a time, stored and shown; the failures that leave nothing behind; leaving the table.
#include "rewards/Goods.h"
#include "rewards/GoodsBag.h"
#include "rewards/GoodsWindow.h"

#include "controls/GifEncoder.h"
#include "controls/GifReader.h"
#include "platform/HttpQt.h"
#include "support/FakeHttp.h"
#include "support/HttpResponder.h"
#include "support/OversizedPictures.h"
#include "support/RealPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

using namespace cpq;
using cpq::test::HttpResponder;
using namespace cpq::test;

namespace {

QByteArray gifBytes()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG"); // any picture the loader decodes
    return bytes;
}

// The most a test waits for the transfers of the loopback host: never reached unless the
// program is at fault.
constexpr int SafetyNetMs = 60000;

// Runs the event loop for `ms`.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Pump {
    QTemporaryDir dir;
    HttpResponder web;
    QtHttp http;
    GoodsState g;
    std::unique_ptr<FrmGoods> w;
    bool leaving = false;

    QString base() const { return dir.path() + "/goods"; }

    // Items as (goods id, picture name); the catalogue's pictures come from the responder.
    void load(const std::vector<std::pair<int, QString>>& items, const QString& res = {})
    {
        QDir().mkpath(base() + "/site1");
        QString body;
        int k = 0;
        for (const auto& [id, sid] : items) {
            ++k;
            body += QStringLiteral("<i%1 id=\"%2\" na=\"g%2\" des=\"d\" un=\"个\" sid1=\"%3\" qlt=\"1\" exchange=\"0\" price1=\"1\"/>")
                        .arg(k)
                        .arg(id)
                        .arg(sid.toHtmlEscaped());
        }
        QFile f(base() + "/site1/iteminfo.xml");
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><download res=\"%1\"/><item n=\"%2\">%3</item></root>")
                    .arg(res.isEmpty() ? web.url("/p/") : res)
                    .arg(k)
                    .arg(body)
                    .toUtf8());
        f.close();
        auto toDecoder = std::move(g.PicTally.toDecoder); // a test's watch over the decoder stays
        g = GoodsState{};
        g.PicTally.toDecoder = std::move(toDecoder);
        ASSERT_EQ(LoadGoodsCatalogue(g, base(), 1), GoodsLoad::Loaded);
        w = std::make_unique<FrmGoods>(g);
        w->Timer1.setEnabled(false); // the test ticks
        w->http = &http;
        w->isLeaving = [this] { return leaving; };
    }
    // Ticks until the pump has nothing more to do. The deadline is only a safety net for a
    // pump that never ends, long enough for a machine busy with other work.
    void run()
    {
        const QDeadlineTimer deadline(SafetyNetMs);
        for (;;) {
            w->Timer1_Timer();
            if ((g.PicPendingCount == 0 && g.PicPump == PicPumpState::Idle) || deadline.hasExpired())
                return;
            wait(10);
        }
    }
    bool stored(const QString& icon) const { return QFile::exists(base() + "/res/" + icon + ".gif"); }
};

// A picture the host serves, and whether the pump keeps it.
struct Served {
    QString icon;
    QByteArray bytes;
    bool kept;
    QByteArray handed = {}; // what the decoder must be given, when the test says
};

// Serves the pictures as goods 1, 2, ... of the catalogue, lets the pump fetch them all and
// checks which it kept; returns the catalogue's goods.
std::vector<std::pair<int, QString>> fetchAll(Pump& p, const std::vector<Served>& served)
{
    std::vector<std::pair<int, QString>> items;
    for (const Served& c : served) {
        EXPECT_FALSE(c.bytes.isEmpty()) << c.icon.toStdString() << " cannot be written here";
        p.web.route(QStringLiteral("/p/%1.gif").arg(c.icon), 200, c.bytes);
        items.emplace_back(int(items.size()) + 1, c.icon);
    }
    p.load(items);
    p.run();
    EXPECT_EQ(p.web.requests.size(), int(served.size()));
    for (std::size_t k = 0; k < served.size(); ++k) {
        EXPECT_EQ(p.stored(served[k].icon), served[k].kept) << served[k].icon.toStdString();
        EXPECT_EQ(p.g.GoodsList[k + 1].picLoaded, served[k].kept) << served[k].icon.toStdString();
    }
    return items;
}

TEST(GoodsPump, MissingPicturesComeOneAtATimeAndStay)
{
    Pump p;
    for (const char* name : {"a", "b", "c"})
        p.web.route(QStringLiteral("/p/%1.gif").arg(name), 200, gifBytes());
    p.load({{0, "a"}, {40000, "b"}, {-7, "c"}});
    replaceInventory(p.g, {{0, 1}, {40000, 2}, {-7, 3}});
    splitGoodsInfo(p.g);
    p.w->Tag = "1";
    ASSERT_EQ(p.g.PicPendingCount, 3);
    p.run();
    EXPECT_EQ(p.web.requests, (QStringList{"/p/a.gif", "/p/b.gif", "/p/c.gif"}));
    EXPECT_EQ(p.web.maxOpen(), 1);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(p.g.GoodsList[static_cast<std::size_t>(k)].picLoaded) << k;
        EXPECT_FALSE(p.w->iPic1(k).picture().isNull());
        EXPECT_NE(p.w->iPic1(k).pictureId(), 786) << k;
    }
    EXPECT_TRUE(p.stored("a") && p.stored("b") && p.stored("c"));
    EXPECT_EQ(p.w->LblNum(0).tag, "1"); // the redraw selected the first cell
    EXPECT_FALSE(p.w->Timer1.enabled());

    // The next start finds them all.
    p.load({{0, "a"}, {40000, "b"}, {-7, "c"}});
    EXPECT_EQ(p.g.PicPendingCount, 0);
    p.run();
    EXPECT_EQ(p.web.requests.size(), 3);
}

// Each picture is asked for from the catalogue's host with no more bytes than the largest
// goods picture takes.
TEST(GoodsPump, EachPictureIsAskedForNoMoreThanTheLargestGoodsPicture)
{
    FakeHttp fake; // outlives the window, which cancels its request when it goes
    Pump p;
    p.load({{1, "a"}, {2, "b"}});
    p.w->http = &fake;
    p.w->Timer1_Timer();
    ASSERT_EQ(fake.requests.size(), 1u);
    fake.answer(true, gifBytes());
    for (int k = 0; k < 2 && fake.requests.size() < 2; ++k)
        p.w->Timer1_Timer();
    ASSERT_EQ(fake.requests.size(), 2u);
    for (const FakeHttp::Request& r : fake.requests) {
        EXPECT_EQ(r.maxBytes, GoodsPicFileMaxBytes) << r.url.toStdString();
        EXPECT_EQ(r.host, "127.0.0.1") << r.url.toStdString();
    }
}

TEST(GoodsPump, FailuresStoreNothingAndTheQueueGoesOn)
{
    Pump p;
    p.http.timeoutMs = 300;
    p.web.route("/p/404.gif", 404, "missing");
    p.web.route("/p/500.gif", 500, gifBytes());
    p.web.route("/p/html.gif", 200, "<html>error</html>");
    p.web.route("/p/empty.gif", 200, "");
    p.web.route("/p/never.gif", 200, gifBytes(), HttpResponder::Mode::Never);
    p.web.route("/p/ok.gif", 200, gifBytes());
    p.load({{1, "404"}, {2, "500"}, {3, "html"}, {4, "empty"}, {5, "never"}, {6, "ok"}});
    p.run();
    EXPECT_EQ(p.web.requests.size(), 6);
    for (const char* bad : {"404", "500", "html", "empty", "never"})
        EXPECT_FALSE(p.stored(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(p.stored("ok"));
    EXPECT_EQ(p.g.PicPendingCount, 0);

    // A refused port and an address the seam does not fetch take the same path.
    Pump q;
    q.load({{1, "x"}}, QStringLiteral("http://127.0.0.1:1/"));
    q.run();
    EXPECT_EQ(q.g.PicPendingCount, 0);
    EXPECT_FALSE(q.stored("x"));
    Pump f;
    f.load({{1, "x"}, {2, "y"}}, QStringLiteral("ftp://127.0.0.1/"));
    f.run();
    EXPECT_EQ(f.g.PicPendingCount, 0);
    EXPECT_TRUE(f.web.requests.isEmpty());
}

TEST(GoodsPump, PicturesLargerThanAnyGoodsPictureAreNeitherStoredNorKept)
{
    // A picture of 5,600 x 5,600 pixels in 10 KB: decoded, it would take megabytes for
    // every goods (hundreds in colour) for as long as the client runs, and again at every
    // start.
    ASSERT_LT(whitePng(5600, 5600).size(), 16 * 1024);
    const struct {
        const char* icon;
        quint32 w, h;
        bool kept;
    } cases[] = {
        {"icon", 48, 48, true},   {"bound", 128, 128, true}, {"wide", 129, 16, false},
        {"tall", 16, 129, false}, {"huge", 5600, 5600, false},
    };
    Pump p;
    std::vector<Served> served;
    for (const auto& c : cases)
        served.push_back({QString::fromLatin1(c.icon), whitePng(c.w, c.h), c.kept});
    const auto items = fetchAll(p, served);

    // Stored by hand or by an earlier client: the next start does not decode it, removes
    // the file and fetches the picture again.
    for (const auto& c : cases) {
        QFile f(p.base() + "/res/" + c.icon + ".gif");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(whitePng(c.w, c.h));
    }
    p.load(items);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_EQ(p.g.GoodsList[k + 1].picLoaded, cases[k].kept) << cases[k].icon;
        EXPECT_EQ(p.g.GoodsList[k + 1].pic.isNull(), !cases[k].kept) << cases[k].icon;
        EXPECT_EQ(p.stored(cases[k].icon), cases[k].kept) << cases[k].icon;
    }
    EXPECT_EQ(p.g.PicPendingCount, 3);
}

// Only the formats whose header gives the size that decoding makes are read: an icon file,
// whose directory names a small entry whatever the entry holds, is no goods picture.
TEST(GoodsPump, OnlyPicturesWhoseHeaderGivesTheirDecodedSizeAreStored)
{
    const auto encoded = [](const char* format) {
        QImage img(48, 48, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        if (QByteArray(format) == "GIF")
            return encodeFrameGif(img.convertToFormat(QImage::Format_Indexed8)); // Qt writes no GIF
        img.save(&buf, format);
        return bytes;
    };
    Pump p;
    fetchAll(p, {
                    {"png", encoded("PNG"), true},
                    {"gif", encoded("GIF"), true},
                    {"jpeg", encoded("JPEG"), true},
                    {"bmp", encoded("BMP"), true},
                    {"smallicon", iconHolding(whitePng(16, 16)), false},
                    {"hugeicon", iconHolding(whitePng(5600, 5600, true)), false},
                });
}

namespace {

// A JPEG of 48 x 48 noise written progressively at the best quality: ten scans.
QByteArray progressiveJpeg()
{
    QImage img(48, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            img.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x ^ y) * 5 & 255));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    w.setQuality(100);
    w.setProgressiveScanWrite(true);
    w.write(img);
    return bytes;
}

// The GIF `gif` with its first image repeated until there are `frames`.
QByteArray gifWithFrames(const QByteArray& gif, int frames)
{
    const GifFile file = parseGif(gif);
    const GifBlock& b = file.blocks.at(0);
    return gif.left(b.start) + gif.mid(b.start, b.length).repeated(frames) + ";";
}

// `png` grown to `size` bytes by one text chunk placed after its header.
QByteArray pngOfSize(const QByteArray& png, qint64 size)
{
    return pngWithChunks(png, pngChunk("tEXt", QByteArray("Comment\0", 8) + QByteArray(size - png.size() - 20, 'x')));
}

} // namespace

// Whatever its header says, a picture whose reading would take more than a goods picture's
// is refused before it is decoded: a GIF frame larger than a goods picture (one of
// 65,535 x 65,535 pixels behind a 16 x 16 screen, whose decoding held the client for most
// of a minute), more bytes, frames, chunks, scans or table segments than the bounds, a
// palette larger than the indices reach. Text, profiles and application data, which may
// inflate or parse to many times their size, never reach the decoder: it is given exactly
// the parts that draw. Stored by an earlier client, each refused picture is removed at the
// start and fetched again.
TEST(GoodsPump, PicturesCostlierToReadThanAnyGoodsPictureAreNeitherDecodedNorStored)
{
    const QByteArray png = whitePng(48, 48, true); // IHDR, IDAT, IEND
    QByteArray texts;
    for (int k = 0; k < GoodsPicMaxChunks - 3; ++k)
        texts += pngChunk("tEXt", "Comment\0x");
    const JpegParts jpeg = jpegParts(progressiveJpeg());
    ASSERT_EQ(jpeg.scans.size(), 10u);
    QByteArray restarts;
    for (int k = jpeg.segments; k < GoodsPicMaxSegments; ++k)
        restarts += jpegSegment(0xDD, QByteArray(2, '\0'));
    QByteArray application;
    for (const uchar marker : {0xE1, 0xE2, 0xFE})
        application += jpegSegment(marker, QByteArray(65533, char(marker)));
    const QByteArray frame = gifFrameBomb(16, 16, 16, 16);
    const QByteArray bomb = gifFrameBomb(16, 16, 65535, 65535, GoodsPicMaxBytes);
    ASSERT_LE(bomb.size(), GoodsPicMaxBytes);
    ASSERT_GT(bomb.size(), GoodsPicMaxBytes - 1024);
    const QByteArray animated = noiseAnimation(30);
    ASSERT_GT(animated.size(), 500 * 1000);
    const QByteArray frameBlock = frame.mid(13 + 6, frame.size() - 13 - 6 - 1); // the descriptor through the data's end
    const QByteArray plainJpeg = jpegWithScans(jpeg, 10);
    const QByteArray runs = rleBmp(128, 128, GoodsPicMaxBytes);
    GifBuilder controlled(16, 16, GifBuilder::palette(4));
    controlled.loops(0).app("XMP DataXMP", QByteArray("\x04<x/>\x00", 6)).raw(QByteArray("\x21\xFE\x02hi\x00", 6));
    for (int k = 0; k < GoodsPicMaxFrames; ++k)
        controlled.control(1, -1, 10).solid(0, 0, 16, 16, uchar(k & 3));
    const QByteArray controlledFrames = controlled.end();
    // A GIF of `size` bytes: the animation with a comment after its frames.
    const auto gifOfSize = [&](qint64 size) {
        const QByteArray g = animated.left(animated.size() - 1) + "\x21\xFE";
        const qint64 rest = size - g.size() - 2; // the sub-blocks; then the comment's end and the trailer
        QByteArray blocks = (QByteArray(1, '\xFF') + QByteArray(255, 'c')).repeated((rest - 1) / 256);
        const qint64 last = rest - blocks.size() - 1;
        blocks += char(last) + QByteArray(last, 'c');
        return g + blocks + '\0' + ';';
    };

    const std::vector<Served> served{
        {"gif-screen", frame, true, frameBlock},
        {"gif-bomb", bomb, false},
        {"gif-whole-bomb", gifFrameBomb(16, 16, 65535, 65535), false},
        {"gif-frame-bound", gifFrameBomb(16, 16, 128, 128), true},
        {"gif-frame-past", gifFrameBomb(16, 16, 129, 16), false},
        {"gif-frames", gifWithFrames(frame, GoodsPicMaxFrames), true, frameBlock},
        {"gif-frames-past", gifWithFrames(frame, GoodsPicMaxFrames + 1), false},
        {"gif-animated", animated, true},
        {"gif-bytes", gifOfSize(GoodsGifMaxBytes), true},
        {"gif-bytes-past", gifOfSize(GoodsGifMaxBytes + 1), false},
        {"png-chunks", pngWithChunks(png, texts), true, png},
        {"png-chunks-past", pngWithChunks(png, texts + pngChunk("tEXt", "Comment\0x")), false},
        {"png-text-bombs", pngWithChunks(png, zTxtBomb(8 << 20).repeated(8)), true, png},
        {"png-bytes", pngOfSize(png, GoodsPicMaxBytes), true, png},
        {"png-bytes-past", pngOfSize(png, GoodsPicMaxBytes + 1), false},
        {"jpeg-scans", jpegWithScans(jpeg, GoodsPicMaxScans), true},
        {"jpeg-scans-past", jpegWithScans(jpeg, GoodsPicMaxScans + 1), false},
        {"jpeg-tables", jpegWithScans(jpeg, 10, restarts), true, jpegWithScans(jpeg, 10, restarts)},
        {"jpeg-tables-past", jpegWithScans(jpeg, 10, restarts + jpegSegment(0xDD, QByteArray(2, '\0'))), false},
        {"jpeg-application", jpegWithScans(jpeg, 10, application), true, plainJpeg},
        {"bmp-runs", runs, true, runs},
        {"bmp-runs-past", rleBmp(128, 128, GoodsPicMaxBytes + 4), false},
        {"bmp-palette-past", rleBmp(48, 48, 0, 257), false},
        // Walked no further than the frame or extension bound: 174,761 frames of 1 x 1
        // pixels, 419,423 application blocks of a 1-byte name, and an animation at the frame
        // bound with a graphic control before each frame, a loop count, XMP and a comment.
        {"gif-tiny-frames", gifOfTinyFrames(GoodsGifMaxBytes), false},
        {"gif-tiny-extensions", gifOfTinyExtensions(GoodsGifMaxBytes), false},
        {"gif-extensions", gifOfTinyExtensions(0, GoodsGifMaxExtensions), true},
        {"gif-extensions-past", gifOfTinyExtensions(0, GoodsGifMaxExtensions + 1), false},
        {"gif-controlled-frames", controlledFrames, true},
    };
    ASSERT_EQ(served[8].bytes.size(), GoodsGifMaxBytes);
    ASSERT_EQ(served[9].bytes.size(), GoodsGifMaxBytes + 1);
    Pump p;
    std::vector<QByteArray> handed;
    p.g.PicTally.toDecoder = [&](const QByteArray& b) { handed.push_back(b); };
    // The decoder is given each picture kept twice, when it arrives and when it is loaded
    // from the folder, and at the start once; a refused one never.
    const auto checkHanded = [&](int times) {
        std::size_t at = 0;
        for (const Served& c : served) {
            if (!c.kept)
                continue;
            for (int t = 0; t < times; ++t, ++at) {
                ASSERT_LT(at, handed.size()) << c.icon.toStdString() << " never reached the decoder";
                if (!c.handed.isEmpty())
                    EXPECT_EQ(handed[at], c.handed) << c.icon.toStdString();
                else
                    EXPECT_LE(handed[at].size(), c.bytes.size()) << c.icon.toStdString();
            }
        }
        EXPECT_EQ(handed.size(), at) << "a refused picture reached the decoder";
    };
    const auto items = fetchAll(p, served);
    const int refused = int(std::count_if(served.begin(), served.end(), [](const Served& c) { return !c.kept; }));
    // A download stops at the largest goods picture's bytes: what goes on past it is never
    // decoded.
    const int refusedDecoded = int(std::count_if(served.begin(), served.end(), [](const Served& c) {
        return !c.kept && c.bytes.size() <= GoodsPicFileMaxBytes;
    }));
    EXPECT_EQ(p.g.PicTally.refused, refusedDecoded);
    checkHanded(2);
    // No GIF reading walked more blocks than the frame and extension bounds admit.
    const qint64 mostBlocks = GoodsPicMaxFrames + GoodsGifMaxExtensions;
    EXPECT_LE(p.g.PicTally.gifBlocksMost, mostBlocks) << "blocks one reading walked";
    // Each picture decoded was given at most the pixels of the largest goods picture; the
    // refused ones none.
    EXPECT_LE(p.g.PicTally.pixels, 2 * qint64(served.size() - refused) * GoodsPicMaxSide * GoodsPicMaxSide);

    for (const Served& c : served) {
        QFile f(p.base() + "/res/" + c.icon + ".gif");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
    }
    handed.clear();
    p.load(items);
    EXPECT_EQ(p.g.PicTally.refused, refused);
    EXPECT_LE(p.g.PicTally.gifBlocksMost, mostBlocks) << "blocks one reading walked at the start";
    checkHanded(1);
    for (std::size_t k = 0; k < served.size(); ++k) {
        EXPECT_EQ(p.g.GoodsList[k + 1].picLoaded, served[k].kept) << served[k].icon.toStdString();
        EXPECT_EQ(p.stored(served[k].icon), served[k].kept) << served[k].icon.toStdString();
    }
    EXPECT_EQ(p.g.PicPendingCount, refused);
}

// A PNG whose image data goes on past its rows is inflated by the decoder to its end, the
// rows alone or megabytes of zeros after them. Its stream must end within the bytes of its
// rows: one that does not is refused after at most one byte more is inflated, never handed
// to the decoder and not stored; stored by an earlier client, it is removed at the start
// and fetched again; the picture after it comes. Interlaced, the rows are those of the
// seven passes.
TEST(GoodsPump, APngWhoseImageDataGoesOnPastItsRowsIsRefusedBeforeItsDecoding)
{
    const QImage img = samplePicture(128, 128, true);
    const qint64 rows = 128 * (1 + 128 * 4);
    // The seven passes of 128 x 128: 16, 16, 32, 32, 64, 64 and 128 columns.
    const qint64 passes = 16 * (1 + 64) + 16 * (1 + 64) + 16 * (1 + 128) + 32 * (1 + 128) + 32 * (1 + 256) +
                          64 * (1 + 256) + 64 * (1 + 512);
    struct Case {
        const char* icon;
        bool interlaced;
        qint64 zerosAfter;
        bool kept;
    } cases[] = {
        {"rows", false, 0, true},
        {"rows-and-one", false, 1, false},
        {"rows-and-32-mib", false, 32 << 20, false},
        {"passes", true, 0, true},
        {"passes-and-one", true, 1, false},
        {"passes-and-32-mib", true, 32 << 20, false},
    };
    std::vector<Served> served;
    for (const Case& c : cases)
        served.push_back({QString::fromLatin1(c.icon), rgbaPng(img, c.interlaced, c.zerosAfter), c.kept});
    served.push_back({"next", whitePng(48, 48, true), true});
    ASSERT_LT(served[2].bytes.size(), 64 * 1024);
    const qint64 limits[] = {rows, rows, rows, passes, passes, passes, 48 * (1 + 48 * 3)};

    Pump p;
    int decoded = 0;
    p.g.PicTally.toDecoder = [&](const QByteArray&) { ++decoded; };
    const auto items = fetchAll(p, served);
    EXPECT_EQ(p.g.PicTally.refused, 4);
    // Kept: decoded twice, every byte of the rows inflated each time; refused: decoded never,
    // the rows and one byte more inflated, once.
    qint64 most = 0;
    for (std::size_t k = 0; k < served.size(); ++k)
        most += served[k].kept ? 2 * limits[k] : limits[k] + 1;
    EXPECT_EQ(decoded, 2 * 3);
    EXPECT_EQ(p.g.PicTally.inflated, most);
    EXPECT_EQ(p.g.GoodsList[1].pic.pixel(100, 100), img.pixel(100, 100));
    EXPECT_EQ(p.g.GoodsList[4].pic.pixel(100, 100), img.pixel(100, 100));

    for (const Served& c : served) {
        QFile f(p.base() + "/res/" + c.icon + ".gif");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
    }
    decoded = 0;
    p.load(items);
    EXPECT_EQ(decoded, 3);
    EXPECT_EQ(p.g.PicTally.refused, 4);
    for (std::size_t k = 0; k < served.size(); ++k) {
        EXPECT_EQ(p.g.GoodsList[k + 1].picLoaded, served[k].kept) << served[k].icon.toStdString();
        EXPECT_EQ(p.stored(served[k].icon), served[k].kept) << served[k].icon.toStdString();
    }
    ASSERT_EQ(p.g.PicPendingCount, 4);
    p.web.route("/p/rows-and-one.gif", 200, served[0].bytes); // the host now serves it as it should
    p.run();
    EXPECT_EQ(p.web.requests.mid(served.size()),
              (QStringList{"/p/rows-and-one.gif", "/p/rows-and-32-mib.gif", "/p/passes-and-one.gif", "/p/passes-and-32-mib.gif"}));
    EXPECT_TRUE(p.stored("rows-and-one"));
    EXPECT_TRUE(p.g.GoodsList[2].picLoaded);
}

// A host that sends a picture a byte at a time is never silent long enough for a time-out
// that counts silence: the transfer's whole time is bounded, and the pictures after it come.
TEST(GoodsPump, APictureThatTricklesHoldsTheOthersBackNoLongerThanTheBound)
{
    Pump p;
    p.http.timeoutMs = 1500; // the bound, shortened
    p.web.route("/p/slow.gif", 200, QByteArray(4096, 'x'), HttpResponder::Mode::Trickle);
    p.web.route("/p/a.gif", 200, gifBytes());
    p.web.route("/p/b.gif", 200, gifBytes());
    p.load({{1, "slow"}, {2, "a"}, {3, "b"}});
    // The trickle alone takes 4096 x 100 ms, close to seven minutes: the others come well
    // within the safety net only when the bound ends it.
    const QDeadlineTimer deadline(SafetyNetMs);
    while (!(p.stored("a") && p.stored("b")) && !deadline.hasExpired()) {
        p.w->Timer1_Timer();
        wait(10);
    }
    EXPECT_TRUE(p.stored("a") && p.stored("b")) << "held back beyond the bound";
    EXPECT_FALSE(p.stored("slow"));
    EXPECT_EQ(p.web.requests, (QStringList{"/p/slow.gif", "/p/a.gif", "/p/b.gif"}));
}

TEST(GoodsPump, RedirectsAreFollowedOnlyOnTheCataloguesHost)
{
    Pump p;
    HttpResponder other; // another host: a loopback server by the name localhost
    other.route("/q/far.gif", 200, gifBytes());
    p.web.route("/q/near.gif", 200, gifBytes());
    p.web.redirect("/p/near.gif", p.web.url("/q/near.gif"));
    p.web.redirect("/p/far.gif", QStringLiteral("http://localhost:%1/q/far.gif").arg(other.port()));
    p.web.redirect("/p/file.gif", QStringLiteral("file:///etc/hostname"));
    p.load({{1, "near"}, {2, "far"}, {3, "file"}});
    p.run();
    EXPECT_EQ(p.web.requests, (QStringList{"/p/near.gif", "/q/near.gif", "/p/far.gif", "/p/file.gif"}));
    EXPECT_TRUE(other.requests.isEmpty());
    EXPECT_TRUE(p.stored("near"));
    EXPECT_FALSE(p.stored("far"));
    EXPECT_FALSE(p.stored("file"));
    EXPECT_TRUE(p.g.GoodsList[1].picLoaded);
    EXPECT_FALSE(p.g.GoodsList[2].picLoaded);
}

TEST(GoodsPump, NamesOutsideTheFolderAndSharedIds)
{
    Pump p;
    p.web.route("/p/one.gif", 200, gifBytes());
    p.web.route("/p/two.gif", 200, gifBytes());
    p.load({{9, "one"}, {9, "two"}, {3, ""}, {4, "../x"}, {5, "a/b"}, {6, "a\\b"}});
    p.run();
    // Two goods with one id: the first record takes the picture.
    EXPECT_TRUE(p.g.GoodsList[1].picLoaded);
    EXPECT_FALSE(p.g.GoodsList[2].picLoaded);
    EXPECT_EQ(p.web.requests, (QStringList{"/p/one.gif", "/p/two.gif"}));
    EXPECT_EQ(p.g.PicPendingCount, 0);
    EXPECT_FALSE(p.w->Timer1.enabled());
    EXPECT_FALSE(QFile::exists(p.dir.path() + "/goods/x.gif"));
}

TEST(GoodsPump, Leaving)
{
    Pump p;
    p.web.route("/p/a.gif", 200, gifBytes(), HttpResponder::Mode::Late);
    p.web.route("/p/b.gif", 200, gifBytes());
    p.load({{1, "a"}, {2, "b"}});
    p.w->Timer1.setEnabled(true);
    p.w->Timer1_Timer();
    ASSERT_TRUE(p.web.waitForRequests(1));
    // The exit dialog's confirm: the answer is not written and the queue empties.
    p.leaving = true;
    p.web.releaseLate();
    for (const QDeadlineTimer deadline(SafetyNetMs); p.g.PicPump == PicPumpState::Fetching && !deadline.hasExpired();)
        wait(10);
    EXPECT_FALSE(p.stored("a"));
    EXPECT_EQ(p.g.PicPendingCount, 0);
    p.w->Timer1_Timer();
    EXPECT_FALSE(p.w->Timer1.enabled());
    // A new login clears the mark; the pump stays off.
    p.leaving = false;
    wait(100);
    EXPECT_FALSE(p.w->Timer1.enabled());
    EXPECT_EQ(p.web.requests.size(), 1);

    // A request open when the bag unloads never answers.
    Pump q;
    q.web.route("/p/a.gif", 200, gifBytes(), HttpResponder::Mode::Late);
    q.load({{1, "a"}});
    q.w->Timer1_Timer();
    ASSERT_TRUE(q.web.waitForRequests(1));
    q.w.reset();
    q.web.releaseLate();
    wait(200);
    EXPECT_FALSE(q.stored("a"));
}

} // namespace
