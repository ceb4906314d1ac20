// The XML data files that come from outside, read by the whole client at the table server
// over loopback: a match configuration that command 80 names on a loopback HTTP server, and
// the jade task file beside the program, read at the start and at every leave. However
// deep, wide or large the file, it is refused or read in a moment's work of the processor,
// and the table answers the player's clicks meanwhile. The match cache keeps one
// configuration. The work is counted in the processor time of the client's thread, which a
// machine busy with other work does not stretch as it stretches the wall clock.

#include "MatchFixture.h"

#include "connection/Encoder.h"
#include "connection/Pump.h"
#include "media/XmlText.h"
#include "platform/Http.h"
#include "platform/HttpQt.h"
#include "protocol/Commands.h"
#include "rewards/JadeTask.h"
#include "tournament/MatchConfig.h"
#include "shell/FrmExit.h"
#include "shell/MainFormEvents.h"
#include "support/Blocks.h"
#include "support/HttpResponder.h"
#include "support/ProcessorTime.h"
#include "support/QueuedSocket.h"
#include "support/XInput.h"

#include "TableServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace cpq::test {
namespace {

// The processor time within which a hostile file is refused or read, the table shows or
// answers a click: a few dozen milliseconds on an idle machine, with room for a crowded
// one. Built into a document, the deepest file takes minutes.
constexpr double RefusedCpuMs = 1000;
// The same for the most a file's size bound lets through, which is read: under 700 ms.
// Found one child after another, its entries took a quarter of a minute.
constexpr double LargestCpuMs = 5000;
// The safety net of a wait for the client, the table server or the window system.
constexpr int SafetyNetMs = 120000;

QByteArray definition(int i)
{
    return QStringLiteral("<m%1 id=\"%1\" na=\"赛%1\" rm=\"\" mtype=\"1\" ex=\"g:1\" ut=\"9\" utl=\"3\" des=\"\" "
                          "rl=\"\" pz=\"1;g:1\"/>")
        .arg(i)
        .toUtf8();
}

// As many entries 1, 2 ... as fit into `room` bytes, and their number.
struct Entries {
    QByteArray bytes;
    int count = 0;
};
Entries entriesWithin(qint64 room, QByteArray (*entry)(int))
{
    Entries out;
    for (QByteArray next = entry(1); out.bytes.size() + next.size() <= room; next = entry(out.count + 1)) {
        out.bytes += next;
        ++out.count;
    }
    return out;
}

const QByteArray Head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><config>";

QByteArray nested(int levels) { return QByteArray("<x>").repeated(levels) + QByteArray("</x>").repeated(levels); }
// The deepest file: 60,000 levels take 420,000 bytes, within every data file's size bound.
constexpr int DeepLevels = 60000;

// Filled with empty elements up to `size` bytes in all.
QByteArray filled(const QByteArray& head, const QByteArray& tail, qint64 size)
{
    const qint64 room = size - head.size() - tail.size();
    return head + QByteArray("<x/>").repeated(room / 4) + QByteArray(room % 4, ' ') + tail;
}

// The real transfers, noting the processor time of the client's thread when each answer
// reaches the client: the loopback server that sends it runs on the test's own thread, so
// the work of sending it is the test's, not the client's.
class TimedHttp : public IHttp {
public:
    bool get(const QString& url, Done done) override { return inner_.get(url, timed(std::move(done))); }
    bool getFromHost(const QString& url, const QString& host, qint64 maxBytes, Done done) override
    {
        return inner_.getFromHost(url, host, maxBytes, timed(std::move(done)));
    }
    double arrivedCpuMs = 0; // when the last answer arrived

private:
    Done timed(Done done)
    {
        return [this, done = std::move(done)](bool ok, const QByteArray& bytes) {
            arrivedCpuMs = threadCpuMs();
            done(ok, bytes);
        };
    }
    QtHttp inner_;
};

// The client at the scripted table server, its main window on the screen. Every tick runs
// the socket, the application's events (the HTTP transfers, the X input) and the pump.
struct AtTheTable {
    std::unique_ptr<tableserver::TableServer> server;
    TableFixture t;
    QueuedSocket sock;
    TimedHttp http;
    Client& c = t.c;
    XInput input;

    explicit AtTheTable(const QStringList& script)
    {
        std::vector<tableserver::Step> steps;
        QString error;
        EXPECT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
        server = std::make_unique<tableserver::TableServer>(std::move(steps));
        t.fp.platform.socket = &sock;
        t.fp.platform.http = &http;
    }
    void start()
    {
        ASSERT_TRUE(server->start());
        t.load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server->port()).arg(t.goodsBase()));
    }
    void tick()
    {
        sock.step(5);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (c.connection.pump.TimerBong.enabled())
            TimerBong_Timer(c.connection);
    }
    template <class F>
    bool tickUntil(F done, int ms = SafetyNetMs)
    {
        const QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            tick();
        return done();
    }
    static bool exposed(const QWidget* w)
    {
        const QWindow* shown = w->window()->windowHandle();
        return w->isVisible() && shown && shown->isExposed();
    }
    static QPoint middle(const kit::Control& b) { return QPoint(int(b.left() + b.width() / 2), int(b.top() + b.height() / 2)); }
    QWidget* table() { return c.form.Pic1->surface(); }

    // The exit button of the button bar pressed on the screen, and the exit dialog it shows.
    void clickExit() { input.click(table(), middle(c.form.AnNiu(8))); }
    bool exitDialogShown() { return FindFrmExit(c.shell) && exposed(FindFrmExit(c.shell)->surface()); }
    // The exit dialog's 确定 pressed: true when the leave block reaches the server and the
    // table has gone back to the lobby.
    bool left()
    {
        FrmExit& dialog = *FindFrmExit(c.shell);
        input.click(dialog.surface(), middle(*dialog.pbCloseMe));
        return tickUntil([&] { return server->waitFinished(0) && IsMainWindowMinimized(c.form); });
    }
};

// The configuration is announced, its transfer held until the table shows; then the body
// comes and the player presses the exit button at once. A hostile file is handled, and the
// press answered, in a moment's work after the body's arrival; 确定 then takes the player to
// the lobby. Within the size bound, the deepest file is refused for its depth and a count
// beyond what a count holds for that count; the largest file the bound lets through is
// read, its definitions or its room chips found one by one.
TEST(OnScreenDataFileBounds, AHostileMatchConfigurationIsRefusedOrReadWithoutHoldingUpTheTable)
{
    QByteArray chips;
    for (int i = 1; i <= 16000; ++i)
        chips += QStringLiteral("<roomchipnum%1 id=\"\" num=\"1\"/>").arg(i).toUtf8();
    const QByteArray one = "<matchinfo n=\"1\">" + definition(1) + "</matchinfo>";
    const QByteArray tail = "</matchinfo></config>";
    const auto counted = [&](int n) { return Head + QStringLiteral("<matchinfo n=\"%1\">").arg(n).toUtf8(); };
    const Entries most = entriesWithin(MatchConfigMaxBytes - counted(32768).size() - tail.size(), definition);
    struct Case {
        const char* what;
        QByteArray body;
        bool within; // within the size bound
        int read;    // the definitions read; 0 when refused
        int chips;   // the room chip entries read
        double cpuMs;
    } cases[] = {
        {"60,000 levels", Head + one + nested(DeepLevels) + "</config>", true, 0, 0, RefusedCpuMs},
        {"the most definitions the size bound holds", counted(most.count) + most.bytes + tail, true, most.count, 0,
         LargestCpuMs},
        {"as many counted 32,768", counted(32768) + most.bytes + tail, true, 0, 0, RefusedCpuMs},
        {"16,000 room chip entries", Head + "<room_chip n=\"16000\">" + chips + "</room_chip>" + one + "</config>", true,
         1, 16000, LargestCpuMs},
        {"8 MiB", filled(Head + one, "</config>", HttpAnswerMax), false, 0, 0, RefusedCpuMs},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_EQ(k.body.size() <= MatchConfigMaxBytes, k.within) << k.body.size() << " bytes";
        HttpResponder web;
        web.route("/cfg/match.xml", 200, k.body, HttpResponder::Mode::Late);
        AtTheTable a({"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1",
                      configBuilder(md5Hex(k.body), web.url("/cfg/match.xml")).sendLine(),
                      "expect 16 timeout=60000"});
        CPQ_NEEDS_SCREEN(a.input);
        a.start();
        TournamentState& s = a.c.tournament.state;
        ASSERT_TRUE(a.tickUntil([&] { return web.requests.size() == 1 && s.MatchDownloading && AtTheTable::exposed(a.table()); }))
            << a.server->failure().toStdString();

        web.releaseLate();
        a.clickExit();
        ASSERT_TRUE(a.tickUntil([&] { return !s.MatchDownloading; }, 300000));
        const double handled = threadCpuMs() - a.http.arrivedCpuMs;
        ASSERT_TRUE(a.tickUntil([&] { return a.exitDialogShown(); }));
        const double answered = threadCpuMs() - a.http.arrivedCpuMs;
        ASSERT_TRUE(a.left()) << a.server->failure().toStdString();
        EXPECT_LT(handled, k.cpuMs) << "ms of processor time until the file is handled";
        EXPECT_LT(answered, k.cpuMs) << "ms of processor time until the click is answered";
        EXPECT_EQ(s.MatchFileLoaded, k.read > 0);
        EXPECT_EQ(s.AllMatchNum, k.read);
        EXPECT_EQ(s.RoomChipCount, k.chips);
    }
}

// The jade task file is read at the start and again at the leave: with a hostile file the
// start shows the table, and the leave pressed on the screen is done, in a moment's work.
// Within the size bound, the deepest file is refused for its depth and a count beyond what a
// count holds reads no task; the largest files the bound lets through are read, every task
// found: the most a count holds, and fewer with their prizes.
TEST(OnScreenDataFileBounds, AHostileJadeTaskFileIsRefusedOrReadWithoutHoldingUpTheTable)
{
    // The task list that counts `counted` tasks and holds `held`, each with `attributes`.
    const auto tasks = [](int counted, int held, const char* attributes) {
        QByteArray out = QStringLiteral("<task n=\"%1\">").arg(counted).toUtf8();
        for (int i = 1; i <= held; ++i)
            out += QStringLiteral("<task_%1%2/>").arg(i).arg(QLatin1String(attributes)).toUtf8();
        return out + "</task>";
    };
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><jade><rank n=\"1\"><lvl1 color=\"1\" mutiple=\"2\"/></rank>";
    struct Case {
        const char* what;
        QByteArray file;
        bool within;       // within the size bound
        std::size_t tasks; // the tasks read; 0 when refused
        double cpuMs;
    } cases[] = {
        {"60,000 levels", head + nested(DeepLevels) + "</jade>", true, 0, RefusedCpuMs},
        {"32,767 tasks", head + tasks(32767, 32767, "") + "</jade>", true, 32767, LargestCpuMs},
        {"32,767 tasks counted 32,768", head + tasks(32768, 32767, "") + "</jade>", true, 0, RefusedCpuMs},
        {"20,000 tasks with their prizes", head + tasks(20000, 20000, " prize=\"1:1\"") + "</jade>", true, 20000,
         LargestCpuMs},
        {"8 MiB", filled(head, "</jade>", HttpAnswerMax), false, 0, RefusedCpuMs},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_EQ(k.file.size() <= JadeTaskMaxBytes, k.within) << k.file.size() << " bytes";
        AtTheTable a({"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1", "expect 16 timeout=60000"});
        CPQ_NEEDS_SCREEN(a.input);
        QFile file(a.t.folder.path() + "/jadetask.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(k.file), k.file.size());
        file.close();

        const double started = threadCpuMs();
        a.start();
        ASSERT_TRUE(a.tickUntil([&] { return AtTheTable::exposed(a.table()); }, 300000));
        const double shown = threadCpuMs() - started;
        EXPECT_LT(shown, k.cpuMs) << "ms of processor time until the table shows";
        EXPECT_EQ(a.c.rewards.jade.JadeTasks.size(), k.tasks + 1);
        ASSERT_TRUE(a.tickUntil([&] { return a.c.connection.pump.isInGame; })) << a.server->failure().toStdString();

        a.clickExit();
        ASSERT_TRUE(a.tickUntil([&] { return a.exitDialogShown(); }));
        const double leaving = threadCpuMs();
        ASSERT_TRUE(a.left()) << a.server->failure().toStdString();
        const double leave = threadCpuMs() - leaving;
        EXPECT_LT(leave, k.cpuMs) << "ms of processor time for the leave, which reads the file again";
        EXPECT_EQ(a.c.rewards.jade.JadeTasks.size(), k.tasks + 1);
    }
}

// A hundred announcements, each naming a new file, every other one with the MD5 of its
// body: the match cache holds the last configuration whose MD5 matched, and nothing else.
TEST(DataFileBounds, AHundredAnnouncementsLeaveOneFileInTheMatchCache)
{
    HttpResponder web;
    QStringList script{"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1"};
    constexpr int Announcements = 100;
    for (int i = 1; i <= Announcements; ++i) {
        const QString path = QStringLiteral("/cfg/m%1.xml").arg(i);
        const QByteArray body = matchConfigXml() + "<!-- " + QByteArray::number(i) + " -->";
        web.route(path, 200, body);
        script << configBuilder(md5Hex(i % 2 ? body : QByteArray("another file")), web.url(path)).sendLine()
               << "expect 24 timeout=20000";
    }
    AtTheTable a(script);
    // The keep-alives that move the script on are the test's own: the client's timer, on the
    // wall clock, would send one more whenever a busy machine took its interval over an
    // announcement, and the script would run ahead of the test.
    a.c.connection.pump.TimerKeepAlive.setInterval(0);
    int configs = 0;
    a.c.dispatcher.hooks.seen = [&](const Message& m) { configs += m.info.cmd == 80; };
    a.start();
    TournamentState& s = a.c.tournament.state;
    const QDir cache(a.t.folder.path() + "/matchcache");
    qsizetype most = 0; // the most files the cache held after an announcement
    for (int i = 1; i <= Announcements; ++i) {
        ASSERT_TRUE(a.tickUntil([&] { return configs == i && web.requests.size() == i && !s.MatchDownloading; }))
            << i << a.server->failure().toStdString();
        EXPECT_EQ(s.MatchFileLoaded, i % 2 == 1) << i;
        most = std::max(most, cache.entryList(QDir::Files | QDir::Hidden | QDir::System).size());
        MsgRecord r;
        r.cmd = 24;
        Bianma(a.c.connection.transport, r);
    }
    ASSERT_TRUE(a.tickUntil([&] { return a.server->waitFinished(0); })) << a.server->failure().toStdString();
    EXPECT_EQ(most, 1);
    EXPECT_EQ(cache.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"m99.xml"});
}

} // namespace
} // namespace cpq::test
