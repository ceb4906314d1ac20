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
};

Walk refused(GoodsPicFit fit) { return Walk{fit, {}}; }

// The chunks up to IEND, of which only those that draw the picture are kept. A file cut
// short keeps the chunks completed before the cut, as the decoder would read them.
Walk walkPng(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    Walk w{GoodsPicFit::Fits, bytes.left(8)};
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
        }
        if (type == "IHDR" || type == "PLTE" || type == "tRNS" || type == "IDAT" || type == "IEND")
            w.forDecoder.append(reinterpret_cast<const char*>(p + pos), qsizetype(length) + 12);
        pos += qsizetype(length) + 12;
        if (type == "IEND")
            break;
    }
    if (w.forDecoder.size() == 8)
        return refused(GoodsPicFit::NoPicture);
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
    Walk w{GoodsPicFit::Fits, bytes.left(2)};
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
    return Walk{GoodsPicFit::Fits, bytes};
}

// Decodes the first frame on the logical screen after every frame's descriptor has been
// read and found inside it: a frame larger than the screen would be decoded in full while
// only the screen is kept.
GoodsPicFit readGif(const QByteArray& bytes, QImage& pic, GoodsPicTally& tally)
{
    if (bytes.size() < 13)
        return GoodsPicFit::NoPicture;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 screenWidth = le16(p + 6);
    const qint64 screenHeight = le16(p + 8);
    if (screenWidth == 0 || screenHeight == 0)
        return GoodsPicFit::NoPicture;
    if (!sidesFit(screenWidth, screenHeight))
        return GoodsPicFit::Beyond;
    GifFrameSet gif;
    const int frames = gif.parse(bytes);
    if (frames == 0)
        return GoodsPicFit::NoPicture;
    if (frames > GoodsPicMaxFrames)
        return GoodsPicFit::Beyond;
    for (int k = 1; k <= frames; ++k) {
        const GifFrame& f = gif.frame(k);
        if (f.left + f.width > screenWidth || f.top + f.height > screenHeight)
            return GoodsPicFit::Beyond;
    }
    if (!gif.buildFirst(bytes, true))
        return GoodsPicFit::NoPicture;
    tally.pixels += qint64(gif.frame(1).width) * gif.frame(1).height;
    pic = QImage(int(screenWidth), int(screenHeight), QImage::Format_ARGB32_Premultiplied);
    pic.fill(Qt::transparent);
    QPainter painter(&pic);
    gif.paint(1, painter, 1.0, 1.0);
    return GoodsPicFit::Fits;
}

GoodsPicFit readPicture(const QByteArray& bytes, QImage& pic, GoodsPicTally& tally)
{
    if (bytes.size() > GoodsPicMaxBytes)
        return GoodsPicFit::Beyond;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return readGif(bytes, pic, tally);
    // The formats a goods picture is read in, by the bytes' signature: those whose header
    // gives the size that decoding makes. Any other is no goods picture: an icon file's
    // header, for one, names a small entry while decoding takes whatever the entry holds.
    const char* format = nullptr;
    Walk walk;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        format = "png";
        walk = walkPng(bytes);
    } else if (bytes.startsWith("\xff\xd8\xff")) {
        format = "jpeg";
        walk = walkJpeg(bytes);
    } else if (bytes.startsWith("BM")) {
        format = "bmp";
        walk = walkBmp(bytes);
    }
    if (!format || walk.fit != GoodsPicFit::Fits)
        return walk.fit;
    QBuffer buffer(&walk.forDecoder);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return GoodsPicFit::NoPicture;
    if (!sidesFit(size.width(), size.height()))
        return GoodsPicFit::Beyond;
    tally.pixels += qint64(size.width()) * size.height();
    pic = reader.read();
    if (pic.isNull())
        return GoodsPicFit::NoPicture;
    if (!sidesFit(pic.width(), pic.height())) {
        pic = QImage();
        return GoodsPicFit::Beyond;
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
    const QByteArray bytes = f.read(GoodsPicMaxBytes + 1);
    f.close();
    if (readGoodsPicture(bytes, pic, tally) == GoodsPicFit::Beyond) {
        QFile::remove(file);
        return false;
    }
    return !pic.isNull();
}

} // namespace cpq
