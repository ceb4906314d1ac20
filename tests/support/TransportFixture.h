#pragma once
// The connection alone over fake seams: a fake socket, a fake lobby whose window is found,
// and a host that records what the connection hands upward.
#include "connection/Connection.h"
#include "connection/Encoder.h"
#include "connection/Lobby.h"
#include "connection/Pump.h"
#include "connection/Rings.h"
#include "support/FakeLobbyLink.h"
#include "support/FakePlatform.h"
#include "support/FakeSocket.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace cpq::test {

inline const QString kLobbyTitle = QStringLiteral("栎舟山庄");

class RecordingHost : public ConnectionHost {
public:
    std::vector<Message> delivered;
    // In order: "before" for each call of beforeReceive, the command of each delivered block.
    std::vector<std::string> calls;
    std::vector<std::pair<int, QString>> linesShown; // lists, line
    std::vector<bool> linkChanges;
    std::vector<bool> leaveRequests; // closeQuery of each
    int connectingAgainCalls = 0;
    std::function<void(Message&)> onChat;
    std::function<void(const Message&)> onDeliver;
    std::uint8_t seat = 0;
    bool playing = false;
    bool reconnected = false;
    bool matchTable = false;

    void deliver(const Message& m) override
    {
        delivered.push_back(m);
        calls.push_back(std::to_string(m.info.cmd));
        if (onDeliver)
            onDeliver(m);
    }
    void beforeReceive() override { calls.emplace_back("before"); }
    void chatBlock(Message& m) override
    {
        if (onChat)
            onChat(m);
    }
    void showSystemLineAlone(int lists, const QString& line) override { linesShown.emplace_back(lists, line); }
    void linkChanged(bool up) override { linkChanges.push_back(up); }
    std::uint8_t ownSeat() const override { return seat; }
    bool isPlaying() const override { return playing; }
    bool isReconnected() const override { return reconnected; }
    bool isMatchTable() const override { return matchTable; }
    void leaveTable(bool closeQuery) override { leaveRequests.push_back(closeQuery); }
    void connectingAgain() override { ++connectingAgainCalls; }

    // The command of the last delivered message, or -1.
    int lastCommand() const { return delivered.empty() ? -1 : delivered.back().info.cmd; }
};

class TransportTest : public ::testing::Test {
protected:
    FakePlatform fp;
    FakeSocket sock;
    FakeLobbyLink lobby;
    RecordingHost host;
    Connection c{fp.platform, host};
    TransportState& t = c.transport;
    WindowHandle lobbyWin = 0;

    TransportTest()
    {
        fp.platform.socket = &sock;
        fp.platform.lobby = &lobby;
        lobbyWin = lobby.addWindow(kLobbyTitle);
        c.commandLine.LobbyTitle = kLobbyTitle;
        c.commandLine.ServerHost = "127.0.0.1";
        c.commandLine.ServerPort = 8000;
        c.commandLine.ownName = UserName::fromText(QStringLiteral("雀友"));
        host.seat = 1;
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
        Bianma(c.transport, r);
    }
    int waitingBlocks() const { return c.transport.RecvRing.waiting() / PacketSize; }
    std::vector<int> sentCommands() const
    {
        std::vector<int> out;
        for (const auto& b : sock.sent)
            out.push_back(b.size() > 3 ? static_cast<unsigned char>(b[3]) : -1);
        return out;
    }
    // The block most recently queued on the send ring (it must still wait there).
    Packet lastSent() const
    {
        Packet b{};
        const int w = t.SendRing.waiting();
        for (int k = 0; k < PacketSize; ++k)
            b[static_cast<std::size_t>(k)] = t.SendRing.peek(w - PacketSize + k);
        return b;
    }
    // A received block of `cmd` with bytes set at the given offsets.
    static Packet block(int cmd, std::initializer_list<std::pair<int, int>> bytes = {})
    {
        Packet b{};
        b[3] = static_cast<std::uint8_t>(cmd);
        for (auto [at, v] : bytes)
            b[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v);
        return b;
    }
    // Puts a block on the receive ring as if it had arrived on the socket.
    void arrive(const Packet& b)
    {
        t.isProxyDone = true;
        ASSERT_EQ(AppendArrival(t, b.data(), PacketSize), Arrival::Stored);
    }
};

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

} // namespace cpq::test
