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
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

void runInput(const std::uint8_t* data, std::size_t size)
{
    FakePlatform fp;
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
    line.ownName = QStringLiteral("abc");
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    runInput(data, size);
    return 0;
}
