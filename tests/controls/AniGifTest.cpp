/*
 * Tests the animated GIF control through its setters, its paint routine and its injected timer and
 * HTTP seams, using GIFs built in memory. Most tests load bytes and call settle to run the
 * deferred build. They then fire the timer by hand and read back the current frame, the armed
 * interval or the colour painted at one pixel. Frame k (0-based) of the animation helper is filled
 * with palette index k % 4, so 1-based frame f paints kRgbw[(f - 1) % 4]. The later tests parent
 * the control to a shown window, so show, hide and resize events reach it as they would on screen.
 */
#include "GifBuilder.h"
#include "controls/AniGif.h"
#include "controls/GifEncoder.h"
#include "support/FakeHttp.h"

#include <QCoreApplication>
#include <QPainter>
#include <QResizeEvent>
#include <gtest/gtest.h>

using cpq::AniGif;
using cpq::test::FakeHttp;
using cpq::test::GifBuilder;

namespace {

// Four opaque colours: red, green, blue and white. A pixel read back is compared with one of these
// to tell which frame was painted.
const QVector<QRgb> kRgbw = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

// n full frames of 6 × 4, frame k solid index k % 4, with the given delays (in 1/100 s).
QByteArray animation(int n, int loops = 0, std::vector<int> delays = {})
{
    GifBuilder b(6, 4, kRgbw);
    if (loops >= 0)
        b.loops(loops);
    // Frames without a listed delay get 10 hundredths, so animation(3, 0, {0, 30, 2}) gives delays
    // 0, 30 and 2, while animation(3) gives 10 each.
    for (int k = 0; k < n; ++k)
        b.control(1, -1, k < int(delays.size()) ? delays[std::size_t(k)] : 10).solid(0, 0, 6, 4, uchar(k % 4));
    return b.end();
}

// Runs the pending 20 ms deferred build.
void settle(AniGif& c)
{
    // The check keeps settle harmless after loads that built at once, such as a one-frame file or
    // delay mode 0; a bare tick would advance a frame instead.
    if (c.buildPending())
        c.timer().fire();
}

QRgb shown(AniGif& c)
{
    QImage img(c.size(), QImage::Format_ARGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    c.paintTo(p);
    return img.pixel(2, 2); // inside the design-mode outline
}

} // namespace

// Values under 10, including -1, are stored as 10, and values over 32700 are stored as 32700. GIF
// delays are in hundredths, so 30 plays as 300 ms, while 0 and 2 (20 ms) are both raised to the 50
// ms bound.
TEST(AniGif, MinFrameDelayClampsAndBoundsEveryInterval)
{
    AniGif c;
    struct Case {
        int set, stored;
    } cases[] = {{5, 10}, {40000, 32700}, {10, 10}, {32700, 32700}, {120, 120}, {-1, 10}};
    for (const Case& k : cases) {
        c.setMinFrameDelay(k.set);
        EXPECT_EQ(c.minFrameDelay(), k.stored) << k.set;
    }
    c.setMinFrameDelay(50);
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(3, 0, {0, 30, 2})));
    settle(c);
    EXPECT_EQ(c.timer().interval(), 50); // frame 1's delay 0 plays for MinFrameDelay
    c.timer().fire();
    EXPECT_EQ(c.timer().interval(), 300);
    c.timer().fire();
    EXPECT_EQ(c.timer().interval(), 50); // 20 ms is raised to the bound
}

TEST(AniGif, LoopsEndOnceAndBlankTheControl)
{
    AniGif c;
    c.setLoops(2);
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(3, 3)));
    EXPECT_EQ(c.loops(), 3); // each load takes the file's count
    settle(c);
    int ended = 0;
    QObject::connect(&c, &AniGif::loopsEnded, [&] { ++ended; });
    std::vector<int> remaining;
    // loopsRemaining is sampled whenever frame 1 is on, giving 3, 2 and 1. After the third pass
    // the control blanks itself and emits loopsEnded once. The cap of 20 only guards the loop,
    // since 3 frames times 3 passes need 9 ticks.
    for (int tick = 0; tick < 20 && c.currentFrame() != 0; ++tick) {
        if (c.currentFrame() == 1)
            remaining.push_back(c.loopsRemaining());
        c.timer().fire();
    }
    EXPECT_EQ(remaining, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(c.currentFrame(), 0);
    EXPECT_EQ(c.loopsRemaining(), -1);
    EXPECT_EQ(c.frameCount(), 0);
    EXPECT_FALSE(c.timerArmed());
    c.setAction(1); // ignored until the next load
    EXPECT_EQ(c.action(), 0);

    c.setLoops(-3);
    EXPECT_EQ(c.loops(), 3);
    // A file that says 0 plays forever and resets a loops value set before.
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(2, 0)));
    EXPECT_EQ(c.loops(), 0);
    settle(c);
    // Fifty ticks over 2 frames would pass a 3-loop end many times, so a frame still non-zero
    // shows that a count of 0 never ends.
    for (int tick = 0; tick < 50; ++tick)
        c.timer().fire();
    EXPECT_NE(c.currentFrame(), 0);
    EXPECT_EQ(c.loopsRemaining(), 0);
}

// With one frame there is nothing to time, so no timer is armed and play is refused, yet the frame
// still paints.
TEST(AniGif, SingleFrameArmsNoTimer)
{
    AniGif c;
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(1)));
    EXPECT_FALSE(c.timerArmed());
    EXPECT_FALSE(c.buildPending());
    c.setAction(1);
    EXPECT_EQ(c.action(), 0);
    EXPECT_EQ(shown(c), kRgbw[0]);
}

// Action codes as driven here: 0 stops and blanks to frame 0, 1 plays, 2 pauses, 3 steps one frame
// while paused, and 4 restarts from frame 1 and plays. Any other value is ignored.
TEST(AniGif, ActionTable)
{
    AniGif c;
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(3)));
    settle(c);
    ASSERT_EQ(c.action(), 1);
    c.setAction(1); // while playing: nothing changes
    EXPECT_EQ(c.action(), 1);
    EXPECT_EQ(c.currentFrame(), 1);
    c.setAction(2);
    EXPECT_EQ(c.action(), 2);
    EXPECT_FALSE(c.timerArmed());
    c.setAction(3);
    c.setAction(3);
    EXPECT_EQ(c.currentFrame(), 3);
    c.setAction(3); // past the last frame: frame 1, still paused
    EXPECT_EQ(c.currentFrame(), 1);
    EXPECT_EQ(c.action(), 2);
    c.setAction(3);
    c.setAction(4); // restart from frame 1
    EXPECT_EQ(c.currentFrame(), 1);
    EXPECT_EQ(c.action(), 1);
    EXPECT_TRUE(c.timerArmed());
    c.setAction(7); // not an action
    EXPECT_EQ(c.action(), 1);
    c.setAction(0);
    EXPECT_EQ(c.action(), 0);
    EXPECT_EQ(c.currentFrame(), 0);
    c.setAction(2); // stopped: nothing
    EXPECT_EQ(c.action(), 0);
    c.setAction(4); // ignored until the next load
    EXPECT_EQ(c.currentFrame(), 0);
}

TEST(AniGif, StretchTable)
{
    struct Case {
        int stretch;
        QSize control, gif, result;
        float sx, sy;
    } cases[] = {
        {0, {200, 100}, {50, 40}, {50, 40}, 1, 1},
        {0, {20, 100}, {50, 40}, {20, 40}, 1, 1},
        {1, {200, 100}, {50, 40}, {125, 100}, 2.5f, 2.5f},
        {1, {3, 100}, {6, 5}, {3, 2}, 0.5f, 0.5f}, // 2.5 rounds to the even 2
        {2, {200, 100}, {50, 40}, {200, 100}, 4, 2.5f},
        {3, {200, 100}, {50, 40}, {50, 40}, 1, 1},
        {3, {25, 100}, {50, 40}, {25, 20}, 0.5f, 0.5f},
        {4, {200, 100}, {50, 40}, {50, 40}, 1, 1},
    };
    for (const Case& k : cases) {
        AniGif c;
        c.setStretch(k.stretch);
        c.resize(k.control);
        const QByteArray gif =
            GifBuilder(k.gif.width(), k.gif.height(), kRgbw).solid(0, 0, k.gif.width(), k.gif.height(), 1).end();
        ASSERT_TRUE(c.loadAnimatedGifArray(gif));
        if (k.stretch == 0 || k.stretch == 2) { // these size the control on its next resize
            QResizeEvent ev(c.size(), c.size());
            QCoreApplication::sendEvent(&c, &ev);
        }
        EXPECT_EQ(c.size(), k.result) << k.stretch << " " << k.control.width();
        EXPECT_FLOAT_EQ(c.scaleX(), k.sx) << k.stretch;
        EXPECT_FLOAT_EQ(c.scaleY(), k.sy) << k.stretch;
    }
    // Neither 5 nor -1 is accepted, and the control reports 1 afterwards.
    AniGif c;
    c.setStretch(5);
    c.setStretch(-1);
    EXPECT_EQ(c.stretch(), 1);
}

// A stretch change leaves the action alone: playback stays armed, and a pause stays on frame 1
// with the timer off.
TEST(AniGif, StretchChangeKeepsPlaybackGoing)
{
    AniGif c;
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(3)));
    settle(c);
    c.setStretch(2);
    EXPECT_EQ(c.action(), 1);
    EXPECT_TRUE(c.timerArmed());
    c.setAction(2);
    c.setStretch(0);
    EXPECT_EQ(c.currentFrame(), 1);
    EXPECT_FALSE(c.timerArmed());
}

// Mode 0 builds during the load. Modes 1 to 3 defer the build to a 20 ms tick while frame 1
// already paints. After the build, modes 0 and 1 play and modes 2 and 3 leave the action at 0, yet
// a step still shows frame 2 in every mode.
TEST(AniGif, DelayAnimationModes)
{
    struct Case {
        int mode;
        bool pendingAfterLoad;
        int actionAfterBuild;
    } cases[] = {{0, false, 1}, {1, true, 1}, {2, true, 0}, {3, true, 0}};
    for (const Case& k : cases) {
        AniGif c;
        c.setDelayAnimation(k.mode);
        ASSERT_TRUE(c.loadAnimatedGifArray(animation(3)));
        EXPECT_EQ(c.buildPending(), k.pendingAfterLoad) << k.mode;
        EXPECT_EQ(c.currentFrame(), 1);
        if (k.pendingAfterLoad) {
            EXPECT_EQ(c.timer().interval(), 20);
            EXPECT_EQ(shown(c), kRgbw[0]); // frame 1 shows at once
            c.timer().fire();
        }
        EXPECT_FALSE(c.buildPending());
        EXPECT_EQ(c.action(), k.actionAfterBuild) << k.mode;
        EXPECT_TRUE(c.gifBytes().isEmpty()); // dropped once built
        c.setAction(3);
        EXPECT_EQ(shown(c), kRgbw[1]) << k.mode;
    }
    AniGif c;
    c.setDelayAnimation(4);
    EXPECT_EQ(c.delayAnimation(), 1);
}

// A pause and resume during the deferred build force the build first, so the next tick moves to a
// frame 2 that has real pixels.
TEST(AniGif, FramesAreNeverShownBeforeTheyAreBuilt)
{
    AniGif c;
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(3)));
    ASSERT_TRUE(c.buildPending());
    c.setAction(2); // a pause during the deferred build
    c.setAction(1);
    EXPECT_FALSE(c.buildPending());
    c.timer().fire();
    EXPECT_EQ(c.currentFrame(), 2);
    EXPECT_EQ(shown(c), kRgbw[1]);
}

// http.answer completes the pending request by hand. An empty URL is dropped without a failure
// signal, while an ftp URL raises remoteLoadFailure without making a request.
TEST(AniGif, RemoteLoads)
{
    FakeHttp http;
    AniGif c(nullptr, &http);
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(2)));
    settle(c);
    int failed = 0;
    std::vector<std::pair<float, float>> complete;
    QObject::connect(&c, &AniGif::remoteLoadFailure, [&] { ++failed; });
    QObject::connect(&c, &AniGif::remoteLoadComplete,
                     [&](float w, float h, bool*) { complete.emplace_back(w, h); });

    c.loadAnimatedGifRemote("");
    EXPECT_TRUE(http.requests.empty());
    c.loadAnimatedGifRemote("ftp://example.org/a.gif"); // refused: never fetched
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(http.requests.empty());

    const QByteArray other = GifBuilder(9, 7, kRgbw).solid(0, 0, 9, 7, 2).end();
    struct Case {
        const char* what;
        bool ok;
        QByteArray bytes;
    } failures[] = {
        {"error status", false, other},
        {"14 bytes", true, other.left(14)},
        {"not a GIF", true, "\x89PNG\r\n\x1a\n0123456789"},
    };
    // An error status, a truncated body and bytes that do not start as a GIF each raise exactly
    // one failure. The 2-frame animation keeps playing, and remoteLoadComplete is never emitted
    // for them.
    for (const Case& k : failures) {
        const int before = failed;
        c.loadAnimatedGifRemote("http://example.org/a.gif");
        http.answer(k.ok, k.bytes);
        EXPECT_EQ(failed, before + 1) << k.what;
        EXPECT_EQ(c.frameCount(), 2) << k.what; // the animation shown stays
        EXPECT_EQ(c.action(), 1) << k.what;
    }
    EXPECT_TRUE(complete.empty());

    // A host that cancels keeps the animation too.
    auto cancel = QObject::connect(&c, &AniGif::remoteLoadComplete, [](float, float, bool* cancel) { *cancel = true; });
    c.loadAnimatedGifRemote("https://example.org/b.gif");
    http.answer(true, other);
    EXPECT_EQ(c.frameCount(), 2);
    EXPECT_TRUE(c.gifBytes().isEmpty());
    QObject::disconnect(cancel);

    c.loadAnimatedGifRemote("https://example.org/b.gif");
    http.answer(true, other);
    // The first handler heard both completions, the cancelled one and this one. This one reports 9
    // × 7 and replaces the animation with its single blue frame.
    ASSERT_EQ(complete.size(), 2u);
    EXPECT_EQ(complete.back(), std::make_pair(9.0f, 7.0f));
    EXPECT_EQ(c.frameCount(), 1);
    EXPECT_EQ(shown(c), kRgbw[2]);

    // An answer that arrives after the control is gone goes nowhere.
    auto* gone = new AniGif(nullptr, &http);
    gone->loadAnimatedGifRemote("http://example.org/c.gif");
    delete gone;
    http.answer(true, other);
}

// A default control writes only the GIF key; each changed property is added in the fixed order
// checked below. Reading back restores every value, and a stored Loops of 7 overrides the file's
// 4. Stored DelayLoad -1 and Stretch 9 read back as 1, and with no Loops key the file's count of 4
// is used.
TEST(AniGif, PropertyBagKeysAndDefaults)
{
    AniGif c;
    cpq::AniGifPropertyBag defaults;
    c.writeProperties(defaults);
    EXPECT_EQ(defaults.keys(), QStringList{"GIF"});

    c.setDesignMode(true); // design mode keeps the bytes for the bag
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(2, 4)));
    c.setMinFrameDelay(80);
    c.setStretch(2);
    c.setDelayAnimation(0);
    c.setMirrored(1);
    c.setMousePointer(2);
    c.setEnabled(false);
    cpq::AniGifPropertyBag bag;
    c.writeProperties(bag);
    EXPECT_EQ(bag.keys(), (QStringList{"GIF", "Delay", "Stretch", "Loops", "DelayLoad", "Mirror",
                                       "MousePointer", "Enabled"}));
    EXPECT_EQ(bag.read("GIF", {}).toByteArray(), animation(2, 4));

    AniGif d;
    d.setDesignMode(true);
    bag.write("Loops", 7);
    d.readProperties(bag);
    EXPECT_EQ(d.minFrameDelay(), 80);
    EXPECT_EQ(d.stretch(), 2);
    EXPECT_EQ(d.loops(), 7);
    EXPECT_EQ(d.delayAnimation(), 0);
    EXPECT_EQ(d.mirrored(), 1);
    EXPECT_EQ(d.mousePointer(), 2);
    EXPECT_FALSE(d.isEnabled());
    EXPECT_EQ(d.frameCount(), 2);

    cpq::AniGifPropertyBag stored;
    stored.write("GIF", animation(2, 4));
    stored.write("DelayLoad", -1);
    stored.write("Stretch", 9);
    AniGif e;
    e.readProperties(stored);
    EXPECT_EQ(e.delayAnimation(), 1);
    EXPECT_EQ(e.stretch(), 1);
    EXPECT_EQ(e.loops(), 4); // the file's count when none is stored
}

// Frame 1 is solid green. Frame 2 marks index 3 as transparent and is red with a blue top-left
// pixel.
TEST(AniGif, CurrentFrameAsAPicture)
{
    AniGif c;
    EXPECT_FALSE(c.animatedGif().has_value());
    std::vector<uchar> px(6 * 4, 0);
    px[0] = 2; // top-left blue, rest red
    const QByteArray gif = GifBuilder(6, 4, kRgbw).control(1).solid(0, 0, 6, 4, 1).control(1, 3).image(0, 0, 6, 4, px).end();
    ASSERT_TRUE(c.loadAnimatedGifArray(gif));
    settle(c);
    c.setAction(3);
    auto pic = c.animatedGif();
    ASSERT_TRUE(pic.has_value());
    // OR-ing in full alpha compares colour only, because the kRgbw entries are opaque.
    EXPECT_EQ(pic->image.pixel(0, 0) | 0xFF000000u, kRgbw[2]);
    EXPECT_EQ(uchar(pic->gifBytes[781]), 0x21); // transparent frame: the extension

    // Mirror 1 flips the image horizontally, moving the blue pixel from column 0 to column 5 of
    // the 6-wide frame.
    c.setMirrored(1);
    pic = c.animatedGif();
    ASSERT_TRUE(pic.has_value());
    EXPECT_EQ(pic->image.pixel(5, 0) | 0xFF000000u, kRgbw[2]);
    EXPECT_EQ(pic->image.pixel(0, 0) | 0xFF000000u, kRgbw[0]);

    // Assigning a picture loads its file; assigning nothing clears the control.
    AniGif d;
    d.setAnimatedGif(cpq::pictureFromBytes(gif));
    EXPECT_EQ(d.frameCount(), 2);
    d.setAnimatedGif(std::nullopt);
    EXPECT_EQ(d.frameCount(), 0);
    EXPECT_EQ(d.currentFrame(), 0);
}

// With no frames, a paint reports frame 0. Painting before each of six ticks shows frames 1, 2, 3,
// 1, 2, 3, and reportOver is heard only for the two paints of frame 3.
TEST(AniGif, ReportOverOnTheLastFrame)
{
    AniGif c;
    std::vector<int> over;
    QObject::connect(&c, &AniGif::reportOver, [&](int f) { over.push_back(f); });
    shown(c);
    EXPECT_EQ(over, std::vector<int>{0});
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(3)));
    settle(c);
    over.clear();
    for (int i = 0; i < 6; ++i) {
        shown(c);
        c.timer().fire();
    }
    EXPECT_EQ(over, (std::vector<int>{3, 3}));
}

// The strip is only one 6-pixel frame wide, so only frame 1 was built.
TEST(AniGif, DesignModeBuildsFrameOneAndKeepsTheBytes)
{
    AniGif c;
    c.setDesignMode(true);
    ASSERT_TRUE(c.loadAnimatedGifArray(animation(3)));
    EXPECT_FALSE(c.timerArmed());
    EXPECT_EQ(c.frames().strip().width(), 6);
    EXPECT_FALSE(c.gifBytes().isEmpty());
    c.setAction(1);
    EXPECT_EQ(c.action(), 0);
    EXPECT_EQ(shown(c), kRgbw[0]);
}

// Bytes starting GIF88a are refused, and a missing file fails; neither leaves frames or bytes
// behind. Mirror 4 is refused, leaving 0.
TEST(AniGif, FailedLoadsLeaveTheControlEmpty)
{
    AniGif c;
    EXPECT_FALSE(c.loadAnimatedGifArray("GIF88a not a gif at all"));
    EXPECT_FALSE(c.loadAnimatedGifFile("/nonexistent/file.gif"));
    EXPECT_EQ(c.frameCount(), 0);
    EXPECT_TRUE(c.gifBytes().isEmpty());
    c.setMirrored(4);
    EXPECT_EQ(c.mirrored(), 0);
}

// With 15 units per pixel, x 10.5 becomes 157.5 (printed truncated as 157) and y 3 becomes 45.
// Buttons add up as left 1, right 2 and middle 4, so left with middle gives 5. Modifiers add up as
// Shift 1, Ctrl 2 and Alt 4, so Shift with Ctrl gives 3.
TEST(AniGif, MouseEventsInClassicValuesAndContainerUnits)
{
    AniGif c;
    c.resize(40, 40);
    c.setUnitsPerPixel(15); // a twip container
    std::vector<std::string> seen;
    auto record = [&](const char* what) {
        return [&seen, what](int b, int s, float x, float y) {
            seen.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                           std::to_string(int(x)) + " " + std::to_string(int(y)));
        };
    };
    QObject::connect(&c, &AniGif::mouseDown, record("down"));
    QObject::connect(&c, &AniGif::mouseMoved, record("move"));
    QObject::connect(&c, &AniGif::mouseUp, record("up"));
    QObject::connect(&c, &AniGif::clicked, [&] { seen.push_back("click"); });

    const QPointF at(10.5, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton,
                      Qt::ShiftModifier | Qt::ControlModifier);
    QCoreApplication::sendEvent(&c, &press);
    QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton | Qt::MiddleButton,
                     Qt::AltModifier);
    QCoreApplication::sendEvent(&c, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&c, &release);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 2 3 157 45", "move 5 4 157 45", "up 1 0 157 45", "click"}));
}

// The control as the player sees it: a child of a shown window.
struct OnScreen {
    // The window is declared before c, so it exists when c is created as its child.
    QWidget window;
    AniGif* c = new AniGif(&window);
    OnScreen()
    {
        window.resize(400, 300);
        window.show();
    }
};

// Whether the control is visible or hidden before the load, the load fits 6 × 5 into 3 wide as 3 ×
// 2. That resize, arriving after show and processEvents, must not be fitted again. A later host
// resize is fitted: min(12 / 6, 100 / 5) = 2 gives 12 × 10.
TEST(AniGif, ItsOwnResizeIsNeverFittedAgainEvenWhenItArrivesOnShowing)
{
    // 6 × 5 fitted into 3 wide is 3 × 2 at 0.5; fitted again it would become 2 × 2 at 0.4.
    const QByteArray gif = GifBuilder(6, 5, kRgbw).solid(0, 0, 6, 5, 1).end();
    for (bool hidden : {false, true}) {
        OnScreen s;
        s.c->resize(3, 100);
        if (hidden)
            s.c->hide();
        ASSERT_TRUE(s.c->loadAnimatedGifArray(gif));
        s.c->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(s.c->size(), QSize(3, 2)) << hidden;
        EXPECT_FLOAT_EQ(s.c->scaleX(), 0.5f) << hidden;
        s.c->resize(12, 100); // the host's own resize still fits the animation
        EXPECT_EQ(s.c->size(), QSize(12, 10)) << hidden;
    }
}

// Hiding during the deferred build acts as action 2. Stretch and mirror changes keep the pause,
// and showing or playing resumes it.
TEST(AniGif, APauseDuringTheDeferredBuildOutlastsStretchAndMirrorChanges)
{
    for (bool byHiding : {false, true}) {
        OnScreen s;
        AniGif& c = *s.c;
        ASSERT_TRUE(c.loadAnimatedGifArray(animation(3)));
        ASSERT_TRUE(c.buildPending());
        if (byHiding)
            c.hide();
        else
            c.setAction(2);
        c.setStretch(2);
        c.setMirrored(1);
        EXPECT_EQ(c.action(), 2) << byHiding;
        EXPECT_FALSE(c.timerArmed()) << byHiding;
        EXPECT_EQ(c.currentFrame(), 1);
        if (byHiding)
            c.show();
        else
            c.setAction(1);
        EXPECT_EQ(c.action(), 1) << byHiding;
        c.timer().fire();
        EXPECT_EQ(c.currentFrame(), 2) << byHiding; // built before it is shown
    }
    // A deferred build that runs when the stretch changes goes on to play.
    OnScreen s;
    ASSERT_TRUE(s.c->loadAnimatedGifArray(animation(3)));
    s.c->setStretch(2);
    EXPECT_EQ(s.c->action(), 1);
    EXPECT_TRUE(s.c->timerArmed());
}

// Loading saved properties emits nothing, and each setter emits its name once, in call order.
// Toggling the parent window emits no Enabled.
TEST(AniGif, OnlyAssignmentsNotifyTheDesigner)
{
    OnScreen s;
    AniGif& c = *s.c;
    QStringList heard;
    QObject::connect(&c, &AniGif::propertyChanged, [&](const QString& name) { heard << name; });
    cpq::AniGifPropertyBag bag;
    bag.write("GIF", animation(2, 4));
    bag.write("Delay", 80);
    bag.write("Loops", 7);
    bag.write("Enabled", false);
    c.readProperties(bag);
    EXPECT_EQ(c.minFrameDelay(), 80);
    EXPECT_EQ(c.loops(), 7);
    EXPECT_FALSE(c.isEnabled());
    EXPECT_TRUE(heard.isEmpty()) << heard.join(",").toStdString();

    c.setEnabled(true);
    c.setMinFrameDelay(90);
    c.setLoops(2);
    s.window.setEnabled(false); // the container's state is not the control's setting
    s.window.setEnabled(true);
    EXPECT_EQ(heard, (QStringList{"Enabled", "Delay", "Loops"}));
}

// Each frame is a fixed 13-byte prefix, the width and height as low-then-high bytes, and a 5-byte
// tail, repeated n times. A failed load here empties the control, unlike a failed remote load.
TEST(AniGif, ManyFramesPlayWhileOneHugeFrameIsRefused)
{
    // Image descriptors only (the pixel data ends at once): sizes as a file gives them.
    auto frames = [](int n, int w, int h) {
        QByteArray one("\x21\xF9\x04\x04\x0A\x00\x00\x00\x2C\x00\x00\x00\x00", 13);
        for (int v : {w, h})
            one.append(char(v & 0xFF)).append(char(v >> 8));
        one.append(QByteArray("\x00\x02\x01\x2C\x00", 5));
        return GifBuilder(w, h, kRgbw).raw(one.repeated(n)).end();
    };
    OnScreen s;
    AniGif& c = *s.c;
    ASSERT_TRUE(c.loadAnimatedGifArray(frames(420, 400, 400)));
    c.timer().fire(); // the deferred build
    EXPECT_EQ(c.frameCount(), 420);
    EXPECT_EQ(c.action(), 1);
    c.timer().fire();
    EXPECT_EQ(c.currentFrame(), 2);
    EXPECT_FALSE(c.loadAnimatedGifArray(frames(1, 8193, 8)));
    EXPECT_EQ(c.frameCount(), 0);
}
