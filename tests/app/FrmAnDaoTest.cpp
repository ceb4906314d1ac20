// The show-hand triplet dialog: its layout, the marks, OK and Cancel, and the declaration it
// sends once per close.
#include "TurnFixture.h"

#include "claims/FrmAnDao.h"
#include "claims/Turn.h"

#include <QImage>

#include <cstdlib>

namespace cpq::test {
namespace {

struct Dialog : TurnFixture {
    // Opens the dialog through the show-hand button with the hand's triplets.
    void open(const std::vector<int>& codes)
    {
        hand(codes);
        deliver(prompt(2, 0x01).byte(16, 1).packet());
        Operation_Click(c.claims, 3);
        c.connection.transport.SendRing.reset();
    }
    FrmAnDao& w() { return *c.claims.frmAnDao; }
};

TEST_F(Dialog, LayoutByCandidateCount)
{
    const std::vector<std::vector<int>> lefts = {{128}, {96, 160}, {64, 128, 192}, {32, 96, 160, 224}};
    const std::vector<std::vector<int>> hands = {
        {0x21, 0x21, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43},
        {0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43},
        {0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x23, 0x23, 0x23, 0x28, 0x29, 0x41, 0x42, 0x43},
        {0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x23, 0x23, 0x23, 0x24, 0x24, 0x24, 0x42, 0x42},
    };
    for (std::size_t n = 0; n < hands.size(); ++n) {
        open(hands[n]);
        ASSERT_TRUE(c.claims.frmAnDao);
        EXPECT_TRUE(w().isVisible());
        EXPECT_DOUBLE_EQ(w().width(), 306 * 15);
        EXPECT_DOUBLE_EQ(w().height(), 219 * 15);
        for (std::size_t i = 0; i < lefts[n].size(); ++i) {
            const int k = static_cast<int>(i);
            EXPECT_DOUBLE_EQ(w().Image1(k).left(), lefts[n][i]);
            EXPECT_DOUBLE_EQ(w().Image1(k).top(), 80);
            EXPECT_DOUBLE_EQ(w().Image_pai(k).left(), lefts[n][i] + 4);
            EXPECT_DOUBLE_EQ(w().Image_pai(k).top(), 84);
            EXPECT_DOUBLE_EQ(w().Image_pai(k).width(), 49);
            EXPECT_DOUBLE_EQ(w().Image_pai(k).height(), 65);
            EXPECT_TRUE(w().Image_pai(k).isVisible());
            EXPECT_FALSE(w().Image1(k).isVisible());
            EXPECT_EQ(w().Image_pai(k).pictureId(), 201 + 144 + 9 + k);
        }
        EXPECT_FALSE(w().Image_pai(static_cast<int>(lefts[n].size())).isVisible());
        imgCancel_Click(c.claims);
    }
}

TEST_F(Dialog, SingleCandidateSendsOnItsClickHandler)
{
    open({0x33, 0x33, 0x33, 0x12, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43});
    Image_pai_Click(c.claims, 0);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(hex(sent()[0], 2, 21), "00 07 00 00 02 37 00 00 00 00 00 00 00 00 01 01 00 00 33");
    EXPECT_FALSE(c.claims.frmAnDao);
    EXPECT_EQ(c.claims.state.AnDaoChosenCount, 1);
    // a late click on the closed dialog sends nothing
    Image_pai_Click(c.claims, 0);
    imgOK_Click(c.claims);
    EXPECT_EQ(sent().size(), 1u);
    // OK without a click sends the single candidate too
    open({0x33, 0x33, 0x33, 0x12, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43});
    imgOK_Click(c.claims);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(hex(sent()[0], 16, 21), "01 01 00 00 33");
}

TEST_F(Dialog, MarksOkAndCancel)
{
    open({0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x23, 0x23, 0x23, 0x24, 0x24, 0x24, 0x42, 0x42});
    imgOK_Click(c.claims); // none marked: Cancel
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(hex(sent()[0], 16, 18), "01 00");
    open({0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x23, 0x23, 0x23, 0x24, 0x24, 0x24, 0x42, 0x42});
    Image_pai_Click(c.claims, 3);
    Image_pai_Click(c.claims, 0);
    Image_pai_Click(c.claims, 2);
    Image_pai_Click(c.claims, 2); // a second click unmarks
    EXPECT_FALSE(w().Image1(2).isVisible());
    EXPECT_TRUE(w().Image1(3).isVisible());
    EXPECT_TRUE(sent().empty());
    imgOK_Click(c.claims);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(hex(sent()[0], 16, 22), "01 02 00 00 21 24");
    EXPECT_EQ(c.claims.state.anDaoNum, 0);
    EXPECT_FALSE(f.table.Number->isVisible());
}

TEST_F(Dialog, NotInGameAndTheDispatcherHidesIt)
{
    open({0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x41, 0x42, 0x43});
    c.connection.pump.isInGame = false;
    Image_pai_Click(c.claims, 0);
    imgOK_Click(c.claims);
    imgCancel_Click(c.claims);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(w().isVisible());
    c.connection.pump.isInGame = true;
    // a prompt hides the dialog and sends nothing; the declaration list is dropped
    deliver(prompt(4, 0x01).packet());
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(c.claims.state.isShowHandPending);
}

// The open dialog as drawn: each of the three triplets shows its tile, and only the marked
// one shows the mark around it.
TEST_F(Dialog, TheScreenshotOfTheOpenDialog)
{
    open({0x21, 0x21, 0x21, 0x22, 0x22, 0x22, 0x23, 0x23, 0x23, 0x28, 0x29, 0x41, 0x42, 0x43});
    Image_pai_Click(c.claims, 1);
    const QImage shot = w().surface()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.size(), QSize(306, 219));
    if (!qEnvironmentVariableIsEmpty("CPQ_SHOT_DIR"))
        shot.save(qEnvironmentVariable("CPQ_SHOT_DIR") + "/frmAnDao.png");
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The middle of the tile, as its picture has it there.
        const kit::ImageItem& tile = w().Image_pai(k);
        const QImage face = tile.picture().image().scaled(int(tile.width()), int(tile.height()), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation);
        long off = 0, n = 0;
        for (int y = face.height() / 5; y < face.height() * 4 / 5; ++y)
            for (int x = face.width() / 5; x < face.width() * 4 / 5; ++x, ++n)
                off += distance(shot.pixel(int(tile.left()) + x, int(tile.top()) + y), face.pixel(x, y));
        EXPECT_LT(off / n, 12) << "the tile's face";
        // The mark's rim at the middle of its left side.
        const kit::ImageItem& mark = w().Image1(k);
        const QImage rim = mark.picture().image();
        const QPoint at(2, rim.height() / 2);
        ASSERT_GT(qAlpha(rim.pixel(at)), 200);
        const bool marked = distance(shot.pixel(int(mark.left()) + at.x(), int(mark.top()) + at.y()), rim.pixel(at)) < 30;
        EXPECT_EQ(marked, k == 1);
    }
}

} // namespace
} // namespace cpq::test
