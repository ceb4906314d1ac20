#include "WireFixture.h"

#include "connection/Decoder.h"

using namespace cpq;
using cpq::test::WireTest;

using DecoderTest = WireTest;

TEST_F(DecoderTest, ValuesAreLowBytesExceptForHandResults)
{
    struct Case {
        int cmd;
        std::array<int, 8> valueBytes;
        std::array<std::int16_t, 4> expected;
    };
    const Case cases[] = {
        {17, {0xFF, 0xFE, 0x01, 0x2C, 0x80, 0x00, 0x7F, 0xFF}, {-2, 300, -32768, 32767}},
        {5, {0xFF, 0xFE, 0x01, 0x2C, 0x80, 0x00, 0x7F, 0xFF}, {254, 0x2C, 0, 255}},
        {2, {0, 0, 0, 0, 0, 0, 0x40, 0x12}, {0, 0, 0, 0x12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        Packet b = block(c.cmd);
        for (int i = 0; i < 8; ++i)
            b[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(c.valueBytes[static_cast<std::size_t>(i)]);
        arrive(b);
        ReceiveMessage(client);
        EXPECT_EQ(t.Rinfo.cmd, c.cmd);
        EXPECT_EQ(t.Rinfo.Value, c.expected);
    }
}

TEST_F(DecoderTest, HeaderKeepsTheSeatsLowNibbleAndTheRawBlockKeepsAll)
{
    arrive(block(0x0107, {{2, 1}, {5, 0x99}, {6, 0x14}, {7, 0x42}}));
    ReceiveMessage(client);
    EXPECT_EQ(t.Rinfo.cmd, 7); // only byte 3 names the command
    EXPECT_EQ(t.Rinfo.flag, 0x99);
    EXPECT_EQ(t.Rinfo.seat, 4);
    EXPECT_EQ(t.Rinfo.seq, 0x42);
    EXPECT_EQ(t.RawMsg[6], 0x14);
}

TEST_F(DecoderTest, ChatAndReconnectRepliesLeaveRawMsgAlone)
{
    const Packet prompt = block(6, {{20, 0x11}, {260, 7}});
    arrive(prompt);
    ReceiveMessage(client);
    EXPECT_EQ(t.RawMsg, prompt);
    EXPECT_EQ(t.PromptMsg, prompt);

    for (int cmd : {19, 29}) {
        arrive(block(cmd, {{8, 0}, {9, 3}, {260, 9}}));
        ReceiveMessage(client);
        EXPECT_EQ(t.Rinfo.cmd, cmd);
        EXPECT_EQ(t.Rinfo.Value[0], 3);
        EXPECT_EQ(t.RawMsg, prompt) << cmd;
    }

    const Packet discard = block(2);
    arrive(discard);
    ReceiveMessage(client);
    EXPECT_EQ(t.RawMsg, discard);
    EXPECT_EQ(t.PromptMsg, prompt);
}

TEST_F(DecoderTest, PlayerNameReplacesTheSeatsEntry)
{
    Packet name = block(3, {{6, 0x24}, {16, 'a'}, {17, 'b'}, {18, 'c'}});
    arrive(name);
    ReceiveMessage(client);
    arrive(name);
    ReceiveMessage(client);
    EXPECT_EQ(t.SeatNames[2], QStringLiteral("abc"));
    EXPECT_TRUE(t.SeatNames[0].isEmpty());

    Packet full = block(3, {{6, 1}, {32, 'Z'}});
    for (int k = 16; k < 32; ++k)
        full[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(0xB0 + k - 16);
    arrive(full);
    ReceiveMessage(client);
    ASSERT_EQ(t.SeatNames[0].size(), 16);
    EXPECT_EQ(t.SeatNames[0].at(0).unicode(), 0xB0); // one character per byte, no GBK pairing
    EXPECT_EQ(t.SeatNames[0].at(15).unicode(), 0xBF);
}

TEST_F(DecoderTest, BadSeatStopsTheBlockButNotTheStream)
{
    arrive(block(3, {{6, 8}, {16, 'x'}})); // seat bit 8: no such seat
    arrive(block(4));
    ReceiveMessage(client);
    EXPECT_EQ(t.RecvReadPos, PacketSize);
    for (const QString& n : t.SeatNames)
        EXPECT_TRUE(n.isEmpty());
    ReceiveMessage(client);
    EXPECT_EQ(t.Rinfo.cmd, 4);
}

TEST_F(DecoderTest, ReadIndexWrapsAtTheRingsEnd)
{
    t.RecvReadPos = t.RecvWritePos = RingSize - PacketSize;
    arrive(block(5, {{9, 7}}));
    EXPECT_EQ(t.RecvWritePos, 0);
    ReceiveMessage(client);
    EXPECT_EQ(t.RecvReadPos, 0);
    EXPECT_EQ(t.Rinfo.Value[0], 7);
}

TEST_F(DecoderTest, EchoStampFollowsGameBlocksOnly)
{
    struct Case {
        int cmd;
        bool refreshes;
    };
    const Case cases[] = {{2, true}, {70, true}, {71, false}, {99, false}, {100, true}, {29, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        t.EchoStamp = {0, 0};
        t.RawMsg = block(c.cmd, {{260, 0x5A}, {261, 0xA5}});
        RefreshEchoStamp(t);
        EXPECT_EQ(t.EchoStamp[0], c.refreshes ? 0x5A : 0);
        EXPECT_EQ(t.EchoStamp[1], c.refreshes ? 0xA5 : 0);
    }
}
