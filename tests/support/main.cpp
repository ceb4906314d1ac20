// Test entry: a QApplication around GoogleTest, headless (offscreen) unless the tests run on
// a real X display: suites named `OnScreen…` get a private Xvfb of their own and the xcb
// platform, so the player's input can reach their windows through the X server; suites named
// `OnDesktop…` get the same with a window manager (openbox) on it, as on a player's desktop,
// where the window manager places, stacks and moves the windows.
#include "support/FakePlatform.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib last: its macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace cpq::test {
QString sourceDir()
{
    const char* d = std::getenv("CPQ_SOURCE_DIR");
    return d ? QString::fromLocal8Bit(d) : QStringLiteral(CPQ_TEST_SOURCE_DIR);
}
} // namespace cpq::test

namespace {

enum class XServer { Headless, Bare, Desktop };

// Whether this run wants a display of its own, and a window manager on it: asked for
// outright (CPQ_TEST_XVFB=1, or =wm for the window manager), or every test selected is an
// on-screen one.
XServer wantedServer(int argc, char** argv)
{
    if (const char* v = std::getenv("CPQ_TEST_XVFB"))
        return std::strcmp(v, "wm") == 0 ? XServer::Desktop : std::strcmp(v, "1") == 0 ? XServer::Bare : XServer::Headless;
    XServer server = XServer::Headless;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return XServer::Headless;
        if (std::strncmp(argv[i], "--gtest_filter=OnScreen", 23) == 0)
            server = XServer::Bare;
        if (std::strncmp(argv[i], "--gtest_filter=OnDesktop", 24) == 0)
            server = XServer::Desktop;
    }
    return server;
}

// A program the tests start, ended and waited for with its owner.
struct ChildProcess {
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
};

// A private X server, started before the application connects and ended after it has gone.
class PrivateXvfb {
public:
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        child_.pid = fork();
        if (child_.pid < 0)
            return false;
        if (child_.pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "1280x1024x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
private:
    ChildProcess child_;
};

// Openbox on the private server, with the project's own settings (no key of its own, so
// every key reaches the client), started before the application connects: the start returns
// once the window manager has taken the screen and manages the windows mapped from then on.
class WindowManager {
public:
    bool start()
    {
        child_.pid = fork();
        if (child_.pid < 0)
            return false;
        if (child_.pid == 0) {
            const std::string rc = cpq::test::sourceDir().toStdString() + "/tests/support/openbox.xml";
            // Its messages stay out of the test's output.
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execlp("openbox", "openbox", "--sm-disable", "--config-file", rc.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        Display* d = XOpenDisplay(nullptr);
        if (!d)
            return false;
        bool up = false;
        // Up to 20 s: a loaded machine runs many of these at once.
        for (int i = 0; i < 2000 && !up; ++i) {
            if (waitpid(child_.pid, nullptr, WNOHANG) == child_.pid) {
                child_.pid = -1; // it ended: no window manager
                break;
            }
            up = managing(d);
            if (!up)
                usleep(10000);
        }
        XCloseDisplay(d);
        return up;
    }
private:
    // EWMH: the root names a check window, and that window names itself. Openbox sets both
    // once it holds the screen's substructure redirection.
    static bool managing(Display* d)
    {
        const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        const ::Window root = DefaultRootWindow(d);
        ::Window w = windowProperty(d, root, check);
        return w != 0 && windowProperty(d, w, check) == w;
    }
    static ::Window windowProperty(Display* d, ::Window w, Atom name)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        ::Window value = 0;
        // A window that went away in between leaves an error the default handler would end
        // the program with.
        XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const bool ok = XGetWindowProperty(d, w, name, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                                           &data) == Success;
        XSync(d, False);
        XSetErrorHandler(before);
        if (ok && data && type == XA_WINDOW && format == 32 && count == 1)
            value = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return value;
    }

    ChildProcess child_;
};

} // namespace

int main(int argc, char** argv)
{
    PrivateXvfb xvfb;
    WindowManager wm;
    const XServer server = wantedServer(argc, argv);
    if (server != XServer::Headless) {
        if (!xvfb.start()) {
            std::fprintf(stderr, "tests: Xvfb did not come up\n");
            return 1;
        }
        if (server == XServer::Desktop && !wm.start()) {
            std::fprintf(stderr, "tests: openbox did not take the screen\n");
            return 1;
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    // As the program where its browser panes run: a pane made by a test needs the GL
    // contexts shared.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}
