// Test entry: a QApplication around GoogleTest, headless (offscreen) unless the tests run on
// a real X display: suites named `OnScreen…` get a private Xvfb of their own and the xcb
// platform, so the player's input can reach their windows through the X server; suites named
// `OnDesktop…` get the same with a window manager (openbox) on it, as on a player's desktop,
// where the window manager places, stacks and moves the windows. When the cases selected
// need more than one kind of display, the program runs itself once for each kind, narrowed
// to that kind's cases, and passes only when every run passes.
#include "support/FakePlatform.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// The display a suite's cases need, from its name; the name of an instantiated or typed
// suite is made of parts joined by '/' ("Sizes/OnScreenPlayByHand").
XServer serverFor(const std::string& suite)
{
    XServer server = XServer::Headless;
    for (std::size_t start = 0; start <= suite.size();) {
        std::size_t end = suite.find('/', start);
        if (end == std::string::npos)
            end = suite.size();
        const std::string part = suite.substr(start, end - start);
        if (part.rfind("OnScreen", 0) == 0)
            server = XServer::Bare;
        if (part.rfind("OnDesktop", 0) == 0)
            server = XServer::Desktop;
        start = end + 1;
    }
    return server;
}

// The display asked for outright: CPQ_TEST_XVFB=1 for a private Xvfb, =wm for one with the
// window manager, anything else for none.
bool serverAskedFor(XServer* server)
{
    const char* v = std::getenv("CPQ_TEST_XVFB");
    if (!v)
        return false;
    *server = std::strcmp(v, "wm") == 0 ? XServer::Desktop : std::strcmp(v, "1") == 0 ? XServer::Bare : XServer::Headless;
    return true;
}

const char* askFor(XServer server)
{
    return server == XServer::Desktop ? "wm" : server == XServer::Bare ? "1" : "0";
}

// GoogleTest's filter matching: '*' any run of characters, '?' one character.
bool matches(const char* pattern, const char* name)
{
    for (;; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (matches(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*pattern)
            return !*name;
        if (!*name || (*pattern != '?' && *pattern != *name))
            return false;
    }
}

bool matchesAny(const std::string& patterns, const std::string& name)
{
    for (std::size_t start = 0; start <= patterns.size();) {
        std::size_t end = patterns.find(':', start);
        if (end == std::string::npos)
            end = patterns.size();
        if (end > start && matches(patterns.substr(start, end - start).c_str(), name.c_str()))
            return true;
        start = end + 1;
    }
    return false;
}

// The filter as GoogleTest reads it: positive patterns, then after '-' the negative ones.
struct Filter {
    explicit Filter(const std::string& text)
    {
        const std::size_t dash = text.find('-');
        positive = text.substr(0, dash);
        if (positive.empty())
            positive = "*";
        if (dash != std::string::npos)
            negative = text.substr(dash + 1);
    }
    bool selects(const std::string& name) const { return matchesAny(positive, name) && !matchesAny(negative, name); }
    // The filter with every suite of `suites` left out besides.
    std::string without(const std::vector<std::string>& suites) const
    {
        std::string out = positive + "-" + negative;
        for (const std::string& suite : suites)
            out += (out.back() == '-' ? "" : ":") + suite + ".*";
        return out;
    }
    std::string positive;
    std::string negative;
};

// The kinds of display the selected cases need, in the order they run: headless, bare,
// desktop. Runs after GoogleTest has read its flags and registered every case.
std::vector<XServer> neededServers(const Filter& filter)
{
    bool need[3] = {false, false, false};
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < all.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            if (filter.selects(std::string(suite.name()) + "." + suite.GetTestInfo(j)->name()))
                need[static_cast<int>(serverFor(suite.name()))] = true;
    }
    std::vector<XServer> out;
    for (XServer s : {XServer::Headless, XServer::Bare, XServer::Desktop})
        if (need[static_cast<int>(s)])
            out.push_back(s);
    return out;
}

// The program run again for the cases of one kind of display: the same arguments, the filter
// narrowed to that kind's suites and the display asked for outright. Its exit status.
int runFor(XServer server, const std::vector<std::string>& args, const Filter& filter)
{
    std::vector<std::string> others;
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < all.total_test_suite_count(); ++i)
        if (serverFor(all.GetTestSuite(i)->name()) != server)
            others.push_back(all.GetTestSuite(i)->name());
    std::vector<std::string> line;
    for (const std::string& a : args)
        if (a.rfind("--gtest_filter=", 0) != 0)
            line.push_back(a);
    line.push_back("--gtest_filter=" + filter.without(others));
    std::vector<char*> argv;
    for (std::string& a : line)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        setenv("CPQ_TEST_XVFB", askFor(server), 1);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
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
        // A safety net of a minute: a loaded machine runs many of these at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!up && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(child_.pid, nullptr, WNOHANG) == child_.pid) {
                child_.pid = -1; // it ended: no window manager
                break;
            }
            up = managing(d);
            if (!up)
                usleep(10000);
        }
        XCloseDisplay(d);
        if (up)
            setenv("CPQ_TEST_WM_PID", std::to_string(child_.pid).c_str(), 1);
        return up;
    }
    // Killed outright, as by `kill -9`: it leaves its properties on the root window behind.
    void kill()
    {
        if (child_.pid <= 0)
            return;
        ::kill(child_.pid, SIGKILL);
        while (waitpid(child_.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        child_.pid = -1;
        unsetenv("CPQ_TEST_WM_PID");
    }
    pid_t pid() const { return child_.pid; }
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

// The window manager of this program's desktop, where it has one.
WindowManager* desktopWindowManager = nullptr;

} // namespace

namespace cpq::test {

bool killWindowManager()
{
    if (!desktopWindowManager || desktopWindowManager->pid() <= 0)
        return false;
    desktopWindowManager->kill();
    return true;
}

bool startWindowManager() { return desktopWindowManager && desktopWindowManager->start(); }

} // namespace cpq::test

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    // GoogleTest first: it reads its flags (and GTEST_FILTER) and registers the instantiated
    // cases, so that the selected cases are known before any display is chosen.
    ::testing::InitGoogleTest(&argc, argv);
    XServer server = XServer::Headless;
    if (!serverAskedFor(&server) && !GTEST_FLAG_GET(list_tests)) {
        const Filter filter(GTEST_FLAG_GET(filter));
        const std::vector<XServer> needed = neededServers(filter);
        if (needed.size() > 1) {
            int status = 0;
            for (XServer s : needed)
                status |= runFor(s, args, filter) != 0;
            return status;
        }
        if (!needed.empty())
            server = needed.front();
    }

    PrivateXvfb xvfb;
    WindowManager wm;
    if (server != XServer::Headless) {
        if (!xvfb.start()) {
            std::fprintf(stderr, "tests: Xvfb did not come up\n");
            return 1;
        }
        // A test may hold the window manager still, as a busy machine does (its pid is in
        // CPQ_TEST_WM_PID), or kill it.
        if (server == XServer::Desktop && !wm.start()) {
            std::fprintf(stderr, "tests: openbox did not take the screen\n");
            return 1;
        }
        if (server == XServer::Desktop)
            desktopWindowManager = &wm;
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
        status = RUN_ALL_TESTS();
    }
    return status;
}
