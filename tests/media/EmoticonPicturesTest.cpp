// The eighteen animated emoticons in the picture store: each is a short GIF animation that
// loops forever, with a transparent ground around an opaque face, and no two look alike.
#include "media/PictureStore.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Animation {
    std::vector<QImage> frames;
    std::vector<int> delays;
    int loops = 0;
};

Animation read(int id)
{
    QByteArray bytes = cpq::pictureBytes(id);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf, "gif");
    Animation a;
    a.loops = r.loopCount();
    for (QImage img = r.read(); !img.isNull(); img = r.read()) {
        a.frames.push_back(img.convertToFormat(QImage::Format_ARGB32));
        a.delays.push_back(r.nextImageDelay());
    }
    return a;
}

TEST(EmoticonPictures, EachIsAShortForeverLoopOverATransparentGround)
{
    for (int id = 668; id <= 685; ++id) {
        SCOPED_TRACE(id);
        const Animation a = read(id);
        ASSERT_GE(a.frames.size(), 4u);
        EXPECT_LE(a.frames.size(), 8u);
        EXPECT_EQ(a.loops, -1); // Qt's word for "forever"
        for (size_t k = 0; k < a.frames.size(); ++k) {
            const QImage& f = a.frames[k];
            ASSERT_EQ(f.size(), QSize(85, 85));
            for (QPoint corner : {QPoint(0, 0), QPoint(84, 0), QPoint(0, 84), QPoint(84, 84)})
                EXPECT_EQ(qAlpha(f.pixel(corner)), 0) << "frame " << k;
            EXPECT_EQ(qAlpha(f.pixel(42, 47)), 255) << "frame " << k;
        }
        // Frames that move: not every frame is the first one again.
        bool moves = false;
        for (size_t k = 1; k < a.frames.size(); ++k)
            moves = moves || a.frames[k] != a.frames[0];
        EXPECT_TRUE(moves);
        // The last frame's delay is only known once the reader has gone past it, so check
        // the delays the reader reported between frames.
        for (size_t k = 0; k + 1 < a.delays.size(); ++k) {
            EXPECT_GE(a.delays[k], 100);
            EXPECT_LE(a.delays[k], 150);
        }
    }
}

TEST(EmoticonPictures, NoTwoAreAlike)
{
    std::vector<QImage> first;
    for (int id = 668; id <= 685; ++id) {
        const Animation a = read(id);
        ASSERT_FALSE(a.frames.empty()) << id;
        for (size_t k = 0; k < first.size(); ++k)
            EXPECT_NE(a.frames[0], first[k]) << id << " looks like " << 668 + k;
        first.push_back(a.frames[0]);
    }
}

} // namespace
