/*
 * Tests the sprite-sheet control with a loader that maps ids to PNG sheets drawn here, each cell
 * one colour and any leftover strip magenta. A test loads a sheet by id, position and cell counts,
 * then moves the frame with Start, Pause or the timer. It then paints into a 16 × 16 transparent
 * image and checks that exactly one cell appears at the placement. The last test reads the five
 * sheets of the shared picture store.
 */
#include "controls/Apng.h"
#include "media/PictureStore.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

namespace cpq {
namespace {

constexpr QRgb Leftover = 0xFFFF00FF;

// Hues step by 47 degrees, so the up to six cells used here get distinct colours.
QColor cellColour(int f) { return QColor::fromHsv((f * 47) % 360, 255, 200); }

// A sheet of countX x countY cells of cellW x cellH, one colour per cell, with `extra`
// leftover columns and rows of magenta at the right and bottom.
QByteArray sheetPng(int countX, int countY, int cellW, int cellH, int extra)
{
    // Sheet 1 is 2 × 3 cells of 3 × 4 plus 1, giving 7 × 13; its extra column and row must never
    // be drawn.
    QImage img(countX * cellW + extra, countY * cellH + extra, QImage::Format_ARGB32);
    img.fill(Leftover);
    QPainter p(&img);
    for (int f = 0; f < countX * countY; ++f)
        p.fillRect((f % countX) * cellW, (f / countX) * cellH, cellW, cellH, cellColour(f));
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// Ids of the test's own store: 1 a 2 x 3 grid of 3 x 4 cells with one leftover column and
// row, 2 a 1 x 3 grid, 3 bytes that are no picture; every other id is missing.
QByteArray testStore(int id)
{
    switch (id) {
    case 1: return sheetPng(2, 3, 3, 4, 1);
    case 2: return sheetPng(1, 3, 5, 5, 0);
    case 3: return QByteArray("not a picture at all");
    default: return {};
    }
}

struct SpriteControl : ::testing::Test {
    Apng apng{nullptr, [](int id) { return kit::Picture::deferred(testStore(id)); }};

    QImage render()
    {
        QImage out(16, 16, QImage::Format_ARGB32);
        out.fill(Qt::transparent);
        QPainter p(&out);
        apng.drawFrameCell(p);
        return out;
    }
    // The single colour inside (x, y, w, h) of a render, with everything outside transparent.
    void expectOnly(const QImage& img, QRect cell, QColor colour)
    {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb px = img.pixel(x, y);
                ASSERT_NE(px, Leftover) << x << "," << y;
                if (cell.contains(x, y))
                    ASSERT_EQ(px, colour.rgba()) << x << "," << y;
                else
                    ASSERT_EQ(qAlpha(px), 0) << x << "," << y;
            }
    }
};

TEST_F(SpriteControl, CellsRunAlongRowsAndLeftoverPixelsNeverShow)
{
    // Arguments act as id, left, top, columns and rows, so the cell paints at (2, 1). The 7-pixel
    // width over 2 columns gives cells 3 wide, with the extra column unused.
    apng.LoadAnimation(1, 2, 1, 2, 3);
    EXPECT_EQ(apng.sheet().Width, 7);
    EXPECT_EQ(apng.sheet().CellWidth, 3);
    EXPECT_EQ(apng.sheet().CellHeight, 4);
    // Pause(f) shows the cell at once and wraps the index to the six cells.
    for (int f : {0, 1, 2, 3, 4, 5, 8, 25}) {
        apng.Pause(f);
        EXPECT_EQ(apng.frameIndex(), f % 6);
        expectOnly(render(), QRect(2, 1, 3, 4), cellColour(f % 6));
    }
}

TEST_F(SpriteControl, TimerStepsAndPauseHolds)
{
    apng.LoadAnimation(1, 0, 0, 2, 3);
    apng.Start();
    EXPECT_TRUE(apng.timer().enabled());
    EXPECT_EQ(apng.timer().interval(), 40);
    EXPECT_EQ(apng.frameIndex(), 0);
    // Seven ticks from frame 0 wrap to 7 % 6 = 1, at the default 40 ms interval.
    for (int k = 1; k <= 7; ++k)
        apng.timer().fire();
    EXPECT_EQ(apng.frameIndex(), 1);
    expectOnly(render(), QRect(0, 0, 3, 4), cellColour(1));

    apng.Pause();
    EXPECT_FALSE(apng.timer().enabled());
    EXPECT_EQ(apng.frameIndex(), 1);
    expectOnly(render(), QRect(0, 0, 3, 4), cellColour(1));

    // Start(-1, ...) keeps the current frame. Start(3), given no interval, goes back to the 40 ms
    // default.
    apng.Start(-1, 200);
    EXPECT_EQ(apng.timer().interval(), 200);
    apng.Start(-1, 0);
    EXPECT_EQ(apng.timer().interval(), 200) << "an interval of 0 keeps the previous one";
    EXPECT_EQ(apng.frameIndex(), 1);
    apng.Start(3);
    EXPECT_EQ(apng.frameIndex(), 3);
    EXPECT_EQ(apng.timer().interval(), 40);
    EXPECT_TRUE(apng.timer().enabled());
}

TEST_F(SpriteControl, LoadKeepsTheFrameIndexForTheNextPaint)
{
    // Before any load, paints draw nothing and ticks only count.
    EXPECT_EQ(render().pixel(0, 0), 0u);
    apng.Start();
    for (int k = 0; k < 7; ++k)
        apng.timer().fire();
    EXPECT_EQ(apng.frameIndex(), 7);
    EXPECT_EQ(render().pixel(0, 0), 0u);

    // The load leaves the counter at 7. The first paint wraps it to sheet 2's three cells (7 % 3 =
    // 1) and draws that cell.
    EXPECT_EQ(apng.LoadAnimation(2, 0, 0, 1, 3), 0);
    EXPECT_EQ(apng.frameIndex(), 7) << "no repaint on load";
    expectOnly(render(), QRect(0, 0, 5, 5), cellColour(1));
    EXPECT_EQ(apng.frameIndex(), 1);
}

TEST_F(SpriteControl, ASheetIsDecodedWhenFirstDrawn)
{
    apng.LoadAnimation(1, 2, 1, 2, 3);
    EXPECT_FALSE(apng.sheetDecoded()) << "a hidden animation costs its encoded bytes only";
    apng.Pause(4);
    expectOnly(render(), QRect(2, 1, 3, 4), cellColour(4));
    EXPECT_TRUE(apng.sheetDecoded());
}

TEST_F(SpriteControl, AFailedLoadKeepsThePreviousSheet)
{
    apng.LoadAnimation(1, 2, 1, 2, 3);
    apng.Pause(4);
    const struct {
        int id, countX, countY;
    } failures[] = {{2, 0, 3}, {2, 1, -1}, {3, 1, 1}, {99, 1, 1}};
    for (const auto& f : failures) {
        EXPECT_EQ(apng.LoadAnimation(f.id, 0, 0, f.countX, f.countY), 0);
        EXPECT_EQ(apng.sheet().CountX, 2);
        EXPECT_EQ(apng.sheet().Left, 2);
        EXPECT_EQ(apng.frameIndex(), 4);
        expectOnly(render(), QRect(2, 1, 3, 4), cellColour(4));
    }
}

// The ids belong to the store that a default-constructed Apng reads. Each cell is sampled on every
// other row and column and needs more than 10 pixels with alpha above 128.
TEST(SpriteSheets, TheStoreHoldsTheFiveSheetsAtTheirSizes)
{
    const struct {
        int id, w, h, countX, countY, cellW, cellH;
    } sheets[] = {{801, 38, 530, 1, 10, 38, 53},
                  {802, 603, 345, 1, 3, 603, 115},
                  {803, 1400, 1400, 4, 4, 350, 350},
                  {804, 22, 290, 1, 10, 22, 29},
                  {805, 418, 83, 1, 1, 418, 83}};
    for (const auto& s : sheets) {
        Apng apng;
        apng.LoadAnimation(s.id, 0, 0, s.countX, s.countY);
        EXPECT_EQ(apng.sheet().Width, s.w) << s.id;
        EXPECT_EQ(apng.sheet().Height, s.h) << s.id;
        EXPECT_EQ(apng.sheet().CellWidth, s.cellW) << s.id;
        EXPECT_EQ(apng.sheet().CellHeight, s.cellH) << s.id;
        // Every cell has something to show.
        for (int f = 0; f < s.countX * s.countY; ++f) {
            const QImage cell = apng.sheet().image.copy((f % s.countX) * s.cellW, (f / s.countX) * s.cellH, s.cellW,
                                                        s.cellH);
            int opaque = 0;
            for (int y = 0; y < cell.height(); y += 2)
                for (int x = 0; x < cell.width(); x += 2)
                    opaque += qAlpha(cell.pixel(x, y)) > 128;
            EXPECT_GT(opaque, 10) << s.id << " cell " << f;
        }
    }
}

} // namespace
} // namespace cpq
