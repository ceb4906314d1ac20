// Reading one goods picture as the picture pump and the start do: the costliest picture the
// goods picture bounds admit, of each format, against a real-sized goods picture (the
// project's own artwork of 50 x 56 pixels) in each format, and the frame bomb refused.
#include "controls/GifEncoder.h"
#include "controls/GifReader.h"
#include "rewards/Goods.h"
#include "support/OversizedPictures.h"
#include "support/RealPictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

using namespace cpq;
using namespace cpq::test;

QByteArray encoded(const QImage& img, const char* format, bool progressive = false)
{
    if (QByteArray(format) == "gif")
        return encodeFrameGif(toGifIndexed(img, -1));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    w.setQuality(progressive ? 100 : 90);
    w.setProgressiveScanWrite(progressive);
    w.write(img);
    return bytes;
}

QByteArray noise(qsizetype n, std::mt19937& rng)
{
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(rng());
    return b;
}

QImage noiseImage(int w, int h, std::mt19937& rng)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, rng() | 0xFF000000u);
    return img;
}

// GIF: a first frame of 128 x 128 pixels of noise in 256 colours (a code a pixel, the
// table cleared every 4,096 codes), then frames of one pixel, each with a colour table of
// its own, up to the frame bound or the byte bound.
QByteArray costliestGifFrames(std::mt19937& rng)
{
    QImage first(128, 128, QImage::Format_Indexed8);
    QVector<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours << qRgb(i, 255 - i, i * 7);
    first.setColorTable(colours);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            first.setPixel(x, y, rng() & 255);
    QByteArray gif = encodeFrameGif(first);
    gif.chop(1); // the trailer

    QImage one(1, 1, QImage::Format_Indexed8);
    one.setColorTable(colours);
    one.setPixel(0, 0, 1);
    const QByteArray small = encodeFrameGif(one);
    const GifBlock b = parseGif(small).blocks.at(0);
    QByteArray block = small.mid(b.start, b.length);
    block[9] = char(0x87); // a local table of 256 colours
    block.insert(10, small.mid(13, 768));
    const qsizetype frames = std::min<qsizetype>(GoodsPicMaxFrames - 1, (GoodsGifMaxBytes - gif.size() - 1) / block.size());
    return gif + block.repeated(frames) + ";";
}

// PNG: 128 x 128 pixels of 8-bit RGBA whose image data holds the rows and then `zeros`
// zero bytes, the stream as long as the byte bound allows.
QByteArray rowsThenZeros(qint64 zeros)
{
    const QImage img = samplePicture(128, 128, true);
    for (;; zeros -= zeros / 8) {
        const QByteArray png = rgbaPng(img, false, zeros);
        if (png.size() <= GoodsPicMaxBytes)
            return png;
    }
}

// PNG: 128 x 128 pixels of 16-bit RGBA noise (8 bytes a pixel), every row Paeth-filtered,
// its data in a thousand chunks: the longest stream a goods picture's rows admit, inflated
// in full by the walk and again by the decoder; the rest of the chunk and byte bounds filled with text
// chunks that would inflate to 8 MB each.
QByteArray costliestPng(std::mt19937& rng)
{
    QByteArray raw;
    for (int y = 0; y < 128; ++y)
        raw += '\x04' + noise(128 * 8, rng);
    const QByteArray zlib = qCompress(raw, 1).mid(4);
    const auto be32 = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) +
                     pngChunk("IHDR", be32(128) + be32(128) + QByteArray("\x10\x06\x00\x00\x00", 5));
    const int dataChunks = 1000;
    const qsizetype step = (zlib.size() + dataChunks - 1) / dataChunks;
    for (qsizetype at = 0; at < zlib.size(); at += step)
        png += pngChunk("IDAT", zlib.mid(at, step));
    const QByteArray bomb = zTxtBomb(8 << 20);
    const QByteArray end = pngChunk("IEND", {});
    for (int chunks = dataChunks + 2; chunks < GoodsPicMaxChunks && png.size() + bomb.size() + end.size() <= GoodsPicMaxBytes; ++chunks)
        png += bomb;
    return png + end;
}

// JPEG: 128 x 128 pixels at the best quality, written progressively, its scans repeated
// up to the scan bound or the byte bound, the rest filled with comments. Of noise, the
// scans carry the most data; of a gradient, all 64 scans fit.
QImage gradient()
{
    QImage img(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            img.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) & 255));
    return img;
}

QByteArray costliestJpeg(const QImage& img)
{
    const JpegParts parts = jpegParts(encoded(img, "jpeg", true));
    QByteArray jpeg = parts.head;
    for (int k = 0; k < GoodsPicMaxScans; ++k) {
        const QByteArray& scan = parts.scans[std::size_t(k) % parts.scans.size()];
        if (jpeg.size() + scan.size() + 2 > GoodsPicMaxBytes)
            break;
        jpeg += scan;
    }
    const QByteArray comment = jpegSegment(0xFE, QByteArray(1000, 'c'));
    QByteArray comments;
    while (jpeg.size() + comments.size() + comment.size() + 2 <= GoodsPicMaxBytes)
        comments += comment;
    return parts.head + comments + jpeg.mid(parts.head.size()) + QByteArray("\xFF\xD9", 2);
}

struct Case {
    const char* name;
    QByteArray bytes;
};

std::vector<Case>& cases()
{
    static std::vector<Case> all = [] {
        std::mt19937 rng(53);
        const QImage real(QStringLiteral(CPQ_REAL_PICTURE));
        std::vector<Case> c{
            {"real/gif", encoded(real, "gif")},
            {"real/png", encoded(real, "png")},
            {"real/jpeg", encoded(real, "jpeg")},
            {"real/bmp", encoded(real, "bmp")},
            {"real/gif-animation-30-frames", noiseAnimation(30)},
            {"costliest/gif-frames", costliestGifFrames(rng)},
            {"costliest/gif-animation", noiseAnimation(0, GoodsGifMaxBytes)},
            {"costliest/png", costliestPng(rng)},
            {"refused/png-rows-then-zeros", rowsThenZeros(qint64(250) << 20)},
            {"costliest/jpeg-noise", costliestJpeg(noiseImage(128, 128, rng))},
            {"costliest/jpeg-scans", costliestJpeg(gradient())},
            {"costliest/bmp-runs", rleBmp(128, 128, GoodsPicMaxBytes)},
            {"costliest/bmp-32bit", encoded(noiseImage(128, 128, rng).convertToFormat(QImage::Format_ARGB32), "bmp")},
            {"refused/gif-frame-bomb", gifFrameBomb(16, 16, 65535, 65535, GoodsPicMaxBytes)},
        };
        return c;
    }();
    return all;
}

void ReadGoodsPicture(benchmark::State& state, const Case* c)
{
    GoodsPicTally tally;
    for (auto _ : state) {
        QImage pic = decodeGoodsPicture(c->bytes, &tally);
        benchmark::DoNotOptimize(pic.constBits());
    }
    state.counters["bytes"] = double(c->bytes.size());
    state.counters["pixels"] = double(tally.pixels) / double(state.iterations());
    state.counters["refused"] = tally.refused > 0;
    state.counters["inflated"] = double(tally.inflated) / double(state.iterations());
    if (c->bytes.startsWith("\xff\xd8"))
        state.counters["scans"] = double(c->bytes.count("\xff\xda"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    for (const Case& c : cases()) {
        QImage pic;
        const GoodsPicFit fit = readGoodsPicture(c.bytes, pic);
        std::printf("%-32s %7lld bytes: %s\n", c.name, static_cast<long long>(c.bytes.size()),
                    fit == GoodsPicFit::Fits ? "read" : fit == GoodsPicFit::Beyond ? "refused" : "no picture");
        benchmark::RegisterBenchmark(c.name, ReadGoodsPicture, &c)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
