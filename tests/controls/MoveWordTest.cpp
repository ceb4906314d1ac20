/*
 * Drives the MoveWord marquee by firing its timer by hand, one call per frame, with a fake waits
 * object in place of the event loop and a text-width function that returns fixed numbers, so frame
 * counts come out exact. Add queues a message and returns its id, or 0 when it refuses it.
 * Messages show one at a time, and the tick after a message's last frame raises endShow with its
 * id.
 */
#include "controls/MoveWord.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace cpq {
namespace {

struct Marquee : ::testing::Test {
    test::FakeWaits waits;
    // The marquee can call processEvents on waits during Add; the priority test uses this to slip
    // in a timer tick.
    MoveWord word{&waits};
    std::vector<double> ended;
    QString measured;

    // A 12-pixel-wide marquee whose texts measure nothing: every message takes
    // R(0 + 12) \ 6 + 1 = 3 frames after the first, so 5 ticks with its EndShow.
    void SetUp() override
    {
        word.resizeOwn(12, 20);
        word.textWidth = [this](const QString& text, const QFont&) {
            measured = text;
            return 0.0;
        };
        word.events.endShow = [this](double key) { ended.push_back(key); };
    }
    void ticks(int n)
    {
        for (int k = 0; k < n; ++k)
            word.timer().fire();
    }
};

// Blank texts return 0, start no timer and use no id, so the first accepted message still gets 1.
// One tick puts it on display with its spaces trimmed.
TEST_F(Marquee, ABlankMessageIsRefusedWithoutUsingAnId)
{
    EXPECT_EQ(word.Add(QStringLiteral("   ")), 0);
    EXPECT_EQ(word.Add(QString()), 0);
    EXPECT_FALSE(word.timer().enabled());
    EXPECT_EQ(word.Add(QStringLiteral("  开局  ")), 1);
    EXPECT_EQ(word.Add(QStringLiteral("第二条")), 2);
    ticks(1);
    EXPECT_EQ(word.current().text, QStringLiteral("开局"));
    EXPECT_EQ(word.current().foreColor, 0xFFFF80u);
    EXPECT_EQ(measured, QStringLiteral("开局  ")) << "two spaces keep a gap at the last frame";
}

// setFontSize keeps the size within 8 to 24, so 5 becomes 8 and 30 becomes 24.
TEST_F(Marquee, FontSizeIsClampedToEightToTwentyFour)
{
    const std::pair<int, int> cases[] = {{5, 8}, {30, 24}, {12, 12}, {8, 8}, {9, 9}, {24, 24}, {25, 24}};
    for (auto [in, out] : cases) {
        word.setFontSize(qint16(in));
        EXPECT_EQ(word.font().size, out) << in;
    }
}

// total is (text width + control width) rounded, divided by 6 without remainder, plus 1. So 150 +
// 600 = 750 gives 125 + 1 = 126, 110.4 rounds to 110 and gives 18 + 1 = 19, and 12 gives 2 + 1 =
// 3.
TEST_F(Marquee, ScrollLengthComesFromTheTextWidthAndTheControlWidth)
{
    const struct {
        int width;
        double textWidth;
        int total;
    } cases[] = {{600, 150, 126}, {100, 10.4, 19}, {12, 0, 3}};
    for (const auto& c : cases) {
        MoveWord w(&waits);
        w.resizeOwn(c.width, 20);
        w.textWidth = [&](const QString&, const QFont&) { return c.textWidth; };
        std::vector<double> keys;
        w.events.endShow = [&](double key) { keys.push_back(key); };
        w.setSpeed(70);
        const double id = w.Add(QStringLiteral("比赛开始"));
        w.setSpeed(500);
        EXPECT_EQ(w.timer().interval(), 70) << "speed applies only when the timer starts";
        EXPECT_TRUE(w.timer().enabled());
        // total + 1 frames, then EndShow on the next tick.
        for (int k = 0; k < c.total + 1; ++k)
            w.timer().fire();
        EXPECT_EQ(w.total(), c.total) << c.width;
        EXPECT_TRUE(keys.empty());
        w.timer().fire();
        EXPECT_EQ(keys, std::vector<double>{id});
        EXPECT_FALSE(w.showing());
    }
}

TEST_F(Marquee, PriorityMessagesGoBeforeTheWaitingOnes)
{
    // One on display, two waiting: the priority message comes right after the one shown.
    const double a = word.Add(QStringLiteral("A"));
    ticks(1);
    const double b = word.Add(QStringLiteral("B"));
    const double c = word.Add(QStringLiteral("C"));
    const double p = word.Add(QStringLiteral("P"), 0xFF, 0, 1);
    // Each message takes 5 ticks, so 40 ticks are enough for all four to end.
    ticks(40);
    EXPECT_EQ(ended, (std::vector<double>{a, p, b, c}));

    // Idle, nothing waiting: the priority message shows at the next tick.
    const double q = word.Add(QStringLiteral("Q"), 0xFF, 0, 1);
    ticks(1);
    EXPECT_TRUE(word.showing());
    EXPECT_EQ(word.current().id, q);
    EXPECT_EQ(word.current().foreColor, 0xFFu);
}

// Once A has ended, B is next but not yet shown. The priority Add pumps events once, and the hook
// fires a tick there that starts B, so P is placed after B rather than before it.
TEST_F(Marquee, AnAddRightAfterAnEndWaitsForTheNextMessageToStart)
{
    const double a = word.Add(QStringLiteral("A"));
    const double b = word.Add(QStringLiteral("B"));
    ticks(5); // A's frames and its EndShow
    ASSERT_EQ(ended, std::vector<double>{a});
    waits.onProcessEvents = [this] { word.timer().fire(); };
    const double p = word.Add(QStringLiteral("P"), MoveWord::DefaultColor, 0, 1);
    EXPECT_EQ(waits.processCalls, 1);
    EXPECT_EQ(word.current().id, b);
    waits.onProcessEvents = nullptr;
    ticks(20);
    EXPECT_EQ(ended, (std::vector<double>{a, b, p}));
}

// At most 199 messages wait, so the 200th add is refused with 0. Once message 1 leaves the queue
// for the display, there is room for exactly one more; after that, priority messages are refused
// too.
TEST_F(Marquee, AFullRingRefusesNewMessagesInsteadOfLosingTheWaitingOnes)
{
    for (int k = 1; k <= 199; ++k)
        ASSERT_EQ(word.Add(QString::number(k)), k);
    EXPECT_EQ(word.Add(QStringLiteral("one too many")), 0);
    ticks(1); // message 1 shows, 198 wait
    EXPECT_EQ(word.Add(QStringLiteral("200")), 200);
    EXPECT_EQ(word.waiting(), 199);
    EXPECT_EQ(word.Add(QStringLiteral("refused")), 0);
    EXPECT_EQ(word.Add(QStringLiteral("refused too"), 0xFF, 0, 1), 0);
    // 200 messages at 5 ticks each. They end in id order 1 to 200, and because the refused adds
    // used no id, the next one is 201.
    ticks(200 * 5);
    ASSERT_EQ(ended.size(), 200u);
    for (int k = 0; k < 200; ++k)
        EXPECT_EQ(ended[size_t(k)], k + 1);
    EXPECT_EQ(word.Add(QStringLiteral("again")), 201);
}

// The ticker is made before the table places it: no image of a parentless widget's default
// size is filled, and once placed its image is the control's size in its background colour.
TEST(MarqueeFrame, AMarqueeMadeBeforeItIsPlacedFillsNoDefaultSizedImage)
{
    test::FakeWaits waits;
    auto* word = new MoveWord(&waits);
    // A width times height of at most 1 means no image was made at a parentless widget's default
    // size.
    EXPECT_LE(word->canvas().width() * word->canvas().height(), 1);
    QWidget host;
    host.resize(120, 18);
    word->setParent(&host);
    word->setGeometry(host.rect());
    host.show();
    ASSERT_EQ(word->canvas().size(), QSize(120, 18));
    EXPECT_EQ(word->canvas().pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(word->canvas().pixel(119, 17), 0xFFFF0000u);
}

TEST(MarqueeFrame, OnlyTheLettersShowWithoutABackgroundPicture)
{
    test::FakeWaits waits;
    MoveWord word(&waits);
    word.resizeOwn(200, 24);
    word.setFontBold(true);
    word.Add(QStringLiteral("比赛"), 0x00FF00, 0x000000);
    for (int k = 0; k < 20; ++k) // the 20th frame, drawn at step 19
        word.timer().fire();
    const QImage shown = word.shownImage();
    int green = 0, black = 0, other = 0, firstGreen = 200;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb px = shown.pixel(x, y);
            if (qAlpha(px) == 0)
                continue;
            (px == 0xFF00FF00u ? green : px == 0xFF000000u ? black : other)++;
            if (px == 0xFF00FF00u)
                firstGreen = std::min(firstGreen, x);
        }
    EXPECT_GT(green, 0);
    EXPECT_GT(black, 0) << "the shadow";
    // Every opaque pixel is exactly green or black, so the edges of the letters and the shadow are
    // not blended with the ground.
    EXPECT_EQ(other, 0);
    // The text scrolls 6 pixels a step from the right edge, so at step 19 its first green column
    // is near 200 - 114 - 1 = 85.
    EXPECT_NEAR(firstGreen, 200 - 6 * 19 - 1, 3);
    EXPECT_FALSE(word.inShape({199, 23}));
}

} // namespace
} // namespace cpq
