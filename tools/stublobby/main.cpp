// A stand-in for the lobby program: one X11 top-level window with a given title.
//
//   stublobby [title]          (default title: 栎舟山庄)
//
// Prints "ready 0x<window>" once the window exists, then one line per lobby message it
// receives: "recv 0x<number> <wParam> <lParam> from 0x<sender>", and "mapped"/"unmapped"
// when its window is restored or minimised. Lines on stdin send messages to the client
// (the sender of the last message received, or the window set with "target"):
//
//   connect | close | quit | busy | <number> [wParam lParam]    send one message
//   target 0x<window>                                            choose the receiver
//   exit                                                         end the stub
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/select.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// strtol with base 0 accepts decimal, "0x" hex and leading-zero octal, so "0x16" gives 22 with ok
// true; ok is true only when the string is non-empty and fully consumed, so "12abc" gives ok
// false.
long parseNumber(const std::string& s, bool& ok)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 0);
    ok = end && *end == '\0' && !s.empty();
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string title = argc > 1 ? argv[1] : "栎舟山庄";
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "stublobby: cannot open the display\n");
        return 1;
    }
    // Interning with False creates the atom if it is missing; the client must use the same
    // message-type name for the two sides to recognise each other's ClientMessages.
    const Atom msgType = XInternAtom(dpy, "_GAME_LOBBY_MESSAGE", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    const Atom netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const int screen = DefaultScreen(dpy);
    const Window win = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, 320, 200, 0,
                                           BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    const auto* t = reinterpret_cast<const unsigned char*>(title.data());
    // The title is written as UTF-8 to both _NET_WM_NAME and WM_NAME, so a client that finds the
    // window by either property sees the same name.
    XChangeProperty(dpy, win, netWmName, utf8, 8, PropModeReplace, t, static_cast<int>(title.size()));
    XChangeProperty(dpy, win, XA_WM_NAME, utf8, 8, PropModeReplace, t, static_cast<int>(title.size()));
    // StructureNotifyMask yields the MapNotify and UnmapNotify events behind "mapped" and
    // "unmapped"; ClientMessages sent to the window arrive without any mask.
    XSelectInput(dpy, win, StructureNotifyMask);
    XMapWindow(dpy, win);
    // Syncing before printing "ready" makes sure the window exists on the server before its id is
    // handed out.
    XSync(dpy, False);
    std::printf("ready 0x%lx\n", win);
    std::fflush(stdout);

    // Zero means no receiver yet; it is set by the first lobby message or by "target".
    Window client = 0;
    const int xfd = ConnectionNumber(dpy);
    std::string inbuf;
    for (;;) {
        // Xlib may already hold events read from the socket, and select would not report those, so
        // the queue is drained before blocking.
        while (XPending(dpy) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            // The four longs carry the number, wParam, lParam and the sender's window; the sender
            // becomes the receiver of later lines.
            if (ev.type == ClientMessage && ev.xclient.message_type == msgType && ev.xclient.format == 32) {
                client = static_cast<Window>(ev.xclient.data.l[3]);
                std::printf("recv 0x%lx %ld %ld from 0x%lx\n", ev.xclient.data.l[0], ev.xclient.data.l[1],
                            ev.xclient.data.l[2], client);
            } else if (ev.type == MapNotify) {
                std::printf("mapped\n");
            } else if (ev.type == UnmapNotify) {
                std::printf("unmapped\n");
            }
            std::fflush(stdout);
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(xfd, &fds);
        FD_SET(STDIN_FILENO, &fds);
        // The select call has no timeout, so the loop sleeps until X traffic or stdin arrives; a
        // select error ends the stub.
        if (select(std::max(xfd, STDIN_FILENO) + 1, &fds, nullptr, nullptr, nullptr) < 0)
            break;
        if (!FD_ISSET(STDIN_FILENO, &fds))
            continue;
        char buf[512];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        // End of input or a read error ends the stub.
        if (n <= 0)
            break;
        inbuf.append(buf, static_cast<size_t>(n));
        size_t nl;
        // Input is buffered until a newline; each complete line is handled, and a partial tail
        // waits for the next read.
        while ((nl = inbuf.find('\n')) != std::string::npos) {
            std::istringstream line(inbuf.substr(0, nl));
            inbuf.erase(0, nl + 1);
            std::string word;
            if (!(line >> word))
                continue;
            if (word == "exit") {
                XCloseDisplay(dpy);
                return 0;
            }
            bool ok = true;
            if (word == "target") {
                std::string w;
                line >> w;
                client = static_cast<Window>(parseNumber(w, ok));
                std::printf(ok ? "target 0x%lx\n" : "bad target\n", client);
                std::fflush(stdout);
                continue;
            }
            // For example, "close 5" sends 0x303 with wParam 5 and lParam 0; any other word must
            // parse as a number.
            long number = word == "connect" ? 0x16
                          : word == "close" ? 0x303
                          : word == "quit"  ? 0x400
                          : word == "busy"  ? 0x465
                                            : parseNumber(word, ok);
            long wp = 0, lp = 0;
            std::string a, b;
            if (line >> a)
                wp = parseNumber(a, ok);
            if (line >> b)
                lp = parseNumber(b, ok);
            if (!ok || !client) {
                std::printf(client ? "bad message\n" : "no client yet\n");
                std::fflush(stdout);
                continue;
            }
            // The event is zero-initialised, and l[3] carries this window so the client can answer
            // it, mirroring what the receive branch reads.
            XEvent ev{};
            ev.xclient.type = ClientMessage;
            ev.xclient.window = client;
            ev.xclient.message_type = msgType;
            ev.xclient.format = 32;
            ev.xclient.data.l[0] = number;
            ev.xclient.data.l[1] = wp;
            ev.xclient.data.l[2] = lp;
            ev.xclient.data.l[3] = static_cast<long>(win);
            // With an empty event mask and no propagation, the event goes to the client that
            // created the target window.
            XSendEvent(dpy, client, False, 0, &ev);
            XSync(dpy, False);
            std::printf("sent 0x%lx to 0x%lx\n", number, client);
            std::fflush(stdout);
        }
    }
    XCloseDisplay(dpy);
    return 0;
}
