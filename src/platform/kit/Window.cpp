#include "platform/kit/Window.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <functional>


namespace cpq::kit {

Window::Window(const QString& name, Unit unit) : Container(unit, nullptr), name_(name) {}

QString Window::caption() const { return surface()->windowTitle(); }
void Window::setCaption(const QString& text) { surface()->setWindowTitle(text); }
void Window::setIcon(const QIcon& icon) { surface()->setWindowIcon(icon); }

void Window::setBorderless(bool on)
{
    surface()->setWindowFlag(Qt::FramelessWindowHint, on);
}

void Window::setLeft(double v)
{
    rect_.moveLeft(v);
    apply();
}

void Window::setTop(double v)
{
    rect_.moveTop(v);
    apply();
}

void Window::setWidth(double v)
{
    rect_.setWidth(v);
    apply();
}

void Window::setHeight(double v)
{
    rect_.setHeight(v);
    apply();
}

void Window::setGeometry(double left, double top, double width, double height)
{
    rect_ = QRectF(left, top, width, height);
    apply();
}

void Window::centreOver(const QRectF& area)
{
    setGeometry(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2, width(),
                height());
}

bool Window::setOwner(QWidget* owner)
{
    QWidget* w = surface();
    if (!owner || w->parentWidget() == owner)
        return false;
    Qt::WindowFlags flags = Qt::Tool;
    if (w->windowFlags() & Qt::FramelessWindowHint)
        flags |= Qt::FramelessWindowHint;
    // The widget's moves while it changes parent say nothing about where the window is.
    const QRectF kept = rect_;
    w->setParent(owner, flags);
    rect_ = kept;
    apply();
    return true;
}

void Window::showOwnedBy(QWidget* owner)
{
    if (setOwner(owner)) {
        const QRect r = owner->geometry();
        centreOver(QRectF(r.x() * TwipsPerPixel, r.y() * TwipsPerPixel, r.width() * TwipsPerPixel,
                          r.height() * TwipsPerPixel));
    }
    showInFrontOf(owner);
}

void Window::showInFrontOf(QWidget* owner)
{
    setOwner(owner);
    show();
    surface()->raise();
}

void Window::surfaceMoved()
{
    // Only a place that differs from the whole pixels of the kept one is taken over, so the
    // fractions of what the code set survive its own moves.
    const QPoint at = surface()->geometry().topLeft();
    if (at.x() != wholePixels(rect_.x(), Unit::Twip))
        rect_.moveLeft(at.x() * TwipsPerPixel);
    if (at.y() != wholePixels(rect_.y(), Unit::Twip))
        rect_.moveTop(at.y() * TwipsPerPixel);
}

void Window::apply()
{
    // Screen positions are twips whatever the window's own unit is.
    surface()->setGeometry(wholePixels(rect_.x(), Unit::Twip), wholePixels(rect_.y(), Unit::Twip),
                           std::max(0, wholePixels(rect_.width(), Unit::Twip)),
                           std::max(0, wholePixels(rect_.height(), Unit::Twip)));
}

bool Window::isVisible() const { return surface()->isVisible(); }
void Window::show() { surface()->show(); }
void Window::hide() { surface()->hide(); }

void Window::setMaskRegion(const QRegion& region)
{
    mask_ = region;
    if (region.isEmpty())
        surface()->clearMask();
    else
        surface()->setMask(region);
}

void Window::setOpacity(int alpha)
{
    alpha_ = std::clamp(alpha, 0, 255);
    surface()->setWindowOpacity(alpha_ / 255.0);
}

// Runs a call at the first exposure of a native window after it is armed.
namespace {

class MapWatch : public QObject {
public:
    MapWatch(QWindow* window, std::function<void()> exposed) : QObject(window), exposed_(std::move(exposed))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            exposed_();
        return false;
    }

private:
    std::function<void()> exposed_;
};

} // namespace

} // namespace cpq::kit

// Xlib last: its macros (Expose among them) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace cpq::kit {

namespace {

// Asks the window manager to put a mapped window into or out of the band above the others
// (EWMH: a _NET_WM_STATE client message to the root window).
void requestAbove(QWidget* w, bool on)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !w->testAttribute(Qt::WA_WState_Created))
        return;
    Display* dpy = x11->display();
    if (!dpy)
        return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<::Window>(w->winId());
    e.xclient.message_type = XInternAtom(dpy, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD / _REMOVE
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False));
    e.xclient.data.l[2] = 0;
    e.xclient.data.l[3] = 1; // a normal application
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(dpy);
}

} // namespace

void Window::setTopMost(bool on)
{
    const bool changed = topMost_ != on;
    topMost_ = on;
    const QWindow* handle = surface()->windowHandle();
    if (handle && handle->isExposed())
        requestAbove(surface(), on);
    else
        statePending_ = statePending_ || changed || on;
}

void Window::surfaceShown()
{
    Container::surfaceShown();
    QWindow* handle = surface()->windowHandle();
    if (!handle)
        return;
    // A window shown again was withdrawn meanwhile: the window manager has forgotten its state.
    statePending_ = statePending_ || topMost_;
    if (!mapWatch_ || mapWatch_->parent() != handle)
        mapWatch_ = new MapWatch(handle, [this] { requestState(); });
    if (handle->isExposed())
        requestState();
}

void Window::requestState()
{
    if (!statePending_)
        return;
    statePending_ = false;
    requestAbove(surface(), topMost_);
}

} // namespace cpq::kit
