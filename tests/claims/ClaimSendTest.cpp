// Sending operations: what the sender writes into the block before the encoder queues it.
#include "support/TransportFixture.h"

#include "claims/ClaimSend.h"
#include "platform/Gbk.h"

using namespace cpq;
using cpq::test::TransportTest;

namespace {

// Builds a record for command cmd, by default at seat 2 with sequence 0, holding the four values
// given.
MsgRecord record(int cmd, std::array<std::int16_t, 4> values = {}, std::uint8_t seat = 2, std::uint8_t seq = 0)
{
    MsgRecord r;
    r.cmd = static_cast<std::int16_t>(cmd);
    r.seat = seat;
    r.seq = seq;
    r.Value = values;
    return r;
}

QByteArray bytes(const Packet& b, int from, int to) // [from, to)
{
    return QByteArray(reinterpret_cast<const char*>(b.data() + from), to - from);
}

} // namespace

using ClaimSendTest = TransportTest;

TEST_F(ClaimSendTest, ShowHandListGoesOutOnceWithTheNextOperation)
{
    ClaimsState cl;
    cl.isShowHandPending = true;
    cl.AnDaoChosenCount = 2;
    cl.AnDaoChosen[0].code = 0x23;
    cl.AnDaoChosen[1].code = 0x4007; // not a byte: left 0

    MsgRecord discard = record(2);
    // A discard (command 2) carries no shown-hand list and leaves the list pending.
    SendClaimRecord(t, discard, cl);
    EXPECT_EQ(lastSent()[16], 0);
    EXPECT_TRUE(cl.isShowHandPending);

    MsgRecord op = record(7);
    SendClaimRecord(t, op, cl);
    // Command 7 writes 1 at byte 16, the count 2 at byte 17 and the codes from byte 20. 0x4007
    // does not fit a byte, so byte 21 stays 0. After this send the list is no longer pending.
    EXPECT_EQ(bytes(lastSent(), 16, 24).toHex(' '), "01 02 00 00 23 00 00 00");
    EXPECT_FALSE(cl.isShowHandPending);

    // A third send finds nothing pending and leaves those bytes zero.
    SendClaimRecord(t, op, cl);
    EXPECT_EQ(bytes(lastSent(), 16, 24), QByteArray(8, '\0'));
}


TEST_F(ClaimSendTest, NoShowHandListWhileChoosingTheDiscard)
{
    ClaimsState cl;
    cl.isShowHandPending = true;
    cl.isShowHandChoosing = true;
    cl.AnDaoChosenCount = 1;
    cl.AnDaoChosen[0].code = 0x11;
    MsgRecord op = record(7);
    // While the discard is being chosen the list is held back: bytes 16 and 20 stay zero and the
    // list stays pending.
    SendClaimRecord(t, op, cl);
    EXPECT_EQ(lastSent()[16], 0);
    EXPECT_EQ(lastSent()[20], 0);
    EXPECT_TRUE(cl.isShowHandPending);
}

