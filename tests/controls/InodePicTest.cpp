#include "controls/InodePic.h"
#include "platform/KitTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace cpq {
namespace {

// A 20 x 10 picture: its left quarter pure white (outside the button's shape), the rest
// in one colour.
kit::Picture buttonPicture(QColor c, int id)
{
    QImage img(20, 10, QImage::Format_ARGB32);
    img.fill(c);
    QPainter(&img).fillRect(0, 0, 5, 10, Qt::white);
    return kit::Picture{img, id};
}

// Counts the pixels of the persistent image that are neither white nor the given colour.
int otherPixels(const QImage& img, QColor picture)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y) | 0xFF000000;
            n += px != 0xFFFFFFFF && px != picture.rgb();
        }
    return n;
}

struct ImageButton : ::testing::Test {
    QWidget host;
    InodePic* button = new InodePic(&host);
    std::vector<std::string> log;
    const kit::Picture normal = buttonPicture(Qt::blue, 1501);
    const kit::Picture hover = buttonPicture(Qt::green, 1502);
    const kit::Picture selected = buttonPicture(Qt::darkCyan, 1503);

    void SetUp() override
    {
        host.resize(100, 100);
        button->events.mouseMove = [this](const kit::MouseEvent&) { log.push_back("move"); };
        button->events.mouseDown = [this](const kit::MouseEvent& e) {
            log.push_back("down" + std::to_string(e.button));
        };
        button->events.mouseUp = [this](const kit::MouseEvent&) { log.push_back("up"); };
        button->events.click = [this] { log.push_back("click"); };
        button->events.dblClick = [this] { log.push_back("dbl"); };
        // What the tournament panels do with their buttons.
        button->init();
        button->setIState(0);
        button->setMouseOriPic(normal);
        button->setMouseInPic(hover);
        button->setICaption(QString());
        button->setIFontSize(12);
        button->setIColor(0x32CCFF);
        button->refresh();
    }
    int shownId() const { return button->chosenPicture().resourceId; }
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

TEST_F(ImageButton, StatesFollowTheMouseAndRaiseEventsInOrder)
{
    EXPECT_EQ(button->size(), QSize(20, 10)) << "assigned as an object, it takes the picture's size";
    EXPECT_EQ(shownId(), 1501);

    test::hover(button, {12, 5});
    EXPECT_EQ(take(), (std::vector<std::string>{"move"}));
    EXPECT_EQ(button->iState(), 1);
    EXPECT_EQ(shownId(), 1502);

    // No selected picture: the press counts but the state stays.
    test::press(button, {12, 5});
    test::release(button, {12, 5});
    EXPECT_EQ(take(), (std::vector<std::string>{"down1", "click", "up"}));
    EXPECT_EQ(button->iState(), 1);

    button->setISelectPic(selected);
    test::sendMouse(button, QEvent::MouseButtonPress, {12, 5}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(take(), (std::vector<std::string>{"down2", "click"}));
    EXPECT_EQ(button->iState(), 2);
    EXPECT_EQ(shownId(), 1503);
    test::press(button, {12, 5});
    EXPECT_EQ(take(), (std::vector<std::string>{"down1", "click"}));

    // State 2 is left only by the host; MouseOut acts from state 1 alone.
    button->MouseOut();
    test::hover(button, {12, 5});
    EXPECT_EQ(button->iState(), 2);
    button->setIState(1);
    button->MouseOut();
    EXPECT_EQ(button->iState(), 0);
    EXPECT_EQ(shownId(), 1501);

    test::sendMouse(button, QEvent::MouseButtonDblClick, {12, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(take(), (std::vector<std::string>{"move", "dbl"}));
}

TEST_F(ImageButton, WithoutAMouseInPictureAMoveOnlyRaisesTheEvent)
{
    button->setMouseInPic(kit::Picture{});
    test::hover(button, {12, 5});
    EXPECT_EQ(take(), (std::vector<std::string>{"move"}));
    EXPECT_EQ(button->iState(), 0);
}

TEST_F(ImageButton, WhitePixelsAreOutsideTheButton)
{
    std::vector<std::string> hostLog;
    struct Host : QWidget {
        std::vector<std::string>* log;
        void mousePressEvent(QMouseEvent*) override { log->push_back("host"); }
    };
    Host behind;
    behind.log = &hostLog;
    behind.resize(100, 100);
    button->setParent(&behind);
    behind.show();

    test::press(button, {2, 5});
    test::hover(button, {2, 5});
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(hostLog, (std::vector<std::string>{"host"})) << "the press goes on to what is behind";
    EXPECT_EQ(button->iState(), 0);
    EXPECT_NE(behind.childAt(2, 5), button);
    EXPECT_EQ(behind.childAt(12, 5), button);
    EXPECT_EQ(qAlpha(button->shownImage().pixel(2, 5)), 0);

    // A press inside keeps the mouse: its release over a white pixel still counts.
    test::press(button, {12, 5});
    test::release(button, {2, 5});
    EXPECT_EQ(take(), (std::vector<std::string>{"down1", "click", "up"}));
    EXPECT_EQ(hostLog.size(), 1u);
    EXPECT_EQ(button->shownImage().pixel(12, 5), QColor(Qt::blue).rgba());
}

TEST_F(ImageButton, DisabledShowsTheDisabledPictureAndIgnoresTheMouse)
{
    button->setINotPic(buttonPicture(Qt::gray, 1504));
    button->setEnabled(false);
    EXPECT_EQ(shownId(), 1504);
    test::hover(button, {12, 5});
    test::press(button, {12, 5});
    button->SelectItem();
    button->MouseIn();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(button->iState(), 0);

    // No disabled picture: only the caption on the cleared image.
    button->setINotPic(kit::Picture{});
    button->setICaption(QStringLiteral("比赛"));
    EXPECT_EQ(otherPixels(button->canvas(), Qt::white), otherPixels(button->canvas(), Qt::blue))
        << "no pixel of the normal picture left";
    EXPECT_GT(otherPixels(button->canvas(), Qt::white), 0);
}

// One enabled state: the widget's. A disabled button lets the mouse through to its
// container, whose own move handler then runs over it.
TEST_F(ImageButton, DisabledPassesTheMouseToItsContainer)
{
    std::vector<std::string> hostLog;
    struct Host : QWidget {
        std::vector<std::string>* log;
        void mouseMoveEvent(QMouseEvent*) override { log->push_back("host move"); }
        void mousePressEvent(QMouseEvent*) override { log->push_back("host press"); }
    };
    Host behind;
    behind.log = &hostLog;
    behind.setMouseTracking(true);
    behind.resize(100, 100);
    button->setParent(&behind);
    behind.show();

    button->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->Enabled());
    test::hover(button, {12, 5});
    test::press(button, {12, 5});
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(hostLog, (std::vector<std::string>{"host move", "host press"}));

    // Enabled through either name, the button takes the mouse again.
    static_cast<QWidget*>(button)->setEnabled(true);
    EXPECT_TRUE(button->Enabled());
    hostLog.clear();
    test::press(button, {12, 5});
    EXPECT_EQ(take(), (std::vector<std::string>{"down1", "click"}));
    EXPECT_TRUE(hostLog.empty());
}

TEST_F(ImageButton, AnUnknownStateDrawsOnlyTheCaptionCentred)
{
    button->resizeOwn(200, 40);
    button->setICaption(QStringLiteral("排名"));
    ASSERT_GT(otherPixels(button->canvas(), Qt::blue), 0);
    button->setIState(5);
    const QImage& img = button->canvas();
    // The caption's ink is centred on the control.
    int minX = 200, maxX = -1, minY = 40, maxY = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != 0xFFFFFFFFu) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_NEAR((minX + maxX) / 2.0, 100, 3);
    EXPECT_NEAR((minY + maxY) / 2.0, 20, 4);
    EXPECT_EQ(button->chosenPicture().resourceId, 0);
}

// The tournament makes its buttons without a parent and then hosts them: the button fills
// no image at the parentless widget's default size, and takes its host's size and shape
// (none: no picture yet) when it is shown there.
TEST(ImageButtonLayout, AButtonMadeBeforeItIsPlacedFillsNoDefaultSizedImage)
{
    auto* b = new InodePic;
    EXPECT_LE(b->canvas().width() * b->canvas().height(), 1);
    QWidget host;
    host.resize(33, 41);
    b->setParent(&host);
    b->setGeometry(host.rect());
    host.show();
    EXPECT_EQ(b->canvas().size(), QSize(33, 41));
    EXPECT_FALSE(b->inShape({16, 20}));
    b->setMouseOriPic(buttonPicture(Qt::blue, 1501));
    EXPECT_TRUE(b->inShape({12, 5}));
}

TEST(ImageButtonLayout, PersistedKeysTakeTheirDefaultsAndTheCaptionWaitsForInit)
{
    QWidget host;
    auto* b = new InodePic(&host);
    b->resizeOwn(20, 10);
    QVariantMap bag;
    bag.insert(QStringLiteral("outPic"), QVariant::fromValue(buttonPicture(Qt::blue, 1501)));
    bag.insert(QStringLiteral("Selectpic"), QStringLiteral("not a picture"));
    bag.insert(QStringLiteral("wFontSize"), 70000);
    b->readProperties(bag);
    EXPECT_EQ(b->iColor(), 0xFFFFFFu);
    EXPECT_EQ(b->iFontSize(), 0) << "a value out of range is skipped";
    EXPECT_EQ(b->iCaption(), QStringLiteral("1"));
    EXPECT_EQ(b->MouseOriPic().resourceId, 1501);
    EXPECT_EQ(b->size(), QSize(20, 10)) << "plain assignment keeps the size";
    // No font name yet: the caption is never drawn.
    b->setIFontSize(12);
    b->setICaption(QStringLiteral("88"));
    EXPECT_EQ(otherPixels(b->canvas(), Qt::blue), 0);
    b->init();
    b->setICaption(QStringLiteral("88"));
    EXPECT_GT(otherPixels(b->canvas(), Qt::blue), 0);
}

} // namespace
} // namespace cpq
