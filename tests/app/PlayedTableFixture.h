#pragma once
// A player's client at the scripted table server over a real loopback socket: the login,
// the three seats (own 雀友 at seat bit 2, 李四 at 1 to the left, 王五 at 4 to the right, whose
// login name fills its 16 bytes),
// then whatever the script sends. Every pump tick moves the fake clock on by 50 ms, so the
// countdowns run on fake seconds.
#include "app/StartupFixture.h"
#include "connection/Pump.h"
#include "protocol/Commands.h"
#include "support/Blocks.h"
#include "support/Names.h"
#include "support/QueuedSocket.h"

#include "ServedTable.h"
#include "TableServer.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace cpq::test {

struct PlayedTable : TableFixture {
    QueuedSocket sock;
    std::unique_ptr<tableserver::TableServer> server;
    std::vector<int> handled; // the commands the dispatcher handled, in order

    PlayedTable() { fp.platform.socket = &sock; }

    // One message line: command, seat byte, the four values.
    static QString line(int cmd, int seat, std::array<int, 4> v = {})
    {
        return QStringLiteral("send %1 seat=%2 v=%3,%4,%5,%6").arg(cmd).arg(seat).arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
    }

    // The login and its reply (turns of 8 seconds), the own record, the two others arriving,
    // the seat names and the records with their seat bits.
    static QStringList seating()
    {
        const auto user = [](int seat, const Seated& p) {
            return seatedUserLine(seat, p.login, p.nick, p.nick == QuYou ? 123456 : p.nick == LiSi ? 7 : 9);
        };
        return QStringList{"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1"} + seatingOf(user);
    }
    static constexpr std::size_t SeatingMessages = 10; // handled by the dispatcher

    // The hand start with the own seat dealing (dice 3, 4 and 2, 5), the nine deal messages
    // (own, right, left) and the four draws of the deal: the own hand `own` (13 codes) and its
    // fourteenth tile `last`, sent in Value(0) (or in Value(3) when `lastInValue3`).
    static QStringList deal(const std::array<int, 13>& own, int last, bool lastInValue3 = false)
    {
        QStringList s{line(CMD_HAND_START, 2, {3, 4, 2, 5})};
        for (int round = 0; round < 3; ++round)
            for (int seat : {2, 4, 1}) {
                std::array<int, 4> v{};
                if (seat == 2)
                    for (int k = 0; k < 4; ++k)
                        v[static_cast<std::size_t>(k)] = own[static_cast<std::size_t>(4 * round + k)];
                s << line(CMD_DEAL, seat, v);
            }
        s << line(CMD_DRAW, 2, {0, 0, 0, own[12]}) << line(CMD_DRAW, 4) << line(CMD_DRAW, 1)
          << line(CMD_DRAW, 2, lastInValue3 ? std::array<int, 4>{0, 0, 0, last} : std::array<int, 4>{last, 0, 0, 0});
        return s;
    }
    static constexpr std::size_t DealMessages = 14;

    // Starts the server with the script, then the client logged in as 雀友 (or started with
    // `line`, where "%1" stands for the server's port).
    void begin(const QStringList& script, const QString& line = {})
    {
        std::vector<tableserver::Step> steps;
        QString error;
        ASSERT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
        server = std::make_unique<tableserver::TableServer>(std::move(steps));
        ASSERT_TRUE(server->start());
        c.dispatcher.hooks.seen = [this](const Message& m) { handled.push_back(m.info.cmd); };
        if (!line.isEmpty()) {
            load(line.arg(server->port()));
            return;
        }
        load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server->port()).arg(goodsBase()));
    }

    // One pump tick, the clock moved on by `ms` first (0 holds it).
    void tick(int ms = 50)
    {
        sock.step(10);
        fp.clock.advance(ms);
        TimerBong_Timer(c.connection);
    }
    template <typename Pred>
    bool tickUntil(Pred done, int maxTicks = 2000)
    {
        for (int i = 0; i < maxTicks && !done(); ++i)
            tick();
        return done();
    }
    // Ticks until the dispatcher has handled `count` messages in all.
    bool handledUntil(std::size_t count)
    {
        return tickUntil([&] { return handled.size() >= count; });
    }
    // Ticks for `ms` of fake time.
    void run(int ms)
    {
        for (int i = 0; i < ms / 50; ++i)
            tick();
    }

    TableState& st() { return c.table.state; }
    kit::ImageItem& img(int i) { return c.form.table.MJ_Image(i); }
    // The codes of seat p's concealed tiles, in slot order.
    std::vector<int> concealed(int p)
    {
        const PlayerRecord& r = st().custom[static_cast<std::size_t>(p)];
        std::vector<int> v;
        for (int k = r.firstConcealed; k < r.firstConcealed + r.sum; ++k)
            v.push_back(r.tileSlots[static_cast<std::size_t>(k)].code);
        return v;
    }

    // The window as the player sees it; saved when a folder for pictures is named.
    QImage shoot(const QString& name)
    {
        QImage shot = c.form.surface()->grab().toImage();
        const QString out = qEnvironmentVariable("CPQ_SCREENSHOT_DIR");
        if (!out.isEmpty())
            shot.save(out + "/" + name + ".png");
        return shot;
    }
};

} // namespace cpq::test
