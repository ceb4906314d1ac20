// Fuzz target of the receive side: the bytes of the server as the socket delivers them,
// through the receive ring, the decoder and the dispatcher with its handlers, on a fresh
// client over the fake seams with the main window laid out offscreen.
//
// Input: byte 0 chooses the client: bit 0 a spectator, bit 1 a props plug-in that runs and
// records what it is given. The rest is a list of arrivals, each a 16-bit length (low byte
// first, cut to what is left) and that many bytes; the pump ticks twice after each arrival
// and runs on at the end until the ring holds no whole block.
//
// An end that the client takes on purpose (a refused login, a failed reconnect, a receive
// ring overflow, the own seat's exit, ...) ends the input quietly. The "fail control" box
// (a fault inside a dispatch) aborts: that is a finding, as is a sanitizer report.
//
// Every input gets a client of its own, so an input does the same whatever ran before it.
// CPQ_FUZZ_CHECK=<seed folder> checks that: each seed is run first, then again after a
// thousand other inputs, and what the client did each time (the blocks it sent, its boxes,
// its messages to the lobby, the sounds it played and its window's picture) must be the same.
#include "app/Client.h"
#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "media/ResourceIds.h"
#include "rewards/PrizeSetup.h"
#include "shell/Layout.h"
#include "support/FakeLobbyLink.h"
#include "support/FakePlatform.h"
#include "support/FakeSocket.h"
#include "support/FakeSound.h"
#include "support/Blocks.h"
#include "support/FakeWebPane.h"
#include "tournament/Tournament.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace cpq::test {
QString sourceDir() { return QString(); }
} // namespace cpq::test

namespace {

using namespace cpq;
using namespace cpq::test;

void layOut(Client& c)
{
    MainForm& form = c.form;
    const LayoutStarts starts{c.dispatcher.state, c.table.state, c.plugin.state, c.tournament.state};
    applyScreenScaling(form, c.shell.state, QSize(1024, 768));
    InitResourceIds(c.resourceIds, c.shell.state.ScaleX);
    LayoutTableControls(form, c.shell.state, c.mainWindow, starts, c.resourceIds);
    initMatchData(c.tournament);
    InitPrizeChip(c.rewards, c.shell.state.ScaleX, c.shell.state.ScaleY);
    LayoutTablePanels(form, c.shell.state, starts, c.resourceIds);
}

bool failControlShown(const FakeMessageBox& box)
{
    for (const auto& s : box.shown)
        if (s.text.startsWith(QStringLiteral("fail control")))
            return true;
    return false;
}

// What a client did with one input: a digest of each kind of thing it did.
struct Trace {
    QByteArray sent, boxes, lobby, sounds, picture;
    bool operator==(const Trace&) const = default;
};

QByteArray digest(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

Trace traceOf(Client& c, const FakePlatform& fp, const FakeSocket& socket, const FakeLobbyLink& lobby,
              const FakeSound& sound)
{
    Trace t;
    t.sent = digest([&](QDataStream& o) { o << socket.allSent(); });
    t.boxes = digest([&](QDataStream& o) {
        for (const auto& b : fp.messageBox.shown)
            o << b.text << b.title << b.style;
    });
    t.lobby = digest([&](QDataStream& o) {
        for (const auto& p : lobby.posts)
            o << static_cast<qint64>(p.to) << p.number;
        for (const auto* handles : {&lobby.restored, &lobby.minimized})
            for (const auto h : *handles)
                o << static_cast<qint64>(h);
    });
    t.sounds = digest([&](QDataStream& o) {
        for (const QString& f : sound.played)
            o << f;
    });
    t.picture = digest([&](QDataStream& o) {
        const QImage shot = c.form.surface()->grab().toImage();
        o << shot.size() << QByteArray(reinterpret_cast<const char*>(shot.constBits()), shot.sizeInBytes());
    });
    return t;
}

// One program folder for the whole run, found empty by every input: making and removing a
// temporary folder for each input cost about 3 % of it.
class RunFolder : public IProgramFolder {
public:
    QString path() override
    {
        used_ = true;
        return dir_.path();
    }
    // Empties the folder after an input that asked for it.
    void empty()
    {
        if (!used_)
            return;
        used_ = false;
        // Removing an empty folder and making it again is two calls; listing it costs more.
        const QByteArray path = QFile::encodeName(dir_.path());
        if (::rmdir(path.constData()) != 0)
            QDir(dir_.path()).removeRecursively();
        ::mkdir(path.constData(), 0700);
    }

private:
    QTemporaryDir dir_;
    bool used_ = false;
};

void runInput(const std::uint8_t* data, std::size_t size, Trace* trace = nullptr)
{
    static RunFolder folder;
    folder.empty();
    FakePlatform fp;
    fp.platform.folder = &folder;
    FakeSocket socket;
    FakeLobbyLink lobby;
    FakeSound sound;
    FakeWebPane panes;
    fp.platform.socket = &socket;
    fp.platform.lobby = &lobby;
    fp.platform.sound = &sound;
    fp.platform.webPane = &panes;
    lobby.addWindow(QStringLiteral("栎舟山庄"));

    Client c{fp.platform};
    layOut(c);
    CommandLine& line = c.connection.commandLine;
    line.LobbyTitle = QStringLiteral("栎舟山庄");
    line.ServerHost = QStringLiteral("127.0.0.1");
    line.ServerPort = 8000;
    line.ownName = UserName(QByteArray("abc")); // the name the seeds were recorded with
    line.loginTicket = QByteArray("T1CKET");
    line.isSpectator = (data[0] & 1) != 0;
    if (data[0] & 2) {
        PluginState& p = c.plugin.state;
        p.PropState = 1;
        p.Rec_MSG = [](const Packet& raw) { volatile std::uint8_t b = raw[3]; (void)b; };
        p.rec_state = [](std::int16_t, bool, std::optional<std::int16_t>) {};
        p.InitExit = [](std::int16_t) {};
    }
    c.table.state.custom[0].seat = 1;

    try {
        InitTransport(c.connection);
        ConnectAtStartup(c.connection);
        socket.peerAccepts();
        std::size_t k = 1;
        while (k < size) {
            std::size_t n = data[k];
            if (k + 1 < size)
                n |= static_cast<std::size_t>(data[k + 1]) << 8;
            k += 2;
            n = std::min(n, size > k ? size - k : 0);
            if (n > 0)
                socket.arrive(QByteArray(reinterpret_cast<const char*>(data + k), static_cast<qsizetype>(n)));
            k += n;
            for (int t = 0; t < 2; ++t)
                TimerBong_Timer(c.connection);
        }
        for (int t = 0; t < 4000 && c.connection.transport.RecvRing.waiting() >= PacketSize; ++t)
            TimerBong_Timer(c.connection);
    } catch (const ProcessEnded&) {
        // An end the client takes on purpose, unless the fault box came first.
    }
    if (failControlShown(fp.messageBox)) {
        std::fprintf(stderr, "finding: %s\n", qPrintable(fp.messageBox.shown.back().text));
        std::abort();
    }
    if (trace)
        *trace = traceOf(c, fp, socket, lobby, sound);
}

// Runs every seed, then a thousand inputs made from them by seeded byte changes, then every
// seed again; 0 when each seed's two traces agree.
int checkSameEveryTime(const QString& dir)
{
    std::vector<QByteArray> seeds;
    const QStringList names = QDir(dir).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile f(dir + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly))
            seeds.push_back(f.readAll());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "check: no seeds in %s\n", qPrintable(dir));
        return 1;
    }
    const auto run = [](const QByteArray& in, Trace* t) {
        if (!in.isEmpty())
            runInput(reinterpret_cast<const std::uint8_t*>(in.constData()), static_cast<std::size_t>(in.size()), t);
    };
    std::vector<Trace> first(seeds.size());
    for (std::size_t i = 0; i < seeds.size(); ++i)
        run(seeds[i], &first[i]);
    std::mt19937 random(20261215);
    for (int k = 0; k < 1000; ++k) {
        QByteArray in = seeds[static_cast<std::size_t>(k) % seeds.size()];
        for (int changes = 1 + k % 8; changes > 0 && !in.isEmpty(); --changes)
            in[static_cast<qsizetype>(random() % static_cast<unsigned>(in.size()))] = static_cast<char>(random());
        run(in, nullptr);
    }
    int differing = 0;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        Trace again;
        run(seeds[i], &again);
        if (again == first[i])
            continue;
        ++differing;
        std::fprintf(stderr, "check: %s did otherwise the second time:%s%s%s%s%s\n", qPrintable(names[static_cast<qsizetype>(i)]),
                     again.sent != first[i].sent ? " sent blocks" : "", again.boxes != first[i].boxes ? " boxes" : "",
                     again.lobby != first[i].lobby ? " lobby messages" : "",
                     again.sounds != first[i].sounds ? " sounds" : "",
                     again.picture != first[i].picture ? " window picture" : "");
    }
    std::fprintf(stderr, "check: %zu seeds, each run first and after 1000 other inputs: %d did otherwise\n",
                 seeds.size(), differing);
    return differing == 0 ? 0 : 1;
}

// The seeds: a login reply, then one block of each command the server sends (and the
// plug-in's, the match layer's and one unknown number), for a player and for a spectator
// with the plug-in running.
void writeSeeds(const QString& dir)
{
    QDir().mkpath(dir);
    std::vector<int> commands = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 29,
                                 44, 45, 46, 47, 120};
    for (int k = 72; k <= 99; ++k)
        commands.push_back(k);
    const auto arrival = [](const Packet& p) {
        QByteArray a;
        a.append(static_cast<char>(PacketSize & 0xFF)).append(static_cast<char>(PacketSize >> 8));
        return a + QByteArray(reinterpret_cast<const char*>(p.data()), PacketSize);
    };
    const Packet login = BlockBuilder(18).values({0, 8, 0, 1}).bytes(16, QByteArray("http://ad.example/")).packet();
    for (const int flags : {0, 3})
        for (int cmd : commands) {
            BlockBuilder b(cmd);
            b.seat(cmd == 19 ? 2 : 1).values({1, 2, 3, 1}).stamp(0x12, 0x34);
            b.gbk(16, QStringLiteral("玩家乙")).u32le(234, 5).byte(268, 1);
            QByteArray seed(1, static_cast<char>(flags));
            seed += arrival(login) + arrival(b.packet());
            QFile f(QStringLiteral("%1/seed-%2-%3").arg(dir).arg(flags).arg(cmd));
            if (f.open(QIODevice::WriteOnly))
                f.write(seed);
        }

    // A spectator's table: the watched table's three seats (the watched player at seat 2),
    // a hand start, deals, draws, discards, a pung of the left seat and a kong of the watched
    // seat with its replacement.
    QByteArray watch(1, 1);
    watch += arrival(login);
    const std::pair<int, int> seats[] = {{1, 7}, {2, 0}, {4, 9}};
    for (const auto& [seat, id] : seats)
        watch += arrival(BlockBuilder(20).seat(seat).bytes(168, QByteArray("p") + QByteArray::number(seat))
                             .u64le(96, 5000).u64le(226, static_cast<std::uint64_t>(id)).packet());
    watch += arrival(BlockBuilder(4).seat(2).values({0, 3, 4, 0}).packet());
    for (int round = 0; round < 2; ++round)
        for (int seat : {2, 1, 4})
            watch += arrival(BlockBuilder(1).seat(seat).values({0x11, 0x14, 0x14, 0x23}).packet());
    const std::array<std::pair<int, std::array<int, 4>>, 8> moves{{{5, {0, 0, 0, 0x29}}, {2, {0, 0, 0, 0x29}},
                                                                    {5, {0, 0, 0, 0}}, {2, {0, 0, 0, 0x23}},
                                                                    {7, {8, 0x23, 0x23, 0x23}}, {2, {0, 0, 0, 0x14}},
                                                                    {7, {0x10, 0x14, 0x14, 0x14}}, {5, {0x35, 0, 0, 0}}}};
    const int movers[] = {2, 2, 4, 4, 1, 1, 2, 2};
    for (std::size_t i = 0; i < moves.size(); ++i)
        watch += arrival(BlockBuilder(moves[i].first).seat(movers[i]).values(moves[i].second).packet());
    QFile f(QStringLiteral("%1/seed-spectator-table").arg(dir));
    if (f.open(QIODevice::WriteOnly))
        f.write(watch);

    // Between hands at a seated table (the own seat 1; "li" at seat 2, "wang" at seat 4):
    // ready marks, the countdown pictures, the four continue notices, departures by name,
    // with the shift and with a shifted 0, and an exit notice whose lead byte sits at 215.
    for (const int flags : {0, 1, 3}) {
        QByteArray life(1, static_cast<char>(flags));
        life += arrival(login);
        const std::pair<int, QByteArray> players[] = {{1, "abc"}, {2, "li"}, {4, "wang"}};
        for (const auto& [seat, name] : players)
            life += arrival(BlockBuilder(20).seat(seat == 1 ? 15 : 0).bytes(168, name).gbk(16, QString::fromLatin1(name)).u32le(234, 300).packet());
        for (const auto& [seat, name] : players)
            life += arrival(BlockBuilder(3).seat(seat).bytes(16, name).packet());
        for (const auto& [seat, name] : players)
            life += arrival(BlockBuilder(20).seat(seat).bytes(168, name).gbk(16, QString::fromLatin1(name)).packet());
        life += arrival(BlockBuilder(23).values({0, 0, 0, 1}).bytes(16, QByteArray("li")).packet());
        life += arrival(BlockBuilder(23).values({0, 0, 0, 1}).bytes(16, QByteArray("wang")).packet());
        life += arrival(BlockBuilder(13).values({2, 0, 0, 0}).packet());
        life += arrival(BlockBuilder(16).seat(0xF2).values({0, 0, 0, 2}).bytes(268, {0x78, 0x56, 0x34, 0x92}).packet());
        life += arrival(BlockBuilder(16).values({0, 1, 1, 0}).u32le(16, 0x8000012Cu).packet());
        life += arrival(BlockBuilder(16).seat(3).values({0, 3, 0, 3}).packet());
        life += arrival(BlockBuilder(21).byte(8, 1).bytes(16, QByteArray("mi")).byte(11, 1).packet());
        life += arrival(BlockBuilder(21).byte(8, 1).byte(16, 0).packet());
        life += arrival(BlockBuilder(16).seat(5).values({0, 0, 0, 1}).packet());
        life += arrival(BlockBuilder(16).seat(0x0C).values({0, 0, 0, 9}).packet());
        life += arrival(BlockBuilder(22).bytes(16, QByteArray(199, 'x')).bytes(215, {0xB5, 0xC4}).packet());
        QFile g(QStringLiteral("%1/seed-between-hands-%2").arg(dir).arg(flags));
        if (g.open(QIODevice::WriteOnly))
            g.write(life);
    }

    // A hand's end at a table whose players' win and loss counts stand at their largest value:
    // the three records, then the three results that bring the score sheet.
    QByteArray counts(1, 0);
    counts += arrival(login);
    const std::pair<int, QByteArray> counted[] = {{1, "abc"}, {2, "li"}, {4, "wang"}};
    for (const auto& [seat, name] : counted)
        counts += arrival(BlockBuilder(3).seat(seat).bytes(16, name).packet());
    for (const auto& [seat, name] : counted)
        counts += arrival(BlockBuilder(20).seat(seat).bytes(168, name).gbk(16, QString::fromLatin1(name))
                              .u32le(160, 0x7FFFFFFF).u32le(164, 0x7FFFFFFF).packet());
    for (const auto& [seat, name] : counted) {
        BlockBuilder r(17);
        r.seat(seat).value(1, 10).value(3, 1).byte(33, 1).u64le(36, 100).byte(44, seat == 1 ? 1 : 2);
        counts += arrival(r.packet());
    }
    QFile h(QStringLiteral("%1/seed-counts-at-their-largest").arg(dir));
    if (h.open(QIODevice::WriteOnly))
        h.write(counts);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    static QApplication app(*argc, *argv);
    if (const char* seeds = std::getenv("CPQ_FUZZ_SEEDS")) {
        writeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    if (const char* seeds = std::getenv("CPQ_FUZZ_CHECK"))
        std::exit(checkSameEveryTime(QString::fromLocal8Bit(seeds)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    runInput(data, size);
    return 0;
}
