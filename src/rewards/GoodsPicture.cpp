// Reading a goods picture. The bytes' structure is walked first, against bounds that hold
// the work of decoding to what a picture of the goods picture size takes whatever the
// header says; only then is the picture decoded, from the parts that draw it.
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

// The headers: the kinds the decoder reads, the size, and a palette no larger than the
// indices reach. Run-length data costs a step for every two bytes at most.
Walk walkBmp(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 26)
        return refused(GoodsPicFit::NoPicture);
    const quint32 headerSize = le32(p + 14);
    static constexpr quint32 headerSizes[] = {12, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(headerSizes), std::end(headerSizes), headerSize) == std::end(headerSizes) ||
        n < 14 + qsizetype(headerSize) || le32(p + 10) > quint32(n))
        return refused(GoodsPicFit::NoPicture);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bits = 0;
    quint32 compression = 0;
    quint32 colours = 0;
    if (headerSize == 12) {
        width = le16(p + 18);
        height = le16(p + 20);
        bits = le16(p + 24);
    } else {
        width = qint32(le32(p + 18));
        height = std::abs(qint64(qint32(le32(p + 22)))); // negative: stored top row first
        bits = le16(p + 28);
        compression = le32(p + 30);
        colours = le32(p + 46);
    }
    // Uncompressed, run-length coded (8 and 4 bits) or bit fields; never an embedded JPEG
    // or PNG, whose size the header does not give.
    const bool known = compression <= 3 || compression == 6;
    const bool depth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (width <= 0 || height == 0 || !known || !depth)
        return refused(GoodsPicFit::NoPicture);
    if (!sidesFit(width, height) || (bits <= 8 && colours > 256))
        return refused(GoodsPicFit::Beyond);
    return Walk{GoodsPicFit::Fits, bytes, QSize(int(width), int(height))};
}

// Decodes the first frame, as browsers show a GIF: on its logical screen, clipped to it,
// or, where the screen has no area, as the frame's own rectangle. Every frame's descriptor
// is read first and each frame's sides bounded as a goods picture's: a frame's data is
// decoded in full whatever part of it the screen keeps.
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
    const int frames = gif.parse(bytes);
    if (frames == 0)
        return GoodsPicFit::NoPicture;
    if (frames > GoodsPicMaxFrames)
        return GoodsPicFit::Beyond;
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
        format = "bmp";
        walk = walkBmp(bytes);
    }
    if (!format || walk.fit != GoodsPicFit::Fits)
        return walk.fit;
    // The size is the walk's, from the header: the decoder's own report of it can differ
    // (a BMP stored top row first gives its height negative).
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
    const QByteArray bytes = f.read(std::max(GoodsPicMaxBytes, GoodsGifMaxBytes) + 1);
    f.close();
    if (readGoodsPicture(bytes, pic, tally) == GoodsPicFit::Beyond) {
        QFile::remove(file);
        return false;
    }
    return !pic.isNull();
}

} // namespace cpq
