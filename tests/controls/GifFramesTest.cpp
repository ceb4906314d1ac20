/*
 * Tests GifFrameSet's composition of GIF frames: parse, then buildFirst and buildRest, then paint
 * frame by frame onto a target already filled with a host colour. Files are made with the test
 * GifBuilder. Loaded replays frames 1 up to the one wanted, because disposal to background or to
 * previous depends on what earlier frames left. Other tests check mirroring of frame positions and
 * pixels, that painting leaves the painter's state as it was, and that buildFirst refuses frames
 * or canvases that are too large.
 */
#include "GifBuilder.h"
#include "controls/GifFrames.h"

#include <QPainter>
#include <gtest/gtest.h>

using cpq::GifFrameSet;
using cpq::test::GifBuilder;

namespace {

// No palette entry has this colour, so a pixel equal to it can only be the host showing through.
const QRgb kHost = qRgb(250, 0, 250); // what the host painted beneath the control

// Palette: 0 red, 1 green, 2 blue, 3 white.
const QVector<QRgb> kRgbw = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

// Keeps the GIF bytes next to the set, because each build step after parse is passed the same
// bytes again.
struct Loaded {
    QByteArray gif;
    GifFrameSet set;
    explicit Loaded(QByteArray g) : gif(std::move(g))
    {
        set.parse(gif);
        // false asks for the full build; true, used further down, builds a strip for frame 1
        // alone.
        set.buildFirst(gif, false);
        set.buildRest(gif);
    }
    // Paints frames 1..k in order (as playback does) and returns what frame k shows.
    QImage show(int k, double sx = 1, double sy = 1)
    {
        QImage out;
        for (int i = 1; i <= k; ++i) {
            // Each pass starts from a fresh image filled with the host colour, and only the last
            // one is returned, so earlier frames affect frame k only through state the set keeps
            // between paint calls.
            out = QImage(int(set.width() * sx), int(set.height() * sy), QImage::Format_ARGB32);
            out.fill(kHost);
            QPainter p(&out);
            set.paint(i, p, sx, sy);
        }
        return out;
    }
};

} // namespace

TEST(GifFrames, AllFramesDisposingToBackgroundDrawAloneOverTheHost)
{
    Loaded a(GifBuilder(4, 4, kRgbw).control(2).solid(0, 0, 4, 4, 0).control(2).solid(1, 1, 2, 2, 1).end());
    // With every frame disposing to background, no frame shows through another and no canvas is
    // built.
    EXPECT_FALSE(a.set.hasCanvas());
    const QImage f2 = a.show(2);
    // Frame 2 covers only (1, 1) to (2, 2), so (0, 0) shows the host rather than frame 1's red.
    EXPECT_EQ(f2.pixel(0, 0), kHost);
    EXPECT_EQ(f2.pixel(1, 1), kRgbw[1]);
}

TEST(GifFrames, TransparentPartialFramesOverAnOpaqueFirstFrame)
{
    // Frame 2 at (1,1) 2 × 2: index 3 is transparent, the rest blue.
    Loaded a(GifBuilder(4, 4, kRgbw)
                 .control(1).solid(0, 0, 4, 4, 0)
                 .control(1, 3).image(1, 1, 2, 2, {2, 3, 3, 2})
                 .control(1).image(0, 0, 1, 1, {3}) // opaque: index 3 shows its true white
                 .end());
    ASSERT_TRUE(a.set.hasCanvas());
    // No mask is needed, since frame 1 covers every pixel opaquely.
    EXPECT_FALSE(a.set.hasMask());
    const QImage f2 = a.show(2);
    EXPECT_EQ(f2.pixel(1, 1), kRgbw[2]);
    EXPECT_EQ(f2.pixel(2, 1), kRgbw[0]); // transparent: frame 1 shows through
    EXPECT_EQ(f2.pixel(0, 0), kRgbw[0]);
    const QImage f3 = a.show(3);
    EXPECT_EQ(f3.pixel(0, 0), kRgbw[3]);
    EXPECT_EQ(f3.pixel(1, 1), kRgbw[2]); // frame 2 stays under frame 3
}

TEST(GifFrames, DisposalToPreviousAndToBackground)
{
    Loaded a(GifBuilder(4, 4, kRgbw)
                 .control(1).solid(0, 0, 4, 4, 0)
                 .control(3).solid(1, 1, 2, 2, 1) // restored after it is shown
                 .control(2).solid(0, 0, 1, 1, 2) // cleared after it is shown
                 .control(1).solid(3, 3, 1, 1, 3)
                 .end());
    // Frame 3 disposes to background and uncovers (0, 0), so some pixels must show the host and a
    // mask is built.
    ASSERT_TRUE(a.set.hasMask());
    EXPECT_EQ(a.show(2).pixel(1, 1), kRgbw[1]);
    const QImage f3 = a.show(3);
    EXPECT_EQ(f3.pixel(1, 1), kRgbw[0]); // frame 1's picture, not frame 2's
    EXPECT_EQ(f3.pixel(0, 0), kRgbw[2]);
    const QImage f4 = a.show(4);
    EXPECT_EQ(f4.pixel(0, 0), kHost); // the host's background, not any file colour
    EXPECT_EQ(f4.pixel(3, 3), kRgbw[3]);
    // (2, 2) lay under frame 2 and is back to frame 1's red once frame 2 has been restored.
    EXPECT_EQ(f4.pixel(2, 2), kRgbw[0]);
}

TEST(GifFrames, TransparentFirstFrameLetsTheHostShow)
{
    // Both frames treat index 0 as transparent: frame 1 paints only (1, 0) green, frame 2 paints
    // only (0, 0) blue, and (2, 0) is clear in both, so the host shows there.
    Loaded a(GifBuilder(3, 1, kRgbw).control(1, 0).image(0, 0, 3, 1, {0, 1, 0}).control(1, 0).image(0, 0, 3, 1, {2, 0, 0}).end());
    ASSERT_TRUE(a.set.hasMask());
    const QImage f2 = a.show(2);
    EXPECT_EQ(f2.pixel(0, 0), kRgbw[2]);
    EXPECT_EQ(f2.pixel(1, 0), kRgbw[1]);
    EXPECT_EQ(f2.pixel(2, 0), kHost);
}

TEST(GifFrames, MirroringMovesFramesAndTwiceRestores)
{
    std::vector<uchar> px(20 * 2);
    for (int i = 0; i < 40; ++i)
        px[std::size_t(i)] = uchar(i % 4);
    // A full 100 × 10 background and a 20 × 2 image at (10, 3) whose indices cycle 0 to 3.
    Loaded a(GifBuilder(100, 10, kRgbw).solid(0, 0, 100, 10, 0).image(10, 3, 20, 2, px).end());
    const QImage before = a.set.frameIndices(2);
    // Mode 1 flips left to right across the 100-pixel width: left 10 with width 20 becomes 100 −
    // 10 − 20 = 70, and the first pixel of each row moves to column 19.
    a.set.mirror(1, 1, 2, true);
    EXPECT_EQ(a.set.frame(2).left, 70);
    EXPECT_EQ(a.set.frameIndices(2).pixelIndex(19, 0), before.pixelIndex(0, 0));
    // Mode 2 flips top to bottom across the 10-pixel height: top 3 with height 2 becomes 10 − 3 −
    // 2 = 5, and row 0 moves to row 1.
    a.set.mirror(2, 1, 2, true);
    EXPECT_EQ(a.set.frame(2).top, 5);
    EXPECT_EQ(a.set.frameIndices(2).pixelIndex(19, 1), before.pixelIndex(0, 0));
    // Mode 3 flips both ways, undoing the two flips before it, so position and indices return to
    // where they started.
    a.set.mirror(3, 1, 2, true);
    EXPECT_EQ(a.set.frame(2).left, 10);
    EXPECT_EQ(a.set.frame(2).top, 3);
    EXPECT_EQ(a.set.frameIndices(2), before);
}

TEST(GifFrames, ScaledPaintKeepsThePainterAsItWas)
{
    Loaded a(GifBuilder(4, 4, kRgbw).control(2).solid(0, 0, 2, 4, 1).control(2).solid(2, 0, 2, 4, 2).end());
    QImage out(8, 8, QImage::Format_ARGB32);
    out.fill(kHost);
    QPainter p(&out);
    // A brush origin away from zero shows whether paint resets it rather than restoring it.
    p.setBrushOrigin(3, 4);
    const auto hints = p.renderHints();
    // At scale 2 frame 1's two left columns cover x 0 to 3 of the 8 × 8 target, while (6, 6) lies
    // in the half frame 1 leaves uncovered.
    a.set.paint(1, p, 2.0, 2.0);
    EXPECT_EQ(p.brushOrigin(), QPoint(3, 4));
    EXPECT_EQ(p.renderHints(), hints);
    p.end();
    EXPECT_EQ(out.pixel(1, 1), kRgbw[1]);
    EXPECT_EQ(out.pixel(6, 6), kHost);
}

TEST(GifFrames, AFrameOutsideAFirstOnlyStripReadsBlank)
{
    // A strip built for frame 1 alone (4 × 2, stride 4) holds nothing of frame 2: its
    // indices are 0, not frame 1's second row.
    const QByteArray gif = GifBuilder(4, 2, kRgbw).solid(0, 0, 4, 2, 1).solid(0, 0, 4, 1, 2).end();
    GifFrameSet set;
    ASSERT_EQ(set.parse(gif), 2);
    // The strip's width 4 equals frame 1's width and is the stride its rows are read with.
    ASSERT_TRUE(set.buildFirst(gif, true));
    ASSERT_EQ(set.strip().width(), 4);
    // Frame 1 still reads its true index at the last pixel of its second row.
    EXPECT_EQ(set.frameIndices(1).pixelIndex(3, 1), 1);
    // Frame 2 gets an image of its own 4 × 1 size, filled with zeros rather than read from the
    // strip.
    const QImage f2 = set.frameIndices(2);
    ASSERT_EQ(f2.size(), QSize(4, 1));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(f2.pixelIndex(x, 0), 0) << x;
}

TEST(GifFrames, PaintingAFrameTallerThanAFirstOnlyStripDrawsNothing)
{
    // Found by the fuzz target: frame 1 is 0 × 0, so a strip built for it alone is 1 × 1;
    // frame 2 claims 1 × 16128 pixels. Painting it read far past the strip.
    const unsigned char bytes[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x04, 0x00, 0x04, 0x00, 0x80, 0x00, 0xf9, 0x04, 0x0d,
        0x07, 0x00, 0x01, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02,
        0x04, 0x84, 0x8f, 0x21, 0xf9, 0x04, 0x0d, 0x07, 0x00, 0x01, 0x00, 0x2c, 0x00, 0x00, 0x04,
        0x80, 0x01, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x08, 0x05, 0x00, 0xf9, 0x04, 0x0d, 0x07};
    const QByteArray gif(reinterpret_cast<const char*>(bytes), sizeof bytes);
    GifFrameSet set;
    const int n = set.parse(gif);
    ASSERT_GE(n, 2);
    ASSERT_TRUE(set.buildFirst(gif, true));
    // The target starts at all zeros, so any pixel drawn would make it non-zero.
    QImage target(32, 32, QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    {
        QPainter p(&target);
        for (int k = 1; k <= n; ++k)
            set.paint(k, p, k % 2 ? 1.0 : 0.5, 1.0);
        set.mirror(3, 1, n, true);
        for (int k = 1; k <= n; ++k)
            set.paint(k, p, 1.0, 1.0);
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(target.pixel(x, y), 0u) << x << "," << y;
}

TEST(GifFrames, FramesOrSurfacesLargerThanAnyRealAnimationFailTheBuild)
{
    // Image descriptors only: the sizes come from the file, the pixel data is one byte.
    auto descriptor = [](int left, int top, int w, int h) {
        QByteArray b("\x2C", 1);
        for (int v : {left, top, w, h})
            b.append(char(v & 0xFF)).append(char(v >> 8));
        return b.append(QByteArray("\x00\x08\x01\x00\x00", 5));
    };
    struct Case {
        const char* what;
        QByteArray images;
        bool builds;
    } cases[] = {
        {"one frame of 20000 × 20000", descriptor(0, 0, 20000, 20000), false},
        {"one frame of 8193 × 1", descriptor(0, 0, 8193, 1), false},
        {"a strip of two frames 8192 × 4096 with their canvas", descriptor(0, 0, 8192, 4096) + descriptor(0, 0, 8192, 4096), true},
        {"a strip of five frames 8192 × 8192, each disposing to background (no canvas)",
         (QByteArray("\x21\xF9\x04\x08\x00\x00\x00\x00", 8) + descriptor(0, 0, 8192, 8192)).repeated(5), false},
        {"small frames far apart need a huge canvas",
         descriptor(0, 0, 4, 4) + descriptor(9000, 9000, 4, 4), false},
        {"small frames far apart, each disposing to background (no canvas)",
         QByteArray("\x21\xF9\x04\x08\x00\x00\x00\x00", 8) + descriptor(0, 0, 4, 4) +
             QByteArray("\x21\xF9\x04\x08\x00\x00\x00\x00", 8) + descriptor(9000, 9000, 4, 4),
         true},
    };
    // parse must still find frames in every case; buildFirst alone decides on the sizes.
    for (const Case& c : cases) {
        const QByteArray gif = GifBuilder(4, 4, kRgbw).raw(c.images).end();
        GifFrameSet set;
        ASSERT_GT(set.parse(gif), 0) << c.what;
        // The limits are not per frame alone: two 8192 × 4096 frames with a canvas build, five
        // 8192 × 8192 frames fail even without one, and two 4 × 4 frames fail when their offset
        // needs a 9004 × 9004 canvas but build when disposal to background means none is made.
        EXPECT_EQ(set.buildFirst(gif, false), c.builds) << c.what;
    }
}
