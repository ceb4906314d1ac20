#include "support/XInput.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <initializer_list>
#include <cstdlib>
#include <csignal>
#include <limits>

// Xlib last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <sys/types.h>

namespace cpq::test {
namespace {

Display* dpy(void* d) { return static_cast<Display*>(d); }

} // namespace

// A window of the application's own, never shown, that the markers of settle() are sent to,
// and the last marker the application has taken from the server.
struct XInput::Marker : QAbstractNativeEventFilter {
    explicit Marker(Display* d) : type(XInternAtom(d, "_CPQ_TEST_SETTLED", False))
    {
        window.create();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Marker() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        if (m->type != type || m->format != 32)
            return false;
        taken = std::max(taken, m->data.data32[0]);
        return true;
    }

    QWindow window;
    Atom type;
    std::uint32_t sent = 0;
    std::uint32_t taken = 0;
};

XInput::XInput()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        return;
    }
    display_ = d;
    marker_ = std::make_unique<Marker>(d);
    // The window manager's requests go to the root window; watching its substructure, the
    // test gets a copy of each.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    // A key stays down from its press to its release, however long a busy machine takes
    // between the two: the server of the tests repeats no key.
    XAutoRepeatOff(d);
    XSync(d, False);
}

XInput::~XInput()
{
    marker_.reset();
    if (display_)
        XCloseDisplay(dpy(display_));
}

void XInput::moveTo(QPoint global)
{
    if (!display_)
        return;
    XTestFakeMotionEvent(dpy(display_), -1, global.x(), global.y(), CurrentTime);
    settle();
}

void XInput::moveTo(const QWidget* w, QPoint local)
{
    if (!display_)
        return;
    // Where the server has the window now: right after a window manager placed it, the
    // toolkit may not have heard of the place yet.
    Display* d = dpy(display_);
    const QPoint inWindow = w->mapTo(w->window(), local);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, ::Window(w->window()->winId()), DefaultRootWindow(d), inWindow.x(), inWindow.y(), &x, &y,
                          &child);
    moveTo(QPoint(x, y));
}

void XInput::glide(const QWidget* w, QPoint from, QPoint to, int steps)
{
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i)
        moveTo(w, from + (to - from) * i / steps);
}

void XInput::press(int button)
{
    if (!display_)
        return;
    XTestFakeButtonEvent(dpy(display_), unsigned(button), True, CurrentTime);
    settle();
}

void XInput::release(int button)
{
    if (!display_)
        return;
    XTestFakeButtonEvent(dpy(display_), unsigned(button), False, CurrentTime);
    settle();
}

void XInput::click(const QWidget* w, QPoint local, int button)
{
    moveTo(w, local);
    press(button);
    release(button);
}

void XInput::clicks(const QWidget* w, QPoint local, int button, int count)
{
    moveTo(w, local);
    if (!display_)
        return;
    for (int k = 0; k < count; ++k) {
        XTestFakeButtonEvent(dpy(display_), unsigned(button), True, CurrentTime);
        XTestFakeButtonEvent(dpy(display_), unsigned(button), False, CurrentTime);
    }
    settle();
}

void XInput::flick(const QWidget* w, QPoint local, QPoint by, int button)
{
    moveTo(w, local);
    if (!display_)
        return;
    Display* d = dpy(display_);
    int x = 0, y = 0;
    ::Window child = 0;
    const QPoint inWindow = w->mapTo(w->window(), local);
    XTranslateCoordinates(d, ::Window(w->window()->winId()), DefaultRootWindow(d), inWindow.x(), inWindow.y(), &x, &y,
                          &child);
    XTestFakeButtonEvent(d, unsigned(button), True, CurrentTime);
    XTestFakeMotionEvent(d, -1, x + by.x(), y + by.y(), CurrentTime);
    XTestFakeButtonEvent(d, unsigned(button), False, CurrentTime);
    settle();
}

void XInput::pressAndMoveTo(QPoint global, int button)
{
    if (!display_)
        return;
    XTestFakeButtonEvent(dpy(display_), unsigned(button), True, CurrentTime);
    XTestFakeMotionEvent(dpy(display_), -1, global.x(), global.y(), CurrentTime);
    settle();
}

void XInput::quickClick(const QWidget* w, QPoint local, int button) { clicks(w, local, button, 1); }

void XInput::doubleClick(const QWidget* w, QPoint local, int button) { clicks(w, local, button, 2); }

void XInput::key(const char* keysym, bool down)
{
    if (!display_)
        return;
    const KeyCode code = XKeysymToKeycode(dpy(display_), XStringToKeysym(keysym));
    XTestFakeKeyEvent(dpy(display_), code, down ? True : False, CurrentTime);
    settle();
}

void XInput::keyDown(const char* keysym) { key(keysym, true); }

void XInput::keyUp(const char* keysym) { key(keysym, false); }

void XInput::tap(const char* keysym)
{
    keyDown(keysym);
    keyUp(keysym);
}

void XInput::focus(const QWidget* w)
{
    if (!display_)
        return;
    XSetInputFocus(dpy(display_), Window(w->window()->winId()), RevertToParent, CurrentTime);
    settle();
}

void XInput::settle()
{
    if (!display_)
        return;
    Display* d = dpy(display_);
    // Once the server has handled the requests (the fake input among them), a marker sent
    // now reaches the application after every event they caused.
    XSync(d, False);
    XEvent marker{};
    marker.xclient.type = ClientMessage;
    marker.xclient.window = ::Window(marker_->window.winId());
    marker.xclient.message_type = marker_->type;
    marker.xclient.format = 32;
    marker.xclient.data.l[0] = long(++marker_->sent);
    XSendEvent(d, marker.xclient.window, False, NoEventMask, &marker);
    XSync(d, False);
    takeEvents();
    // The toolkit reads the server's events on a thread of its own and posts them.
    QDeadlineTimer deadline(SafetyNetMs);
    while (marker_->taken < marker_->sent && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (marker_->taken < marker_->sent)
            QThread::msleep(1);
    }
    // Then what handling them posted.
    QDeadlineTimer quiet(60);
    while (!quiet.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

namespace {

// A marker event posted to an object of the test's own, and what the application did
// meanwhile: every event it delivered besides the marker, seen by a filter on the whole
// application. Timer events do not count: a timer that runs on is no work posted by a
// handler, and an animation shown on the screen never stops.
struct PostedMarker : QObject {
    PostedMarker() { QCoreApplication::instance()->installEventFilter(this); }
    ~PostedMarker() override { QCoreApplication::instance()->removeEventFilter(this); }
    static QEvent::Type type()
    {
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    // Posts the marker behind every event posted so far, whatever its priority, and runs the
    // application's events until it is delivered; true when nothing else was delivered.
    bool roundTrip(const QDeadlineTimer& deadline)
    {
        taken = false;
        others = 0;
        QCoreApplication::postEvent(this, new QEvent(type()), std::numeric_limits<int>::min());
        while (!taken && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return taken && others == 0;
    }
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        if (receiver != this && e->type() != QEvent::Timer)
            ++others;
        return false;
    }
    bool event(QEvent* e) override
    {
        if (e->type() != type())
            return QObject::event(e);
        taken = true;
        return true;
    }
    bool taken = false;
    int others = 0;
};

} // namespace

void XInput::settleWithPostedWork()
{
    settle();
    // Work posted while the application delivers its posted events waits for the next round
    // of them, behind the marker: the marker goes round again until a round runs nothing else.
    PostedMarker marker;
    const QDeadlineTimer deadline(SafetyNetMs);
    while (!marker.roundTrip(deadline) && !deadline.hasExpired()) {
    }
    // A marker left undelivered (on a deadline a busy machine never reaches) goes with its
    // object, which Qt takes out of the queue when it is destroyed.
}

QImage XInput::shown(const QWidget* w)
{
    settle();
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return screen->grabWindow(0, at.x(), at.y(), w->width(), w->height()).toImage();
}

XInput::Pointer XInput::pointer()
{
    Pointer p;
    if (!display_)
        return p;
    settle();
    if (XFixesCursorImage* img = XFixesGetCursorImage(dpy(display_))) {
        p = {img->width, img->height, img->xhot, img->yhot};
        XFree(img);
    }
    return p;
}

namespace {

// The window of `w`'s top-level widget, or its frame's: the ancestor that is a child of the
// root window.
::Window frameOf(Display* d, ::Window w)
{
    for (;;) {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return w;
        w = parent;
    }
}

::Window windowOf(const QWidget* w) { return ::Window(w->window()->winId()); }

} // namespace

QPoint XInput::placeOf(const QWidget* w)
{
    if (!display_)
        return {};
    settle();
    Display* d = dpy(display_);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, windowOf(w), DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y};
}

bool XInput::isAbove(const QWidget* upper, const QWidget* lower) { return isAbove(windowId(upper), windowId(lower)); }

unsigned long XInput::windowId(const QWidget* w) { return windowOf(w); }

bool XInput::isAbove(unsigned long upper, unsigned long lower)
{
    if (!display_)
        return false;
    settle();
    Display* d = dpy(display_);
    const ::Window a = frameOf(d, upper), b = frameOf(d, lower);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return false;
    // Bottom first: the later of the two is above.
    int ia = -1, ib = -1;
    for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == a)
            ia = int(i);
        if (children[i] == b)
            ib = int(i);
    }
    if (children)
        XFree(children);
    return ia >= 0 && ib >= 0 && ia > ib;
}

unsigned long XInput::transientFor(const QWidget* w)
{
    ::Window owner = 0;
    if (!display_ || !XGetTransientForHint(dpy(display_), ::Window(w->window()->winId()), &owner))
        return 0;
    return owner;
}

bool XInput::isMapped(const QWidget* w)
{
    if (!display_)
        return false;
    settle();
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy(display_), windowOf(w), &a))
        return false;
    return a.map_state == IsViewable;
}

bool XInput::isFramed(const QWidget* w)
{
    if (!display_)
        return false;
    settle();
    return frameOf(dpy(display_), windowOf(w)) != windowOf(w);
}

namespace {

// The values of window `w`'s property `name` of format 32 and type `type` (at most `length`);
// none where it has no such property.
std::vector<unsigned long> values32(Display* d, ::Window w, const char* name, Atom type, long length)
{
    std::vector<unsigned long> values;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, length, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        actual == type && format == 32)
        values.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    if (data)
        XFree(data);
    return values;
}

} // namespace

QStringList XInput::netWmState(const QWidget* w)
{
    QStringList names;
    if (!display_)
        return names;
    settle();
    Display* d = dpy(display_);
    for (unsigned long atom : values32(d, windowOf(w), "_NET_WM_STATE", XA_ATOM, 64))
        if (char* name = XGetAtomName(d, Atom(atom))) {
            names << QString::fromLatin1(name);
            XFree(name);
        }
    return names;
}

namespace {

// A client message about `window` to the root window, as the window manager takes requests.
void askWindowManager(Display* d, ::Window window, const char* type, std::initializer_list<long> data)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, type, False);
    e.xclient.format = 32;
    int i = 0;
    for (long v : data)
        e.xclient.data.l[i++] = v;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
}

} // namespace

void XInput::minimiseByWindowManager(const QWidget* w)
{
    if (!display_)
        return;
    askWindowManager(dpy(display_), windowOf(w), "WM_CHANGE_STATE", {WmIconic});
    settle();
}

void XInput::activateByWindowManager(const QWidget* w)
{
    if (!display_)
        return;
    askWindowManager(dpy(display_), windowOf(w), "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
    settle();
}

int XInput::wmState(const QWidget* w)
{
    if (!display_)
        return WmWithdrawn;
    settle();
    Display* d = dpy(display_);
    const std::vector<unsigned long> state =
        values32(d, windowOf(w), "WM_STATE", XInternAtom(d, "WM_STATE", False), 2);
    return state.empty() ? int(WmWithdrawn) : int(state[0]);
}

namespace {

// Who holds a device, from the answer to a grab of it asked only to find out: a grab that
// succeeded is let go at once.
QString holderFrom(Display* d, int grab, int (*release)(Display*, Time))
{
    if (grab == GrabSuccess) {
        release(d, CurrentTime);
        XSync(d, False);
        return QStringLiteral("free");
    }
    return grab == AlreadyGrabbed ? QStringLiteral("grabbed")
           : grab == GrabFrozen   ? QStringLiteral("frozen")
                                  : QString::number(grab);
}

} // namespace

QString XInput::pointerHolder()
{
    if (!display_)
        return {};
    Display* d = dpy(display_);
    return holderFrom(
        d, XGrabPointer(d, DefaultRootWindow(d), False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
        XUngrabPointer);
}

QString XInput::keyboardHolder()
{
    if (!display_)
        return {};
    Display* d = dpy(display_);
    return holderFrom(d, XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime),
                      XUngrabKeyboard);
}

void XInput::takeEvents()
{
    Display* d = dpy(display_);
    const Atom moveResize = XInternAtom(d, "_NET_WM_MOVERESIZE", False);
    while (XPending(d) > 0) {
        XEvent e{};
        XNextEvent(d, &e);
        if (e.type == ClientMessage && e.xclient.message_type == moveResize && e.xclient.format == 32)
            moveRequests_.push_back({e.xclient.window, e.xclient.data.l[2], e.xclient.data.l[3],
                                     QPoint(int(e.xclient.data.l[0]), int(e.xclient.data.l[1]))});
    }
}

int XInput::requestsOf(const QWidget* w, int button, long action)
{
    if (!display_)
        return 0;
    settle();
    int n = 0;
    for (const MoveRequest& r : moveRequests_)
        n += r.window == windowOf(w) && r.button == button && r.action == action;
    return n;
}

int XInput::moveRequests(const QWidget* w, int button) { return requestsOf(w, button, 8); } // _NET_WM_MOVERESIZE_MOVE

int XInput::moveCancels(const QWidget* w, int button) { return requestsOf(w, button, 11); } // …_CANCEL

std::vector<QPoint> XInput::movesAskedFrom(const QWidget* w, int button)
{
    std::vector<QPoint> points;
    if (!display_)
        return points;
    settle();
    for (const MoveRequest& r : moveRequests_)
        if (r.window == windowOf(w) && r.button == button && r.action == 8)
            points.push_back(r.at);
    return points;
}

namespace {

// The window manager's process, which the tests' entry names when it started one.
pid_t windowManagerPid()
{
    const char* v = std::getenv("CPQ_TEST_WM_PID");
    return v ? pid_t(std::atol(v)) : 0;
}

} // namespace

namespace {

// Whether the process is stopped (its state in /proc).
bool isStopped(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true; // gone: it runs no more either
    const QByteArray line = stat.readAll();
    const int name = line.lastIndexOf(')');
    return name >= 0 && line.size() > name + 2 && line[name + 2] == 'T';
}

} // namespace

bool XInput::holdWindowManager()
{
    const pid_t pid = windowManagerPid();
    if (pid <= 0 || kill(pid, SIGSTOP) != 0)
        return false;
    return waitUntil([pid] { return isStopped(pid); });
}

void XInput::resumeWindowManager()
{
    if (const pid_t pid = windowManagerPid())
        kill(pid, SIGCONT);
}

bool XInput::windowManagerCaughtUp()
{
    if (!display_)
        return false;
    Display* d = dpy(display_);
    // EWMH: a window not yet mapped asks for the frame it would get; the window manager
    // answers by setting _NET_FRAME_EXTENTS on it.
    const ::Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    askWindowManager(d, probe, "_NET_REQUEST_FRAME_EXTENTS", {});
    const bool answered = waitUntil([&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool set = XGetWindowProperty(d, probe, extents, 0, 4, False, AnyPropertyType, &type, &format, &count,
                                            &after, &data) == Success &&
                         type != None;
        if (data)
            XFree(data);
        return set;
    });
    XDestroyWindow(d, probe);
    XSync(d, False);
    return answered;
}

std::vector<unsigned long> XInput::stackingOrder()
{
    if (!display_)
        return {};
    settle();
    Display* d = dpy(display_);
    return values32(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW, 1024);
}

void XInput::releaseButtons()
{
    if (!display_)
        return;
    Display* d = dpy(display_);
    ::Window root = 0, child = 0;
    int rx = 0, ry = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &x, &y, &mask))
        return;
    for (unsigned int button = Button1; button <= Button5; ++button)
        if (mask & (Button1Mask << (button - Button1)))
            XTestFakeButtonEvent(d, button, False, CurrentTime);
    settle();
}

QImage XInput::screen(const QRect& area)
{
    settle();
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

OtherProgram::OtherProgram(QRect place, unsigned long rgb)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return;
    display_ = d;
    const int screen = DefaultScreen(d);
    XSetWindowAttributes a{};
    a.background_pixel = rgb; // the test server's visual is true colour, 24 bits
    window_ = XCreateWindow(d, RootWindow(d, screen), place.x(), place.y(), unsigned(place.width()),
                            unsigned(place.height()), 0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &a);
    XStoreName(d, window_, "another program");
    // Its presses are its own, as any program's.
    XSelectInput(d, window_, ButtonPressMask | ButtonReleaseMask);
    // Placed where it asks to be, as a program that remembers its place.
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    hints.x = place.x();
    hints.y = place.y();
    XSetWMNormalHints(d, window_, &hints);
    XSync(d, False);
}

OtherProgram::~OtherProgram()
{
    if (!display_)
        return;
    XDestroyWindow(dpy(display_), window_);
    XCloseDisplay(dpy(display_));
}

QPoint OtherProgram::centre() const
{
    if (!display_)
        return {};
    Display* d = dpy(display_);
    XWindowAttributes a{};
    XGetWindowAttributes(d, window_, &a);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, window_, DefaultRootWindow(d), a.width / 2, a.height / 2, &x, &y, &child);
    return {x, y};
}

void OtherProgram::moveTo(QRect place)
{
    if (!display_)
        return;
    XMoveResizeWindow(dpy(display_), window_, place.x(), place.y(), unsigned(place.width()), unsigned(place.height()));
    XSync(dpy(display_), False);
}

bool OtherProgram::bringToFront(XInput& input, const QWidget* over)
{
    if (!display_)
        return false;
    Display* d = dpy(display_);
    XMapRaised(d, window_);
    askWindowManager(d, window_, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
    return XInput::waitUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(d, window_, &a) && a.map_state == IsViewable &&
               input.isAbove(window_, XInput::windowId(over));
    });
}

bool XInput::waitUntil(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

bool XInput::waitExposed(const QWidget* w)
{
    return waitUntil([w] {
        const QWindow* h = w->window()->windowHandle();
        return w->isVisible() && h && h->isExposed();
    });
}

} // namespace cpq::test
