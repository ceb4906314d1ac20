// The prize pool: the room's stake maximum, the remembered stake, the 93 and 95 blocks, and
// the pool digits rolling into place on a stepped clock.
#include "rewards/PrizePool.h"

#include "connection/TransportState.h"
#include "support/Names.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace cpq::test {
namespace {

// The room number is roomkey divided by 65536, rounded. Its string is looked up first, then
// "other", and with neither the maximum is 0. 3.5625 rounds to 4, and an empty table gives 99.
TEST(PrizePool, RoomChipMaximum)
{
    struct Case {
        const char* name;
        double roomkey;
        std::vector<RoomChipEntry> table;
        std::int32_t max;
    };
    const Case cases[] = {
        {"own entry", 3 * 65536.0, {{"3", 499}, {"other", 99}}, 499},
        {"only other", 3 * 65536.0, {{"other", 99}}, 99},
        {"neither", 3 * 65536.0, {{"5", 300}}, 0},
        {"quotient rounds to 4", 3.5625 * 65536.0, {{"4", 444}, {"3", 333}}, 444},
        {"room 0 matches other", 0, {{"other", 199}}, 199},
        {"no table", 3 * 65536.0, {}, 99},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PrizeState s;
        GetRoomChip(s, k.table, k.roomkey);
        EXPECT_EQ(s.RoomChipMax, k.max);
    }
}

TEST(PrizePool, TheRememberedStakePerPlayer)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/userinfo.ini";
    const UserName quyou = nameOf(QuYou), long16 = nameOf(Long16), li = nameOf(LiSi);
    // The quyou name has no entry yet, so the default of 1 is expected.
    EXPECT_EQ(ReadUserChip(ini, quyou), 1) << "a missing file reads 1";
    {
        // As another client writes it: GBK names, an ASCII one among them.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is written as another client would: CRLF lines, num=3 and three numbered
        // username/chip pairs.
        f.write("[user]\r\nnum=3\r\nusername1=" + quyou.bytes() + "\r\nchip1=7\r\nusername2=" + li.bytes() +
                "\r\nchip2=0\r\nusername3=abc\r\nchip3=2\r\n");
    }
    EXPECT_EQ(ReadUserChip(ini, quyou), 7);
    EXPECT_EQ(ReadUserChip(ini, UserName(QByteArray("\xC8\xB8\xD3\xD2"))), 1) << "names compare byte for byte";
    EXPECT_EQ(ReadUserChip(ini, UserName(QByteArray("ABC"))), 1) << "names compare exactly";
    EXPECT_EQ(ReadUserChip(ini, UserName(QByteArray("abc"))), 2);
    // A stored stake of 0 reads as the default 1.
    EXPECT_EQ(ReadUserChip(ini, li), 1);
    // long16 is not in the file yet, so saving appends it as entry 4 and raises num to 4. Saving
    // quyou afterwards updates entry 1 in place.
    SaveUserChip(ini, long16, 5);
    EXPECT_EQ(ReadUserChip(ini, long16), 5);
    SaveUserChip(ini, quyou, 9);
    EXPECT_EQ(ReadUserChip(ini, quyou), 9);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("num=4"));
    EXPECT_TRUE(text.contains("username4=" + long16.bytes() + "\r\n")) << "the name's own bytes";
    EXPECT_TRUE(text.contains("chip4=5"));
    EXPECT_TRUE(text.contains("chip1=9"));
    // Exactly four username keys means the update to an existing name added no duplicate.
    EXPECT_EQ(text.count("username"), 4);

    // Saving creates the file; an unwritable place saves nothing and still reads 1.
    const QString fresh = dir.path() + "/new.ini";
    SaveUserChip(fresh, quyou, 4);
    EXPECT_EQ(ReadUserChip(fresh, quyou), 4);
    const QString nowhere = dir.path() + "/no/such/folder/userinfo.ini";
    SaveUserChip(nowhere, quyou, 4);
    // The folder does not exist, so the save writes nothing and the read falls back to 1.
    EXPECT_EQ(ReadUserChip(nowhere, quyou), 1);
}

TEST(PrizePool, ItemUseAndPoolRequestBlocks)
{
    // Byte 3 holds the block type 93, bytes 16 and 17 hold the two 3s, and 258 is stored low byte
    // first: 2 at byte 21 and 1 at byte 22.
    const Packet b = ItemUseBlock(3, 3, 258);
    for (int i = 0; i < PacketSize; ++i) {
        const int expected = i == 3 ? 93 : i == 16 ? 3 : i == 17 ? 3 : i == 21 ? 2 : i == 22 ? 1 : 0;
        ASSERT_EQ(b[static_cast<std::size_t>(i)], expected) << "byte " << i;
    }
    const Packet r = PoolRequestBlock();
    for (int i = 0; i < PacketSize; ++i)
        ASSERT_EQ(r[static_cast<std::size_t>(i)], i == 3 ? 95 : 0) << "byte " << i;

    TransportState t;
    t.EchoStamp = {0x12, 0x34};
    queueItemBlock(t, b);
    EXPECT_TRUE(t.isSendPending);
    // Exactly one block's worth of bytes is waiting in the send ring.
    ASSERT_EQ(t.SendRing.waiting(), PacketSize);
    EXPECT_EQ(t.SendRing.peek(260), 0) << "queued as it stands";
}

// Twelve labels as the roll leaves them.
struct Labels {
    std::array<QString, 12> text;
    // Value-initialized to false, so a label the roll never set shows as hidden.
    std::array<bool, 12> visible{};
    // The callback records each label's text and visibility, which lets the tests read the display
    // as a single string.
    PoolDigitLabels view{12, [this](int i, const QString& t, bool v) {
                             text.at(static_cast<std::size_t>(i)) = t;
                             visible.at(static_cast<std::size_t>(i)) = v;
                         }};
    // Returns the twelve labels from left to right, with '.' for each hidden one.
    QString shown() const
    {
        QString out;
        for (int i = 0; i < 12; ++i)
            out += visible[static_cast<std::size_t>(i)] ? text[static_cast<std::size_t>(i)] : QStringLiteral(".");
        return out;
    }
};

TEST(PrizePool, TheFirstOrSameValueIsShownAtOnce)
{
    PrizeState s;
    Labels l;
    OnPoolValue(s, 123456, l.view, 1000);
    EXPECT_FALSE(s.PoolRolling);
    // A first value is shown at once, right-aligned in the last six labels.
    EXPECT_EQ(l.shown(), "......123456");
    // The same value again starts no roll.
    OnPoolValue(s, 123456, l.view, 1100);
    EXPECT_FALSE(s.PoolRolling);
    EXPECT_EQ(l.shown(), "......123456");
    // More characters than labels: the last twelve.
    s = PrizeState{};
    OnPoolValue(s, 1234567890123.0, l.view, 1300);
    // The thirteen-digit value loses its leading character, and the last twelve are shown.
    EXPECT_EQ(l.shown(), "234567890123");
}

TEST(PrizePool, ANewValueRollsInFromTheRight)
{
    PrizeState s;
    Labels l;
    std::int64_t now = 100000;
    OnPoolValue(s, 123456, l.view, now);
    // A different value at the same moment starts a roll rather than replacing the display.
    OnPoolValue(s, 123789, l.view, now);
    ASSERT_TRUE(s.PoolRolling);

    // Steps: the first at once, then more than 200 ms apart five times, then more than
    // 100 ms; the settling step needs no time.
    RollPrizePool(s, l.view, now);
    EXPECT_EQ(l.shown(), "......000000");
    now += 200;
    RollPrizePool(s, l.view, now);
    EXPECT_EQ(l.shown(), "..........00") << "200 ms is not more than 200; labels 0-9 wait hidden";
    now += 1;
    RollPrizePool(s, l.view, now);
    // At 201 ms the step is more than 200 ms after the last one, so the next digit value appears
    // in all six places.
    EXPECT_EQ(l.shown(), "......111111");
    // Run to the end on 50 ms ticks.
    int calls = 0;
    std::vector<QString> seen;
    // The 2000-call cap makes the loop end even if the roll never finishes.
    while (s.PoolRolling && calls < 2000) {
        now += 50;
        RollPrizePool(s, l.view, now);
        if (seen.empty() || seen.back() != l.shown())
            seen.push_back(l.shown());
        ++calls;
    }
    EXPECT_FALSE(s.PoolRolling);
    EXPECT_EQ(l.shown(), "......123789");
    // Label 11 settles first, then 6..10 count again.
    EXPECT_NE(std::find(seen.begin(), seen.end(), QStringLiteral("......999999")), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), QStringLiteral("......000009")), seen.end());
    // 555589 shows the two rightmost places settled at 8 and 9 while the others are still
    // counting.
    EXPECT_NE(std::find(seen.begin(), seen.end(), QStringLiteral("......555589")), seen.end());

    // A new value restarts from the units.
    OnPoolValue(s, 555555, l.view, now);
    EXPECT_TRUE(s.PoolRolling);
    // The restart begins again at digit 0, the units.
    EXPECT_EQ(s.PoolRollDigit, 0);
}

} // namespace
} // namespace cpq::test
