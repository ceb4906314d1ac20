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

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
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
#ifdef CPQ_STUBLOBBY
const char* const kStubLobby = CPQ_STUBLOBBY;
#else
const char* const kStubLobby = "";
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

    // How many shown top-level windows are titled `title` and narrower than `maxWidth`.
    int count(const QString& title, int maxWidth)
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

    // Starts `executable` (the program, or a link to it elsewhere) with `line` on the test's
    // display; false when it did not start.
    bool start(QProcess& program, const QString& line, const QString& executable = kProgram)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SDL_AUDIODRIVER", "dummy");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(executable, {line});
        return program.waitForStarted(5000);
    }

    // Its exit status once it has ended, within `ms`; -1 when it has not (it is killed).
    static int statusAfter(QProcess& program, int ms)
    {
        int status = -1;
        if (program.waitForFinished(ms) && program.exitStatus() == QProcess::NormalExit)
            status = program.exitCode();
        else
            program.kill();
        program.waitForFinished(3000);
        return status;
    }

    // Runs the program with `line`, waits for a message box titled `title`, closes it and
    // returns how the program ended.
    Ending run(const QString& line, const QString& title)
    {
        QProcess program;
        Ending e;
        if (!start(program, line))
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
        e.status = statusAfter(program, 10000);
        return e;
    }
};

// The goods catalogue that start-up requires, in a folder of its own.
bool copyGoods(const QTemporaryDir& goods)
{
    return QDir(goods.path()).mkpath("site1") &&
           QFile::copy(sourceDir() + "/tools/demo/goods/site1/iteminfo.xml", goods.path() + "/site1/iteminfo.xml");
}

// A player's line to the table server on `port` of 127.0.0.1, directly.
QString playerLine(int port, const QTemporaryDir& goods)
{
    return QString("me$t$127.0.0.1$%1$loc$0$$0$$$0$$$0$0$1$%2$").arg(port).arg(goods.path());
}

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
    QTemporaryDir goods;
    ASSERT_TRUE(copyGoods(goods));
    const Ending e = run(playerLine(server.port(), goods), ProgramTitle);
    EXPECT_TRUE(e.boxShown);
    EXPECT_EQ(e.status, ExitOnError);
}

TEST_F(ProgramTest, WhenTheServerIsGoneForGoodOneBoxIsShownAndItsOkEndsWithAnErrorStatus)
{
    // The server accepts the login, closes the link, and then no one listens any more: the
    // silent reconnect's first attempt is refused.
    std::vector<tableserver::Step> steps;
    QString error;
    ASSERT_TRUE(tableserver::parseScript("accept timeout=20000\nexpect 18 timeout=20000\nsend 18 v=0,8,0,1\n"
                                         "pause 500\nclose\npause 60000\n",
                                         steps, error))
        << error.toStdString();
    const int closed = 5; // the step after the close
    auto server = std::make_unique<tableserver::TableServer>(std::move(steps));
    ASSERT_TRUE(server->start());
    QTemporaryDir goods;
    ASSERT_TRUE(copyGoods(goods));
    // The lobby's window, titled as the line's default title says.
    QProcess lobby;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    lobby.setProcessEnvironment(env);
    lobby.start(kStubLobby, {});
    ASSERT_TRUE(lobby.waitForStarted(5000));
    QDeadlineTimer ready(20000);
    while (!lobby.canReadLine() && !ready.hasExpired())
        lobby.waitForReadyRead(100);
    ASSERT_TRUE(lobby.readLine().startsWith("ready"));
    QProcess program;
    ASSERT_TRUE(start(program, playerLine(server->port(), goods)));
    XWindows x(display);
    ASSERT_TRUE(x.ok());

    QDeadlineTimer deadline(60000);
    while (server->currentStep() < closed && !deadline.hasExpired() && program.state() != QProcess::NotRunning)
        program.waitForFinished(50);
    ASSERT_EQ(server->currentStep(), closed) << server->failure().toStdString();
    server.reset();

    Window box = 0;
    while (!box && !deadline.hasExpired() && program.state() != QProcess::NotRunning) {
        box = x.find(SocketErrorTitle, 900);
        program.waitForFinished(50);
    }
    ASSERT_NE(box, Window(0)) << "no box";
    // Three attempts' time while the box waits for its OK: still one box.
    QDeadlineTimer waiting(10000);
    int most = 0;
    while (!waiting.hasExpired() && program.state() != QProcess::NotRunning) {
        most = std::max(most, x.count(SocketErrorTitle, 900));
        program.waitForFinished(100);
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(program.state(), QProcess::Running);
    x.close(box);
    EXPECT_EQ(statusAfter(program, 10000), ExitOnError);
    lobby.kill();
    lobby.waitForFinished(3000);
}

// A scripted table server and the goods catalogue that start-up requires, in a folder of
// its own; `line(ticket, proxy user, proxy password)` is a player's line for both.
struct ServedTable {
    std::unique_ptr<tableserver::TableServer> server;
    QTemporaryDir goods;

    bool start(const QString& script)
    {
        std::vector<tableserver::Step> steps;
        QString error;
        if (!tableserver::parseScript(script, steps, error))
            return false;
        server = std::make_unique<tableserver::TableServer>(std::move(steps));
        return server->start() && QDir(goods.path()).mkpath("site1") &&
               QFile::copy(sourceDir() + "/tools/demo/goods/site1/iteminfo.xml", goods.path() + "/site1/iteminfo.xml");
    }
    QString line(const QString& ticket = "t", const QString& user = "", const QString& password = "") const
    {
        return QString("me$%1$127.0.0.1$%2$loc$0$$0$%3$%4$0$$$0$0$1$%5$")
            .arg(ticket)
            .arg(server->port())
            .arg(user, password, goods.path());
    }
};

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
    ServedTable table;
    ASSERT_TRUE(table.start("accept timeout=20000\nexpect 18 timeout=20000\nsend 18 v=0,8,0,1\n"
                            "expect 24 timeout=20000\n"));
    QProcess client;
    start(client, table.line(), program);
    ASSERT_TRUE(client.waitForStarted(10000));
    EXPECT_TRUE(table.server->waitFinished(45000));
    EXPECT_EQ(table.server->failure().toStdString(), "") << "the login block, and a keep-alive after the login";
    EXPECT_FALSE(client.waitForFinished(0)) << "still running";
    client.kill();
    client.waitForFinished(5000);
}

TEST_F(ProgramTest, TheTicketAndTheProxyPasswordLeaveTheProcessList)
{
    ServedTable table;
    ASSERT_TRUE(table.start("accept timeout=20000\nexpect 18 timeout=20000\npause 30000\n"));
    const QString ticket = "Tk7f3a9c", password = "Pw51e0b2";
    QProcess client;
    start(client, table.line(ticket, "proxyuser", password));
    ASSERT_TRUE(client.waitForStarted(10000));
    QByteArray login;
    ASSERT_TRUE(table.server->waitForBlock(18, 30000, &login)) << table.server->failure().toStdString();
    EXPECT_EQ(login.mid(32, ticket.size()), ticket.toLatin1()) << "the login block still carries the ticket";

    // What every local user reads of the running client.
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
