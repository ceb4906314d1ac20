/*
 * Gives the result windows their shared behaviour: a borderless, twip-based window that drags by a
 * press, and two image buttons. Each button shows a hover picture while the pointer is over it and
 * hides the window when clicked. A button's tag records which picture it shows, "0" for normal and
 * "1" for hover, so a picture is reloaded only when that state changes.
 */
#include "results/ResultWindow.h"

#include "media/PictureLoad.h"


namespace cpq {

ResultWindow::ResultWindow(const QString& name) : kit::Window(name, kit::Unit::Twip)
{
    setBorderless(true);
    startDrag = [this] { dragByPress(); };
    // A move anywhere on the window's own surface puts a hovering button back to its normal
    // picture.
    mouse.move = [this](const kit::MouseEvent&) { Form_MouseMove(); };
}

void ResultWindow::loadButtons(double left0, double left1)
{
    auto& b0 = create<kit::ImageItem>(QStringLiteral("Image1"));
    b0.setGeometry(left0, 150, 270, 270);
    b0.setStretch(true);
    Image1.set(0, b0);
    auto& b1 = create<kit::ImageItem>(QStringLiteral("Image1"));
    b1.setGeometry(left1, 150, 270, 270);
    b1.setStretch(true);
    Image1.set(1, b1);
    // Over both buttons the pointer is the windows' own 32 x 32 hand, pointing at (12, 4).
    const kit::Picture hand = designPicture(QStringLiteral("Image1_pointer"));
    for (int i = 0; i <= 1; ++i) {
        kit::ImageItem& b = Image1(i);
        b.setMouseIcon(hand.image(), QPoint(12, 4));
        b.setMousePointer(kit::Pointer::Custom);
        // Button i's normal picture is resource 977 + 2i, and its hover picture is the one after
        // it.
        LoadResGif(977 + 2 * i, PictureResourceType, b);
        b.tag = QStringLiteral("0");
    }
    Image1.events().move = [this](int i, const kit::MouseEvent&) { Image1_MouseMove(i); };
    Image1.events().click = [this](int i) { Image1_Click(i); };
}

void ResultWindow::showOwned()
{
    showOwnedBy(owner);
    if (shown)
        shown();
}

void ResultWindow::dragWindow()
{
    if (startDrag)
        startDrag();
}

void ResultWindow::Image1_MouseMove(int index)
{
    kit::ImageItem& b = Image1(index);
    if (b.tag == QStringLiteral("0")) {
        LoadResGif(978 + 2 * index, PictureResourceType, b);
        b.tag = QStringLiteral("1");
    }
}

void ResultWindow::Form_MouseMove()
{
    for (int i = 0; i <= 1; ++i) {
        kit::ImageItem& b = Image1(i);
        if (b.tag == QStringLiteral("1")) {
            LoadResGif(977 + 2 * i, PictureResourceType, b);
            b.tag = QStringLiteral("0");
        }
    }
}

void ResultWindow::Image1_Click(int) { hide(); }

} // namespace cpq
