#pragma once
// The player's presses on the controls of a shown window, through the X server, and what the
// screen shows of a control.
#include "platform/kit/Kit.h"
#include "support/XInput.h"

#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace cpq::test {

inline QWidget* surfaceOf(const kit::Control& control) { return control.container()->surface(); }
inline QPoint middleOf(const kit::Item& item) { return item.pixelRect().center().toPoint(); }

// Waits until the window of a container is shown and exposed, so that presses reach it.
inline bool exposed(const kit::Container& window)
{
    QWidget* w = window.surface();
    return XInput::waitUntil([w] { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); });
}

// The player's hand on the X display: presses and releases, each a click of its own (a press
// where the one before went lands after the double-click time).
class Presser {
public:
    XInput input;

    void pressAt(const QWidget* w, QPoint local, int button = kit::LeftButton)
    {
        const QPoint at = w->mapToGlobal(local);
        if (since_.isValid() && (at - last_).manhattanLength() < 10 && since_.elapsed() < 600)
            QThread::msleep(static_cast<unsigned long>(600 - since_.elapsed()));
        input.click(w, local, button);
        input.settleWithPostedWork();
        last_ = at;
        since_.start();
    }
    // In the middle of an item.
    void press(const kit::Item& item, int button = kit::LeftButton) { pressAt(surfaceOf(item), middleOf(item), button); }

private:
    QPoint last_;
    QElapsedTimer since_;
};

// Whether the screen shows `item`'s picture where the item lies: most of the opaque points of
// a grid over it have the picture's colours, so nothing covers it.
inline bool showsOnScreen(XInput& input, const kit::ImageItem& item)
{
    const QImage shot = input.shown(surfaceOf(item));
    const QRect r = item.pixelRect().toRect();
    QImage picture = item.picture().image().convertToFormat(QImage::Format_ARGB32);
    if (item.stretch())
        picture = picture.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int seen = 0, same = 0;
    for (int gy = 1; gy < 8; ++gy)
        for (int gx = 1; gx < 8; ++gx) {
            const QPoint p(picture.width() * gx / 8, picture.height() * gy / 8);
            const QRgb want = picture.pixel(p);
            if (qAlpha(want) < 255 || !shot.rect().contains(r.topLeft() + p))
                continue;
            ++seen;
            const QRgb got = shot.pixel(r.topLeft() + p);
            same += std::abs(qRed(got) - qRed(want)) < 40 && std::abs(qGreen(got) - qGreen(want)) < 40 &&
                    std::abs(qBlue(got) - qBlue(want)) < 40;
        }
    const bool shows = seen >= 10 && same * 4 >= seen * 3;
    if (!shows && qEnvironmentVariableIsSet("CPQ_SCREENSHOT_DIR"))
        shot.save(qEnvironmentVariable("CPQ_SCREENSHOT_DIR") + QStringLiteral("/not-shown-%1-%2.png").arg(item.name()).arg(item.index()));
    return shows;
}

} // namespace cpq::test
