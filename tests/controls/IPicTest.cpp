#include "controls/IPic.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace cpq {
namespace {

// 60 x 24: a pure red strip on the left (transparent), dark blue elsewhere.
kit::Picture backPicture()
{
    QImage img(60, 24, QImage::Format_ARGB32);
    img.fill(QColor(0, 0, 90));
    QPainter(&img).fillRect(0, 0, 10, 24, QColor(255, 0, 0));
    return kit::Picture{img, 1510};
}

// The box around the white pixels of what the control shows; empty when there are none.
QRect whiteInk(const IPic& pic)
{
    const QImage shown = pic.shownImage();
    QRect box;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == 0xFFFFFFFFu)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(TextOverPicture, FontSizeIsClampedToEightToTwelve)
{
    IPic pic;
    const std::pair<int, int> cases[] = {{20, 12}, {3, 8}, {10, 10}, {8, 8}, {9, 9}, {12, 12}, {13, 12}, {-5, 8}};
    for (auto [in, out] : cases) {
        pic.setFontSize(qint16(in));
        EXPECT_EQ(pic.FontSize(), out) << in;
    }
}

TEST(TextOverPicture, RedIsTransparentAndTheTextEndsInTheBottomRightCorner)
{
    IPic pic;
    pic.setBackPic(backPicture());
    EXPECT_EQ(pic.size(), QSize(60, 24));
    EXPECT_FALSE(pic.inShape({5, 10}));
    EXPECT_TRUE(pic.inShape({30, 10}));
    EXPECT_EQ(qAlpha(pic.shownImage().pixel(5, 10)), 0);

    // The text is stored but waits for a redraw that a picture assignment does not make.
    pic.setBackPic(backPicture());
    EXPECT_TRUE(whiteInk(pic).isEmpty());
    pic.setText(QStringLiteral("88"));
    const QRect ink = whiteInk(pic);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.right(), 56);
    EXPECT_GE(ink.bottom(), 18);
    EXPECT_GT(ink.left(), 30);

    // A text longer than the control starts left of it; its letters over the red strip
    // belong to the shape now.
    pic.setText(QStringLiteral("一二三四五六七八"));
    const QRect wide = whiteInk(pic);
    EXPECT_LE(wide.left(), 1);
    EXPECT_GE(wide.right(), 56);
    bool letterOverRed = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 10; ++x)
            letterOverRed = letterOverRed || pic.inShape({double(x), double(y)});
    EXPECT_TRUE(letterOverRed);
    EXPECT_FALSE(pic.inShape({0, 0}));
}

TEST(TextOverPicture, WithoutABackgroundNothingIsDrawn)
{
    IPic pic;
    pic.resizeOwn(60, 24);
    pic.setText(QStringLiteral("88"));
    pic.refresh();
    const QImage shown = pic.shownImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(qAlpha(shown.pixel(x, y)), 0);
}

} // namespace
} // namespace cpq
