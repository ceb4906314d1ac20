#include "platform/kit/Window.h"

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <initializer_list>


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
    asked_ = rect_;
    // Screen positions are twips whatever the window's own unit is.
    surface()->setGeometry(wholePixels(rect_.x(), Unit::Twip), wholePixels(rect_.y(), Unit::Twip),
                           std::max(0, wholePixels(rect_.width(), Unit::Twip)),
                           std::max(0, wholePixels(rect_.height(), Unit::Twip)));
}

bool Window::isVisible() const { return heldOff_ || surface()->isVisible(); }

void Window::show()
{
    QWidget* w = surface();
    // The window manager minimises owned windows with their owner; one hidden meanwhile keeps
    // that state and would be mapped minimised, and its owner minimised with it. One still
    // shown is left alone: asking it out of that state would bring its owner back with it.
    if (!isVisible() && (w->windowState() & Qt::WindowMinimized))
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    if (alpha_ == 0) {
        heldOff_ = true;
        w->hide();
        return;
    }
    heldOff_ = false;
    w->show();
}

void Window::hide()
{
    heldOff_ = false;
    surface()->hide();
}

void Window::setMaskRegion(const QRegion& region)
{
    mask_ = region;
    if (region.isEmpty())
        surface()->clearMask();
    else
        surface()->setMask(region);
}

void Window::shapeToPicture()
{
    const QImage& image = picture().image();
    if (image.isNull() || !image.hasAlphaChannel()) {
        setMaskRegion({});
        return;
    }
    setMaskRegion(QRegion(QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither))));
}

void Window::setOpacity(int alpha)
{
    alpha_ = std::clamp(alpha, 0, 255);
    surface()->setWindowOpacity(alpha_ / 255.0);
    if (alpha_ == 0 && surface()->isVisible()) {
        surface()->hide();
        heldOff_ = true;
    } else if (alpha_ > 0 && heldOff_) {
        heldOff_ = false;
        surface()->show();
    }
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

// Whether `button` is down now, as the X server has it (not as the events taken so far say);
// true where that cannot be asked.
bool buttonDown(QWindow* window, Qt::MouseButton button);
// Asks the window manager to move the window with the pointer from `pressAt` (screen pixels),
// where the drag began with `button` held: the point of the window pressed stays under the
// pointer, and the release of that button ends the move. False where no window manager offers
// the move.
bool startWindowManagerMove(QWindow* window, QPoint pressAt, Qt::MouseButton button);
// Tells the window manager that the move it was asked for is over (EWMH's cancel): the
// button came up before the window manager took the pointer. A cancel of a move already over
// does nothing.
void cancelWindowManagerMove(QWindow* window, Qt::MouseButton button);

// The drag of a window by a press, watching every mouse event of its native window before any
// control sees it.
class DragWatch : public QObject {
public:
    enum class Stage { Idle, Pressed, WindowManager, Following };

    DragWatch(Window& owner, QWindow* handle) : QObject(handle), owner_(owner), handle_(handle)
    {
        handle->installEventFilter(this);
        // Until the window manager holds the pointer, the release of the button may go to
        // any window under it (this client's grab of the press is given up for the move): the
        // button is followed as the X server has it.
        buttonWatch_.setInterval(ButtonWatchMs);
        connect(&buttonWatch_, &QTimer::timeout, this, [this] { followButton(); });
    }
    // The press under way drags the window: from where it was pressed, with the button that
    // pressed it. A window has its watch from its showing on, so the watch has seen the
    // press; should it not have, the pointer's place and the button held now stand for it.
    void pressed()
    {
        setStage(Stage::Pressed);
        from_ = pressSeen_ ? pressAt_ : QCursor::pos();
        button_ = pressSeen_ ? pressButton_ : heldButton();
        windowFrom_ = QPointF(owner_.left(), owner_.top());
    }
    Stage stage() const { return stage_; }

    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            // Every press starts afresh; the one that drags says so from its handler.
            const auto& m = *static_cast<QMouseEvent*>(e);
            setStage(Stage::Idle);
            pressSeen_ = true;
            pressAt_ = m.globalPosition().toPoint();
            pressButton_ = m.button();
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == button_)
                ended();
            return false;
        case QEvent::MouseMove:
            return moved(*static_cast<QMouseEvent*>(e));
        default:
            return false;
        }
    }

private:
    static constexpr int ButtonWatchMs = 15;

    static Qt::MouseButton heldButton()
    {
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held & b)
                return b;
        return Qt::LeftButton;
    }

    void setStage(Stage s)
    {
        stage_ = s;
        if (s == Stage::WindowManager)
            buttonWatch_.start();
        else
            buttonWatch_.stop();
    }

    // The button that drags is up: a move asked for and not yet ended by the window manager
    // is cancelled.
    void ended()
    {
        if (stage_ == Stage::WindowManager)
            cancelWindowManagerMove(handle_, button_);
        setStage(Stage::Idle);
    }

    void followButton()
    {
        if (stage_ == Stage::WindowManager && !buttonDown(handle_, button_))
            ended();
    }

    bool moved(const QMouseEvent& e)
    {
        if (stage_ == Stage::Idle)
            return false;
        if (!(e.buttons() & button_)) {
            ended();
            return false;
        }
        const QPoint at = e.globalPosition().toPoint();
        if (stage_ == Stage::Pressed) {
            const int distance = QGuiApplication::styleHints()->startDragDistance();
            if ((at - from_).manhattanLength() < distance)
                return true;
            // A release already on its way ends the press: a move asked for now would
            // never see it.
            if (!buttonDown(handle_, button_)) {
                setStage(Stage::Idle);
                return true;
            }
            setStage(startWindowManagerMove(handle_, from_, button_) ? Stage::WindowManager : Stage::Following);
        }
        if (stage_ == Stage::Following) {
            owner_.setLeft(windowFrom_.x() + (at.x() - from_.x()) * TwipsPerPixel);
            owner_.setTop(windowFrom_.y() + (at.y() - from_.y()) * TwipsPerPixel);
        }
        return true;
    }

    Window& owner_;
    QWindow* handle_;
    Stage stage_ = Stage::Idle;
    bool pressSeen_ = false;
    QPoint pressAt_;
    Qt::MouseButton pressButton_ = Qt::LeftButton;
    Qt::MouseButton button_ = Qt::LeftButton;
    QPoint from_;
    QPointF windowFrom_;
    QTimer buttonWatch_;
};

DragWatch* Window::dragWatch()
{
    QWindow* handle = surface()->windowHandle();
    if (!handle)
        return nullptr;
    auto* watch = static_cast<DragWatch*>(dragWatch_.data());
    if (!watch || watch->parent() != handle) {
        watch = new DragWatch(*this, handle);
        dragWatch_ = watch;
    }
    return watch;
}

void Window::dragByPress()
{
    if (DragWatch* watch = dragWatch())
        watch->pressed();
}

bool Window::isFollowingPointer() const
{
    const auto* watch = static_cast<const DragWatch*>(dragWatch_.data());
    return watch && watch->stage() == DragWatch::Stage::Following;
}

} // namespace cpq::kit

// Xlib last: its macros (Expose among them) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace cpq::kit {

namespace {

// A request to the window manager about `window`: a client message to the root window (EWMH).
void askWindowManager(Display* dpy, ::Window window, const char* type, std::initializer_list<long> data)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(dpy, type, False);
    e.xclient.format = 32;
    int i = 0;
    for (long v : data)
        e.xclient.data.l[i++] = v;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(dpy);
}

Display* x11Display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Asks the window manager to put a mapped window into or out of the band above the others.
void requestAbove(QWidget* w, bool on)
{
    Display* dpy = x11Display();
    if (!dpy || !w->testAttribute(Qt::WA_WState_Created))
        return;
    askWindowManager(dpy, static_cast<::Window>(w->winId()), "_NET_WM_STATE",
                     {on ? 1 : 0, // _NET_WM_STATE_ADD / _REMOVE
                      static_cast<long>(XInternAtom(dpy, "_NET_WM_STATE_ABOVE", False)), 0,
                      1}); // a normal application
}

// The display of a native window; none without X11.
Display* displayOf(QWindow* window) { return window && window->handle() ? x11Display() : nullptr; }

// A _NET_WM_MOVERESIZE request about `window`.
void askMoveResize(Display* dpy, QWindow* window, long x, long y, long action, unsigned int button)
{
    askWindowManager(dpy, static_cast<::Window>(window->winId()), "_NET_WM_MOVERESIZE",
                     {x, y, action, long(button), 1}); // 1: a normal application
}

// The window that property `name` of window `w` names (format 32, type WINDOW); 0 where it
// names none, or `w` is gone.
::Window windowNamedBy(Display* dpy, ::Window w, Atom name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A window that is gone answers with an error, which is the answer here.
    const XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool read = XGetWindowProperty(dpy, w, name, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                         &data) == Success;
    XSetErrorHandler(before);
    ::Window named = 0;
    if (read && data && type == XA_WINDOW && format == 32 && count == 1)
        named = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return named;
}

// Whether a window manager runs: the root's _NET_SUPPORTING_WM_CHECK names a window whose own
// property of that name names itself (EWMH). One that died without cleaning up leaves the
// root's properties behind, but not that window.
bool windowManagerRuns(Display* dpy)
{
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window w = windowNamedBy(dpy, DefaultRootWindow(dpy), check);
    return w != 0 && windowNamedBy(dpy, w, check) == w;
}

// Whether a running window manager says it takes `name` (its _NET_SUPPORTED list).
bool windowManagerSupports(Display* dpy, const char* name)
{
    if (!windowManagerRuns(dpy))
        return false;
    const Atom wanted = XInternAtom(dpy, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "_NET_SUPPORTED", False), 0, 4096, False,
                           XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32)
        for (unsigned long i = 0; i < count && !found; ++i)
            found = reinterpret_cast<Atom*>(data)[i] == wanted;
    if (data)
        XFree(data);
    return found;
}

constexpr long MoveAction = 8;    // _NET_WM_MOVERESIZE_MOVE
constexpr long CancelAction = 11; // _NET_WM_MOVERESIZE_CANCEL

// The X server's number of a mouse button.
unsigned int xButton(Qt::MouseButton button)
{
    return button == Qt::RightButton ? Button3 : button == Qt::MiddleButton ? Button2 : Button1;
}

} // namespace

bool buttonDown(QWindow* window, Qt::MouseButton button)
{
    Display* dpy = displayOf(window);
    if (!dpy)
        return true;
    ::Window root = 0, child = 0;
    int rx = 0, ry = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(dpy, static_cast<::Window>(window->winId()), &root, &child, &rx, &ry, &x, &y, &mask))
        return true;
    return (mask & (Button1Mask << (xButton(button) - Button1))) != 0;
}

bool startWindowManagerMove(QWindow* window, QPoint pressAt, Qt::MouseButton button)
{
    Display* dpy = displayOf(window);
    if (!dpy || !windowManagerSupports(dpy, "_NET_WM_MOVERESIZE"))
        return false;
    // The window manager takes the pointer, which the press holds for this client until now:
    // as a core grab, or (the press reached the toolkit through XInput 2) as a grab of the
    // master pointer, which the core request does not end.
    XUngrabPointer(dpy, CurrentTime);
    int opcode = 0, event = 0, error = 0, pointer = 0;
    if (XQueryExtension(dpy, "XInputExtension", &opcode, &event, &error) && XIGetClientPointer(dpy, None, &pointer))
        XIUngrabDevice(dpy, pointer, CurrentTime);
    const QPoint at = pressAt * window->devicePixelRatio();
    askMoveResize(dpy, window, at.x(), at.y(), MoveAction, xButton(button));
    return true;
}

void cancelWindowManagerMove(QWindow* window, Qt::MouseButton button)
{
    if (Display* dpy = displayOf(window))
        askMoveResize(dpy, window, 0, 0, CancelAction, xButton(button));
}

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
    // The watch sees every press from the window's showing on: the first drag starts where
    // its press was, however far the pointer has gone by the time the press is handled.
    dragWatch();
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
