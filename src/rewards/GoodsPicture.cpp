// Reading a goods picture. The bytes' structure is walked first, against bounds that hold
// the work of decoding to what a picture of the goods picture size takes whatever the
// header says; only then is the picture decoded, from the parts that draw it. A BMP, whose
// structure is its pixels, is decoded by its walk.
#include "rewards/Goods.h"

#include "controls/GifFrames.h"
#include "platform/LocalFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace cpq {

namespace {

quint32 be16(const uchar* p) { return quint32(p[0]) << 8 | p[1]; }
quint32 be32(const uchar* p) { return be16(p) << 16 | be16(p + 2); }
quint32 le16(const uchar* p) { return quint32(p[1]) << 8 | p[0]; }
quint32 le32(const uchar* p) { return le16(p + 2) << 16 | le16(p); }

bool sidesFit(qint64 width, qint64 height) { return width <= GoodsPicMaxSide && height <= GoodsPicMaxSide; }

// What the walk over a picture's structure found: the verdict and, for a picture that
// fits, the bytes to hand to the decoder.
struct Walk {
    GoodsPicFit fit = GoodsPicFit::NoPicture;
    QByteArray forDecoder;
    QSize size; // as the header gives it: what decoding makes
};

Walk refused(GoodsPicFit fit) { return Walk{fit, {}, {}}; }

// The bytes of a PNG's filtered rows: each row a filter byte and its pixels, in the seven
// passes of an interlaced picture (a pass with no column or no row has no rows at all).
// 0 for a bit depth the colour type does not have.
qint64 pngRowBytes(quint32 width, quint32 height, uchar depth, uchar colourType, bool interlaced)
{
    int channels = 0;
    bool depthFits = false;
    switch (colourType) {
    case 0: channels = 1; depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 2: channels = 3; depthFits = depth == 8 || depth == 16; break;
    case 3: channels = 1; depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 4: channels = 2; depthFits = depth == 8 || depth == 16; break;
    case 6: channels = 4; depthFits = depth == 8 || depth == 16; break;
    default: break;
    }
    if (!depthFits)
        return 0;
    const auto rows = [&](qint64 w, qint64 h) { return w > 0 && h > 0 ? h * (1 + (w * channels * depth + 7) / 8) : 0; };
    if (!interlaced)
        return rows(width, height);
    static constexpr int x0[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr int y0[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    qint64 sum = 0;
    for (int k = 0; k < 7; ++k)
        sum += rows((qint64(width) - x0[k] + dx[k] - 1) / dx[k], (qint64(height) - y0[k] + dy[k] - 1) / dy[k]);
    return sum;
}

// Whether the zlib stream of a PNG's image data ends within `rowBytes` bytes inflated. The
// decoder inflates the stream to its end, whatever follows the rows, so a stream that goes
// on is refused here, after at most one byte more than the rows. A stream that is broken or
// cut short before that is left to the decoder, which stops where this stopped.
bool pngStreamEndsWithItsRows(const std::vector<std::pair<const uchar*, quint32>>& data, qint64 rowBytes,
                              GoodsPicTally& tally)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    uchar out[16384];
    qint64 inflated = 0;
    int r = Z_OK;
    for (const auto& [bytes, length] : data) {
        z.next_in = const_cast<uchar*>(bytes);
        z.avail_in = length;
        // Until this chunk's data is taken and nothing more waits to come out of it.
        while (r == Z_OK && inflated <= rowBytes) {
            z.next_out = out;
            z.avail_out = uInt(std::min<qint64>(sizeof out, rowBytes + 1 - inflated));
            r = inflate(&z, Z_NO_FLUSH);
            inflated += qint64(z.next_out - out);
            if (r == Z_BUF_ERROR) {
                r = Z_OK; // nothing more from this chunk: the next one's data follows
                break;
            }
            if (z.avail_in == 0 && z.avail_out > 0)
                break;
        }
        if (r != Z_OK || inflated > rowBytes)
            break;
    }
    inflateEnd(&z);
    tally.inflated += inflated;
    return inflated <= rowBytes;
}

// The chunks up to IEND, of which only those that draw the picture are kept. A file cut
// short keeps the chunks completed before the cut, as the decoder would read them. The
// image data is inflated no further than its rows.
Walk walkPng(const QByteArray& bytes, GoodsPicTally& tally)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    Walk w{GoodsPicFit::Fits, bytes.left(8), {}};
    qint64 rowBytes = 0;
    std::vector<std::pair<const uchar*, quint32>> imageData;
    qsizetype pos = 8;
    for (int chunks = 1; n - pos >= 12; ++chunks) {
        const quint32 length = be32(p + pos);
        if (length > quint32(n - pos - 12))
            break;
        if (chunks > GoodsPicMaxChunks)
            return refused(GoodsPicFit::Beyond);
        const QByteArray type(reinterpret_cast<const char*>(p + pos + 4), 4);
        if (chunks == 1) {
            if (type != "IHDR" || length != 13)
                return refused(GoodsPicFit::NoPicture);
            const quint32 width = be32(p + pos + 8);
            const quint32 height = be32(p + pos + 12);
            if (width == 0 || height == 0)
                return refused(GoodsPicFit::NoPicture);
            if (!sidesFit(width, height))
                return refused(GoodsPicFit::Beyond);
            w.size = QSize(int(width), int(height));
            const uchar interlace = p[pos + 20];
            rowBytes = interlace > 1 ? 0 : pngRowBytes(width, height, p[pos + 16], p[pos + 17], interlace == 1);
            if (rowBytes == 0)
                return refused(GoodsPicFit::NoPicture); // the decoder reads no such picture
        }
        if (type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND")
            w.forDecoder.append(reinterpret_cast<const char*>(p + pos), qsizetype(length) + 12);
        if (type == "IDAT")
            imageData.emplace_back(p + pos + 8, length);
        pos += qsizetype(length) + 12;
        if (type == "IEND")
            break;
    }
    if (w.forDecoder.size() == 8)
        return refused(GoodsPicFit::NoPicture);
    if (!pngStreamEndsWithItsRows(imageData, rowBytes, tally))
        return refused(GoodsPicFit::Beyond);
    return w;
}

bool isJpegFrame(uchar m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// The segments up to EOI. The frame header, the tables (quantisation, Huffman,
// arithmetic conditioning, restart interval), the JFIF and Adobe segments that say how
// the colours are coded, and each scan with its entropy-coded data are kept; application
// data and comments are not.
Walk walkJpeg(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    Walk w{GoodsPicFit::Fits, bytes.left(2), {}};
    qsizetype pos = 2;
    int scans = 0;
    int segments = 0;
    bool frame = false;
    for (;;) {
        // A marker: bytes before it are skipped, as the decoder skips them, and so are
        // fill bytes.
        while (pos < n && p[pos] != 0xFF)
            ++pos;
        while (pos < n && p[pos] == 0xFF)
            ++pos;
        if (pos >= n)
            break;
        const uchar m = p[pos++];
        if (m == 0xD9) {
            w.forDecoder.append("\xFF\xD9", 2);
            break;
        }
        if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD7))
            continue; // no segment: nothing to keep
        if (n - pos < 2)
            break;
        const qsizetype length = be16(p + pos);
        if (length < 2 || length > n - pos)
            break;
        bool keep = false;
        if (m == 0xDA) {
            if (!frame)
                return refused(GoodsPicFit::NoPicture);
            if (++scans > GoodsPicMaxScans)
                return refused(GoodsPicFit::Beyond);
            keep = true;
        } else if (isJpegFrame(m)) {
            if (frame || length < 8)
                return refused(GoodsPicFit::NoPicture); // a second frame, or no room for the sizes
            frame = true;
            const quint32 height = be16(p + pos + 3);
            const quint32 width = be16(p + pos + 5);
            const int components = p[pos + 7];
            if (width == 0 || height == 0 || components < 1 || components > 4)
                return refused(GoodsPicFit::NoPicture);
            if (!sidesFit(width, height))
                return refused(GoodsPicFit::Beyond);
            w.size = QSize(int(width), int(height));
            keep = true;
        } else {
            keep = m == 0xDB || m == 0xC4 || m == 0xCC || m == 0xDD || m == 0xE0 || m == 0xEE;
        }
        if (keep && m != 0xDA && ++segments > GoodsPicMaxSegments)
            return refused(GoodsPicFit::Beyond);
        if (keep)
            w.forDecoder.append(reinterpret_cast<const char*>(p + pos - 2), length + 2);
        pos += length;
        if (m == 0xDA) {
            // The entropy-coded data runs to the next marker that is neither a stuffed
            // zero nor a restart marker.
            const qsizetype from = pos;
            while (pos + 1 < n && !(p[pos] == 0xFF && p[pos + 1] != 0 && (p[pos + 1] < 0xD0 || p[pos + 1] > 0xD7)))
                ++pos;
            if (pos + 1 >= n)
                pos = n;
            w.forDecoder.append(reinterpret_cast<const char*>(p + from), pos - from);
        }
    }
    if (!frame)
        return refused(GoodsPicFit::NoPicture);
    return w;
}

// A channel of `width` bits widened to 8 by repeating its high bits (31 of 5 bits is 255,
// 16 is 132), as browsers and editors widen it; a channel wider than 8 keeps its high bits.
uchar widened(quint32 value, int width)
{
    if (width <= 0)
        return 0;
    if (width >= 8)
        return uchar(value >> (width - 8));
    quint32 repeated = 0;
    int bits = 0;
    for (; bits < 8; bits += width)
        repeated = repeated << width | value;
    return uchar(repeated >> (bits - 8));
}

// One channel's mask of a bit-field pixel: where its bits lie and how many there are.
struct BmpChannel {
    quint32 mask = 0;
    int shift = 0;
    int width = 0;
    explicit BmpChannel(quint32 m = 0) : mask(m)
    {
        if (mask == 0)
            return;
        while (!(mask >> shift & 1))
            ++shift;
        for (quint32 v = mask >> shift; v; v >>= 1)
            ++width;
    }
    uchar of(quint32 pixel) const { return widened((pixel & mask) >> shift, width); }
};

// Reads a BMP: uncompressed (1, 4, 8, 16, 24 or 32 bits a pixel, bit fields for 16 and
// 32), or run-length coded (8 or 4 bits), rows bottom up or top down. The headers give the
// size and a palette no larger than the indices reach; run-length data costs a step for
// every two bytes at most. The picture starts transparent and every pixel comes from the
// file: uncompressed rows must all be there, and a pixel the run-length data never reaches
// (it ends, or moves past it) stays transparent. Bit-field channels are widened to 8 bits.
GoodsPicFit readBmp(const QByteArray& bytes, QImage& pic, GoodsPicTally& tally)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 26)
        return GoodsPicFit::NoPicture;
    const quint32 headerSize = le32(p + 14);
    static constexpr quint32 headerSizes[] = {12, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(headerSizes), std::end(headerSizes), headerSize) == std::end(headerSizes) ||
        n < 14 + qsizetype(headerSize) || le32(p + 10) > quint32(n))
        return GoodsPicFit::NoPicture;
    const bool core = headerSize == 12;
    const qint64 width = core ? qint64(le16(p + 18)) : qint64(qint32(le32(p + 18)));
    const qint64 storedHeight = core ? qint64(le16(p + 20)) : qint64(qint32(le32(p + 22))); // below 0: top row first
    const qint64 height = std::abs(storedHeight);
    const bool topDown = storedHeight < 0;
    const quint32 bits = core ? le16(p + 24) : le16(p + 28);
    const quint32 compression = core ? 0 : le32(p + 30);
    const quint32 colours = core ? 0 : le32(p + 46);
    // Uncompressed, run-length coded (8 and 4 bits) or bit fields (16 and 32 bits); never an
    // embedded JPEG or PNG, whose size the header does not give.
    const bool depth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    const bool fields = compression == 3 || compression == 6;
    const bool known = compression == 0 || (compression == 1 && bits == 8) || (compression == 2 && bits == 4) ||
                       (fields && (bits == 16 || bits == 32));
    if (width <= 0 || height == 0 || !known || !depth)
        return GoodsPicFit::NoPicture;
    if (!sidesFit(width, height) || (bits <= 8 && colours > 256))
        return GoodsPicFit::Beyond;

    // The masks: in the header from 52 bytes on, else after it; without bit fields those of
    // 5 bits a channel (16 bits) or 8 bits and no alpha (32 bits).
    qsizetype pos = 14 + qsizetype(headerSize);
    BmpChannel red, green, blue, alpha;
    if (fields) {
        const int masks = headerSize >= 56 ? 4 : headerSize == 52 ? 3 : compression == 6 ? 4 : 3;
        const qsizetype at = headerSize >= 52 ? 54 : pos;
        if (n < at + 4 * masks)
            return GoodsPicFit::NoPicture;
        red = BmpChannel(le32(p + at));
        green = BmpChannel(le32(p + at + 4));
        blue = BmpChannel(le32(p + at + 8));
        if (masks == 4)
            alpha = BmpChannel(le32(p + at + 12));
        if (headerSize < 52)
            pos += 4 * masks;
    } else if (bits == 16) {
        red = BmpChannel(0x7C00), green = BmpChannel(0x03E0), blue = BmpChannel(0x001F);
    } else if (bits == 32) {
        red = BmpChannel(0x00FF0000), green = BmpChannel(0x0000FF00), blue = BmpChannel(0x000000FF);
    }
    // The palette: 3 bytes a colour after the oldest header, 4 after the others. An index
    // past its end is black.
    QVector<QRgb> palette;
    if (bits <= 8) {
        const qsizetype entry = core ? 3 : 4;
        const qsizetype count = colours ? colours : qsizetype(1) << bits;
        if (n - pos < entry * count)
            return GoodsPicFit::NoPicture;
        for (qsizetype k = 0; k < count; ++k, pos += entry)
            palette << qRgb(p[pos + 2], p[pos + 1], p[pos]);
    }
    palette.resize(256, qRgb(0, 0, 0));
    // The pixels start at the offset the file header gives, or after the palette where the
    // offset lies before its end.
    pos = std::max<qsizetype>(pos, le32(p + 10));
    const int w = int(width), h = int(height);
    const auto row = [&](int k) { return reinterpret_cast<QRgb*>(pic.scanLine(topDown ? k : h - 1 - k)); };
    const auto start = [&] {
        if (tally.toDecoder)
            tally.toDecoder(bytes);
        tally.pixels += qint64(w) * h;
        pic = QImage(w, h, QImage::Format_ARGB32);
        pic.fill(0);
    };

    if (compression == 1 || compression == 2) {
        start();
        const bool four = compression == 2;
        int x = 0;
        int y = 0;
        while (y < h && n - pos >= 2) {
            const uchar count = p[pos], value = p[pos + 1];
            pos += 2;
            if (count > 0) { // a run: one index, or two taking turns
                const int to = std::min(w, x + count);
                for (int k = 0; x + k < to; ++k)
                    row(y)[x + k] = palette[four ? (k & 1 ? value & 15 : value >> 4) : value];
                x = to;
            } else if (value == 0) { // the end of a line
                x = 0;
                ++y;
            } else if (value == 1) { // the end of the picture
                break;
            } else if (value == 2) { // a move right and up
                if (n - pos < 2)
                    break;
                x = std::min(w, x + p[pos]);
                y += p[pos + 1];
                pos += 2;
            } else { // indices as they are, padded to whole words
                const qsizetype length = four ? (qsizetype(value) + 1) / 2 : value;
                if (n - pos < length)
                    break;
                const int to = std::min(w, x + value);
                for (int k = 0; x + k < to; ++k) {
                    const uchar b = p[pos + (four ? k / 2 : k)];
                    row(y)[x + k] = palette[four ? (k & 1 ? b & 15 : b >> 4) : b];
                }
                x = to;
                pos += length + (length & 1);
            }
        }
        return GoodsPicFit::Fits;
    }

    // Uncompressed: rows of whole 32-bit words, the last row's padding aside.
    const qint64 stride = (width * bits + 31) / 32 * 4;
    if (n - pos < stride * (height - 1) + (width * bits + 7) / 8)
        return GoodsPicFit::NoPicture;
    start();
    for (int y = 0; y < h; ++y, pos += stride) {
        const uchar* s = p + pos;
        QRgb* out = row(y);
        for (int x = 0; x < w; ++x) {
            switch (bits) {
            case 1: out[x] = palette[s[x / 8] >> (7 - x % 8) & 1]; break;
            case 4: out[x] = palette[x & 1 ? s[x / 2] & 15 : s[x / 2] >> 4]; break;
            case 8: out[x] = palette[s[x]]; break;
            case 24: out[x] = qRgb(s[3 * x + 2], s[3 * x + 1], s[3 * x]); break;
            default: {
                const quint32 v = bits == 16 ? le16(s + 2 * x) : le32(s + 4 * x);
                out[x] = qRgba(red.of(v), green.of(v), blue.of(v), alpha.mask ? alpha.of(v) : 255);
            }
            }
        }
    }
    return GoodsPicFit::Fits;
}

// Decodes the first frame, as browsers show a GIF: on its logical screen, clipped to it,
// or, where the screen has no area, as the frame's own rectangle. Every frame's descriptor
// is read first, up to the frame and extension bounds, and each frame's sides bounded as a
// goods picture's, and each frame's data by what a frame of the goods picture size can
// need: the first frame's data is decoded in full whatever part of it the screen keeps.
GoodsPicFit readGif(const QByteArray& bytes, QImage& pic, GoodsPicTally& tally)
{
    if (bytes.size() < 13)
        return GoodsPicFit::NoPicture;
    if (bytes.size() > GoodsGifMaxBytes)
        return GoodsPicFit::Beyond;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const int screenWidth = int(le16(p + 6));
    const int screenHeight = int(le16(p + 8));
    if (!sidesFit(screenWidth, screenHeight))
        return GoodsPicFit::Beyond;
    GifFrameSet gif;
    const int frames = gif.parse(bytes, GifWalkBounds{GoodsPicMaxFrames, GoodsGifMaxExtensions, GoodsGifMaxFrameData});
    const std::int64_t blocks = frames + gif.file().extensions;
    tally.gifBlocks += blocks;
    tally.gifBlocksMost = std::max(tally.gifBlocksMost, blocks);
    tally.gifFrameDataMost = std::max<std::int64_t>(tally.gifFrameDataMost, gif.file().firstFrameData);
    if (gif.file().beyond)
        return GoodsPicFit::Beyond;
    if (frames == 0)
        return GoodsPicFit::NoPicture;
    for (int k = 1; k <= frames; ++k)
        if (!sidesFit(gif.frame(k).width, gif.frame(k).height))
            return GoodsPicFit::Beyond;
    const GifFrame first = gif.frame(1);
    const bool onScreen = screenWidth > 0 && screenHeight > 0;
    const QSize size = onScreen ? QSize(screenWidth, screenHeight) : QSize(first.width, first.height);
    if (size.isEmpty())
        return GoodsPicFit::NoPicture;
    if (tally.toDecoder) {
        const GifBlock& block = gif.file().blocks.front();
        tally.toDecoder(bytes.mid(block.start, block.length));
    }
    if (!gif.buildFirst(bytes, true))
        return GoodsPicFit::NoPicture;
    tally.pixels += qint64(first.width) * first.height;
    pic = QImage(size, QImage::Format_ARGB32_Premultiplied);
    pic.fill(Qt::transparent);
    QPainter painter(&pic);
    if (!onScreen)
        painter.translate(-first.left, -first.top);
    gif.paint(1, painter, 1.0, 1.0);
    return GoodsPicFit::Fits;
}

GoodsPicFit readPicture(const QByteArray& bytes, QImage& pic, GoodsPicTally& tally)
{
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return readGif(bytes, pic, tally);
    if (bytes.size() > GoodsPicMaxBytes)
        return GoodsPicFit::Beyond;
    // The formats a goods picture is read in, by the bytes' signature: those whose header
    // gives the size that decoding makes. Any other is no goods picture: an icon file's
    // header, for one, names a small entry while decoding takes whatever the entry holds.
    const char* format = nullptr;
    Walk walk;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        format = "png";
        walk = walkPng(bytes, tally);
    } else if (bytes.startsWith("\xff\xd8\xff")) {
        format = "jpeg";
        walk = walkJpeg(bytes);
    } else if (bytes.startsWith("BM")) {
        return readBmp(bytes, pic, tally);
    }
    if (!format || walk.fit != GoodsPicFit::Fits)
        return walk.fit;
    // The size is the walk's, from the header: the decoder's own report of it can differ.
    if (tally.toDecoder)
        tally.toDecoder(walk.forDecoder);
    QBuffer buffer(&walk.forDecoder);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    tally.pixels += qint64(walk.size.width()) * walk.size.height();
    pic = reader.read();
    if (pic.isNull())
        return GoodsPicFit::NoPicture;
    if (pic.size() != walk.size) {
        pic = QImage();
        return GoodsPicFit::NoPicture;
    }
    return GoodsPicFit::Fits;
}

} // namespace

GoodsPicFit readGoodsPicture(const QByteArray& bytes, QImage& pic, GoodsPicTally* tally)
{
    GoodsPicTally own;
    GoodsPicTally& t = tally ? *tally : own;
    pic = QImage();
    const GoodsPicFit fit = readPicture(bytes, pic, t);
    if (fit != GoodsPicFit::Fits)
        pic = QImage();
    if (fit == GoodsPicFit::Beyond)
        ++t.refused;
    return fit;
}

QImage decodeGoodsPicture(const QByteArray& bytes, GoodsPicTally* tally)
{
    QImage pic;
    readGoodsPicture(bytes, pic, tally);
    return pic;
}

bool loadStoredGoodsPicture(const QString& file, QImage& pic, GoodsPicTally* tally)
{
    pic = QImage();
    QFile f;
    if (!openRegularFile(f, file))
        return false;
    const QByteArray bytes = f.read(GoodsPicFileMaxBytes + 1);
    f.close();
    if (readGoodsPicture(bytes, pic, tally) == GoodsPicFit::Beyond) {
        QFile::remove(file);
        return false;
    }
    return !pic.isNull();
}

} // namespace cpq
