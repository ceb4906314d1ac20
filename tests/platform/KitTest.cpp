// The control kit: units, fonts, pictures and sizes, stacking, mouse routing, arrays.
#include "KitTestSupport.h"

#include "platform/kit/Kit.h"

#include <QBuffer>
#include <QLineEdit>
#include <QListView>
#include <QPaintEvent>
#include <QRegion>
#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace cpq;
using namespace cpq::kit;
using test::solidPicture;

namespace {
// The heap's blocks in use, those mapped on their own included.
std::size_t heapInUse()
{
    // mallinfo2 is glibc's heap summary. uordblks counts bytes in use from the main arenas, and
    // hblkhd counts bytes in blocks mapped separately, so large allocations are counted as well.
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}
} // namespace

TEST(KitUnits, ConversionAndTheOneRoundingRule)
{
    // A pixel is 15 twips: 15360 twips is 1024 pixels, and 1.5 pixels is 22.5 twips.
    EXPECT_DOUBLE_EQ(toPixels(15360, Unit::Twip), 1024);
    EXPECT_DOUBLE_EQ(fromPixels(1.5, Unit::Twip), 22.5);
    EXPECT_DOUBLE_EQ(toPixels(141.40625, Unit::Pixel), 141.40625);
    EXPECT_DOUBLE_EQ(convert(-120, Unit::Twip, Unit::Pixel), -8);
    struct Case {
        double value;
        Unit unit;
        int pixels;
    } cases[] = {
        {22.5, Unit::Twip, 2},   {7.4, Unit::Twip, 0},       {7.5, Unit::Twip, 1},
        {-22.5, Unit::Twip, -2}, {141.40625, Unit::Pixel, 141}, {546.875, Unit::Pixel, 547},
        {0.5, Unit::Pixel, 1},   {-0.5, Unit::Pixel, -1},
    };
    // Whole pixels round half away from zero. 22.5 twips is 1.5 px and rounds to 2, 7.5 twips is
    // 0.5 px and rounds to 1, 7.4 twips rounds to 0, and -0.5 px rounds to -1.
    for (const auto& c : cases)
        EXPECT_EQ(wholePixels(c.value, c.unit), c.pixels) << c.value;
}

TEST(KitFonts, WindowsFacesMapToTheCjkFaceAtNinetySixDpi)
{
    // The family is matched without regard to case, and a family not on the substitution list is
    // returned as given.
    EXPECT_EQ(substituteFamily("宋体"), "WenQuanYi Zen Hei");
    EXPECT_EQ(substituteFamily("MS Sans Serif"), "WenQuanYi Zen Hei");
    EXPECT_EQ(substituteFamily("ms sans serif"), "WenQuanYi Zen Hei");
    EXPECT_EQ(substituteFamily("DejaVu Sans"), "DejaVu Sans");
    struct Case {
        double points;
        int pixels;
    } cases[] = {{9, 12}, {10.5, 14}, {12, 16}, {14.25, 19}, {15.75, 21}, {18, 24}, {8, 11}};
    // Points become pixels at 96 dpi, so pixels are points times 4/3, rounded. 10.5 pt gives 14,
    // 14.25 pt gives 19 and 8 pt gives 10.67, which rounds to 11.
    for (const auto& c : cases)
        EXPECT_EQ(pointsToPixels(c.points), c.pixels) << c.points;
    // The font is built with a pixel size rather than a point size, so it does not depend on the
    // screen's dpi.
    const QFont f = makeFont(FontSpec{"宋体", 10.5, true});
    EXPECT_EQ(f.family(), "WenQuanYi Zen Hei");
    EXPECT_EQ(f.pixelSize(), 14);
    EXPECT_TRUE(f.bold());
    // The face is really installed, so Chinese text is not drawn in a fallback.
    EXPECT_EQ(QFontInfo(f).family(), "WenQuanYi Zen Hei");
}

TEST(KitImage, UnstretchedImageTakesItsPictureSizeInTheContainersUnit)
{
    Window form("form", Unit::Twip);
    PictureBox& box = form.create<PictureBox>("box", Unit::Pixel);
    ImageItem& onForm = form.create<ImageItem>("onForm");
    ImageItem& inBox = box.create<ImageItem>("inBox");
    ImageItem& stretched = box.create<ImageItem>("stretched");
    stretched.setStretch(true);
    stretched.setGeometry(10, 10, 70, 62);
    onForm.setGeometry(300, 300, 10, 10);
    inBox.setGeometry(5.5, 6, 1, 1);

    // Each picture is made with an id, and pictureId reads that id back.
    onForm.setPicture(solidPicture(55, 31, Qt::red, 103));
    inBox.setPicture(solidPicture(43, 24, Qt::red, 381));
    stretched.setPicture(solidPicture(85, 90, Qt::red, 191));

    // The form works in twips, so the 55×31 px picture makes the item 825×465 twips. The box works
    // in pixels, so its item takes the picture's 43×24 as given, while the stretched item keeps
    // the size it was set to.
    EXPECT_EQ(onForm.geometry(), QRectF(300, 300, 825, 465));
    EXPECT_EQ(inBox.geometry(), QRectF(5.5, 6, 43, 24));
    EXPECT_EQ(stretched.geometry(), QRectF(10, 10, 70, 62));
    EXPECT_EQ(onForm.pictureId(), 103);
    EXPECT_EQ(stretched.pictureId(), 191);

    // Turning stretching off sizes it to the picture it holds.
    stretched.setStretch(false);
    EXPECT_EQ(stretched.geometry(), QRectF(10, 10, 85, 90));
    // Clearing the picture keeps the size.
    inBox.clearPicture();
    EXPECT_EQ(inBox.pictureId(), 0);
    EXPECT_EQ(inBox.geometry(), QRectF(5.5, 6, 43, 24));
}

// A picture of a known size fetches its bytes only when it is first drawn: placing the
// control that holds it reads nothing; copies share the one fetch and decoding.
TEST(KitImage, PictureOfAKnownSizeFetchesItsBytesWhenFirstDrawn)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    solidPicture(55, 31, Qt::red, 0).image().save(&buffer, "PNG");
    int fetched = 0;
    // The deferred picture is given its size up front, so placing the item can size it from that
    // without calling the fetch lambda, which counts its calls.
    const Picture p = Picture::deferred(QSize(55, 31), [&] { ++fetched; return png; }, 103);
    Window form("form", Unit::Pixel);
    ImageItem& img = form.create<ImageItem>("img");
    img.setPicture(p);
    EXPECT_EQ(img.geometry().size(), QSizeF(55, 31));
    EXPECT_EQ(img.pictureId(), 103);
    EXPECT_EQ(fetched, 0);
    EXPECT_FALSE(img.picture().decoded());
    // Drawing a copy triggers the one fetch, and the item's picture then reports the decoded size
    // without fetching again.
    EXPECT_EQ(p.image().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(img.picture().image().size(), QSize(55, 31));
    EXPECT_EQ(fetched, 1);
    // Decoding ahead on a thread fetches the bytes first.
    const Picture ahead = Picture::deferred(QSize(55, 31), [&] { ++fetched; return png; });
    // decodeAhead fetches the bytes on the calling thread before any decoding starts, so the count
    // is 2 as soon as it returns.
    ahead.decodeAhead();
    EXPECT_EQ(fetched, 2);
    EXPECT_EQ(ahead.image().pixelColor(3, 3), QColor(Qt::red));
    // No size, or no way to fetch the bytes, is no picture; bytes that do not decode give
    // empty pixels.
    EXPECT_TRUE(Picture::deferred(QSize(), [&] { return png; }).isNull());
    EXPECT_TRUE(Picture::deferred(QSize(0, 31), [&] { return png; }).isNull());
    EXPECT_TRUE(Picture::deferred(QSize(55, 31), nullptr).isNull());
    // Bytes that are not an image still make a non-null picture, but its image is null.
    EXPECT_TRUE(Picture::deferred(QSize(55, 31), [] { return QByteArray("junk"); }).image().isNull());
}

TEST(KitPictureBox, SizesToItsPictureInItsContainersUnitAndKeepsItsOwnUnit)
{
    Window form("form", Unit::Twip);
    PictureBox& pic = form.create<PictureBox>("Pic1", Unit::Pixel);
    pic.setAutoSize(true);
    pic.setGeometry(0, -120, 100, 100);
    pic.setPicture(solidPicture(1024, 768, Qt::darkGreen, 0));
    // The picture box counts in pixels itself but is placed in its twip form. Sized to 1024×768
    // px, it becomes 15360×11520 twips there, and the widget sits at -120/15 = -8 px.
    EXPECT_EQ(pic.geometry(), QRectF(0, -120, 15360, 11520));
    EXPECT_EQ(pic.widget()->geometry(), QRect(0, -8, 1024, 768));
    EXPECT_EQ(pic.unit(), Unit::Pixel);
    EXPECT_DOUBLE_EQ(pic.scaleWidth(), 1024);

    PictureBox& panel = pic.create<PictureBox>("panel", Unit::Twip);
    panel.setGeometry(104, 655, 526, 34);
    TextBox& text = panel.create<TextBox>("text");
    text.setGeometry(3800, 120, 375, 240);
    EXPECT_EQ(panel.widget()->geometry(), QRect(104, 655, 526, 34));
    // The text box is placed in the panel's twips: 3800/15 is 253.3 and becomes 253, 120/15 is 8,
    // 375/15 is 25 and 240/15 is 16.
    EXPECT_EQ(text.widget()->geometry(), QRect(253, 8, 25, 16));
    // scaleWidth is the inner width in the box's own unit, so 526 px becomes 7890 twips.
    EXPECT_DOUBLE_EQ(panel.scaleWidth(), 526 * 15);
}

// A large picture decoded ahead on its own thread is the picture decoded when first drawn;
// copies share the one decoding, and asking again, or of a decoded or empty picture, is harmless.
TEST(KitPicture, DecodedAheadIsThePictureDecodedWhenDrawn)
{
    QImage felt(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < felt.height(); ++y)
        for (int x = 0; x < felt.width(); ++x)
            felt.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(felt.save(&buffer, "PNG"));

    // This form takes only the bytes, yet the size is known before the image is decoded, as shown
    // by the size check after decodeAhead.
    const Picture ahead = Picture::deferred(png);
    const Picture copy = ahead;
    ahead.decodeAhead();
    ahead.decodeAhead();
    EXPECT_EQ(ahead.size(), QSize(1024, 768));
    // The copy shares the decoding started ahead but counts as decoded only once an image is taken
    // from it.
    EXPECT_FALSE(copy.decoded()) << "taken by the first drawing, not before";
    EXPECT_EQ(copy.image(), Picture::deferred(png).image());
    EXPECT_EQ(copy.image(), felt);
    EXPECT_TRUE(ahead.decoded());
    // An equal cacheKey shows both copies hold the same QImage data, not two decodings, and a
    // later decodeAhead does not replace it.
    EXPECT_EQ(ahead.image().cacheKey(), copy.image().cacheKey());
    ahead.decodeAhead();
    EXPECT_EQ(ahead.image().cacheKey(), copy.image().cacheKey());

    // decodeAhead on an empty picture, or on one built from an image, returns without error.
    Picture().decodeAhead();
    Picture(felt).decodeAhead();
    // The first 40 bytes of a PNG are not a whole image, so decoding ahead yields a null image and
    // does not throw.
    const Picture broken = Picture::deferred(png.left(40));
    broken.decodeAhead();
    EXPECT_TRUE(broken.image().isNull());
}

// Two overlapping items and a windowed control: later items on top, bring-to-front and
// send-to-back reorder them, and a windowed control stays above every item.
TEST(KitStacking, ItemsPaintInOrderBelowWindowedControls)
{
    Window form("form", Unit::Pixel);
    // Window geometry is given in twips even on a pixel form, so 1500×600 means 100×40 px.
    form.setGeometry(0, 0, 100 * 15, 40 * 15);
    ImageItem& a = form.create<ImageItem>("a");
    ImageItem& b = form.create<ImageItem>("b");
    a.setPicture(solidPicture(30, 30, Qt::red, 1));
    b.setPicture(solidPicture(30, 30, Qt::blue, 2));
    b.move(10, 0);
    PictureBox& box = form.create<PictureBox>("box", Unit::Pixel);
    box.setBackColor(Qt::green);
    box.setGeometry(60, 0, 40, 40);
    ImageItem& c = form.create<ImageItem>("c");
    c.setPicture(solidPicture(30, 30, Qt::yellow, 3));
    c.move(50, 0);

    // Each probe renders the surface afresh and reads the pixel at height 5, inside every item.
    auto at = [&](int x) { return test::render(form.surface()).pixelColor(x, 5); };
    // At x 15, a (0 to 30) and b (10 to 40) overlap, and b was created later, so blue is on top.
    EXPECT_EQ(at(15), QColor(Qt::blue));
    a.bringToFront();
    EXPECT_EQ(at(15), QColor(Qt::red));
    a.sendToBack();
    EXPECT_EQ(at(15), QColor(Qt::blue));
    c.bringToFront();
    EXPECT_EQ(at(55), QColor(Qt::yellow));
    // c covers x 50 to 80 and the green box covers 60 to 100, so x 65 shows the box even after c
    // comes to the front.
    EXPECT_EQ(at(65), QColor(Qt::green)) << "a windowed control lies above every item";
    b.hide();
    // With b hidden, x 35 is past a's right edge at 30, so only the black ground shows.
    EXPECT_EQ(at(35), QColor(Qt::black)) << "a hidden item is not painted";
}

// What is painted onto a container stays, in order and clipped to the size the surface had
// then, and is kept as the pictures painted: no picture of the surface's size.
TEST(KitPainting, PaintedPicturesStayInOrderWithoutASurfaceSizedPicture)
{
    Window form("form", Unit::Pixel);
    form.setGeometry(0, 0, 200 * 15, 100 * 15);
    // Only the QImage is kept; the id passed to solidPicture is 0 here.
    auto solid = [](int w, int h, QColor c) { return solidPicture(w, h, c, 0).image(); };
    form.paintPicture(solid(20, 20, Qt::red), 10, 10);
    form.paintPicture(solid(20, 20, Qt::blue), 20, 10);
    form.paintPicture(solid(30, 30, Qt::green), 190, 80);
    // The three paintings take about 6800 bytes of pixels, below a quarter of a full 200×100
    // 32-bit surface (20000 bytes).
    EXPECT_LT(form.paintedBytes(), 200 * 100 * 4 / 4);

    form.setGeometry(0, 0, 300 * 15, 200 * 15);
    auto at = [&](int x, int y) { return test::render(form.surface()).pixelColor(x, y); };
    EXPECT_EQ(at(15, 15), QColor(Qt::red));
    EXPECT_EQ(at(25, 15), QColor(Qt::blue)) << "later paintings lie on top";
    EXPECT_EQ(at(195, 85), QColor(Qt::green));
    // The green picture at (190, 80) ran past the 200×100 surface it was painted on, and enlarging
    // the form later does not show the part that was cut.
    EXPECT_EQ(at(205, 85), QColor(Qt::black)) << "clipped to the surface as it was when painted";
    EXPECT_EQ(at(195, 105), QColor(Qt::black));

    // Painted again and again without being cleared, the container keeps a bounded amount.
    for (int i = 0; i < 1000; ++i)
        form.paintPicture(solid(16, 16, QColor(i % 256, 0, 0)), i % 280, (i * 7) % 180);
    // After 1000 paintings, what is kept stays within one full 300×200 32-bit surface plus 64
    // pictures of 16×16.
    EXPECT_LE(form.paintedBytes(), 300 * 200 * 4 + 64 * 16 * 16 * 4);
    // The last painting, i = 999, lies on top at its own place with red 999 % 256 = 231.
    EXPECT_EQ(at(999 % 280 + 5, (999 * 7) % 180 + 5), QColor(999 % 256, 0, 0));

    form.clearPainting();
    EXPECT_EQ(form.paintedBytes(), 0);
    EXPECT_EQ(at(15, 15), QColor(Qt::black));
}

// Repaints of a shown window: what an item change asks for, as the surface's paint events
// receive it.
struct PaintSpy : QObject {
    QRegion painted;
    // Adds up the region of every paint event on the watched widget. Returning false lets the
    // event reach the widget unchanged.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    QRegion take()
    {
        // Several event passes let queued repaints arrive before the collected region is read.
        // Exchanging it with an empty region resets the spy for the next step.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        return std::exchange(painted, QRegion());
    }
};

TEST(KitStacking, AnItemsChangeRepaintsOnlyWhereItWasAndIs)
{
    Window form("form", Unit::Pixel);
    form.setGeometry(0, 0, 300 * 15, 100 * 15);
    ImageItem& a = form.create<ImageItem>("a");
    ImageItem& b = form.create<ImageItem>("b");
    LabelItem& label = form.create<LabelItem>("label");
    a.setPicture(solidPicture(20, 20, Qt::red, 1));
    b.setPicture(solidPicture(20, 20, Qt::blue, 2));
    b.move(200, 0);
    label.setGeometry(100, 60, 80, 20);
    form.show();
    PaintSpy spy;
    form.surface()->installEventFilter(&spy);
    // Throws away the repaints from showing the form, so the first change is measured alone.
    spy.take();

    const QRect whereA(0, 0, 20, 20), wasB(200, 0, 20, 20), isB(250, 40, 20, 20);
    b.move(250, 40);
    QRegion r = spy.take();
    // The move repaints the 20×20 squares at both b's old place and its new one, but not a or the
    // label.
    EXPECT_TRUE(r.contains(wasB) && r.contains(isB)) << "the old place is cleared, the new one drawn";
    EXPECT_FALSE(r.intersects(whereA));
    EXPECT_FALSE(r.intersects(QRect(100, 60, 80, 20)));

    label.setCaption("text");
    r = spy.take();
    // A caption change repaints the label's own area and nothing of the items.
    EXPECT_TRUE(r.contains(QRect(100, 60, 10, 10)));
    EXPECT_FALSE(r.intersects(whereA) || r.intersects(isB));

    b.hide();
    EXPECT_TRUE(spy.take().contains(isB));
    b.setPicture(solidPicture(20, 20, Qt::green, 3));
    b.move(10, 10);
    // While b is hidden, a new picture and a move repaint nothing; showing it repaints only its
    // new place, not where it was hidden.
    EXPECT_TRUE(spy.take().isEmpty()) << "a hidden item's changes show nothing";
    b.show();
    r = spy.take();
    EXPECT_TRUE(r.contains(QRect(10, 10, 20, 20)));
    EXPECT_FALSE(r.intersects(isB));

    b.bringToFront();
    spy.take();
    b.bringToFront();
    // A second bring-to-front of the item already on top repaints nothing; bringing a forward
    // repaints a's square and not the label.
    EXPECT_TRUE(spy.take().isEmpty()) << "already in front";
    a.bringToFront();
    r = spy.take();
    EXPECT_TRUE(r.contains(whereA));
    EXPECT_FALSE(r.intersects(QRect(100, 60, 80, 20)));
    EXPECT_EQ(test::render(form.surface()).pixelColor(15, 15), QColor(Qt::red));
}

TEST(KitStacking, StretchedPictureFillsFractionalGeometry)
{
    Window form("form", Unit::Pixel);
    form.setGeometry(0, 0, 40 * 15, 40 * 15);
    ImageItem& img = form.create<ImageItem>("img");
    img.setStretch(true);
    // The item starts at 10.5 px, so with a 20 px width its right edge is at 30.5. Pixel 29 must
    // be filled and pixel 31 left black.
    img.setGeometry(10.5, 0, 20, 20);
    img.setPicture(solidPicture(4, 4, Qt::white, 5));
    const QImage out = test::render(form.surface());
    EXPECT_EQ(out.pixelColor(29, 10), QColor(Qt::white));
    EXPECT_EQ(out.pixelColor(5, 10), QColor(Qt::black));
    EXPECT_EQ(out.pixelColor(31, 10), QColor(Qt::black));
}

struct MouseLog {
    std::vector<std::string> events;
    void watch(MouseHandlers& h, const std::string& who)
    {
        // Each handler logs the name of the control and the event kind, so one log shows which
        // control took each event and in what order.
        h.down = [this, who](const MouseEvent& e) { log(who + " down", e); };
        h.up = [this, who](const MouseEvent& e) { log(who + " up", e); };
        h.move = [this, who](const MouseEvent& e) { log(who + " move", e); };
        h.click = [this, who] { events.push_back(who + " click"); };
        h.dblClick = [this, who] { events.push_back(who + " dblclick"); };
    }
    void log(const std::string& what, const MouseEvent& e)
    {
        // Logs the button number and the coordinates cut to whole values, in the receiving
        // control's own unit, so twip controls log pixel positions times 15.
        events.push_back(what + " " + std::to_string(e.button) + " " + std::to_string(int(e.x)) + "," +
                         std::to_string(int(e.y)));
    }
};

class KitMouse : public ::testing::Test {
protected:
    KitMouse()
    {
        // In pixels the form is 200×100, under covers x 0 to 100 and over covers x 50 to 150, both
        // 50 high, so x 50 to 100 has both.
        form.setGeometry(0, 0, 200 * 15, 100 * 15);
        under.setGeometry(0, 0, 100 * 15, 50 * 15);
        over.setGeometry(50 * 15, 0, 100 * 15, 50 * 15);
        log.watch(form.mouse, "form");
        log.watch(under.mouse, "under");
        log.watch(over.mouse, "over");
    }
    Window form{"form", Unit::Twip};
    ImageItem& under = form.create<ImageItem>("under");
    ImageItem& over = form.create<ImageItem>("over");
    MouseLog log;
    QWidget* s() { return form.surface(); }
};

TEST_F(KitMouse, TopmostVisibleEnabledItemTakesTheEventInItsOwnCoordinates)
{
    // (60, 10) px lies in both items, and over is on top. In its own twips that point is (60 -
    // 50)×15, 10×15 = 150,150.
    test::press(s(), {60, 10});
    test::release(s(), {60, 10});
    EXPECT_EQ(log.events, (std::vector<std::string>{"over down 1 150,150", "over up 1 150,150", "over click"}));

    log.events.clear();
    // With over disabled, under takes the press at 60×15 = 900. Hidden before the release, under
    // still gets the up event but no click.
    over.setEnabled(false);
    test::press(s(), {60, 10});
    under.hide();
    test::release(s(), {60, 10});
    EXPECT_EQ(log.events, (std::vector<std::string>{"under down 1 900,150", "under up 1 900,150"}))
        << "disabled items let events through; a hidden item keeps its capture but gives no click";

    log.events.clear();
    test::press(s(), {60, 10});
    test::release(s(), {60, 10});
    // The point (10, 80) is below both items, so the move goes to the form, with no button and at
    // 150,1200 twips.
    test::hover(s(), {10, 80});
    EXPECT_EQ(log.events, (std::vector<std::string>{"form down 1 900,150", "form up 1 900,150", "form click",
                                                    "form move 0 150,1200"}));
}

TEST_F(KitMouse, MovesArriveWithoutAButtonAndAPressedItemKeepsTheMouse)
{
    EXPECT_TRUE(s()->hasMouseTracking());
    test::hover(s(), {20, 10});
    test::press(s(), {20, 10});
    // Button NoButton with buttons LeftButton is a drag: under keeps the mouse after the press and
    // gets the move and the up at 150×15, 80×15, far outside itself.
    test::sendMouse(s(), QEvent::MouseMove, {150, 80}, Qt::NoButton, Qt::LeftButton);
    test::release(s(), {150, 80});
    test::hover(s(), {150, 80});
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"under move 0 300,150", "under down 1 300,150", "under move 1 2250,1200",
                                        "under up 1 2250,1200", "form move 0 2250,1200"}))
        << "no click when the release is outside the pressed item";

    // Pressed on the window itself: the window keeps the mouse over the items too.
    log.events.clear();
    // (150, 80) is outside both items, so the press goes to the form, which then keeps the moves
    // and the release above under.
    test::press(s(), {150, 80});
    test::sendMouse(s(), QEvent::MouseMove, {20, 10}, Qt::NoButton, Qt::LeftButton);
    test::release(s(), {20, 10});
    EXPECT_EQ(log.events, (std::vector<std::string>{"form down 1 2250,1200", "form move 1 300,150",
                                                    "form up 1 300,150"}));
}

TEST_F(KitMouse, TheSecondPressOfADoubleClickRaisesDownDoubleClickAndUpButNoClick)
{
    // On an item, on the window's own ground, and inside a picture box.
    PictureBox& box = form.create<PictureBox>("box", Unit::Pixel);
    // The box covers the form's lower 40 px, from 60 px down, and gets its own mouse events at its
    // surface.
    box.setGeometry(0, 60 * 15, 200 * 15, 40 * 15);
    log.watch(box.mouse, "box");
    const std::pair<QWidget*, QPointF> places[] = {{s(), {60, 10}}, {s(), {150, 40}}, {box.surface(), {5, 5}}};
    for (const auto& [w, at] : places) {
        log.events.clear();
        test::press(w, at);
        test::release(w, at);
        test::sendMouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        test::release(w, at);
        std::vector<std::string> clicks, order;
        // Keeps only the event kind, the word after the control's name, so one expected order
        // serves all three places.
        for (const std::string& e : log.events)
            order.push_back(e.substr(e.find(' ') + 1, e.find(' ', e.find(' ') + 1) - e.find(' ') - 1));
        EXPECT_EQ(order, (std::vector<std::string>{"down", "up", "click", "down", "dblclick", "up"}))
            << ::testing::PrintToString(log.events);
    }
    // A press after it is a click again.
    log.events.clear();
    test::press(s(), {60, 10});
    test::release(s(), {60, 10});
    // After the double click, a plain press and release on over again ends with a click.
    EXPECT_EQ(log.events.back(), "over click");
}

TEST_F(KitMouse, EventTakenInsideAPictureBoxNeverReachesTheWindow)
{
    PictureBox& box = form.create<PictureBox>("box", Unit::Pixel);
    box.setGeometry(0, 60 * 15, 200 * 15, 40 * 15);
    ImageItem& inner = box.create<ImageItem>("inner");
    inner.setGeometry(0, 0, 10, 10);
    log.watch(box.mouse, "box");
    log.watch(inner.mouse, "inner");

    test::press(box.surface(), {5, 5});
    test::release(box.surface(), {5, 5});
    test::hover(box.surface(), {50, 20});
    // The inner item takes the press and release in the box's pixels. The box, not the form, gets
    // the move over its empty part.
    EXPECT_EQ(log.events, (std::vector<std::string>{"inner down 1 5,5", "inner up 1 5,5", "inner click",
                                                    "box move 0 50,20"}));
}

TEST(KitArrays, FurtherElementsCopyElementZeroHiddenAndStackInCreationOrder)
{
    Window form("form", Unit::Pixel);
    form.setGeometry(0, 0, 100 * 15, 100 * 15);
    ControlArray<ImageItem> tiles("MJ_Image");
    ImageItem& first = form.create<ImageItem>("MJ_Image");
    first.setStretch(true);
    first.setGeometry(10, 10, 41, 57);
    first.setPicture(solidPicture(52, 59, Qt::white, 201));
    first.setOwnCursor(true);
    first.setToolTip("tile");
    first.tag = "0";
    // Element 0 is an existing control named as the array; set registers it at index 0 so load can
    // copy it.
    tiles.set(0, first);

    // Loading copies element zero's geometry, picture, stretch, cursor, tooltip and tag, but the
    // copy starts hidden.
    ImageItem& second = tiles.load(1);
    ImageItem& third = tiles.load(2);
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(second.geometry(), QRectF(10, 10, 41, 57));
    EXPECT_EQ(second.pictureId(), 201);
    EXPECT_TRUE(second.stretch());
    EXPECT_TRUE(second.ownCursor());
    EXPECT_EQ(second.toolTip(), "tile");
    EXPECT_EQ(second.tag, "0");
    EXPECT_EQ(second.index(), 1);
    // ubound is the highest index loaded, and the form's item list holds the elements in creation
    // order, which is also their stacking order.
    EXPECT_EQ(tiles.ubound(), 2);
    const auto& order = form.items();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &first);
    EXPECT_EQ(order[1], &second);
    EXPECT_EQ(order[2], &third);

    try {
        // Calling the array with an index that was never loaded throws with ErrNoSuchElement.
        tiles(3);
        FAIL() << "element 3 does not exist";
    } catch (const InternalError& e) {
        EXPECT_EQ(e.number(), ErrNoSuchElement);
    }
    // Loading an index that is already taken throws, and so does loading into an array that has no
    // element zero.
    EXPECT_THROW(tiles.load(2), InternalError);
    ControlArray<ImageItem> empty("none");
    EXPECT_THROW(empty.load(1), InternalError);
}

// The array's events belong to the array: the elements there when it was wired and those
// loaded after, each with its own Index; its element's own handlers only where it has none.
TEST(KitArrays, EveryElementRaisesTheArraysEventsWithItsIndexWheneverItWasLoaded)
{
    Window form("form", Unit::Pixel);
    form.setGeometry(0, 0, 200 * 15, 100 * 15);
    ControlArray<ImageItem> tiles("MJ_Image");
    ImageItem& first = form.create<ImageItem>("MJ_Image");
    first.setGeometry(0, 0, 20, 20);
    tiles.set(0, first);
    tiles.load(1).setGeometry(20, 0, 20, 20);
    std::vector<std::string> log;
    tiles.events().down = [&](int i, const MouseEvent& e) { log.push_back("down " + std::to_string(i) + " " + std::to_string(int(e.x))); };
    tiles.events().click = [&](int i) { log.push_back("click " + std::to_string(i)); };
    tiles.load(2).setGeometry(40, 0, 20, 20);
    // An element's own move handler runs only because the array sets none for move, so only
    // element 0 logs "own move".
    first.mouse.move = [&](const MouseEvent&) { log.push_back("own move"); };
    form.show();
    // Each element is shown and then pressed, released and hovered at its own 20 px cell. The
    // logged x is 5 in each element's own pixels, and element 2, loaded after the handlers were
    // set, raises them too.
    for (int i = 0; i <= 2; ++i) {
        tiles(i).show();
        test::press(form.surface(), {20.0 * i + 5, 5});
        test::release(form.surface(), {20.0 * i + 5, 5});
        test::hover(form.surface(), {20.0 * i + 6, 5});
    }
    EXPECT_EQ(log, (std::vector<std::string>{"down 0 5", "click 0", "own move", "down 1 5", "click 1", "down 2 5",
                                             "click 2"}));
    for (int i = 0; i <= 2; ++i) {
        // answers tells whether a handler exists for the event: the array's click counts for every
        // element, and nothing answers up.
        EXPECT_TRUE(tiles(i).answers(Event::Click));
        EXPECT_FALSE(tiles(i).answers(Event::Up));
    }

    // A list box array: its scroll and the hooks on its widgets, for a box loaded later too.
    ControlArray<ListBox> lists("State");
    ListBox& list0 = form.create<ListBox>("State");
    list0.setGeometry(0, 40, 60, 30);
    lists.set(0, list0);
    std::vector<int> scrolled, made;
    lists.events().scroll = [&](int i) { scrolled.push_back(i); };
    // whenMade runs once for each element's widget, including the one loaded later, when it is
    // shown. Setting the top index to 5 raises the array's scroll with that element's index.
    lists.whenMade([&](int i, QWidget&) { made.push_back(i); });
    ListBox& list1 = lists.load(1);
    list1.setGeometry(80, 40, 60, 30);
    for (ListBox* l : {&list0, &list1}) {
        l->show();
        for (int k = 0; k < 20; ++k)
            l->addItem(QString::number(k));
        l->setTopIndex(5);
    }
    EXPECT_EQ(made, (std::vector<int>{0, 1}));
    EXPECT_EQ(scrolled, (std::vector<int>{0, 1}));
    EXPECT_TRUE(list1.answers(Event::Scroll));
}

TEST(KitArrays, CopiedLabelsAndListBoxesKeepTheirLook)
{
    Window form("form", Unit::Pixel);
    ControlArray<LabelItem> names("Nid");
    LabelItem& nid = form.create<LabelItem>("Nid");
    nid.setGeometry(160, 8, 161, 25);
    nid.setTransparent(true);
    nid.setForeColor(QColor(128, 255, 255));
    nid.setFont(FontSpec{"宋体", 10.5, true});
    nid.setCaption("player");
    names.set(0, nid);
    // The copy keeps font, colour, transparency and caption, and starts hidden.
    LabelItem& copy = names.load(1);
    EXPECT_EQ(copy.font(), nid.font());
    EXPECT_EQ(copy.foreColor(), QColor(128, 255, 255));
    EXPECT_TRUE(copy.transparent());
    EXPECT_EQ(copy.caption(), "player");
    EXPECT_FALSE(copy.isVisible());

    ControlArray<ListBox> lists("Sysmsg");
    ListBox& list = form.create<ListBox>("Sysmsg");
    list.setGeometry(312, 696, 281, 14);
    list.setForeColor(QColor(128, 255, 128));
    lists.set(0, list);
    ListBox& more = lists.load(1);
    EXPECT_TRUE(more.widget()->isHidden());
    EXPECT_EQ(more.widget()->geometry(), QRect(312, 696, 281, 14));
    EXPECT_EQ(more.foreColor(), QColor(128, 255, 128));
    EXPECT_THROW(more.itemText(0), InternalError);
}

// A list box keeps a line for every hand of a long stay: its lines are checked like the
// classic control's, raise the click when the selected line changes, and a short line costs
// a few dozen bytes, not an item object with its own tables (some 260 bytes a line).
TEST(KitListBox, LinesAreCheckedAndShortOnesCostLittleMemory)
{
    Window form("form", Unit::Pixel);
    ListBox& list = form.create<ListBox>("Num");
    list.setGeometry(0, 0, 100, 60);
    int clicks = 0;
    // The click handler counts selection changes made from code.
    list.mouse.click = [&clicks] { ++clicks; };
    list.addItem("b");
    list.insertItem(0, "a");
    list.addItem(QStringLiteral("雀"));
    list.setItemText(1, "B");
    EXPECT_EQ(list.allItems(), QStringList({"a", "B", QStringLiteral("雀")}));
    // Inserting at 4 in a 3-line list, or reading or selecting index 3, throws InternalError.
    // insertItem at the count would append instead.
    EXPECT_THROW(list.insertItem(4, "x"), InternalError);
    EXPECT_THROW(list.itemText(3), InternalError);
    EXPECT_THROW(list.setListIndex(3), InternalError);
    EXPECT_EQ(list.listIndex(), -1);
    list.setListIndex(2);
    EXPECT_EQ(list.listIndex(), 2);
    EXPECT_EQ(clicks, 1);
    list.removeItem(0);
    EXPECT_EQ(list.itemText(1), QStringLiteral("雀"));
    list.clear();
    EXPECT_EQ(list.listCount(), 0);
    EXPECT_EQ(list.listIndex(), -1);

    // 16384 lines give a per-line average that flattens out any one-off heap growth.
    constexpr int Lines = 16384;
    const std::size_t before = heapInUse();
    for (int i = 0; i < Lines; ++i)
        list.addItem(QStringLiteral("%1金币").arg(i, 9));
    // Scrolling to the last line makes the view lay out, so any memory that shows only lines need
    // is counted too.
    list.setTopIndex(Lines - 1);
    // Each line holds 13 UTF-16 characters: 9 padded digits and two Chinese characters. Less than
    // 100 bytes rules out a full item object per line.
    const std::size_t perLine = (heapInUse() - before) / Lines;
    EXPECT_LT(perLine, 100u);
    // arg(i, 9) pads to width 9 with spaces, so 16383 gets four leading spaces.
    EXPECT_EQ(list.itemText(Lines - 1), QStringLiteral("    16383金币"));
}

// A line wider than its list box is cut at the box's edge as the classic list box cut it,
// also after a short line (the lines share one size): the right end of a row of "=" shows
// "=" (its two bars), not the view's "…" (dots low on the line).
TEST(KitListBox, ALineWiderThanTheBoxIsCutNotElided)
{
    Window form("form", Unit::Pixel);
    form.setGeometry(0, 0, 200 * 15, 60 * 15);
    ListBox& list = form.create<ListBox>("State");
    list.setGeometry(0, 0, 120, 40);
    list.setFont(FontSpec{"宋体", 9});
    list.setForeColor(Qt::black);
    list.setBackColor(Qt::white);
    list.addItem(QStringLiteral("初始"));
    list.addItem(QString(40, u'='));
    form.show();
    const QImage shot = test::render(list.widget());
    // visualRect gives the second line's rows in the view, and only those rows are scanned for
    // ink.
    const QRect line = list.list()->visualRect(list.list()->model()->index(1, 0));
    ASSERT_GT(line.height(), 4);
    // The rows of the line that hold ink between the columns [from, to).
    const auto inkRows = [&](int from, int to) {
        std::vector<int> rows;
        for (int y = line.top(); y <= line.bottom(); ++y)
            for (int x = from; x < to; ++x)
                if (qGray(shot.pixel(x, y)) < 128) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    // The left columns 4 to 30 are inside the row of "=" far from its end. Both of its bars must
    // show there, in at least two rows.
    const std::vector<int> left = inkRows(4, 30);
    ASSERT_GE(left.size(), 2u);
    // The last six columns must have ink in exactly the same rows as the left. A "…" would put
    // dots in a single low row instead.
    EXPECT_EQ(inkRows(shot.width() - 6, shot.width()), left);
}

TEST(KitLabel, SizedToContentFollowsTextAndFont)
{
    Window form("form", Unit::Twip);
    LabelItem& caption = form.create<LabelItem>("lcaption");
    caption.setGeometry(4050, 1380, 120, 210);
    // Auto-size widens the label from its 120 twips to fit the text, and the width stays a whole
    // number of pixels times 15.
    caption.setAutoSize(true);
    caption.setCaption("翠屏雀");
    const double small = caption.width();
    EXPECT_GT(small, 120);
    EXPECT_EQ(std::fmod(small, 15.0), 0.0) << "whole pixels, in twips";
    caption.setFontSize(18);
    EXPECT_GT(caption.width(), small);
    // A larger font widens the label again, and its left edge stays where it was.
    EXPECT_EQ(caption.left(), 4050);
}

TEST(KitWindowed, TextBoxTakesFractionalGeometryInWholePixelsAndItsLook)
{
    Window form("form", Unit::Pixel);
    TextBox& chat = form.create<TextBox>("Chat");
    // The fractional geometry is kept as given, but the widget rounds each value: 243.75 becomes
    // 244, 571.875 becomes 572, 195.3125 becomes 195 and 25.78125 becomes 26.
    chat.setGeometry(243.75, 571.875, 195.3125, 25.78125);
    EXPECT_EQ(chat.left(), 243.75);
    EXPECT_EQ(chat.widget()->geometry(), QRect(244, 572, 195, 26));
    chat.setFont(FontSpec{"宋体", 15.75});
    // 15.75 pt gives 21 px, by the same 96 dpi rule as the fonts.
    EXPECT_EQ(chat.edit()->font().pixelSize(), 21);
    chat.hide();
    EXPECT_TRUE(chat.widget()->isHidden());
    chat.setText("你好");
    EXPECT_EQ(chat.text(), "你好");
}

// Text and list boxes make their widget only when it is needed: hidden, or visible on a
// hidden panel, they keep their state themselves; shown, the widget carries it and lies
// where it would have lain among the container's windowed controls.
TEST(KitWindowed, WidgetsAreMadeWhenShownWithTheStateHeldUntilThen)
{
    Window form("form", Unit::Pixel);
    form.setGeometry(0, 0, 400 * 15, 300 * 15);
    TextBox& text = form.create<TextBox>("Chat");
    text.hide();
    PictureBox& pic = form.create<PictureBox>("Pic", Unit::Pixel);
    ListBox& list = form.create<ListBox>("Sysmsg");
    list.hide();
    ListBox& bottom = form.create<ListBox>("bottom");
    bottom.hide();
    // Sent to the back while it still has no widget, bottom's place among the siblings must be
    // kept for when the widget is made.
    bottom.sendToBack();
    PictureBox& panel = form.create<PictureBox>("panel", Unit::Pixel);
    panel.hide();
    TextBox& inPanel = panel.create<TextBox>("inPanel");
    inPanel.setGeometry(1, 2, 30, 20);
    form.show();
    EXPECT_FALSE(text.hasWidget());
    // inPanel is visible, but its panel is hidden, so no widget is made for it.
    EXPECT_FALSE(inPanel.hasWidget()) << "visible, but its panel is hidden";

    int changes = 0;
    QString during;
    text.change = [&] {
        ++changes;
        during = text.text();
    };
    // These settings reach only the held state while there is no widget; 10.4 and 20.6 later
    // become 10 and 21.
    text.setGeometry(10.4, 20.6, 100, 24);
    text.setFont(FontSpec{"宋体", 15.75});
    text.setForeColor(QColor(0, 255, 255));
    text.setBackColor(Qt::black);
    text.setEnabled(false);
    text.setText("你好");
    text.setText("你好");
    // Setting the same text again is no change, so the change handler runs once. It reads the new
    // text from inside the write.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(during, "你好") << "change runs inside the write";

    int clicks = 0;
    int clickedAt = -2;
    list.mouse.click = [&] {
        ++clicks;
        clickedAt = list.listIndex();
    };
    list.setGeometry(10, 60, 120, 40);
    list.setFont(FontSpec{"宋体", 9});
    list.setForeColor(QColor(128, 255, 128));
    list.setScrollBar(false);
    for (const char* line : {"a", "b", "c", "d"})
        list.addItem(line);
    list.setListIndex(2);
    // Selecting the line already selected raises no second click, the same as in the view-backed
    // list.
    list.setListIndex(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickedAt, 2);
    EXPECT_FALSE(text.hasWidget());
    EXPECT_FALSE(list.hasWidget());
    EXPECT_FALSE(bottom.hasWidget());

    text.show();
    list.show();
    ASSERT_TRUE(text.hasWidget());
    ASSERT_TRUE(list.hasWidget());
    EXPECT_EQ(text.edit()->text(), "你好");
    EXPECT_EQ(text.widget()->geometry(), QRect(10, 21, 100, 24));
    EXPECT_EQ(text.edit()->font().pixelSize(), 21);
    // The foreground colour (0, 255, 255) reaches the widget through its style sheet as #00ffff,
    // and (128, 255, 128) as #80ff80.
    EXPECT_TRUE(text.edit()->styleSheet().contains("#00ffff"));
    EXPECT_FALSE(text.widget()->isEnabled());
    EXPECT_TRUE(text.widget()->isVisible());
    EXPECT_EQ(list.list()->model()->rowCount(), 4);
    EXPECT_EQ(list.list()->currentIndex().row(), 2);
    EXPECT_TRUE(list.list()->selectionModel()->isRowSelected(2));
    EXPECT_EQ(list.list()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(list.list()->styleSheet().contains("#80ff80"));
    // Passing the held selection to the new view raises no click; a later selection change does.
    EXPECT_EQ(clicks, 1) << "taking the held selection raises nothing";
    list.setListIndex(0);
    EXPECT_EQ(clicks, 2);
    text.setText("x");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(during, "x");

    // Made last, each still lies where it was created or sent among its siblings.
    EXPECT_TRUE(bottom.widget()->isHidden());
    // Reads the surface's children in stacking order, back first. Only windowed controls are
    // expected, so each child is taken as a widget.
    std::vector<QWidget*> order;
    for (QObject* child : form.surface()->children())
        order.push_back(qobject_cast<QWidget*>(child));
    // Widgets made late still sit at their creation place, with bottom first because it was sent
    // back, even though bottom has no visible widget.
    EXPECT_EQ(order, (std::vector<QWidget*>{bottom.widget(), text.widget(), pic.widget(), list.widget(),
                                            panel.widget()}));

    panel.show();
    EXPECT_TRUE(inPanel.hasWidget());
    // Showing the panel makes the widget of the text box inside it, at its held geometry.
    EXPECT_EQ(inPanel.widget()->geometry(), QRect(1, 2, 30, 20));
    EXPECT_TRUE(inPanel.widget()->isVisible());
}

// What only a widget can deliver is wired when the widget is made: hooks given before run
// then, in their order; one given after runs at once; forgotten ones never run. A text box
// without its widget already keeps no more than its longest text.
TEST(KitWindowed, HooksRunWhenTheWidgetIsMadeAndTheLongestTextHoldsWithoutIt)
{
    Window form("form", Unit::Pixel);
    form.setGeometry(0, 0, 400 * 15, 300 * 15);
    TextBox& text = form.create<TextBox>("Chat");
    text.hide();
    ListBox& list = form.create<ListBox>("List");
    list.hide();
    form.show();

    QStringList ran;
    // The hook runs when the widget is made and sees the held text already in the line edit.
    text.whenMade([&](QWidget& w) { ran << QStringLiteral("first %1").arg(qobject_cast<QLineEdit*>(&w)->text()); });
    text.whenMade([&](QWidget&) { ran << QStringLiteral("second"); });
    list.whenMade([&](QWidget&) { ran << QStringLiteral("forgotten"); });
    // forgetWhenMade drops the list's hook before its widget exists, so "forgotten" never appears.
    list.forgetWhenMade();

    int changes = 0;
    text.change = [&] { ++changes; };
    text.setText("一二三四五六");
    // A maximum length cuts the held text to four characters, and the cut counts as a change.
    text.setMaxLength(4);
    EXPECT_EQ(text.text(), "一二三四");
    EXPECT_EQ(changes, 2) << "cutting the text is a change";
    text.setText("一二三四五");
    // Five characters set after the limit are cut to the same four already held, so there is no
    // change.
    EXPECT_EQ(changes, 2) << "the same text once cut";
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(text.hasWidget());

    text.show();
    list.show();
    ASSERT_TRUE(text.hasWidget());
    EXPECT_EQ(ran, QStringList({"first 一二三四", "second"}));
    EXPECT_EQ(text.edit()->maxLength(), 4);
    // A hook added after the widget exists runs at once, with that widget.
    text.whenMade([&](QWidget& w) { ran << QStringLiteral("late %1").arg(&w == text.widget()); });
    EXPECT_EQ(ran.size(), 3);
    EXPECT_EQ(ran.back(), "late 1");
    text.setText("甲乙丙丁戊");
    EXPECT_EQ(text.text(), "甲乙丙丁");
    EXPECT_EQ(changes, 3);
    // A hidden copy keeps the maximum length.
    EXPECT_EQ(static_cast<TextBox*>(text.cloneHidden())->maxLength(), 4);
}

// A list box without its view raises the same clicks, at the same moments, as one with it:
// removing the selected line selects the next one, else the one before, raising the click
// while the line is still there; a clear drops the selection without one.
TEST(KitListBox, WithoutItsViewItBehavesAsWithIt)
{
    struct Case {
        const char* what;
        std::function<void(ListBox&)> run;
        // Tracing "remove the selected line": selecting b logs 1/4. Removing b selects c and
        // raises the click at 2/4 while b is still counted; afterwards c sits at index 1.
        const char* log; // each click with the selected line and the count, then the end
    };
    const std::vector<Case> cases = {
        {"remove the selected line", [](ListBox& l) { l.setListIndex(1), l.removeItem(1); },
         "click 1/4; click 2/4; end 1 a,c,d"},
        {"remove the selected last line", [](ListBox& l) { l.setListIndex(3), l.removeItem(3); },
         "click 3/4; click 2/4; end 2 a,b,c"},
        {"remove the only line",
         [](ListBox& l) { l.removeItem(3), l.removeItem(2), l.removeItem(1), l.setListIndex(0), l.removeItem(0); },
         "click 0/1; click -1/1; end -1 "},
        {"remove or insert around it",
         [](ListBox& l) { l.setListIndex(2), l.removeItem(0), l.insertItem(1, "x"), l.insertItem(3, "y"), l.removeItem(4); },
         "click 2/4; end 2 b,x,c,y"},
        {"clear", [](ListBox& l) { l.setListIndex(2), l.clear(), l.addItem("z"), l.setListIndex(0); },
         "click 2/4; click 0/1; end 0 z"},
        {"deselect", [](ListBox& l) { l.setListIndex(-1), l.setListIndex(0), l.setListIndex(-1), l.setItemText(0, "q"); },
         "click 0/4; click -1/4; end -1 q,b,c,d"},
    };
    for (const Case& c : cases) {
        // Each case runs with the view made before the lines are added and again with no view, and
        // the two logs must match.
        for (bool made : {true, false}) {
            Window form("form", Unit::Pixel);
            ListBox& l = form.create<ListBox>("List");
            l.hide();
            // Asking for the list view makes the widget even though the box is hidden.
            if (made)
                l.list();
            QString log;
            l.mouse.click = [&] { log += QStringLiteral("click %1/%2; ").arg(l.listIndex()).arg(l.listCount()); };
            for (const char* line : {"a", "b", "c", "d"})
                l.addItem(line);
            c.run(l);
            // The log ends with the final selection and the lines joined by commas, so the clicks
            // and the resulting contents are compared together.
            log += QStringLiteral("end %1 %2").arg(l.listIndex()).arg(l.allItems().join(','));
            EXPECT_EQ(l.hasWidget(), made);
            EXPECT_EQ(log, c.log) << c.what << (made ? ", with its view" : ", without");
        }
    }
}
