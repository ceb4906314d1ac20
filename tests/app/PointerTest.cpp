// The mouse pointers the player sees, with a real pointer on the shown window: the move
// pointer while the title bar drags the window and the arrow after it, and the result
// windows' own hand over their two small buttons.
#include "ShellFixture.h"

#include "results/ScoreWindow.h"
#include "support/XInput.h"

#include <QWidget>

namespace cpq::test {
namespace {

// The cursor Qt shows on a widget (its own, else its parents').
Qt::CursorShape shapeOn(const QWidget* w) { return w->cursor().shape(); }

TEST(OnScreenPointers, TheMovePointerWhileTheTitleBarDragsTheWindow)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    ShellTable t({1280, 1024}); // the frame and its title bar are drawn
    MainForm& f = t.c.form;
    QWidget* window = f.surface();
    ASSERT_TRUE(XInput::waitExposed(window));
    const QRectF strip = f.LbMove->pixelRect();
    const QPoint grip = strip.center().toPoint();

    // Over the strip: the arrow.
    input.moveTo(window, grip);
    ASSERT_TRUE(XInput::waitUntil([&] { return f.LbMove->mousePointer() == kit::Pointer::Arrow; }));
    EXPECT_EQ(shapeOn(window), Qt::ArrowCursor);

    // Pressed: the move pointer, and it stays while the window follows the pointer.
    const double left = f.left();
    input.press();
    ASSERT_TRUE(XInput::waitUntil([&] { return shapeOn(window) == Qt::SizeAllCursor; }));
    input.moveTo(window->mapToGlobal(grip) + QPoint(40, 30));
    ASSERT_TRUE(XInput::waitUntil([&] { return f.left() != left; })) << "the window is dragged";
    EXPECT_EQ(shapeOn(window), Qt::SizeAllCursor);
    // Released: still the move pointer, until the next move over the strip.
    input.release();
    ASSERT_TRUE(XInput::waitUntil([&] { return !f.isFollowingPointer(); }));
    EXPECT_EQ(shapeOn(window), Qt::SizeAllCursor);
    input.moveTo(window, grip + QPoint(10, 0));
    ASSERT_TRUE(XInput::waitUntil([&] { return shapeOn(window) == Qt::ArrowCursor; }));
    EXPECT_EQ(f.LbMove->mousePointer(), kit::Pointer::Arrow);
}

TEST(OnScreenPointers, TheResultWindowsSmallButtonsShowTheirOwnHand)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    ShellTable t;
    ScoreWindow& score = t.c.results.windows.Score();
    score.showOwned();
    ASSERT_TRUE(XInput::waitExposed(score.surface()));
    // The hand of the window design: 32 x 32, pointing at (12, 4).
    const auto isOwnHand = [&input] {
        const XInput::Pointer p = input.pointer();
        return p.width == 32 && p.height == 32 && p.hotX == 12 && p.hotY == 4;
    };
    // From the window's background onto the first button, from there straight onto a result
    // list (the list's own pointer, not the hand), and onto the second button.
    const QPoint list = score.State(0).widget()->geometry().center();
    for (auto [i, off] : {std::pair{0, QPoint(5, 5)}, std::pair{1, list}}) {
        SCOPED_TRACE(i);
        input.moveTo(score.surface(), off);
        ASSERT_TRUE(XInput::waitUntil([&] { return !isOwnHand(); }));
        input.moveTo(score.surface(), score.Image1(i).pixelRect().center().toPoint());
        EXPECT_TRUE(XInput::waitUntil(isOwnHand))
            << "pointer " << input.pointer().width << " x " << input.pointer().height << " at "
            << input.pointer().hotX << ", " << input.pointer().hotY;
    }
}

} // namespace
} // namespace cpq::test
