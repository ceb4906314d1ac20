// The real program under Xvfb: what the player sees when it has to end (a message box),
// the status it ends with, what the lobby gets, and the single-instance lock it leaves. A
// box is closed from outside, as the player would. Every wait is on the program's own
// events (a window appearing, the process ending, a line of the stub lobby) and bounded
// generously: these tests run beside the whole suite on a loaded machine.
#include "app/Startup.h"
#include "connection/CommandLine.h"
#include "connection/Rings.h"
#include "connection/SocketError.h"

#include "support/FakePlatform.h"
#include "support/HttpResponder.h"
#include "support/OversizedPictures.h"
#include "support/Xvfb.h"

#include "TableServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Xlib last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

#ifdef CPQ_STUBLOBBY
const char* const kStubLobby = CPQ_STUBLOBBY;
#else
const char* const kStubLobby = "";
#endif

// Bounds that a machine running the whole suite in parallel meets; a wait ends as soon as
// what it waits for happens.
constexpr int kStartMs = 60000;  // the process is running
constexpr int kWindowMs = 120000; // a window of the program appears
constexpr int kEndMs = 60000;    // the process has ended after its last window

// The top-level windows of an X display, read as a window manager would, and the requests
// a window manager gets on the root window (to iconify or to activate a window).
class XWindows {
public:
    explicit XWindows(const QString& display) : d_(XOpenDisplay(display.toLocal8Bit().constData()))
    {
        // A window may go away between listing and asking about it: that is no reason to end.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        if (d_) {
            XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
            XFlush(d_);
        }
    }
    ~XWindows()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    bool ok() const { return d_ != nullptr; }

    // A shown top-level window titled `title` (any title when it is empty) whose width is in
    // [minWidth, maxWidth); 0 when none.
    Window find(const QString& title, int minWidth, int maxWidth)
    {
        Window found = 0;
        walk(DefaultRootWindow(d_), 2, [&](Window w) {
            XWindowAttributes a;
            if (!found && XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable && a.width >= minWidth &&
                a.width < maxWidth && (title.isEmpty() || titleOf(w) == title))
                found = w;
        });
        return found;
    }

    // How many shown top-level windows are titled `title` and narrower than `maxWidth`.
    int shownCount(const QString& title, int maxWidth)
    {
        int n = 0;
        walk(DefaultRootWindow(d_), 2, [&](Window w) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable && a.width < maxWidth &&
                titleOf(w) == title)
                ++n;
        });
        return n;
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

    void unmap(Window w)
    {
        XUnmapWindow(d_, w);
        XSync(d_, False);
    }

    // Reads the requests that reached the root window so far.
    void readRequests()
    {
        const Atom changeState = XInternAtom(d_, "WM_CHANGE_STATE", False);
        const Atom active = XInternAtom(d_, "_NET_ACTIVE_WINDOW", False);
        while (XPending(d_) > 0) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type != ClientMessage)
                continue;
            if (e.xclient.message_type == changeState && e.xclient.data.l[0] == IconicState)
                iconified.push_back(e.xclient.window);
            else if (e.xclient.message_type == active)
                activated.push_back(e.xclient.window);
        }
    }
    int count(const std::vector<Window>& v, Window w) const { return int(std::count(v.begin(), v.end(), w)); }

    std::vector<Window> iconified; // minimise requests (ICCCM WM_CHANGE_STATE, IconicState)
    std::vector<Window> activated; // restore requests (_NET_ACTIVE_WINDOW)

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

// The stub lobby: a window with a title that prints the lobby messages it receives.
class StubLobby {
public:
    ~StubLobby()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(3000);
        }
    }
    bool start(const QString& display, const QString& title)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p_.setProcessEnvironment(env);
        p_.start(kStubLobby, {title});
        if (!p_.waitForStarted(kStartMs))
            return false;
        QDeadlineTimer deadline(kStartMs);
        while (!deadline.hasExpired()) {
            read(100);
            for (const QString& l : lines_)
                if (l.startsWith("ready ")) {
                    window = l.section(' ', 1).toULong(nullptr, 16);
                    return window != 0;
                }
        }
        return false;
    }
    // The messages received so far with that number.
    int received(int number)
    {
        read(0);
        const QString prefix = QStringLiteral("recv 0x%1 ").arg(number, 0, 16);
        return int(std::count_if(lines_.begin(), lines_.end(), [&](const QString& l) { return l.startsWith(prefix); }));
    }
    Window window = 0;

private:
    void read(int ms)
    {
        p_.waitForReadyRead(ms);
        while (p_.canReadLine())
            lines_ << QString::fromUtf8(p_.readLine()).trimmed();
    }
    QProcess p_;
    QStringList lines_;
};

// Login blocks the server has received.
int logins(const tableserver::TableServer& s)
{
    const std::vector<int> all = s.commands();
    return int(std::count(all.begin(), all.end(), 18));
}

// Waits until `done`, within the bound for a window.
bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(kWindowMs);
    while (!done() && !deadline.hasExpired())
        QThread::msleep(20);
    return done();
}

// A script for the table server.
std::unique_ptr<tableserver::TableServer> startServer(const QString& script)
{
    std::vector<tableserver::Step> steps;
    QString error;
    EXPECT_TRUE(tableserver::parseScript(script, steps, error)) << error.toStdString();
    auto s = std::make_unique<tableserver::TableServer>(std::move(steps));
    EXPECT_TRUE(s->start());
    return s;
}

class ProgramTest : public ::testing::Test {
protected:
    Xvfb xvfb;
    QString display;
    QTemporaryDir runtime; // the program's own runtime folder: its single-instance lock
    QTemporaryDir goods;   // the goods catalogue that a player's start-up requires

    void SetUp() override
    {
        if (!Xvfb::available() || QString(kProgram).isEmpty())
            GTEST_SKIP() << "Xvfb or the program is missing";
        ASSERT_TRUE(xvfb.start("1280x1024x24")) << "Xvfb did not come up";
        display = xvfb.display();
        ASSERT_TRUE(QDir(goods.path()).mkpath("site1"));
        ASSERT_TRUE(QFile::copy(sourceDir() + "/tools/demo/goods/site1/iteminfo.xml", goods.path() + "/site1/iteminfo.xml"));
    }

    // A player's line: the server, the proxy mode, the title flag and the lobby's title.
    QString playerLine(const QString& host, int port, const QString& flag = "0", const QString& lobbyTitle = {})
    {
        return QStringLiteral("雀友$t$%1$%2$loc$0$$0$$$%3$%4$$0$0$1$%5$")
            .arg(host)
            .arg(port)
            .arg(flag, lobbyTitle, goods.path());
    }
    // A player's line to the table server on `port` of 127.0.0.1 with its ticket and the
    // proxy's user name and password.
    QString lineWith(int port, const QString& ticket, const QString& user, const QString& password)
    {
        return QStringLiteral("雀友$%1$127.0.0.1$%2$loc$0$$0$%3$%4$0$$$0$0$1$%5$")
            .arg(ticket)
            .arg(port)
            .arg(user, password, goods.path());
    }
    QString lockPath() const { return runtime.path() + "/cuipingque.lock"; }

    // Starts `executable` (the program, or a link to it elsewhere) with `line`, through
    // `wrapper` when given (a command that runs the program: its arguments follow the
    // wrapper's).
    bool launch(QProcess& program, const QString& line, const QStringList& wrapper = {},
                const QString& executable = kProgram)
    {
        prepare(program);
        if (wrapper.isEmpty())
            program.start(executable, {line});
        else
            program.start(wrapper.front(), wrapper.mid(1) + QStringList{executable, line});
        return program.waitForStarted(kStartMs);
    }

    // The program's surroundings: the test's display, its runtime folder, no sound card.
    void prepare(QProcess& program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }

    // Waits until `found` gives a window, the program ends or the bound passes.
    static Window waitForWindow(QProcess& program, const std::function<Window()>& found, int ms = kWindowMs)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired() && program.state() != QProcess::NotRunning) {
            if (const Window w = found())
                return w;
            program.waitForFinished(50);
        }
        return found();
    }

    // The exit status, -1 when the program did not end by itself (it is killed then).
    static int status(QProcess& program, int ms = kEndMs)
    {
        int s = -1;
        if (program.waitForFinished(ms) && program.exitStatus() == QProcess::NormalExit)
            s = program.exitCode();
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(3000);
        }
        return s;
    }

    struct Ending {
        bool boxShown = false;
        int status = -1; // -1: still running when the test gave up
    };

    // Runs the program with `line`, waits for a message box titled `title`, closes it and
    // returns how the program ended.
    Ending run(const QString& line, const QString& title, const QStringList& wrapper = {})
    {
        QProcess program;
        Ending e;
        if (!launch(program, line, wrapper))
            return e;
        XWindows x(display);
        // Narrower than the table: the box, not the main window of the same title.
        const Window box = waitForWindow(program, [&] { return x.ok() ? x.find(title, 0, 900) : 0; });
        if (box) {
            e.boxShown = true;
            x.close(box);
        }
        e.status = status(program);
        return e;
    }

    // The table's main window: the only window of the display as wide as the table.
    static Window mainWindow(XWindows& x) { return x.find({}, 900, 100000); }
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
        // With a catalogue: only the mode is wrong.
        {"proxy mode 3", QString("me$t$127.0.0.1$5000$loc$3$$0$$$0$$$0$0$1$%1$").arg(goods.path())},
    };
    for (const auto& k : cases) {
        const Ending e = run(k.line, StartupWarningTitle);
        EXPECT_TRUE(e.boxShown) << k.what;
        EXPECT_EQ(e.status, ExitOnError) << k.what;
    }
}

// A bad field after the lobby's title: the lobby window that the line names is restored.
TEST_F(ProgramTest, ABadLobbyLineRestoresTheLobbyItNames)
{
    StubLobby lobby;
    if (QString(kStubLobby).isEmpty())
        GTEST_SKIP() << "the stub lobby is missing";
    ASSERT_TRUE(lobby.start(display, "旧大厅"));
    XWindows x(display);
    ASSERT_TRUE(x.ok());
    x.unmap(lobby.window); // as the lobby is while its table runs
    QString line = playerLine("127.0.0.1", 5000, "1", "旧大厅");
    line.replace("$0$0$1$", "$x$0$1$"); // the plug-in switch
    const Ending e = run(line, StartupWarningTitle);
    EXPECT_TRUE(e.boxShown);
    EXPECT_EQ(e.status, ExitOnError);
    x.readRequests();
    EXPECT_EQ(x.count(x.activated, lobby.window), 1);
}

// A server that cannot be found, in all the ways a host can fail to resolve: the player is
// told, the lobby restored, and the end reports the failure; the client does not go on
// telling the lobby that its login is due.
TEST_F(ProgramTest, AServerThatCannotBeFoundIsToldAndEndsWithAnErrorStatus)
{
    if (QString(kStubLobby).isEmpty())
        GTEST_SKIP() << "the stub lobby is missing";
    for (const QString host : {QString(), QStringLiteral("no-such-host.invalid"), QString(100 * 1024, 'h')}) {
        SCOPED_TRACE(host.left(30).toStdString());
        StubLobby lobby;
        ASSERT_TRUE(lobby.start(display, DefaultLobbyTitle));
        XWindows x(display);
        ASSERT_TRUE(x.ok());
        const Ending e = run(playerLine(host, 5000), SocketErrorTitle);
        EXPECT_TRUE(e.boxShown);
        EXPECT_EQ(e.status, ExitOnError);
        x.readRequests();
        EXPECT_GE(x.count(x.activated, lobby.window), 1) << "the lobby is restored";
        EXPECT_LT(lobby.received(0x16), 20) << "no endless login-due messages";
    }
}

// A login the server refuses: the lobby is told and restored, and the end is a failure.
TEST_F(ProgramTest, ARefusedLoginEndsWithAnErrorStatus)
{
    if (QString(kStubLobby).isEmpty())
        GTEST_SKIP() << "the stub lobby is missing";
    StubLobby lobby;
    ASSERT_TRUE(lobby.start(display, DefaultLobbyTitle));
    auto server = startServer("accept timeout=120000\nexpect 18 timeout=120000\nsend 18 v=0,8,0,0\npause 120000\n");
    XWindows x(display);
    ASSERT_TRUE(x.ok());
    QProcess program;
    ASSERT_TRUE(launch(program, playerLine("127.0.0.1", server->port())));
    EXPECT_EQ(status(program, kWindowMs), ExitOnError);
    x.readRequests();
    EXPECT_GE(x.count(x.activated, lobby.window), 1) << "the lobby is restored";
    EXPECT_GE(lobby.received(0x16), 1) << "the lobby is told";
}

// The lobby passes a title of its own that names no window, without the flag that makes
// the client use it: the client starts, minimises the lobby it goes by, and plays on.
TEST_F(ProgramTest, AStaleLobbyTitleWithoutItsFlagDoesNotEndTheStart)
{
    if (QString(kStubLobby).isEmpty())
        GTEST_SKIP() << "the stub lobby is missing";
    StubLobby lobby;
    ASSERT_TRUE(lobby.start(display, DefaultLobbyTitle));
    auto server = startServer("accept timeout=120000\nexpect 18 timeout=120000\npause 120000\n");
    XWindows x(display);
    ASSERT_TRUE(x.ok());
    QProcess program;
    ASSERT_TRUE(launch(program, playerLine("127.0.0.1", server->port(), "0", "旧大厅")));
    const Window table = waitForWindow(program, [&] { return mainWindow(x); });
    ASSERT_TRUE(table) << "the start ended before its window was seen";
    // The login block reaches the server: the client runs.
    EXPECT_TRUE(server->waitForBlock(18, kWindowMs));
    x.readRequests();
    EXPECT_EQ(x.count(x.iconified, lobby.window), 1) << "the lobby it goes by is minimised";
    x.close(table);
    EXPECT_EQ(status(program), 0);
}

// The runtime folder is read-only: the lock cannot be written, which is no second
// instance. The folder is made read-only for the program alone (a mount of its own).
TEST_F(ProgramTest, ARuntimeFolderThatCannotBeWrittenIsToldAndEndsWithAnErrorStatus)
{
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "unshare is missing";
    QStringList wrapper{unshare, "--mount"};
    if (::geteuid() != 0)
        wrapper << "--map-root-user";
    // 97: the folder could not be made read-only here; the test cannot run.
    wrapper << "sh" << "-c" << R"(mount --bind -o ro "$0" "$0" || exit 97; exec "$@")" << runtime.path();
    const Ending e = run(playerLine("127.0.0.1", 5000), StartupWarningTitle, wrapper);
    if (e.status == 97)
        GTEST_SKIP() << "no read-only mount possible here";
    EXPECT_TRUE(e.boxShown);
    EXPECT_EQ(e.status, ExitOnError) << "not taken for a second instance";
    EXPECT_FALSE(QFile::exists(lockPath()));
}

// Asked to end by a signal, the client gives its lock back; a client that is killed
// leaves it behind, and the next one takes it over.
TEST_F(ProgramTest, ASignalEndGivesTheLockBackAndAKilledClientsLockIsTakenOver)
{
    auto server = startServer("accept timeout=120000\nexpect 18 timeout=120000\n"
                              "accept timeout=120000\nexpect 18 timeout=120000\n"
                              "accept timeout=120000\nexpect 18 timeout=120000\n"
                              "accept timeout=120000\nexpect 18 timeout=120000\npause 120000\n");
    const QString line = playerLine("127.0.0.1", server->port());
    XWindows x(display);
    ASSERT_TRUE(x.ok());
    int logins0 = 0;
    for (const int sig : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(sig);
        QProcess program;
        ASSERT_TRUE(launch(program, line));
        ASSERT_TRUE(waitForWindow(program, [&] { return mainWindow(x); })) << "the client did not start";
        ASSERT_TRUE(QFile::exists(lockPath()));
        // Its login has reached the server: the next client's connection is the next one.
        ASSERT_TRUE(waitFor([&] { return logins(*server) == logins0 + 1; }));
        ++logins0;
        ::kill(pid_t(program.processId()), sig);
        ASSERT_TRUE(program.waitForFinished(kEndMs));
        if (sig == SIGKILL) {
            EXPECT_TRUE(QFile::exists(lockPath())) << "nothing runs at a kill";
        } else {
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 0);
            EXPECT_FALSE(QFile::exists(lockPath())) << "the lock is given back";
        }
    }
    // After the kill: the next client starts (its table shows) and ends cleanly.
    QProcess program;
    ASSERT_TRUE(launch(program, line));
    const Window table = waitForWindow(program, [&] { return mainWindow(x); });
    ASSERT_TRUE(table) << "the stale lock was not taken over";
    x.close(table);
    EXPECT_EQ(status(program), 0);
    EXPECT_FALSE(QFile::exists(lockPath()));
}

// Asked to end by a signal while an error's box waits for its OK: the end is still the
// error's, as the OK's would be.
TEST_F(ProgramTest, ASignalWhileAnErrorsBoxIsUpEndsWithTheErrorStatus)
{
    const struct {
        const char* what;
        QString line;
        QString title;
    } cases[] = {
        {"a bad lobby line", "me$t$127.0.0.1$abc$loc$0$$0$$$0$$$0$0$1$/tmp$", StartupWarningTitle},
        {"a server that cannot be found", playerLine(QString(), 5000), SocketErrorTitle},
    };
    XWindows x(display);
    ASSERT_TRUE(x.ok());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        QProcess program;
        ASSERT_TRUE(launch(program, k.line));
        ASSERT_TRUE(waitForWindow(program, [&] { return x.find(k.title, 0, 900); })) << "no box";
        ::kill(pid_t(program.processId()), SIGTERM);
        EXPECT_EQ(status(program), ExitOnError);
        EXPECT_FALSE(QFile::exists(lockPath())) << "the lock is given back";
    }
}

TEST_F(ProgramTest, ABrokenGoodsSetUpIsToldAndEndsWithAnErrorStatus)
{
    QTemporaryDir sites;
    const auto catalogue = [&sites](const char* site, const QByteArray& xml) {
        QDir(sites.path()).mkpath(QString(site) + "/site1");
        QDir(sites.path()).mkpath(QString(site) + "/res");
        QFile f(sites.path() + "/" + site + "/site1/iteminfo.xml");
        f.open(QIODevice::WriteOnly);
        f.write(xml);
        return sites.path() + "/" + site;
    };
    const QByteArray head = "<?xml version=\"1.0\"?><root><download res=\"http://127.0.0.1:9/\"/>";
    const auto items = [&head](const char* n) {
        return head + "<item n=\"" + n + "\"><i1 id=\"1\" na=\"a\" des=\"d\" un=\"u\" sid1=\"s\" qlt=\"1\" "
                      "exchange=\"0\" price1=\"1\"/></item></root>";
    };
    QFile aFile(sites.path() + "/a-file");
    aFile.open(QIODevice::WriteOnly);
    aFile.close();
    const struct {
        const char* what;
        QString folder;
    } cases[] = {
        {"item n -1", catalogue("minus", items("-1"))},
        {"item n 99999999", catalogue("huge", items("99999999"))},
        {"item n naming missing entries", catalogue("missing", items("3"))},
        {"200,000 nested elements",
         catalogue("deep", head + QByteArray("<x>").repeated(200000) + QByteArray("</x>").repeated(200000) + "</root>")},
        {"larger than any catalogue",
         catalogue("large", items("1") + "<!--" + QByteArray(3 * 1024 * 1024, 'x') + "-->")},
        {"a goods folder that is missing", sites.path() + "/nowhere"},
        {"a goods folder that is a file", aFile.fileName()},
        {"an empty goods folder field", ""},
    };
    for (const auto& k : cases) {
        const QString line = QString("me$t$127.0.0.1$1$loc$0$$0$$$0$$$0$0$1$%1$").arg(k.folder);
        const Ending e = run(line, StartupWarningTitle);
        EXPECT_TRUE(e.boxShown) << k.what;
        EXPECT_EQ(e.status, ExitOnError) << k.what;
    }
}

TEST_F(ProgramTest, AFloodThatOverflowsTheReceiveRingIsToldAndEndsWithAnErrorStatus)
{
    // After the login reply, more blocks in one go than the receive ring holds.
    QString script = "accept timeout=120000\nexpect 18 timeout=120000\nsend 18 v=0,8,0,1\npause 500\ngroup\n";
    for (int i = 0; i < 600; ++i)
        script += "send 76\n";
    script += "flush\npause 120000\n";
    auto server = startServer(script);
    const Ending e = run(playerLine("127.0.0.1", server->port()), ProgramTitle);
    EXPECT_TRUE(e.boxShown);
    EXPECT_EQ(e.status, ExitOnError);
}

TEST_F(ProgramTest, WhenTheServerIsGoneForGoodOneBoxIsShownAndItsOkEndsWithAnErrorStatus)
{
    if (QString(kStubLobby).isEmpty())
        GTEST_SKIP() << "the stub lobby is missing";
    // The server accepts the login, closes the link, and then no one listens any more: the
    // silent reconnect's first attempt is refused.
    auto server = startServer("accept timeout=120000\nexpect 18 timeout=120000\nsend 18 v=0,8,0,1\n"
                              "pause 500\nclose\npause 60000\n");
    const int closed = 5; // the step after the close
    // The lobby's window, titled as the line's default title says.
    StubLobby lobby;
    ASSERT_TRUE(lobby.start(display, DefaultLobbyTitle));
    QProcess program;
    ASSERT_TRUE(launch(program, playerLine("127.0.0.1", server->port())));
    XWindows x(display);
    ASSERT_TRUE(x.ok());

    QDeadlineTimer deadline(kWindowMs);
    while (server->currentStep() < closed && !deadline.hasExpired() && program.state() != QProcess::NotRunning)
        program.waitForFinished(50);
    ASSERT_EQ(server->currentStep(), closed) << server->failure().toStdString();
    server.reset();

    const Window box = waitForWindow(program, [&] { return x.find(SocketErrorTitle, 0, 900); });
    ASSERT_NE(box, Window(0)) << "no box";
    // Three attempts' time while the box waits for its OK: still one box.
    QDeadlineTimer waiting(10000);
    int most = 0;
    while (!waiting.hasExpired() && program.state() != QProcess::NotRunning) {
        most = std::max(most, x.shownCount(SocketErrorTitle, 900));
        program.waitForFinished(100);
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(program.state(), QProcess::Running);
    x.close(box);
    EXPECT_EQ(status(program), ExitOnError);
}

// The peak of the process's resident memory in KiB (VmHWM), -1 when it cannot be read.
qint64 peakMemoryKiB(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : status.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A goods picture that is an icon file holding a PNG of 5,600 x 5,600 pixels (10 KB on
// the wire, 125 MB decoded), and after it a picture as goods pictures are: the icon is
// neither decoded nor stored, and the client stays small; the next picture comes as usual.
TEST_F(ProgramTest, AnIconFileHoldingAHugePictureIsNeitherDecodedNorStored)
{
    HttpResponder web;
    web.route("/p/icon.gif", 200, iconHolding(whitePng(5600, 5600, true)));
    QImage small(48, 48, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    web.route("/p/fine.gif", 200, png);
    QTemporaryDir base;
    ASSERT_TRUE(QDir(base.path()).mkpath("site1"));
    QFile catalogue(base.path() + "/site1/iteminfo.xml");
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
    const QString item = R"(<i%1 id="%1" na="a" des="d" un="u" sid1="%2" qlt="1" exchange="0" price1="1"/>)";
    catalogue.write(QString(R"(<?xml version="1.0"?><root><download res="%1"/><item n="2">%2%3</item></root>)")
                        .arg(web.url("/p/"), item.arg(1).arg("icon"), item.arg(2).arg("fine"))
                        .toUtf8());
    catalogue.close();

    auto server = startServer("accept timeout=120000\nexpect 18 timeout=120000\npause 120000\n");
    QProcess program;
    ASSERT_TRUE(launch(program, QString("me$t$127.0.0.1$%1$loc$0$$0$$$0$$$0$0$1$%2$").arg(server->port()).arg(base.path())));
    const QString fine = base.path() + "/res/fine.gif";
    QDeadlineTimer deadline(kWindowMs);
    while (!QFile::exists(fine) && !deadline.hasExpired() && program.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(QFile::exists(fine)) << "the picture after the icon did not come";
    EXPECT_EQ(web.requests, (QStringList{"/p/icon.gif", "/p/fine.gif"}));
    EXPECT_FALSE(QFile::exists(base.path() + "/res/icon.gif"));
    const qint64 peak = peakMemoryKiB(program.processId());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 60 * 1024) << "KiB at the most";
    std::printf("the client's resident memory peaked at %lld KiB\n", peak);
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(5000);
}

// The program in a folder of its own, whose files are the test's: a hard link to it, or a
// copy where the folder lies on another file system. Empty when neither can be made.
QString programIn(const QString& folder)
{
    const QString linked = folder + "/cuipingque";
    if (::link(kProgram, QFile::encodeName(linked).constData()) == 0 || QFile::copy(kProgram, linked))
        return linked;
    return {};
}

TEST_F(ProgramTest, FilesBesideTheProgramThatAreNoRegularFilesDoNotHoldItUp)
{
    // Each of these, a FIFO, would hold the program in open() until a writer came: the jade
    // task file before the login block, the phrases when the login is accepted.
    QTemporaryDir folder;
    const QString program = programIn(folder.path());
    ASSERT_FALSE(program.isEmpty());
    for (const char* name : {"jadetask.xml", "rule.ini", "userinfo.ini", "chat.ini", "chatp.ini", "info.dv"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path() + "/" + name).constData(), 0600), 0) << name;
    auto server = startServer("accept timeout=120000\nexpect 18 timeout=120000\nsend 18 v=0,8,0,1\n"
                              "expect 24 timeout=120000\n");
    QProcess client;
    ASSERT_TRUE(launch(client, playerLine("127.0.0.1", server->port()), {}, program));
    EXPECT_TRUE(server->waitFinished(kWindowMs));
    EXPECT_EQ(server->failure().toStdString(), "") << "the login block, and a keep-alive after the login";
    EXPECT_FALSE(client.waitForFinished(0)) << "still running";
    client.kill();
    client.waitForFinished(5000);
}

// What every local user reads of the client in the process list, read over and over from
// the moment the process exists until its login has reached the server. The strings stand
// there from the moment the system has made the process, while it loads the program's
// libraries, which no program can shorten; from the moment the program's own code runs
// (its first thread of its own has started) neither the ticket nor the proxy's password
// shows, and nothing else of the lobby's line once it is running.
TEST_F(ProgramTest, TheTicketAndTheProxyPasswordNeverShowWhileTheProgramRuns)
{
    auto server = startServer("accept timeout=120000\nexpect 18 timeout=120000\npause 30000\n");
    const QString ticket = "Tk7f3a9c", password = "Pw51e0b2";
    QProcess client;
    std::atomic<qint64> pid{0};
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0}, shownWhileRunning{0};
    std::atomic<qint64> firstSeenUs{-1}, lastShownUs{-1};
    std::thread poller([&] {
        QByteArray folder;
        QElapsedTimer clock;
        clock.start();
        while (!stop) {
            if (folder.isEmpty()) {
                if (const qint64 p = pid)
                    folder = QByteArray("/proc/") + QByteArray::number(p);
                continue;
            }
            // The threads first, then the line: a line read after a second thread was seen
            // was read after the program's own code had run.
            int threads = 0;
            if (DIR* d = ::opendir((folder + "/task").constData())) {
                while (const dirent* t = ::readdir(d))
                    threads += t->d_name[0] != '.';
                ::closedir(d);
            }
            const int fd = ::open((folder + "/cmdline").constData(), O_RDONLY);
            if (fd < 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            ::close(fd);
            const QByteArray seen(buf, int(std::max<ssize_t>(n, 0)));
            ++reads;
            if (firstSeenUs < 0 && seen.startsWith(QFile::encodeName(kProgram)))
                firstSeenUs = clock.nsecsElapsed() / 1000;
            if (seen.contains(ticket.toLatin1()) || seen.contains(password.toLatin1())) {
                lastShownUs = clock.nsecsElapsed() / 1000;
                shownWhileRunning += threads > 1;
            }
        }
    });
    prepare(client);
    // The number is known as soon as the process is made, before the program is loaded.
    client.start(kProgram, {lineWith(server->port(), ticket, "proxyuser", password)});
    pid = client.processId();
    const bool started = client.waitForStarted(kStartMs);
    QByteArray login;
    const bool loggedIn = started && server->waitForBlock(18, kWindowMs, &login);
    stop = true;
    poller.join();
    ASSERT_TRUE(loggedIn) << server->failure().toStdString();
    EXPECT_EQ(login.mid(32, ticket.size()), ticket.toLatin1()) << "the login block still carries the ticket";
    ASSERT_GE(firstSeenUs, 0) << "the program was never seen in " << reads << " reads";
    EXPECT_EQ(shownWhileRunning, 0) << "of " << reads << " reads";
    std::printf("the line stood in the process list for %lld ms after the process was made\n",
                lastShownUs < 0 ? 0LL : (lastShownUs - firstSeenUs) / 1000);

    QFile cmdline(QString("/proc/%1/cmdline").arg(client.processId()));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const QByteArray seen = cmdline.readAll();
    EXPECT_TRUE(seen.startsWith(QFile::encodeName(kProgram))) << seen.toStdString();
    EXPECT_FALSE(seen.contains(ticket.toLatin1()));
    EXPECT_FALSE(seen.contains(password.toLatin1()));
    EXPECT_FALSE(seen.contains("proxyuser")) << "nothing of the lobby's line is left";
    EXPECT_FALSE(client.waitForFinished(0)) << "still running";
    client.kill();
    client.waitForFinished(5000);
}

} // namespace
} // namespace cpq::test
