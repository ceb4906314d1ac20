/*
 * Tests the three-picture flip book against a pixel-unit window. SetControl places and hides the
 * pictures and binds the timer, and Play starts or stops that timer. Each Render shows the next
 * picture and returns 1, or 2 once a run without looping has passed the last picture. The fixture
 * reads which pictures are visible as a three-character string.
 */
#include "controls/Animation.h"
#include "platform/Error.h"
#include "platform/KitTestSupport.h"

#include <gtest/gtest.h>

namespace cpq {
namespace {

struct FlipBook : ::testing::Test {
    kit::Window form{QStringLiteral("MainForm"), kit::Unit::Pixel};
    Timer timer;
    kit::ImageItem* pics[3];
    Animation ani;

    void SetUp() override
    {
        // The pictures are 20, 21 and 22 wide by 30 tall, so an unstretched placement takes each
        // one's own size.
        for (int k = 0; k < 3; ++k) {
            pics[k] = &form.create<kit::ImageItem>(QStringLiteral("Picture_ani%1").arg(k + 1));
            pics[k]->setPicture(test::solidPicture(20 + k, 30, Qt::green, 900 + k));
        }
    }
    // The list is the timer, then the three pictures. The numbers act as top 192, left 312, width
    // 100 and height 137, as the expected geometry (312, 192, 100, 137) shows.
    void bind() { ani.SetControl({&timer, pics[0], pics[1], pics[2]}, 192, 312, 100, 137, true); }
    // Which pictures show, as a string like "010".
    std::string shown() const
    {
        std::string s;
        for (auto* p : pics)
            s += p->isVisible() ? '1' : '0';
        return s;
    }
};

TEST_F(FlipBook, SetControlPlacesHidesAndStretchesThePictures)
{
    bind();
    for (auto* p : pics) {
        EXPECT_EQ(p->geometry(), QRectF(312, 192, 100, 137));
        EXPECT_FALSE(p->isVisible());
        EXPECT_TRUE(p->stretch());
    }
    // Without stretching a picture takes its own size again.
    ani.SetControl({&timer, pics[0], pics[1], pics[2]}, 5, 6, 100, 137, false);
    EXPECT_EQ(pics[1]->geometry(), QRectF(6, 5, 21, 30));
}

TEST_F(FlipBook, RunWithoutLoopingStopsOnTheThirdPicture)
{
    bind();
    ani.Play(true, 1500, false);
    EXPECT_TRUE(timer.enabled());
    EXPECT_EQ(timer.interval(), 1500);
    const struct {
        const char* shown;
        int result;
    } steps[] = {{"100", 1}, {"010", 1}, {"001", 1}, {"001", 2}, {"001", 2}};
    for (const auto& s : steps) {
        EXPECT_EQ(ani.Render(), s.result);
        EXPECT_EQ(shown(), s.shown);
    }
    // Playing again without a new SetControl does not rewind: nothing changes, 2 again.
    ani.Play(true, 1500, false);
    pics[2]->hide();
    EXPECT_EQ(ani.Render(), 2);
    EXPECT_EQ(shown(), "000");
}

TEST_F(FlipBook, LoopingRunCyclesAndAlwaysReturnsOne)
{
    bind();
    ani.Play(true, 100, true);
    for (const char* expected : {"100", "010", "001", "100", "010", "001", "100"}) {
        EXPECT_EQ(ani.Render(), 1);
        EXPECT_EQ(shown(), expected);
    }
}

TEST_F(FlipBook, StopHidesEveryPictureWhateverTheFrameAndKeepsTheCounter)
{
    bind();
    ani.Play(true, 1500, false);
    ani.Render();
    ani.Render();
    ASSERT_EQ(shown(), "010");
    ani.Play(false, 1000, false);
    EXPECT_EQ(shown(), "000");
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_EQ(ani.frame(), 2);
    // Playing on continues from the third picture.
    ani.Play(true);
    EXPECT_EQ(ani.Render(), 1);
    EXPECT_EQ(shown(), "001");
}

TEST_F(FlipBook, BeforeSetControlNothingIsTouched)
{
    EXPECT_EQ(ani.Render(), 1);
    ani.Play(true, 1500, true);
    ani.Play(false);
    EXPECT_FALSE(timer.enabled());
    for (auto* p : pics)
        EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(ani.frame(), 0);
}

TEST_F(FlipBook, AWrongListRaisesTheInternalError)
{
    // A list of three is refused at once by SetControl. The other two bad lists are caught only by
    // the call that reads the bad element.
    EXPECT_THROW(ani.SetControl({&timer, pics[0], pics[1]}, 0, 0), InternalError);
    Animation other;
    other.SetControl({pics[0], pics[0], pics[1], pics[2]}, 0, 0); // element 0 is read only by Play
    EXPECT_THROW(other.Play(true), InternalError);
    Animation third;
    third.SetControl({&timer, pics[0], pics[1], pics[2], &timer}, 0, 0);
    EXPECT_THROW(third.Render(), InternalError); // element 4 has no visibility
}

TEST_F(FlipBook, ALongRunWithoutLoopingNeverOverflowsTheCounter)
{
    bind();
    for (int k = 0; k < 40000; ++k)
        ani.Render();
    EXPECT_EQ(ani.Render(), 2);
    // The counter stops at 32767, the largest signed 16-bit value, instead of wrapping, so Render
    // keeps returning 2.
    EXPECT_EQ(ani.frame(), 32767);
    EXPECT_EQ(shown(), "001");
}

} // namespace
} // namespace cpq
