/*
 * Wires a Client to a fake platform, a fake socket and a fake lobby link before InitTransport
 * runs, and registers the lobby window under the shared title. Tests drive the client with tick,
 * which calls the pump's timer handler once per step, and with queue, which encodes a block with
 * seat 1 through Bianma. serverBlock builds incoming blocks by hand.
 */
#pragma once
// A client over fake seams with a fake socket and a fake lobby whose window is found.
#include "connection/Encoder.h"
#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "connection/Rings.h"
#include "shell/Client.h"
#include "support/FakeLobbyLink.h"
#include "support/FakePlatform.h"
#include "support/FakeSocket.h"

#include <gtest/gtest.h>

namespace cpq::test {

// The same title names the fake lobby window and fills the command line, so the client's lookups
// find that window.
inline const QString kLobbyTitle = QStringLiteral("栎舟山庄");

// A server block: command, seat, the four values' low bytes, bytes patched at offsets.
inline QByteArray serverBlock(int cmd, int seat = 0, std::array<int, 4> values = {},
                              std::vector<std::pair<int, QByteArray>> at = {})
{
    QByteArray b(PacketSize, '\0');
    b[3] = static_cast<char>(cmd);
    b[6] = static_cast<char>(seat);
    for (int i = 0; i < 4; ++i) {
        b[8 + 2 * i] = static_cast<char>((values[i] >> 8) & 0xFF);
        b[9 + 2 * i] = static_cast<char>(values[i] & 0xFF);
    }
    for (const auto& [off, bytes] : at)
        b.replace(off, bytes.size(), bytes);
    return b;
}

class TransportTest : public ::testing::Test {
protected:
    FakePlatform fp;
    FakeSocket sock;
    FakeLobbyLink lobby;
    Client c{fp.platform};
    WindowHandle lobbyWin = 0;

    TransportTest()
    {
        // The fakes must be installed before InitTransport runs.
        fp.platform.socket = &sock;
        fp.platform.lobby = &lobby;
        lobbyWin = lobby.addWindow(kLobbyTitle);
        c.commandLine.LobbyTitle = kLobbyTitle;
        c.commandLine.ServerHost = "127.0.0.1";
        c.commandLine.ServerPort = 8000;
        c.commandLine.ownName = "abc";
        // Seat 1 matches the seat that queue gives its blocks.
        c.table.custom[0].seat = 1;
        c.transport.isProxyDone = true;
        InitTransport(c);
    }

    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            TimerBong_Timer(c);
    }
    // Queues a game block through the encoder.
    void queue(int cmd, std::array<std::int16_t, 4> values = {})
    {
        MsgRecord r;
        r.cmd = static_cast<std::int16_t>(cmd);
        r.seat = 1;
        r.Value = values;
        Bianma(c, r);
    }
    // Integer division, so a partial block does not count.
    int waitingBlocks() const { return RecvWaiting(c.transport) / PacketSize; }
    std::vector<int> sentCommands() const
    {
        std::vector<int> out;
        for (const auto& b : sock.sent)
            out.push_back(b.size() > 3 ? static_cast<unsigned char>(b[3]) : -1);
        return out;
    }
};

} // namespace cpq::test
