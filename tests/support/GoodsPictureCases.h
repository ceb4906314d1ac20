#pragma once
// The goods picture benchmark's cases, one piece of code for the benchmark that times them
// and the test that reads each once: the costliest picture the goods picture bounds admit,
// of each format and shape, against a real-sized goods picture (the project's own artwork
// of 50 x 56 pixels) in each format and a real animated one, and the costliest refused.
// A case is named for what reading it comes to: "refused/..." is refused as beyond the
// bounds, any other is read, at the size it gives.
#include "controls/GifEncoder.h"
#include "controls/GifLzw.h"
#include "controls/GifReader.h"
#include "rewards/Goods.h"
#include "support/OversizedPictures.h"
#include "support/RealPictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSize>

#include <zlib.h>

#include <algorithm>
#include <random>
#include <vector>

namespace cpq::test {

namespace goodscases {

inline QByteArray encoded(const QImage& img, const char* format, bool progressive = false)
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

inline QByteArray noise(qsizetype n, std::mt19937& rng)
{
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(rng());
    return b;
}

inline QImage noiseImage(int w, int h, std::mt19937& rng)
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
inline QByteArray costliestGifFrames(std::mt19937& rng)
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
inline QByteArray rowsThenZeros(qint64 zeros)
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
inline QByteArray costliestPng(std::mt19937& rng)
{
    QByteArray raw;
    for (int y = 0; y < 128; ++y)
        raw += '\x04' + noise(128 * 8, rng);
    const QByteArray zlib = qCompress(raw, 1).mid(4);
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

// GIF: the most blocks the bounds admit, every one walked: a frame of 1 x 1 pixels and
// 1,023 more without data, 4,095 application blocks of a 1-byte name, and a comment of
// 1-byte sub-blocks filling the rest of the byte bound.
inline QByteArray costliestGifBlocks()
{
    const QByteArray frames = gifOfTinyFrames(12 * qint64(GoodsPicMaxFrames - 1) + gifHead16().size() + 1);
    const QByteArray extensions = gifOfTinyExtensions(0, GoodsGifMaxExtensions - 1);
    QByteArray gif = extensions.chopped(1) + frames.mid(gifHead16().size()).chopped(1) + QByteArray("\x21\xFE", 2);
    const qint64 pairs = (GoodsGifMaxBytes - gif.size() - 2) / 2;
    return gif + QByteArray("\x01" "c", 2).repeated(pairs) + QByteArray("\x00;", 2);
}

// GIF: a frame of 1 x 1 pixels, then zero bytes, which the walk passes one at a time, up to
// the byte bound.
inline QByteArray zeroFilledGif()
{
    const QByteArray gif = gifOfTinyExtensions(0, 0).chopped(1);
    return gif + QByteArray(GoodsGifMaxBytes - gif.size() - 1, '\0') + ';';
}

// Bits of a deflate stream, least significant first.
struct DeflateBits {
    QByteArray bytes;
    quint32 acc = 0;
    int bits = 0;
    void put(quint32 value, int n)
    {
        acc |= value << bits;
        for (bits += n; bits >= 8; bits -= 8, acc >>= 8)
            bytes.append(char(acc & 0xFF));
    }
    // A Huffman code, its most significant bit first.
    void code(quint32 value, int n)
    {
        for (int k = n - 1; k >= 0; --k)
            put(value >> k & 1, 1);
    }
};

// An empty block of dynamic Huffman codes: 257 literal and length codes of which only the
// end of the block has a length (1), one distance code of none, coded by a code-length
// code of 0 (2 bits), 1 (2 bits) and the run of zeros (1 bit). 95 bits.
inline void emptyDynamicBlock(DeflateBits& out)
{
    out.put(0, 1); // not the last
    out.put(2, 2); // dynamic codes
    out.put(0, 5); // 257 literal and length codes
    out.put(0, 5); // 1 distance code
    out.put(15, 4); // 19 code-length code lengths, in their order
    static constexpr int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    for (const int symbol : order)
        out.put(symbol == 18 ? 1 : symbol == 0 || symbol == 1 ? 2 : 0, 3);
    out.code(0, 1), out.put(138 - 11, 7); // 138 zeros
    out.code(0, 1), out.put(118 - 11, 7); // 118 zeros: literals 0-255
    out.code(3, 2);                       // the end of the block: 1
    out.code(2, 2);                       // the one distance code: 0
    out.code(0, 1);                       // the end of the block
}

// A raw deflate stream of `data`, flushed to a byte's end, or the last.
inline QByteArray rawDeflate(const QByteArray& data, bool last)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    out.resize(out.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    return out;
}

// PNG: the 128 x 128 sample picture in 8-bit RGBA whose rows are cut in two by as many
// empty blocks of dynamic Huffman codes as the byte bound leaves room for: no byte of the
// rows more, but the walk and then the decoder build both code tables for every block.
inline QByteArray pngOfEmptyBlocks()
{
    const QImage img = samplePicture(128, 128, true).convertToFormat(QImage::Format_RGBA8888);
    QByteArray rows;
    for (int y = 0; y < 128; ++y)
        rows += '\0' + QByteArray(reinterpret_cast<const char*>(img.constScanLine(y)), 128 * 4);
    const QByteArray first = rawDeflate(rows.left(rows.size() / 2), false);
    const QByteArray second = rawDeflate(rows.mid(rows.size() / 2), true);
    const quint32 adler = quint32(adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(rows.constData()), uInt(rows.size())));
    const QByteArray header = be32(128) + be32(128) + QByteArray("\x08\x06\x00\x00\x00", 5);
    const auto png = [&](int n) {
        DeflateBits empty;
        for (int k = 0; k < n; ++k)
            emptyDynamicBlock(empty);
        empty.put(0, 3); // an empty stored block, to a byte's end
        if (empty.bits > 0)
            empty.put(0, 8 - empty.bits);
        empty.bytes += QByteArray("\x00\x00\xFF\xFF", 4);
        const QByteArray zlib = QByteArray("\x78\x01", 2) + first + empty.bytes + second + be32(adler);
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib) + pngChunk("IEND", {});
    };
    int n = int((GoodsPicMaxBytes - png(0).size()) * 8 / 95);
    while (png(n).size() > GoodsPicMaxBytes)
        --n;
    return png(n);
}

// JPEG: 128 x 128 pixels at the best quality, written progressively, its scans repeated
// up to the scan bound or the byte bound, the rest filled with comments. Of noise, the
// scans carry the most data; of a gradient, all 64 scans fit.
inline QImage gradient()
{
    QImage img(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            img.setPixel(x, y, qRgb(x * 2, y * 2, (x + y) & 255));
    return img;
}

inline QByteArray costliestJpeg(const QImage& img)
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

// The data sub-blocks `blocks` joined.
inline QByteArray joinedData(const QByteArray& blocks)
{
    QByteArray out;
    for (qsizetype at = 0; at < blocks.size() && blocks[at] != 0; at += uchar(blocks[at]) + 1)
        out += blocks.mid(at + 1, uchar(blocks[at]));
    return out;
}

// The LZW data (minimum code size 8) of a 128 x 128 frame of noise, the first frame of
// noiseAnimation, led by clear codes, eight to every nine bytes, to `dataBytes` bytes in
// all, or as many as fill them with zero bytes after the end code: every clear code is
// read before the frame's pixels come.
inline QByteArray clearCodesThenNoise(qsizetype dataBytes)
{
    quint32 seed = NoiseSeed;
    const std::vector<uchar> px = noiseIndices(seed);
    const QByteArray frame = joinedData(lzwEncodeSubBlocks(px.data(), px.size()));
    static const QByteArray eightClears = [] {
        QByteArray b(9, '\0');
        for (int k = 0; k < 8; ++k) // the code 256: its ninth bit alone set
            b[(9 * k + 8) / 8] = char(b[(9 * k + 8) / 8] | 1 << ((9 * k + 8) % 8));
        return b;
    }();
    const qsizetype groups = std::max<qsizetype>(0, (dataBytes - frame.size()) / eightClears.size());
    QByteArray data = eightClears.repeated(groups) + frame;
    return data + QByteArray(std::max<qsizetype>(0, dataBytes - data.size()), '\0');
}

// A 128 x 128 frame with the colours of noiseAnimation's first frame.
inline QByteArray noiseFrame(const QByteArray& data, int subBlock) { return gifFrame128(gifColours(256, 0), 8, data, subBlock); }

// GIF: a first frame of 128 x 128 pixels whose data is clear codes and then the frame's
// pixels, `dataBytes` bytes in all, in sub-blocks of `subBlock` bytes.
inline QByteArray gifOfFirstFrameData(qsizetype dataBytes, int subBlock)
{
    return gifHead128() + noiseFrame(clearCodesThenNoise(dataBytes), subBlock) + ';';
}

// GIF: the first frame's data (clear codes, then the frame's pixels) in as many full
// sub-blocks as the byte bound admits.
inline QByteArray gifOfFirstFrameFullSubBlocks()
{
    const qsizetype blocks = (GoodsGifMaxBytes - gifHead128().size() - noiseFrame({}, 255).size() - 1) / 256;
    return gifOfFirstFrameData(blocks * 255, 255);
}

// GIF: a first frame of 128 x 128 noise as encoders write it, then a second whose data fills
// the rest of the byte bound in one-byte sub-blocks.
inline QByteArray gifOfLaterFrameOneByteSubBlocks()
{
    quint32 seed = NoiseSeed;
    const std::vector<uchar> px = noiseIndices(seed);
    const QByteArray first = gifHead128() + noiseFrame(joinedData(lzwEncodeSubBlocks(px.data(), px.size())), 255);
    const qsizetype rest = (GoodsGifMaxBytes - first.size() - noiseFrame({}, 1).size() - 1) / 2;
    return first + noiseFrame(clearCodesThenNoise(rest), 1) + ';';
}

} // namespace goodscases

// A case of the goods picture benchmark: a name saying what reading it comes to, the bytes,
// and the size of the picture read (none of a refused one).
struct GoodsPictureCase {
    const char* name;
    QByteArray bytes;
    QSize size;
    bool refused() const { return QByteArray(name).startsWith("refused/"); }
};

// Every case, made once.
inline const std::vector<GoodsPictureCase>& goodsPictureCases()
{
    using namespace goodscases;
    static const std::vector<GoodsPictureCase> all = [] {
        std::mt19937 rng(53);
        const QImage real(QStringLiteral(":/pictures/161.png"));
        const QSize goods(GoodsPicMaxSide, GoodsPicMaxSide), screen16(16, 16);
        return std::vector<GoodsPictureCase>{
            {"real/gif", encoded(real, "gif"), real.size()},
            {"real/png", encoded(real, "png"), real.size()},
            {"real/jpeg", encoded(real, "jpeg"), real.size()},
            {"real/bmp", encoded(real, "bmp"), real.size()},
            {"real/gif-animation-30-frames", noiseAnimation(30), goods},
            {"costliest/gif-frames", costliestGifFrames(rng), goods},
            {"costliest/gif-animation", noiseAnimation(0, GoodsGifMaxBytes), goods},
            {"costliest/gif-blocks", costliestGifBlocks(), screen16},
            {"costliest/gif-zero-fill", zeroFilledGif(), screen16},
            {"costliest/gif-first-frame-data", gifOfFirstFrameData(GoodsGifMaxFrameData, 1), goods},
            {"refused/gif-later-frame-1-byte-sub-blocks", gifOfLaterFrameOneByteSubBlocks(), {}},
            {"refused/gif-first-frame-1-byte-sub-blocks", gifOfFirstFrameData(1048000, 1), {}},
            {"refused/gif-first-frame-clear-codes", gifOfFirstFrameFullSubBlocks(), {}},
            {"refused/gif-tiny-frames", gifOfTinyFrames(GoodsGifMaxBytes), {}},
            {"refused/gif-tiny-extensions", gifOfTinyExtensions(GoodsGifMaxBytes), {}},
            {"costliest/png", costliestPng(rng), goods},
            {"costliest/png-empty-blocks", pngOfEmptyBlocks(), goods},
            {"refused/png-rows-then-zeros", rowsThenZeros(qint64(250) << 20), {}},
            {"costliest/jpeg-noise", costliestJpeg(noiseImage(128, 128, rng)), goods},
            {"costliest/jpeg-scans", costliestJpeg(gradient()), goods},
            {"costliest/bmp-runs", rleBmp(128, 128, GoodsPicMaxBytes), goods},
            {"costliest/bmp-32bit", encoded(noiseImage(128, 128, rng).convertToFormat(QImage::Format_ARGB32), "bmp"), goods},
            {"refused/gif-frame-bomb", gifFrameBomb(16, 16, 65535, 65535, GoodsPicMaxBytes), {}},
        };
    }();
    return all;
}

} // namespace cpq::test
