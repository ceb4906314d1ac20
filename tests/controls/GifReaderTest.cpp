#include "GifBuilder.h"
#include "controls/GifReader.h"

#include <gtest/gtest.h>

#include <vector>

using cpq::GifFile;
using cpq::parseGif;
using cpq::test::GifBuilder;

TEST(GifReader, SignaturesAcceptedAndRefused)
{
    struct Case {
        const char* sig;
        int frames;
    } cases[] = {{"GIF89a", 1}, {"gif87a", 1}, {"Gif89A", 1}, {"GIF88a", 0}, {"PNG89a", 0}};
    for (const Case& c : cases) {
        const QByteArray gif = GifBuilder(4, 4, GifBuilder::palette(4), c.sig).solid(0, 0, 4, 4, 1).end();
        EXPECT_EQ(parseGif(gif).frames.size(), std::size_t(c.frames)) << c.sig;
    }
    EXPECT_TRUE(parseGif("GIF89").frames.empty());
    EXPECT_TRUE(parseGif(QByteArray()).frames.empty());
    // Header, global table and trailer with no image.
    EXPECT_TRUE(parseGif(GifBuilder().end()).frames.empty());
}

TEST(GifReader, GraphicControlExtensionRules)
{
    struct Case {
        int packed;
        bool firstFrame;
        int disposal;
        int trans;
    } cases[] = {
        {0x0D, true, 0, 1},  // disposal 3 on the first frame has nothing to restore
        {0x0C, false, 3, 0}, // on a later frame it stays
        {0x1C, true, 0, 0},  // disposal 7 is not a method
        {0x09, true, 2, 1},  // disposal 2 with transparency
        {0x04, true, 1, 0},
    };
    for (const Case& c : cases) {
        GifBuilder b;
        if (!c.firstFrame)
            b.solid(0, 0, 4, 4, 0);
        const QByteArray gif = b.gce(c.packed, 7, 2).solid(0, 0, 4, 4, 1).end();
        const GifFile f = parseGif(gif);
        ASSERT_EQ(f.frames.size(), c.firstFrame ? 1u : 2u);
        const auto& fr = f.frames.back();
        EXPECT_EQ(fr.disposal, c.disposal) << std::hex << c.packed;
        EXPECT_EQ(fr.transFlag, c.trans) << std::hex << c.packed;
        EXPECT_EQ(fr.transIndex, c.trans ? 2 : 0);
        EXPECT_EQ(fr.delayMs, 70);
    }
    // No extension: no delay, no transparency; an extension applies only to the next image,
    // and of two before one image the second wins.
    const GifFile f = parseGif(
        GifBuilder().control(1, 3, 5).control(2, -1, 9).solid(0, 0, 4, 4, 1).solid(0, 0, 4, 4, 1).end());
    ASSERT_EQ(f.frames.size(), 2u);
    EXPECT_EQ(f.frames[0].disposal, 2);
    EXPECT_EQ(f.frames[0].delayMs, 90);
    EXPECT_EQ(f.frames[0].transFlag, 0);
    EXPECT_GE(f.frames[0].gceStart, 0);
    EXPECT_EQ(f.frames[1].delayMs, 0);
    EXPECT_EQ(f.frames[1].disposal, 0);
    EXPECT_EQ(f.frames[1].gceStart, -1);
}

TEST(GifReader, LoopCountsAndApplicationExtensions)
{
    const QByteArray frame = GifBuilder().solid(0, 0, 4, 4, 1).end().mid(13 + 12);
    struct Case {
        const char* name;
        QByteArray ext;
        int loops;
    } cases[] = {
        {"netscape", GifBuilder().loops(5).bytes.mid(25), 5},
        {"lower-case id", GifBuilder().app("netscape2.0", QByteArray("\x03\x01\x05\x00\x00", 5)).bytes.mid(25), 5},
        {"sub-block of 4", GifBuilder().app("NETSCAPE2.0", QByteArray("\x04\x01\x05\x00\x00\x00", 6)).bytes.mid(25), 0},
        {"other id", GifBuilder().app("ANIMEXTS1.0", QByteArray("\x03\x01\x05\x00\x00", 5)).bytes.mid(25), 0},
        {"endless", GifBuilder().loops(0).bytes.mid(25), 0},
        {"65535", GifBuilder().loops(65535).bytes.mid(25), 65535},
    };
    for (const Case& c : cases) {
        QByteArray gif = GifBuilder().bytes + c.ext + frame;
        const GifFile f = parseGif(gif);
        EXPECT_EQ(f.frames.size(), 1u) << c.name;
        EXPECT_EQ(f.loops, c.loops) << c.name;
    }
    // A block size of 0 cannot be read: the walk ends there, keeping the frame before.
    QByteArray gif = GifBuilder().solid(0, 0, 4, 4, 1).bytes;
    gif += QByteArray("\x21\xFF\x00\x00", 4) + frame;
    EXPECT_EQ(parseGif(gif).frames.size(), 1u);
}

TEST(GifReader, ColourTablesAndAnimationSize)
{
    const QVector<QRgb> a = GifBuilder::palette(2), b = GifBuilder::palette(8);
    const GifFile f = parseGif(GifBuilder(100, 50)
                                   .solid(0, 0, 4, 4, 1, a)
                                   .solid(10, 0, 100, 2, 1, a) // same table, new number
                                   .solid(0, 5, 3, 60, 1)
                                   .solid(0, 0, 1, 1, 1, b)
                                   .end());
    ASSERT_EQ(f.frames.size(), 4u);
    EXPECT_EQ(f.frames[0].colorTable, 1);
    EXPECT_EQ(f.frames[1].colorTable, 2);
    EXPECT_EQ(f.frames[2].colorTable, 0);
    EXPECT_EQ(f.frames[3].colorTable, 3);
    ASSERT_EQ(f.colorTables.size(), 4u);
    EXPECT_EQ(f.colorTables[0].size(), 4);
    EXPECT_EQ(f.colorTables[3].size(), 8);
    EXPECT_EQ(f.colorTables[3][7], qRgb(17, 27, 37));
    // The logical screen says 100 × 50; the frames reach 110 × 65.
    EXPECT_EQ(f.width, 110);
    EXPECT_EQ(f.height, 65);

    // Without a global table, an image without a local one rejects the whole file.
    EXPECT_TRUE(parseGif(GifBuilder(4, 4, {}).solid(0, 0, 4, 4, 1, a).solid(0, 0, 4, 4, 1).end())
                    .frames.empty());
}

TEST(GifReader, StrayBytesBetweenBlocks)
{
    QByteArray gif = GifBuilder().solid(0, 0, 4, 4, 1).raw(QByteArray(2, '\0')).solid(0, 0, 4, 4, 2).bytes;
    EXPECT_EQ(parseGif(gif).frames.size(), 2u);
    gif += 'X';
    gif += GifBuilder().solid(0, 0, 4, 4, 2).bytes.mid(25);
    EXPECT_EQ(parseGif(gif).frames.size(), 2u); // anything unexpected ends the walk
}

TEST(GifReader, CutFilesKeepTheFramesBeforeTheCut)
{
    std::vector<uchar> noise(32 * 32);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = uchar((i * 7919) >> 3);
    GifBuilder b(32, 32);
    b.loops(2).control(1).image(0, 0, 32, 32, noise).control(1).image(0, 0, 32, 32, noise);
    const qsizetype frame3 = b.bytes.size();
    const QByteArray full = b.control(1, 3).image(0, 0, 32, 32, noise).end();

    // Cut inside frame 3's descriptor: two frames.
    EXPECT_EQ(parseGif(full.left(frame3 + 8 + 5)).frames.size(), 2u);
    // Cut inside frame 3's data: frames 1 and 2 as in the whole file, frame 3 kept with
    // its block ending at the end of the data.
    const QByteArray cut = full.left(frame3 + 8 + 10 + 1 + 100);
    const GifFile f = parseGif(cut);
    const GifFile whole = parseGif(full);
    ASSERT_EQ(f.frames.size(), 3u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(f.blocks[k].start, whole.blocks[k].start);
        EXPECT_EQ(f.blocks[k].length, whole.blocks[k].length);
    }
    EXPECT_EQ(f.blocks[2].start + f.blocks[2].length, cut.size());
    std::vector<uchar> out(32 * 32, 0xEE);
    EXPECT_TRUE(cpq::decodeGifImage(cut, f.blocks[2], out.data(), 32));
    EXPECT_EQ(out[0], noise[0]);

    // Every prefix parses and decodes within its bytes (the sanitizer build checks reads).
    for (qsizetype n = 0; n <= full.size(); ++n) {
        const QByteArray part = full.left(n); // its own allocation, so an over-read shows
        const GifFile p = parseGif(part);
        ASSERT_LE(p.frames.size(), 3u);
        for (std::size_t k = 0; k < p.frames.size(); ++k)
            cpq::decodeGifImage(part, p.blocks[k], out.data(), 32);
    }
}

TEST(GifReader, InterlacedImageRowsInOrder)
{
    std::vector<uchar> px(5 * 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 5; ++x)
            px[y * 5 + x] = uchar(y * 10 + x);
    const QByteArray gif = GifBuilder(5, 11, GifBuilder::palette(256)).image(0, 0, 5, 11, px, {}, true).end();
    const GifFile f = parseGif(gif);
    ASSERT_EQ(f.frames.size(), 1u);
    std::vector<uchar> out(8 * 11, 0);
    ASSERT_TRUE(cpq::decodeGifImage(gif, f.blocks[0], out.data(), 8));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(out[y * 8 + x], px[y * 5 + x]) << x << "," << y;
}
