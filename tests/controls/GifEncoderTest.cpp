/*
 * Checks the GIF encoder in three ways: exact bytes for tiny frames, the shape of the LZW stream
 * on noise, and round trips through the project's own reader and decoder and through Qt's GIF
 * decoder. Pixels come from a seeded Mersenne Twister, so every run encodes the same data. Colours
 * come from a 256-entry palette whose red channel differs per index, so a wrong index always shows
 * as a wrong colour. clearPositions reads the encoder's codes back on its own, growing the code
 * width the way a decoder does, so a test can see where the table was reset.
 */
#include "controls/GifEncoder.h"
#include "controls/GifLzw.h"
#include "controls/GifReader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Red is i and green is 255 − i, so the 256 entries are pairwise different; index 3, for example,
// maps to (3, 252, 111).
QVector<QRgb> distinctColours()
{
    QVector<QRgb> c;
    for (int i = 0; i < 256; ++i)
        c << qRgb(i, 255 - i, (i * 37) & 0xFF);
    return c;
}

// Returns n bytes from a fixed seed, each reduced modulo range: range 1 gives all zeros and range
// 4 gives indices 0 to 3 only.
std::vector<uchar> noise(int n, unsigned seed, int range = 256)
{
    std::mt19937 rng(seed);
    std::vector<uchar> v(std::size_t(n), 0);
    for (auto& x : v)
        x = uchar(rng() % unsigned(range));
    return v;
}

// Qt's own GIF decoder, frame 1 in colour.
QImage qtDecode(const QByteArray& gif)
{
    QBuffer buf;
    buf.setData(gif);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf, "gif");
    // Converting to ARGB32 makes pixel() return full QRgb values whatever format Qt decoded into.
    return r.read().convertToFormat(QImage::Format_ARGB32);
}

// The codes of a stream with minimum code size 8, width growing as a decoder grows it;
// returns the positions (in codes) of the clear codes.
std::vector<int> clearPositions(const QByteArray& subBlocks, int* endCodeWidth)
{
    // Strips the sub-block framing: each block is a length byte followed by that many bytes, and a
    // zero length or the end of the buffer ends the data.
    QByteArray data;
    for (int p = 0; p < subBlocks.size() && uchar(subBlocks[p]) != 0; p += uchar(subBlocks[p]) + 1)
        data += subBlocks.mid(p + 1, uchar(subBlocks[p]));
    std::vector<int> clears;
    // Codes are packed least significant bit first, so new bytes go above the bits already held in
    // acc and codes are taken from its low end.
    quint64 acc = 0;
    // Starts at 9 bits with 258 as the next free code, just after the clear code (256) and end
    // code (257) of minimum code size 8.
    int bits = 0, width = 9, next = 258, index = 0, p = 0;
    bool first = true;
    for (;;) {
        while (bits < width && p < data.size()) {
            acc |= quint64(uchar(data[p++])) << bits;
            bits += 8;
        }
        // Running out of bytes before an end code returns what was found and leaves endCodeWidth
        // as the caller set it, so a preset 0 shows no end code was seen.
        if (bits < width)
            return clears;
        const int code = int(acc & ((1u << width) - 1));
        acc >>= width;
        bits -= width;
        // A clear resets width and table as a decoder would, and it takes a position in index, so
        // a clear at the very start is at position 0.
        if (code == 256) {
            clears.push_back(index++);
            width = 9;
            next = 258;
            first = true;
            continue;
        }
        if (code == 257) {
            *endCodeWidth = width;
            return clears;
        }
        ++index;
        // The first code after a clear adds no entry; each later code adds one until next reaches
        // 4096, and the width grows when next hits 512, 1024 or 2048, capped at 12. Example: the
        // 254th entry-adding code takes next from 511 to 512, and reading switches to 10 bits.
        if (!first && next < 4096 && ++next == (1 << width) && width < 12)
            ++width;
        first = false;
    }
}

} // namespace

TEST(GifEncoder, OnePixelFrameByteForByte)
{
    const uchar px = 5;
    const QByteArray gif = cpq::encodeFrameGif(&px, 1, 1, 1, {qRgb(1, 2, 3), qRgb(4, 5, 6)});
    QByteArray expect("GIF89a\x01\x00\x01\x00\x87\x00\x00", 13);
    // The global table is 256 entries (768 bytes) whatever the palette size; only the first two
    // colours are filled in and the rest stay zero.
    QByteArray table(768, '\0');
    table[0] = 1, table[1] = 2, table[2] = 3, table[3] = 4, table[4] = 5, table[5] = 6;
    expect += table;
    expect += QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    // Codes 256, 5, 257 at 9 bits each, least significant bit first: one sub-block of 4.
    expect += QByteArray("\x08\x04\x00\x0B\x04\x04\x00\x3B", 8);
    EXPECT_EQ(gif.toHex(), expect.toHex());
}

TEST(GifEncoder, TableIsPaddedAndExtensionOnlyWhenTransparent)
{
    const std::vector<uchar> px = {0, 1, 2, 3, 3, 2};
    const QVector<QRgb> four = {qRgb(9, 9, 9), qRgb(8, 8, 8), qRgb(7, 7, 7), qRgb(6, 6, 6)};
    const QByteArray opaque = cpq::encodeFrameGif(px.data(), 3, 3, 2, four);
    // The packed screen byte is the same as for two colours, since the table is always full size.
    EXPECT_EQ(uchar(opaque[10]), 0x87);
    // Byte 13 + 9 is the red of colour 3, here 6.
    EXPECT_EQ(uchar(opaque[13 + 9]), 6);
    EXPECT_EQ(opaque.mid(13 + 12, 768 - 12), QByteArray(768 - 12, '\0'));
    // With no transparent index, the image descriptor follows the 13-byte header and 768-byte
    // table directly.
    EXPECT_EQ(uchar(opaque[781]), 0x2C);
    EXPECT_EQ(uchar(opaque[791]), 8); // minimum code size 8 whatever the colour count

    // A transparent index adds an 8-byte graphic control extension before the descriptor and
    // leaves everything after it unchanged, so the descriptor moves from 781 to 789.
    const QByteArray transparent = cpq::encodeFrameGif(px.data(), 3, 3, 2, four, 2);
    EXPECT_EQ(transparent.mid(781, 8).toHex(), QByteArray("21f9040100000200"));
    EXPECT_EQ(uchar(transparent[789]), 0x2C);
    EXPECT_EQ(transparent.mid(789), opaque.mid(781));
}

TEST(GifEncoder, NoiseFillsTheCodeTableAndClears)
{
    // 40000 bytes of full-range noise is enough to fill the 4096-entry table, so at least one
    // clear must follow the initial one.
    const std::vector<uchar> px = noise(200 * 200, 7);
    const QByteArray blocks = cpq::lzwEncodeSubBlocks(px.data(), px.size());
    int endWidth = 0;
    const std::vector<int> clears = clearPositions(blocks, &endWidth);
    ASSERT_GE(clears.size(), 2u);
    EXPECT_EQ(clears[0], 0);
    EXPECT_GT(clears[1], 3800); // after the table has filled, written at 12 bits
    EXPECT_GT(endWidth, 0);
    // Every full sub-block holds 254 bytes.
    for (int p = 0; p + 255 < blocks.size(); p += 255)
        ASSERT_EQ(uchar(blocks[p]), 254);
}

// Every encoded frame decodes to the same indices through our decoder and to the same
// colours through Qt's.
TEST(GifEncoder, FramesRoundTripThroughBothDecoders)
{
    // Sizes range from one pixel to 300 × 300; range 1 makes a single-index image of long runs and
    // range 2, 4 or 16 limits the noise to a few indices.
    struct Case {
        int w, h;
        int range;
    } cases[] = {{1, 1, 256},   {3, 7, 4},     {254, 1, 256}, {255, 2, 256}, {200, 200, 256},
                 {300, 300, 1}, {64, 64, 2},   {97, 61, 16},  {1000, 3, 256}};
    const QVector<QRgb> colours = distinctColours();
    for (const Case& c : cases) {
        // The seed depends on the size, so each case gets its own noise, but the same noise on
        // every run.
        const std::vector<uchar> px = noise(c.w * c.h, unsigned(c.w * 31 + c.h), c.range);
        const QByteArray gif = cpq::encodeFrameGif(px.data(), c.w, c.w, c.h, colours);
        const cpq::GifFile f = cpq::parseGif(gif);
        ASSERT_EQ(f.frames.size(), 1u) << c.w << "x" << c.h;
        std::vector<uchar> ours(px.size(), 0);
        // Our decoder writes indices into ours with stride c.w, so the comparison is index for
        // index.
        ASSERT_TRUE(cpq::decodeGifImage(gif, f.blocks[0], ours.data(), c.w));
        EXPECT_EQ(ours, px) << c.w << "x" << c.h;

        const QImage qt = qtDecode(gif);
        ASSERT_EQ(qt.size(), QSize(c.w, c.h));
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                wrong += (qt.pixel(x, y) | 0xFF000000u) != (colours[px[y * c.w + x]] | 0xFF000000u);
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
    }
}

// Every length across the 512, 1024 and 2048 code boundaries: the last codes and the end
// code around a width change still decode.
TEST(GifEncoder, EveryLengthAcrossWidthChangesDecodes)
{
    const QVector<QRgb> colours = distinctColours();
    const std::vector<uchar> px = noise(2100, 99);
    for (std::size_t n = 240; n < 2100; n += 1) {
        // The frame is n × 1 with stride n, so the first n bytes of px are the whole image; each
        // step adds one pixel, so every ending near a width change is tried.
        const QByteArray gif = cpq::encodeFrameGif(px.data(), qsizetype(n), int(n), 1, colours);
        std::vector<uchar> ours(n, 0);
        const cpq::GifFile f = cpq::parseGif(gif);
        ASSERT_TRUE(cpq::decodeGifImage(gif, f.blocks[0], ours.data(), qsizetype(n)));
        EXPECT_TRUE(std::equal(ours.begin(), ours.end(), px.begin())) << n;
        const QImage qt = qtDecode(gif);
        ASSERT_EQ(qt.width(), int(n));
        // Only the last pixel, the one next to the end code, is compared with Qt's output.
        EXPECT_EQ(qt.pixel(int(n) - 1, 0) | 0xFF000000u, colours[px[n - 1]] | 0xFF000000u) << n;
    }
}

TEST(GifEncoder, AnimatedGifForThePictureGenerator)
{
    std::vector<QImage> frames;
    for (int k = 0; k < 3; ++k) {
        // Three 85 × 85 frames, transparent except for a 40 × 50 rectangle that moves 5 pixels
        // right per frame and changes its green.
        QImage img(85, 85, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        for (int y = 10; y < 60; ++y)
            for (int x = 10 + k * 5; x < 50 + k * 5; ++x)
                img.setPixel(x, y, qRgb(200, 40 * k, 30));
        frames.push_back(img);
    }
    const QByteArray gif = cpq::encodeAnimatedGif(frames, {100, 250, 0}, 0, 0, 2);
    const cpq::GifFile f = cpq::parseGif(gif);
    ASSERT_EQ(f.frames.size(), 3u);
    EXPECT_EQ(f.width, 85);
    EXPECT_EQ(f.loops, 0);
    EXPECT_EQ(f.frames[1].delayMs, 250);
    EXPECT_EQ(f.frames[2].disposal, 2);
    EXPECT_EQ(f.frames[0].transFlag, 1);
    EXPECT_EQ(f.frames[0].transIndex, 0);

    QBuffer buf;
    buf.setData(gif);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf, "gif");
    EXPECT_EQ(r.imageCount(), 3);
    for (int k = 0; k < 3; ++k) {
        const QImage img = r.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull());
        // (5, 5) lies outside every rectangle, so it must decode fully transparent.
        EXPECT_EQ(qAlpha(img.pixel(5, 5)), 0) << k;
        EXPECT_EQ(img.pixel(30 + k * 5, 30), qRgb(200, 40 * k, 30)) << k;
    }
    // Frames of different sizes are refused.
    frames.push_back(QImage(10, 10, QImage::Format_ARGB32));
    EXPECT_TRUE(cpq::encodeAnimatedGif(frames, {}, 0).isEmpty());
}
