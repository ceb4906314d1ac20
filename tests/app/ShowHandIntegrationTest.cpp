// The show-hand declaration at the scripted table server after a real login and a deal: the
// player declares keeping a triplet covered through the dialog, the server lays the hand down,
// and the discard choice runs out on the fake clock, so the client passes and throws the first
// tile offered.
#include "PlayedTableFixture.h"

#include "claims/FrmAnDao.h"
#include "claims/Turn.h"

namespace cpq::test {
namespace {

int blocksOf(const tableserver::TableServer& s, int cmd)
{
    int n = 0;
    for (const auto& b : s.blocks())
        n += b.command() == cmd;
    return n;
}

TEST(ShowHandIntegrationTest, ATripletKeptCoveredAndTheChoiceRunningOut)
{
    using P = PlayedTable;
    PlayedTable t;
    QStringList script = P::seating();
    script << "pause 300"
           << P::deal({0x43, 0x43, 0x43, 0x12, 0x21, 0x22, 0x23, 0x25, 0x26, 0x27, 0x81, 0x82, 0x83}, 0x88);
    // 1. The own turn with the show-hand declaration on offer, the discards 0x12 and 0x27 listed.
    script << "send 6 seat=2 seq=0x41 v=1,0,0,0 at=16:01 at=20:12,27 at=100:0F at=260:5A,C1"
           << "expect 7 timeout=20000"
           // 3. The hand laid down, one discard to choose: &H12.
           << "send 11 seat=2 seq=0x99 at=16:02 at=20:12 at=260:77,88"
           << "expect 7 timeout=30000"
           << "expect 2 timeout=30000"
           << "pause 200";
    t.begin(script);
    Client& c = t.c;
    const PlayerRecord& own = t.st().custom[0];
    ASSERT_TRUE(t.handledUntil(P::SeatingMessages + P::DealMessages)) << t.server->failure().toStdString();
    ASSERT_TRUE(t.tickUntil([&] { return c.claims.state.canDa[3] == 2; })) << t.server->failure().toStdString();

    // 2. The show-hand button opens the dialog with the one triplet; clicking it declares.
    Operation_Click(c.claims, 3);
    ASSERT_TRUE(isFrmAnDaoVisible(c.claims));
    EXPECT_EQ(c.claims.state.anDaoNum, 1);
    EXPECT_TRUE(c.connection.pump.isShowHandCountdown);
    const QImage dialog = c.claims.frmAnDao->surface()->grab().toImage();
    const QString out = qEnvironmentVariable("CPQ_SCREENSHOT_DIR");
    if (!out.isEmpty())
        dialog.save(out + "/showhand-dialog.png");
    Image_pai_Click(c.claims, 0);
    EXPECT_FALSE(isFrmAnDaoVisible(c.claims));
    ASSERT_TRUE(t.tickUntil([&] { return t.server->waitForBlock(CMD_OPERATION, 0); }));
    QByteArray declared;
    t.server->waitForBlock(CMD_OPERATION, 0, &declared);
    EXPECT_EQ(static_cast<unsigned char>(declared[7]), 0x41);
    EXPECT_EQ(declared.mid(8, 8).toHex(' '), "00 00 00 00 00 00 00 00");
    EXPECT_EQ(static_cast<unsigned char>(declared[16]), 1);
    EXPECT_EQ(static_cast<unsigned char>(declared[17]), 1);
    EXPECT_EQ(static_cast<unsigned char>(declared[20]), 0x43);

    // 3. Command 11: the triplet lies covered at the front, &H12 stands raised, "10" shows.
    ASSERT_TRUE(t.tickUntil([&] { return c.table.state.isShowHandMode; })) << t.server->failure().toStdString();
    for (int k = 0; k < 3; ++k) {
        const TileSlot& slot = own.tileSlots[static_cast<std::size_t>(own.firstConcealed + k)];
        EXPECT_EQ(slot.code & 0xFF, 0x43);
        EXPECT_EQ(t.img(slot.image).pictureId(), 201 + 8) << "covered";
    }
    for (int k = own.firstConcealed + 3; k < own.firstConcealed + own.sum; ++k) {
        const TileSlot& slot = own.tileSlots[static_cast<std::size_t>(k)];
        EXPECT_EQ(t.img(slot.image).top(), slot.code == 0x12 ? own.handTop - 10 : own.handTop) << k;
    }
    EXPECT_EQ(c.form.table.Number->caption(), "10");
    t.shoot("showhand-laid");

    // 4. Eleven seconds on the fake clock; 5. the pass, then the discard of &H12.
    t.run(9000);
    EXPECT_EQ(blocksOf(*t.server, CMD_OPERATION), 1) << "nothing before the countdown ran out";
    t.run(2000);
    ASSERT_TRUE(t.tickUntil([&] { return t.server->finished(); }, 60)) << t.server->failure().toStdString();
    EXPECT_TRUE(t.server->failure().isEmpty()) << t.server->failure().toStdString();
    QByteArray pass, discard;
    for (const auto& b : t.server->blocks()) {
        if (b.command() == CMD_OPERATION)
            pass = b.bytes;
        if (b.command() == CMD_DISCARD)
            discard = b.bytes;
    }
    EXPECT_EQ(pass.mid(2, 14).toHex(' '), "00 07 00 00 02 41 00 01 00 00 00 00 00 00");
    EXPECT_EQ(pass.mid(260, 2).toHex(' '), "77 88");
    EXPECT_EQ(static_cast<unsigned char>(discard[7]), 0x41);
    EXPECT_EQ(discard.mid(14, 2).toHex(' '), "40 12");
    const auto order = t.server->commands();
    EXPECT_EQ(order.back(), CMD_DISCARD);
}

} // namespace
} // namespace cpq::test
