// The real program under Xvfb: what the player sees when it has to end (a message box),
// and the status it ends with. The box is closed from outside, as the player would.
#include "connection/CommandLine.h"
#include "connection/Rings.h"
#include "connection/SocketError.h"

#include "support/FakePlatform.h"
#include "support/Xvfb.h"

#include "TableServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

// Xlib last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status

namespace cpq::test {
namespace {

#ifdef CPQ_PROGRAM
const char* const kProgram = CPQ_PROGRAM;
#else
const char* const kProgram = "";
#endif

// The top-level windows of an X display, read as a window manager would.
class XWindows {
public:
    explicit XWindows(const QString& display) : d_(XOpenDisplay(display.toLocal8Bit().constData()))
    {
        // A window may go away between listing and asking about it: that is no reason to end.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XWindows()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    bool ok() const { return d_ != nullptr; }

    // A shown top-level window titled `title` and narrower than `maxWidth`; 0 when none.
    Window find(const QString& title, int maxWidth)
    {
        Window found = 0;
        walk(DefaultRootWindow(d_), 2, [&](Window w) {
            XWindowAttributes a;
            if (!found && XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable && a.width < maxWidth &&
                titleOf(w) == title)
                found = w;
        });
        return found;
    }

    // Asks the window to close, as its close button does.
    void close(Window w)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, w, False, NoEventMask, &e);
        XFlush(d_);
    }

private:
    template <typename F>
    void walk(Window w, int depth, F&& f)
    {
        Window root = 0, parent = 0, *kids = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d_, w, &root, &parent, &kids, &n))
            return;
        for (unsigned i = 0; i < n; ++i) {
            f(kids[i]);
            if (depth > 1)
                walk(kids[i], depth - 1, f);
        }
        if (kids)
            XFree(kids);
    }
    QString titleOf(Window w)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        QString title;
        if (XGetWindowProperty(d_, w, XInternAtom(d_, "_NET_WM_NAME", False), 0, 1024, False,
                               XInternAtom(d_, "UTF8_STRING", False), &type, &format, &count, &after,
                               &data) == Success &&
            data) {
            title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
            XFree(data);
        }
        return title;
    }

    Display* d_;
};

class ProgramTest : public ::testing::Test {
protected:
    Xvfb xvfb;
    QString display;
    QTemporaryDir runtime; // the program's own runtime folder: its single-instance lock

    void SetUp() override
    {
        if (!Xvfb::available() || QString(kProgram).isEmpty())
            GTEST_SKIP() << "Xvfb or the program is missing";
        ASSERT_TRUE(xvfb.start("1280x1024x24")) << "Xvfb did not come up";
        display = xvfb.display();
    }

    struct Ending {
        bool boxShown = false;
        int status = -1; // -1: still running when the test gave up
    };

    // Runs the program with `line`, waits for a message box titled `title`, closes it and
    // returns how the program ended.
    Ending run(const QString& line, const QString& title)
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(kProgram, {line});
        Ending e;
        if (!program.waitForStarted(5000))
            return e;
        XWindows x(display);
        QDeadlineTimer deadline(20000);
        while (x.ok() && !deadline.hasExpired() && program.state() != QProcess::NotRunning) {
            // Narrower than the table: the box, not the main window of the same title.
            if (Window w = x.find(title, 900)) {
                e.boxShown = true;
                x.close(w);
                break;
            }
            program.waitForFinished(50);
        }
        if (program.waitForFinished(10000) && program.exitStatus() == QProcess::NormalExit)
            e.status = program.exitCode();
        else
            program.kill();
        program.waitForFinished(3000);
        return e;
    }
};

TEST_F(ProgramTest, ABadLobbyLineIsToldAndEndsWithAnErrorStatus)
{
    const QString tail = QStringLiteral("loc$0$$0$$$0$$$0$0$1$/tmp$");
    const struct {
        const char* what;
        QString line;
    } cases[] = {
        {"one field", "abc"},
        {"x$ a hundred times", QString("x$").repeated(100)},
        {"port abc", "me$t$127.0.0.1$abc$" + tail},
        {"port 70000", "me$t$127.0.0.1$70000$" + tail},
        {"spectator id abc", "me$t$127.0.0.1$5000$loc$abc"},
        {"a 100 KB ticket", "me$" + QString(100 * 1024, 'k') + "$127.0.0.1$5000$" + tail},
    };
    for (const auto& k : cases) {
        const Ending e = run(k.line, StartupWarningTitle);
        EXPECT_TRUE(e.boxShown) << k.what;
        EXPECT_EQ(e.status, ExitOnError) << k.what;
    }
}

TEST_F(ProgramTest, AFloodThatOverflowsTheReceiveRingIsToldAndEndsWithAnErrorStatus)
{
    // After the login reply, more blocks in one go than the receive ring holds.
    QString script = "accept timeout=20000\nexpect 18 timeout=20000\nsend 18 v=0,8,0,1\npause 500\ngroup\n";
    for (int i = 0; i < 600; ++i)
        script += "send 76\n";
    script += "flush\npause 60000\n";
    std::vector<tableserver::Step> steps;
    QString error;
    ASSERT_TRUE(tableserver::parseScript(script, steps, error)) << error.toStdString();
    tableserver::TableServer server(std::move(steps));
    ASSERT_TRUE(server.start());
    // The goods catalogue that start-up requires, in a folder of its own.
    QTemporaryDir goods;
    ASSERT_TRUE(QDir(goods.path()).mkpath("site1"));
    ASSERT_TRUE(QFile::copy(sourceDir() + "/tools/demo/goods/site1/iteminfo.xml", goods.path() + "/site1/iteminfo.xml"));
    const QString line = QString("me$t$127.0.0.1$%1$loc$0$$0$$$0$$$0$0$1$%2$").arg(server.port()).arg(goods.path());
    const Ending e = run(line, ProgramTitle);
    EXPECT_TRUE(e.boxShown);
    EXPECT_EQ(e.status, ExitOnError);
}

} // namespace
} // namespace cpq::test
