// The kinds of BMP the goods picture walk reads itself, each in a few pixels built here:
// the pixels each kind holds, and transparency wherever its data never reaches. A GIF's
// first frame carries no more data than a frame of the goods picture size can need. Each
// case of the goods picture benchmark reads as it is named.
#include "rewards/Goods.h"
#include "support/GoodsPictureCases.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace cpq;

namespace cpq {
void PrintTo(GoodsPicFit fit, std::ostream* os)
{
    *os << (fit == GoodsPicFit::Fits ? "read" : fit == GoodsPicFit::Beyond ? "refused" : "no picture");
}
} // namespace cpq

namespace {

QByteArray le(quint32 v, int n)
{
    QByteArray b;
    for (int k = 0; k < n; ++k)
        b.append(char(v >> (8 * k)));
    return b;
}

// A BMP of w x h pixels: an info header of 40 bytes (12 with `core`, whose palette has
// as many colours as the indices reach), `extra` after it (masks, a palette of six
// colours), then `data`.
QByteArray bmp(int w, int h, int bits, int compression, const QByteArray& extra, const QByteArray& data, bool core = false)
{
    const QByteArray info = core ? le(12, 4) + le(quint32(w), 2) + le(quint32(h), 2) + le(1, 2) + le(quint32(bits), 2)
                                 : le(40, 4) + le(quint32(w), 4) + le(quint32(h), 4) + le(1, 2) + le(quint32(bits), 2) +
                                       le(quint32(compression), 4) + le(quint32(data.size()), 4) + QByteArray(8, '\0') +
                                       le(bits <= 8 ? 6 : 0, 4) + le(0, 4);
    const quint32 offset = 14 + quint32(info.size() + extra.size());
    return "BM" + le(offset + quint32(data.size()), 4) + le(0, 4) + le(offset, 4) + info + extra + data;
}

const QRgb C0 = qRgb(10, 20, 30), C1 = qRgb(200, 0, 0), C2 = qRgb(0, 200, 0), C3 = qRgb(0, 0, 200), C4 = qRgb(90, 90, 0),
           C5 = qRgb(0, 90, 90), None = 0;

// Palette entries of C0 ... C5, 4 bytes each (3 with `core`).
QByteArray palette(bool core = false)
{
    QByteArray p;
    for (const QRgb c : {C0, C1, C2, C3, C4, C5})
        p += QByteArray(1, char(qBlue(c))) + char(qGreen(c)) + char(qRed(c)) + (core ? QByteArray() : QByteArray(1, '\0'));
    return p;
}

} // namespace

TEST(GoodsPicture, EachKindOfBmpShowsThePixelsItHoldsAndNothingElse)
{
    const struct {
        const char* what;
        QByteArray bytes;
        std::vector<QRgb> rows; // top row first
    } cases[] = {
        // Bottom line: a run of two indices taking turns; top line: three indices as they
        // are, its last pixel never reached.
        {"run-length, 4 bits", bmp(4, 2, 4, 2, palette(), QByteArray("\x04\x12\x00\x00\x00\x03\x34\x50\x00\x01", 10)),
         {C3, C4, C5, None, C1, C2, C1, C2}},
        // A run of two, a move by one right and one up, a run of one: what the move passed
        // stays transparent.
        {"run-length, 8 bits, a move", bmp(4, 2, 8, 1, palette(), QByteArray("\x02\x01\x00\x02\x01\x01\x01\x02\x00\x01", 10)),
         {None, None, None, C2, C1, C1, None, None}},
        {"1 bit", bmp(3, 1, 1, 0, palette(), QByteArray("\xa0\x00\x00\x00", 4)), {C1, C0, C1}},
        {"4 bits", bmp(3, 1, 4, 0, palette(), QByteArray("\x12\x30\x00\x00", 4)), {C1, C2, C3}},
        {"8 bits, the oldest header", bmp(2, 1, 8, 0, palette(true) + QByteArray(3 * 250, '\0'), QByteArray("\x05\x04\x00\x00", 4), true),
         {C5, C4}},
        // Channels of 10 bits in 32: white stays white, the top bits give the rest.
        {"32 bits, fields of 10 bits", bmp(2, 1, 32, 3, le(0x3FF00000, 4) + le(0x000FFC00, 4) + le(0x3FF, 4),
                                           le(0x3FFFFFFF, 4) + le(0x20000000 | 0x100 << 10 | 0x3, 4)),
         {qRgb(255, 255, 255), qRgb(128, 64, 0)}},
    };
    for (const auto& c : cases) {
        for (int reading = 0; reading < 2; ++reading) {
            QImage pic;
            ASSERT_EQ(readGoodsPicture(c.bytes, pic), GoodsPicFit::Fits) << c.what;
            const int w = pic.width();
            ASSERT_EQ(std::size_t(w * pic.height()), c.rows.size()) << c.what;
            for (int y = 0; y < pic.height(); ++y)
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(pic.pixel(x, y), c.rows[std::size_t(y * w + x)] | (c.rows[std::size_t(y * w + x)] ? 0xFF000000u : 0))
                        << c.what << " at " << x << "," << y;
        }
    }
}

// A GIF's first frame, the one decoded, read with as much data as a frame of the goods
// picture size can need (clear codes, then the pixels), in full or one-byte sub-blocks,
// and refused at the sub-block that goes past it, the rest neither walked nor joined: a
// byte past it, the 2 MiB of one-byte sub-blocks or of full ones that held the window
// thread for 5 to 16 ms at every reading. A later frame's data, stepped over, is bounded
// alike: 2 MiB of one-byte sub-blocks there is refused at the same sub-block.
TEST(GoodsPicture, AGifsFirstFrameCarriesNoMoreDataThanAFrameOfTheGoodsPictureSizeCanNeed)
{
    using namespace cpq::test;
    using namespace cpq::test::goodscases;
    quint32 seed = NoiseSeed;
    const QRect frame(0, 0, 128, 128);
    const QImage shown = gifShown(frame.size(), frame, noiseIndices(seed), gifColours(256, 0));
    const struct {
        const char* name;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"at the bound", gifOfFirstFrameData(GoodsGifMaxFrameData, 255), true},
        {"at the bound in 1-byte sub-blocks", gifOfFirstFrameData(GoodsGifMaxFrameData, 1), true},
        {"a byte past it", gifOfFirstFrameData(GoodsGifMaxFrameData + 1, 255), false},
        {"a byte past it in 1-byte sub-blocks", gifOfFirstFrameData(GoodsGifMaxFrameData + 1, 1), false},
        {"1,048,000 1-byte sub-blocks", gifOfFirstFrameData(1048000, 1), false},
        {"full sub-blocks to the byte bound", gifOfFirstFrameFullSubBlocks(), false},
        {"a later frame's data in 1-byte sub-blocks", gifOfLaterFrameOneByteSubBlocks(), false},
    };
    for (const auto& c : cases) {
        GoodsPicTally tally;
        QImage pic;
        EXPECT_EQ(readGoodsPicture(c.bytes, pic, &tally), c.read ? GoodsPicFit::Fits : GoodsPicFit::Beyond) << c.name;
        EXPECT_LE(tally.gifFrameDataMost, GoodsGifMaxFrameData + 255) << c.name << ": bytes of the first frame's data walked";
        if (c.read)
            EXPECT_TRUE(pic.convertToFormat(QImage::Format_ARGB32) == shown) << c.name << ": not the frame's pixels";
        else
            EXPECT_EQ(tally.pixels, 0) << c.name;
    }
}

// Each case of the goods picture benchmark, read once, comes to what it is named for: a
// refused one is refused as beyond the bounds, any other is read at its size. A case that
// reads as no picture would time nothing.
TEST(GoodsPicture, EachBenchmarkCaseReadsAsItIsNamed)
{
    using namespace cpq::test;
    for (const GoodsPictureCase& c : goodsPictureCases()) {
        QImage pic;
        const GoodsPicFit fit = readGoodsPicture(c.bytes, pic);
        EXPECT_EQ(fit, c.refused() ? GoodsPicFit::Beyond : GoodsPicFit::Fits) << c.name;
        const QSize size = c.refused() ? QSize(0, 0) : c.size;
        EXPECT_EQ(std::pair(pic.width(), pic.height()), std::pair(size.width(), size.height())) << c.name;
    }
}
