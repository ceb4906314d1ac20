#pragma once
// Goods pictures as real hosts serve them: written by the toolkit's encoders or built here
// byte by byte in the shapes editors, phones and everyday encoders give them (metadata,
// palettes with transparency, 16 bits, interlacing, animation, sloppy GIF screens, GIF data
// coded as the several GIF encoders code it, JPEGs without JFIF, run-length, top-down and
// 16-bit BMPs), each with the picture it holds,
// computed from the pixels it was written from, not by any decoder.
#include "controls/GifBuilder.h"
#include "support/OversizedPictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <map>
#include <vector>

#include <zlib.h>

namespace cpq::test {

// A picture of w x h pixels: four coloured quadrants with gradients; with `alpha`, a
// transparent corner and a half-transparent band.
inline QImage samplePicture(int w, int h, bool alpha)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int q = (x < w / 2 ? 0 : 1) + (y < h / 2 ? 0 : 2);
            const int r[4] = {220, 30, 40, 230}, g[4] = {40, 200, 60, 210}, b[4] = {30, 50, 210, 40};
            int a = 255;
            if (alpha && x < w / 4 && y < h / 4)
                a = 0;
            else if (alpha && y >= h / 2 && y < h / 2 + 6)
                a = 128;
            img.setPixel(x, y, qRgba(r[q] + (x * 20) / w, g[q] + (y * 20) / h, b[q], a));
        }
    return img;
}

inline QByteArray writtenBy(const QImage& img, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, format);
    w.setQuality(90);
    w.setProgressiveScanWrite(progressive);
    w.write(img);
    return bytes;
}

inline QByteArray be32(quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

inline QByteArray le(quint32 v, int n)
{
    QByteArray b;
    for (int k = 0; k < n; ++k)
        b.append(char(v >> (8 * k)));
    return b;
}

// A zlib stream of `data` followed by `zeros` zero bytes, deflated as it goes.
inline QByteArray zlibWithZeros(const QByteArray& data, qint64 zeros)
{
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray out;
    QByteArray buf(1 << 16, '\0');
    const QByteArray block(1 << 20, '\0');
    const auto feed = [&](const char* p, qint64 n, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p));
        z.avail_in = uInt(n);
        int r = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf.data());
            z.avail_out = uInt(buf.size());
            r = deflate(&z, flush);
            out.append(buf.constData(), buf.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END));
    };
    feed(data.constData(), data.size(), Z_NO_FLUSH);
    for (qint64 left = zeros; left > 0; left -= block.size())
        feed(block.constData(), std::min<qint64>(left, block.size()), Z_NO_FLUSH);
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    return out;
}

// An 8-bit RGBA PNG of `img`, plain or in the seven interlaced passes, every row with
// filter 0; its one zlib stream holds the rows and then `zerosAfter` zero bytes more, as a
// hostile host makes it.
inline QByteArray rgbaPng(const QImage& source, bool interlaced, qint64 zerosAfter = 0)
{
    const QImage img = source.convertToFormat(QImage::Format_RGBA8888);
    const int w = img.width(), h = img.height();
    QByteArray rows;
    const auto addRows = [&](int x0, int y0, int dx, int dy) {
        if (x0 >= w || y0 >= h)
            return;
        for (int y = y0; y < h; y += dy) {
            rows += '\0';
            for (int x = x0; x < w; x += dx)
                rows.append(reinterpret_cast<const char*>(img.constScanLine(y)) + 4 * x, 4);
        }
    };
    if (interlaced) {
        const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1};
        const int y0[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int k = 0; k < 7; ++k)
            addRows(x0[k], y0[k], dx[k], dy[k]);
    } else {
        addRows(0, 0, 1, 1);
    }
    const QByteArray header = be32(quint32(w)) + be32(quint32(h)) + QByteArray("\x08\x06\x00\x00", 4) + char(interlaced);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlibWithZeros(rows, zerosAfter)) +
           pngChunk("IEND", {});
}

// The 8-bit palette picture a BMP or PNG of `source` is written from.
inline QImage indexedOf(const QImage& source)
{
    return source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

// The 16-bit pixel of `c`: 5 bits each of red, green and blue, or 5, 6 and 5 with `g6`.
inline quint32 rgb16(QRgb c, bool g6)
{
    return g6 ? (qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3
              : (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3;
}

// What a 16-bit pixel of `c` shows: each channel's bits widened to 8 by repeating them.
inline QRgb shown16(QRgb c, bool g6)
{
    const auto wide = [](int v, int bits) { return v << (8 - bits) | v >> (2 * bits - 8); };
    const quint32 p = rgb16(c, g6);
    return g6 ? qRgb(wide(p >> 11, 5), wide(p >> 5 & 63, 6), wide(p & 31, 5))
              : qRgb(wide(p >> 10 & 31, 5), wide(p >> 5 & 31, 5), wide(p & 31, 5));
}

// A BMP of `img` with an info header of `headerSize` bytes: 8 bits a pixel with a palette
// of the picture's colours, uncompressed or run-length coded (one run a row of equal
// indices); 16 bits, 5 bits a channel (plain, 555) or 5, 6 and 5 (bit fields, 565, with
// `bits` 565); 24 bits; or 32 bits with bit fields and an alpha mask. Rows bottom up, or
// top down (a negative height) with `topDown`.
inline QByteArray bmpOf(const QImage& source, int bits, bool runLength = false, bool topDown = false)
{
    const bool g6 = bits == 565;
    bits = g6 ? 16 : bits;
    const QImage img = bits == 8 ? indexedOf(source) : source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const quint32 headerSize = bits == 32 ? 108 : 40;
    QByteArray palette;
    if (bits == 8)
        for (const QRgb c : img.colorTable())
            palette += char(qBlue(c)) + QByteArray(1, char(qGreen(c))) + char(qRed(c)) + '\0';
    QByteArray data;
    for (int k = 0; k < h; ++k) {
        const int y = topDown ? k : h - 1 - k;
        QByteArray row;
        if (bits == 8 && runLength) {
            const uchar* p = img.constScanLine(y);
            for (int x = 0; x < w;) {
                int run = 1;
                while (x + run < w && run < 255 && p[x + run] == p[x])
                    ++run;
                row += char(run) + QByteArray(1, char(p[x]));
                x += run;
            }
            row += QByteArray("\x00\x00", 2); // end of the line
        } else {
            for (int x = 0; x < w; ++x) {
                if (bits == 8) {
                    row += char(img.constScanLine(y)[x]);
                    continue;
                }
                const QRgb c = img.pixel(x, y);
                if (bits == 16) {
                    row += le(rgb16(c, g6), 2);
                    continue;
                }
                row += char(qBlue(c)) + QByteArray(1, char(qGreen(c))) + char(qRed(c));
                if (bits == 32)
                    row += char(qAlpha(c));
            }
            while (row.size() % 4)
                row += '\0';
        }
        data += row;
    }
    if (runLength)
        data += QByteArray("\x00\x01", 2); // end of the picture
    QByteArray info = le(headerSize, 4) + le(quint32(w), 4) + le(quint32(topDown ? -h : h), 4) + le(1, 2) + le(quint32(bits), 2);
    info += le(bits == 32 || g6 ? 3 : runLength ? 1 : 0, 4) + le(quint32(data.size()), 4) + le(2835, 4) + le(2835, 4);
    info += le(quint32(img.colorCount()), 4) + le(0, 4);
    if (bits == 32) { // the masks, the colour space "sRGB" and the unused end points and gammas
        info += le(0x00FF0000, 4) + le(0x0000FF00, 4) + le(0x000000FF, 4) + le(0xFF000000, 4);
        info += QByteArray("BGRs", 4) + QByteArray(48, '\0');
    }
    if (g6) // the three masks after the header
        palette = le(0xF800, 4) + le(0x07E0, 4) + le(0x001F, 4);
    const quint32 offset = 14 + headerSize + quint32(palette.size());
    return QByteArray("BM") + le(offset + quint32(data.size()), 4) + le(0, 4) + le(offset, 4) + info + palette + data;
}

// The JPEG `jpeg` with its JFIF segment removed when `dropJfif`, and `segments` placed
// after the start (after the JFIF segment when kept).
inline QByteArray jpegWithSegments(const QByteArray& jpeg, const QByteArray& segments, bool dropJfif)
{
    qsizetype at = 2;
    const bool jfif = uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0;
    const qsizetype jfifLength = jfif ? 2 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5])) : 0;
    if (jfif && !dropJfif)
        at += jfifLength;
    QByteArray out = jpeg.left(2);
    if (jfif && !dropJfif)
        out += jpeg.mid(2, jfifLength);
    return out + segments + jpeg.mid(jfif ? 2 + jfifLength : 2);
}

// An Exif segment whose one entry says the picture stands upright.
inline QByteArray exifSegment()
{
    QByteArray tiff = QByteArray("II*\0", 4) + le(8, 4) + le(1, 2);
    tiff += le(0x0112, 2) + le(3, 2) + le(1, 4) + le(1, 4); // orientation: 1
    tiff += le(0, 4);
    return jpegSegment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

// A colour profile as a camera or editor embeds it.
inline QByteArray iccProfile() { return QColorSpace(QColorSpace::DisplayP3).iccProfile(); }

// A GIF's first frame as browsers show it: on a transparent screen of `screen` (the
// frame's own size where the screen has no area), clipped to it.
inline QImage gifShown(QSize screen, const QRect& frame, const std::vector<uchar>& pixels, const QVector<QRgb>& colours,
                       int transparent = -1)
{
    const bool onScreen = !screen.isEmpty();
    QImage img(onScreen ? screen : frame.size(), QImage::Format_ARGB32);
    img.fill(0);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const int px = onScreen ? frame.x() + x : x, py = onScreen ? frame.y() + y : y;
            const uchar i = pixels[std::size_t(y * frame.width() + x)];
            if (img.rect().contains(px, py) && i != transparent)
                img.setPixel(px, py, i < colours.size() ? colours[i] | 0xFF000000u : 0xFF000000u);
        }
    return img;
}

// Indices of a w x h frame: bands of the palette's colours, a different pattern by `seed`.
inline std::vector<uchar> gifIndices(int w, int h, int colours, int seed = 0)
{
    std::vector<uchar> p(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[std::size_t(y * w + x)] = uchar(((x / 6) + (y / 8) + seed) % colours);
    return p;
}

inline QVector<QRgb> gifColours(int n, int shift = 0)
{
    QVector<QRgb> c;
    for (int i = 0; i < n; ++i)
        c << qRgb((i * 53 + shift) & 255, (i * 97 + 40) & 255, (i * 29 + 200 - shift) & 255);
    return c;
}

// An animation of 128 x 128 pixels, the goods picture size: `frames` frames of noise, each
// with a colour table of its own, or with `frames` 0 as many as `maxBytes` holds. A real
// animated goods picture of 30 such frames takes about 600 KB.
// Frame k's indices: noise following `seed`.
inline std::vector<uchar> noiseIndices(quint32& seed)
{
    std::vector<uchar> px(128 * 128);
    for (uchar& i : px)
        i = uchar((seed = seed * 1103515245u + 12345u) >> 24);
    return px;
}
constexpr quint32 NoiseSeed = 57;

inline QByteArray noiseAnimation(int frames, qint64 maxBytes = 0)
{
    GifBuilder b(128, 128, {});
    b.loops(0);
    quint32 seed = NoiseSeed;
    for (int k = 0; frames == 0 || k < frames; ++k) {
        const std::vector<uchar> px = noiseIndices(seed);
        GifBuilder frame(128, 128, {});
        frame.bytes.clear();
        frame.control(1, -1, 8).image(0, 0, 128, 128, px, gifColours(256, k));
        if (frames == 0 && b.bytes.size() + frame.bytes.size() + 1 > maxBytes)
            break;
        b.raw(frame.bytes);
    }
    return b.end();
}

// The LZW data of `px` with minimum code size `minCodeSize`, as encoders write it: strings
// of the table, or with `literal` each index a code of its own (an "uncompressed" GIF); a
// clear code once the table reaches `clearAt` codes (4,096: when it is full; fewer: an
// encoder that clears early), or with `clearAt` 0 never (once full, every code is 12 bits
// wide); the end code; then `trailing` bytes of garbage.
inline QByteArray lzwData(const std::vector<uchar>& px, int minCodeSize, int clearAt, bool literal, qsizetype trailing = 0)
{
    const int clear = 1 << minCodeSize;
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    int width = minCodeSize + 1;
    const auto put = [&](int code) {
        acc |= quint32(code) << bits;
        for (bits += width; bits >= 8; bits -= 8, acc >>= 8)
            out += char(acc & 0xFF);
    };
    std::map<quint32, int> table;
    int next = clear + 2;
    put(clear);
    int ent = px.at(0);
    for (std::size_t i = 1; i < px.size(); ++i) {
        const quint32 key = quint32(ent) << 8 | px[i];
        if (const auto it = table.find(key); !literal && it != table.end()) {
            ent = it->second;
            continue;
        }
        put(ent);
        ent = px[i];
        if (next < 4096) {
            if (!literal)
                table[key] = next;
            if (next == 1 << width && width < 12)
                ++width;
            ++next;
        }
        if (clearAt > 0 && next >= clearAt) {
            put(clear);
            table.clear();
            width = minCodeSize + 1;
            next = clear + 2;
        }
    }
    put(ent);
    put(clear + 1);
    if (bits > 0)
        out += char(acc & 0xFF);
    for (qsizetype k = 0; k < trailing; ++k)
        out += char(k * 37 + 11);
    return out;
}

// A frame of 128 x 128 pixels at 0,0 with a local table of `colours`, its LZW data `data`
// (minimum code size `minCodeSize`) in sub-blocks of `subBlock` bytes, and the terminator.
inline QByteArray gifFrame128(const QVector<QRgb>& colours, int minCodeSize, const QByteArray& data, int subBlock = 255)
{
    int bits = 1;
    while ((1 << bits) < colours.size())
        ++bits;
    QByteArray frame = QByteArray("\x2C\x00\x00\x00\x00\x80\x00\x80\x00", 9) + char(0x80 | (bits - 1));
    for (int i = 0; i < 1 << bits; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        frame += char(qRed(c)) + QByteArray(1, char(qGreen(c))) + char(qBlue(c));
    }
    frame += char(minCodeSize);
    for (qsizetype at = 0; at < data.size(); at += subBlock) {
        const qsizetype n = std::min<qsizetype>(subBlock, data.size() - at);
        frame += char(n) + data.mid(at, n);
    }
    return frame + '\0';
}

// The head of a GIF of a 128 x 128 screen without a global table.
inline QByteArray gifHead128() { return QByteArray("GIF89a\x80\x00\x80\x00\x00\x00\x00", 13); }

struct RealPicture {
    const char* name;
    QByteArray bytes;
    QImage shown;      // the picture it holds, from the pixels it was written from
    int tolerance = 0;      // how far a lossy picture's channels may lie from them on average,
    int blockTolerance = 0; // and on average over any block of 8 x 8 pixels
};

// A picture of w x h pixels for 16 bits a pixel: white, black, and ramps of red, green,
// blue and grey across every value each channel's bits hold.
inline QImage rampPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = x * 255 / (w - 1), band = y * 6 / h;
            const QRgb c[6] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(v, 0, 0), qRgb(0, v, 0), qRgb(0, 0, v), qRgb(v, v, v)};
            img.setPixel(x, y, c[band]);
        }
    return img;
}

// The pictures real hosts serve, each of 48 x 48 pixels (the sloppy GIFs, the animation and
// the GIFs of the goods picture size that GIF encoders write in their several ways aside).
inline std::vector<RealPicture> realGoodsPictures()
{
    std::vector<RealPicture> all;
    constexpr int JpegBlockTolerance = 20; // 9.7 here; a block 100 off gives a hundred
    const auto add = [&](const char* name, const QByteArray& bytes, const QImage& from, int tolerance = 0) {
        // A lossy picture is bounded over each of its blocks too.
        all.push_back({name, bytes, from.convertToFormat(QImage::Format_ARGB32), tolerance, tolerance > 0 ? JpegBlockTolerance : 0});
    };
    const QImage alpha = samplePicture(48, 48, true);
    const QImage opaque = samplePicture(48, 48, false);

    // PNG
    const QByteArray text = QByteArray("Description\0", 12) + QByteArray("金币礼包 gold coins bag ").repeated(20);
    add("png-metadata",
                pngWithChunks(writtenBy(alpha, "png"),
                              pngChunk("gAMA", be32(45455)) + pngChunk("iCCP", QByteArray("ICC profile\0\0", 13) + qCompress(iccProfile()).mid(4)) +
                                  pngChunk("tEXt", QByteArray("Software\0goods editor 2.1", 25)) +
                                  pngChunk("zTXt", QByteArray("Comment\0\0", 9) + qCompress(text).mid(4))),
        alpha);
    QImage indexed = alpha.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::ThresholdAlphaDither);
    add("png-palette-transparent", writtenBy(indexed, "png"), indexed);
    add("png-16-bit", writtenBy(alpha.convertToFormat(QImage::Format_RGBA64), "png"), alpha);
    add("png-interlaced", rgbaPng(alpha, true), alpha);

    // GIF
    const QVector<QRgb> colours = gifColours(16);
    const auto gif = [&](const char* name, const QByteArray& bytes, QSize screen, QRect frame, int transparent = -1,
                         const QVector<QRgb>& table = {}) {
        all.push_back({name, bytes,
                       gifShown(screen, frame, gifIndices(frame.width(), frame.height(), 16), table.isEmpty() ? colours : table,
                                transparent)});
    };
    const QRect whole(0, 0, 48, 48);
    const std::vector<uchar> px = gifIndices(48, 48, 16);
    gif("gif-transparent", GifBuilder(48, 48, colours).control(1, 3).image(0, 0, 48, 48, px).end(), whole.size(), whole, 3);
    gif("gif-interlaced", GifBuilder(48, 48, colours).image(0, 0, 48, 48, px, {}, true).end(), whole.size(), whole);
    const QByteArray remark("made for the goods bag");
    const QByteArray comment = QByteArray("\x21\xFE", 2) + char(remark.size()) + remark + '\0';
    gif("gif-comment-application",
        GifBuilder(48, 48, colours)
            .raw(comment)
            .app("XMP DataXMP", QByteArray("\x04<x/>\x00", 6))
            .loops(0)
            .control(0, -1, 10)
            .image(0, 0, 48, 48, px)
            .end(),
        whole.size(), whole);
    gif("gif87a", GifBuilder(48, 48, colours, "GIF87a").image(0, 0, 48, 48, px).end(), whole.size(), whole);
    {
        GifBuilder b(48, 48, {});
        b.loops(0);
        for (int k = 0; k < 3; ++k)
            b.control(1, -1, 10).image(0, 0, 48, 48, gifIndices(48, 48, 16, k), gifColours(16, 40 * k));
        gif("gif-animated-local-tables", b.end(), whole.size(), whole, -1, gifColours(16));
    }
    const QRect small(10, 12, 20, 16);
    gif("gif-frame-smaller-offset",
        GifBuilder(48, 48, colours).control(1, 0).image(10, 12, 20, 16, gifIndices(20, 16, 16)).control(1, 0).image(0, 0, 48, 48, px).end(),
        whole.size(), small, 0);
    gif("gif-frame-larger-than-screen", GifBuilder(40, 40, colours).image(0, 0, 48, 48, px).end(), QSize(40, 40), whole);
    gif("gif-screen-0x0", GifBuilder(0, 0, colours).image(0, 0, 48, 48, px).end(), QSize(0, 0), whole);
    {
        quint32 seed = NoiseSeed;
        const QRect goodsSize(0, 0, 128, 128);
        all.push_back({"gif-animation-of-30-frames", noiseAnimation(30),
                       gifShown(goodsSize.size(), goodsSize, noiseIndices(seed), gifColours(256, 0))});
    }

    // GIFs of the goods picture size as encoders write them: the table kept once full, every
    // code then 12 bits wide; cleared early; every index a code of its own (9 bits, or 3 of
    // four colours, cleared before the codes grow wider; 12 bits from the first with the
    // largest minimum code size); garbage after the end code; all in sub-blocks of 255 bytes.
    {
        quint32 seed = NoiseSeed;
        const std::vector<uchar> noise = noiseIndices(seed);
        const QVector<QRgb> colours256 = gifColours(256, 0), colours4 = gifColours(4);
        const std::vector<uchar> bands = gifIndices(128, 128, 4);
        const QRect goodsSize(0, 0, 128, 128);
        const struct {
            const char* name;
            const std::vector<uchar>& px;
            int minCodeSize, clearAt;
            bool literal;
            qsizetype trailing;
        } encoders[] = {
            {"gif-128-table-kept-once-full", noise, 8, 0, false, 0},
            {"gif-128-cleared-at-4093-codes", noise, 8, 4093, false, 0},
            {"gif-128-cleared-at-512-codes", noise, 8, 512, false, 0},
            {"gif-128-uncompressed", noise, 8, 512, true, 0},
            {"gif-128-uncompressed-4-colours", bands, 2, 8, true, 0},
            {"gif-128-12-bit-codes-from-the-first", noise, 11, 4096, true, 0},
            {"gif-128-garbage-after-the-end", noise, 8, 4096, false, 4000},
        };
        for (const auto& e : encoders) {
            const QVector<QRgb>& colours = e.minCodeSize == 2 ? colours4 : colours256;
            all.push_back({e.name,
                           gifHead128() + gifFrame128(colours, e.minCodeSize, lzwData(e.px, e.minCodeSize, e.clearAt, e.literal, e.trailing)) + ';',
                           gifShown(goodsSize.size(), goodsSize, e.px, colours)});
        }
    }

    // JPEG: lossy, its channels on average within a few steps of the pixels written, and
    // over its farthest block of 8 x 8 pixels within a few more (where two quadrants meet,
    // colour coded at half the size)
    constexpr int JpegTolerance = 6; // 3.2 here; a swapped channel gives a hundred
    add("jpeg-baseline", writtenBy(opaque, "jpeg"), opaque, JpegTolerance);
    add("jpeg-progressive", writtenBy(opaque, "jpeg", true), opaque, JpegTolerance);
    const QByteArray icc = iccProfile();
    add("jpeg-exif-icc-no-jfif",
        jpegWithSegments(writtenBy(opaque, "jpeg"), exifSegment() + jpegSegment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + icc),
                         true),
        opaque, JpegTolerance);
    const QByteArray xmp = QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) +
                           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></x:xmpmeta>";
    const QByteArray adobe = QByteArray("Adobe\x00\x64\x00\x00\x00\x00\x01", 12); // version 100, YCbCr
    add("jpeg-jfif-exif-xmp-adobe-comment",
        jpegWithSegments(writtenBy(opaque, "jpeg"),
                         exifSegment() + jpegSegment(0xE1, xmp) + jpegSegment(0xEE, adobe) + jpegSegment(0xFE, "goods picture, quality 90"),
                         false),
        opaque, JpegTolerance);

    // BMP
    add("bmp-24-bit", writtenBy(opaque, "bmp"), opaque);
    add("bmp-8-bit", bmpOf(opaque, 8), indexedOf(opaque));
    add("bmp-rle8", bmpOf(opaque, 8, true), indexedOf(opaque));
    add("bmp-32-bit-fields-alpha", bmpOf(alpha, 32), alpha);
    add("bmp-top-down", bmpOf(opaque, 24, false, true), opaque);
    const QImage ramps = rampPicture(48, 48);
    for (const bool g6 : {false, true}) {
        QImage shown = ramps;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                shown.setPixel(x, y, shown16(ramps.pixel(x, y), g6));
        add(g6 ? "bmp-16-bit-565-fields" : "bmp-16-bit-555", bmpOf(ramps, g6 ? 565 : 16), shown);
    }
    return all;
}

} // namespace cpq::test
