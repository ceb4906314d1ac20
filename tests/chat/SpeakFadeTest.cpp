/*
 * Tests the fade of the speech box and the per-row runs that make up its mask.
 */
#include "chat/SpeakFade.h"

#include <gtest/gtest.h>

using namespace cpq;

TEST(SpeakFade, ChatValues)
{
    SpeakFade f;
    f.start(210, 8, 4, 2000);
    std::vector<int> rising, falling;
    int held = 0, ticks = 0;
    for (;;) {
        auto t = f.tick();
        ++ticks;
        // The run ends on a tick whose alpha is -2.
        if (t.ended) { EXPECT_EQ(*t.alpha, -2); break; }
        if (!t.alpha) { ++held; continue; }
        (f.step > f.perc + f.showTime ? falling : rising).push_back(*t.alpha);
    }
    // Rising alphas step by 8 from 8 to 208, giving 26 values. Then 250 ticks carry no alpha. Then
    // falling alphas step by 4 from 206 to 2, giving 52 values.
    ASSERT_EQ(rising.size(), 26u);
    EXPECT_EQ(rising.front(), 8);
    EXPECT_EQ(rising.back(), 208);
    EXPECT_EQ(held, 250);
    EXPECT_EQ(falling.size() + 1, 53u);
    EXPECT_EQ(falling.front(), 206);
    EXPECT_EQ(falling.back(), 2);
}

TEST(SpeakFade, MaskDropsLastColumn)
{
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(qRgb(0, 255, 0));
    img.setPixel(1, 0, qRgb(255, 255, 255));
    img.setPixel(2, 0, qRgb(255, 255, 255));
    img.setPixel(3, 0, qRgb(255, 255, 255));
    img.setPixel(1, 1, qRgb(255, 255, 255));
    int trans = 0;
    // trans comes back as the background green. White pixels form one run per row with the last
    // column (x = 3) left out, so row 0 gives only x 1 to 2.
    auto runs = speakBoxRuns(img, trans);
    EXPECT_EQ(trans, 0x00FF00);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0], QRect(1, 0, 2, 1));
    EXPECT_EQ(runs[1], QRect(1, 1, 1, 1));
}
