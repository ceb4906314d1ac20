/*
 * Implements the lobby link over a private Xlib connection. The constructor opens the display,
 * interns the atoms and creates a hidden window that serves as this side's sender id. findWindow
 * compares window titles read by Impl::title. post and restore build ClientMessage events, and
 * minimize iconifies. Incoming lobby messages are drained by pollEvents, which the socket notifier
 * runs when the connection's descriptor turns readable, and handed to the receiver set on the base
 * class. Every method checks the display first, so a failed open turns each one into a no-op.
 */
#include "platform/LobbyLinkX11.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace cpq {
namespace {

// A window can vanish between listing it and reading its name; Xlib's default handler
// would end the process on the resulting BadWindow. Protocol errors are not fatal here.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

} // namespace

// Keeps the Xlib types out of the header. The atoms are interned once in the constructor and stay
// 0 when the display did not open.
struct X11LobbyLink::Impl {
    Display* dpy = nullptr;
    ::Window own = 0;
    Atom msgType = 0;
    Atom netWmName = 0;
    Atom utf8 = 0;
    Atom netActive = 0;

    // The window's _NET_WM_NAME, else its WM_NAME; empty when it has neither.
    QString title(::Window w)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Asks for up to 1024 32-bit units of _NET_WM_NAME as UTF8_STRING. A property of any other
        // type or format is freed, and the lookup falls through to WM_NAME.
        if (XGetWindowProperty(dpy, w, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            QString s;
            if (type == utf8 && format == 8)
                s = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
            XFree(data);
            if (type == utf8 && format == 8)
                return s;
        }
        XTextProperty prop{};
        if (!XGetWMName(dpy, w, &prop) || !prop.value)
            return {};
        QString s;
        char** list = nullptr;
        int n = 0;
        // Xutf8TextPropertyToTextList returns Success or a positive count of unconvertible
        // characters, and both are accepted. Only on a negative result is a plain STRING property
        // read as Latin-1.
        if (Xutf8TextPropertyToTextList(dpy, &prop, &list, &n) >= Success && list && n > 0)
            s = QString::fromUtf8(list[0]);
        else if (prop.encoding == XA_STRING)
            s = QString::fromLatin1(reinterpret_cast<const char*>(prop.value), static_cast<qsizetype>(prop.nitems));
        if (list)
            XFreeStringList(list);
        XFree(prop.value);
        return s;
    }

    std::vector<::Window> children(::Window w)
    {
        ::Window root = 0, parent = 0;
        ::Window* kids = nullptr;
        unsigned int n = 0;
        std::vector<::Window> out;
        // XQueryTree fails on a window that vanished meanwhile. With the ignoring error handler,
        // that gives an empty list instead of ending the process.
        if (XQueryTree(dpy, w, &root, &parent, &kids, &n) && kids) {
            out.assign(kids, kids + n);
            XFree(kids);
        }
        return out;
    }
};

X11LobbyLink::X11LobbyLink(const QString& display, bool watchWithEventLoop) : d_(std::make_unique<Impl>())
{
    const QByteArray name = display.toLocal8Bit();
    // A null name makes Xlib use $DISPLAY.
    d_->dpy = XOpenDisplay(display.isEmpty() ? nullptr : name.constData());
    if (!d_->dpy)
        return;
    // The handler is process-wide and replaces any handler installed before it.
    XSetErrorHandler(ignoreXError);
    Display* dpy = d_->dpy;
    d_->msgType = XInternAtom(dpy, "_GAME_LOBBY_MESSAGE", False);
    d_->netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    d_->utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    d_->netActive = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    // A 1x1 input-only window at -10,-10 that the shown code never maps. override_redirect keeps
    // window managers off it. Its id travels in l[3] of every posted message.
    d_->own = XCreateWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                            CopyFromParent, CWOverrideRedirect, &attrs);
    XStoreName(dpy, d_->own, "cuipingque lobby link");
    // Flushes so the window exists on the server before its id is sent to anyone.
    XFlush(dpy);
    if (watchWithEventLoop) {
        notifier_ = new QSocketNotifier(ConnectionNumber(dpy), QSocketNotifier::Read);
        QObject::connect(notifier_, &QSocketNotifier::activated, [this] { pollEvents(); });
    }
}

X11LobbyLink::~X11LobbyLink()
{
    // The notifier goes before the display closes, so it never watches a closed descriptor.
    delete notifier_;
    if (d_->dpy) {
        if (d_->own)
            XDestroyWindow(d_->dpy, d_->own);
        XCloseDisplay(d_->dpy);
    }
}

bool X11LobbyLink::ok() const { return d_->dpy != nullptr; }

WindowHandle X11LobbyLink::ownWindow() const { return d_->own; }

WindowHandle X11LobbyLink::findWindow(const QString& title)
{
    if (!d_->dpy || title.isEmpty())
        return 0;
    // Searches two levels only: the root's children and their direct children, which covers a
    // window-manager frame around the lobby. XQueryTree lists windows bottom to top, so the lowest
    // match wins.
    for (::Window top : d_->children(DefaultRootWindow(d_->dpy))) {
        if (top == d_->own)
            continue;
        if (d_->title(top) == title)
            return top;
        for (::Window inner : d_->children(top)) {
            if (d_->title(inner) == title)
                return inner;
        }
    }
    return 0;
}

bool X11LobbyLink::post(WindowHandle to, int number, long wParam, long lParam)
{
    if (!d_->dpy || !to)
        return false;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = static_cast<::Window>(to);
    ev.xclient.message_type = d_->msgType;
    ev.xclient.format = 32;
    // For example, post(w, 5, 1, 2) sends l = {5, 1, 2, own window id}.
    ev.xclient.data.l[0] = number;
    ev.xclient.data.l[1] = wParam;
    ev.xclient.data.l[2] = lParam;
    ev.xclient.data.l[3] = static_cast<long>(d_->own);
    // With event mask 0 the event goes only to the client that created the target window. XSync
    // makes any error for that window arrive, and be ignored, before returning.
    const Status s = XSendEvent(d_->dpy, static_cast<::Window>(to), False, 0, &ev);
    XSync(d_->dpy, False);
    return s != 0;
}

void X11LobbyLink::restore(WindowHandle w)
{
    if (!d_->dpy || !w)
        return;
    const ::Window win = static_cast<::Window>(w);
    // Maps and raises the window, then asks an EWMH window manager to activate it. Source 1 marks
    // the request as coming from an application.
    XMapRaised(d_->dpy, win);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = win;
    ev.xclient.message_type = d_->netActive;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 1; // from an application
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d_->dpy, DefaultRootWindow(d_->dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(d_->dpy);
}

void X11LobbyLink::minimize(WindowHandle w)
{
    if (!d_->dpy || !w)
        return;
    // Sends the ICCCM WM_CHANGE_STATE request with IconicState to the root window.
    XIconifyWindow(d_->dpy, static_cast<::Window>(w), DefaultScreen(d_->dpy));
    XFlush(d_->dpy);
}

void X11LobbyLink::pollEvents()
{
    if (!d_->dpy)
        return;
    // One notifier activation can stand for several queued events, so the loop drains them all.
    // Events other than lobby messages are read and dropped.
    while (XPending(d_->dpy) > 0) {
        XEvent ev;
        XNextEvent(d_->dpy, &ev);
        if (ev.type != ClientMessage || ev.xclient.message_type != d_->msgType || ev.xclient.format != 32)
            continue;
        LobbyMessage m;
        m.number = static_cast<int>(ev.xclient.data.l[0]);
        m.wParam = ev.xclient.data.l[1];
        m.lParam = ev.xclient.data.l[2];
        // Goes through unsigned long so the id read from a signed slot is not sign-extended into
        // the 64-bit handle.
        m.sender = static_cast<WindowHandle>(static_cast<unsigned long>(ev.xclient.data.l[3]));
        deliver(m);
    }
}

} // namespace cpq
