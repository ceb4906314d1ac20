#pragma once
// A fresh client over fake seams, with helpers to put blocks on the receive ring.
#include "connection/Packet.h"
#include "connection/Rings.h"
#include "shell/Client.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace cpq::test {

struct WireTest : ::testing::Test {
    FakePlatform fake;
    Client client{fake.platform};
    TransportState& t = client.transport;

    // The block most recently queued on the send ring.
    Packet lastSent() const
    {
        Packet b{};
        const int start = (t.SendWritePos - PacketSize + RingSize) % RingSize;
        for (int k = 0; k < PacketSize; ++k)
            b[static_cast<std::size_t>(k)] = t.SendRing[static_cast<std::size_t>((start + k) % RingSize)];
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

    void arrive(const Packet& b)
    {
        t.isProxyDone = true;
        ASSERT_EQ(AppendArrival(t, b.data(), PacketSize), Arrival::Stored);
    }
};

} // namespace cpq::test
