// The player's input through the X server reaches the shown window: a click presses a button,
// keys type into the focused box, and the screen shows what was painted. Before a check that
// something did not happen, the work a click posted for later has run.
#include "support/ProcessorTime.h"
#include "support/XInput.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace cpq::test {
namespace {

TEST(OnScreenInput, ClicksKeysAndPixelsGoThroughTheServer)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);

    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    window.setStyleSheet("background: rgb(0, 128, 0)");
    auto* box = new QLineEdit(&window);
    box->setGeometry(10, 10, 200, 30);
    auto* button = new QPushButton("OK", &window);
    button->setGeometry(10, 60, 100, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    ASSERT_TRUE(XInput::waitUntil([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));

    input.click(button, QPoint(50, 15));
    EXPECT_TRUE(XInput::waitUntil([&] { return clicks == 1; }));

    input.click(box, QPoint(20, 15));
    input.focus(box);
    input.tap("a");
    input.keyDown("Shift_L");
    input.tap("b");
    input.keyUp("Shift_L");
    EXPECT_TRUE(XInput::waitUntil([&] { return box->text() == "aB"; })) << box->text().toStdString();

    const QImage shown = input.shown(&window);
    ASSERT_EQ(shown.size(), window.size());
    EXPECT_EQ(QColor(shown.pixel(250, 150)), QColor(0, 128, 0));
}

// A click whose handler posts work that posts the next step in its turn, two hundred steps of
// a millisecond of the processor's work each, longer than the input takes to settle: once the
// input has settled with its posted work, the last step has run.
TEST(OnScreenInput, SettlingWithPostedWorkWaitsForWorkPostedByPostedWork)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);

    QPushButton button("OK");
    button.setGeometry(100, 100, 100, 30);
    constexpr int Steps = 200;
    int steps = 0;
    std::function<void()> step = [&] {
        for (const double start = threadCpuMs(); threadCpuMs() - start < 1;) {
        }
        if (++steps < Steps)
            QMetaObject::invokeMethod(&button, step, Qt::QueuedConnection);
    };
    QObject::connect(&button, &QPushButton::clicked, [&] { QMetaObject::invokeMethod(&button, step, Qt::QueuedConnection); });
    button.show();
    ASSERT_TRUE(XInput::waitExposed(&button));

    input.click(&button, QPoint(50, 15));
    input.settleWithPostedWork();
    EXPECT_EQ(steps, Steps);
}

} // namespace
} // namespace cpq::test
