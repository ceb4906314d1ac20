// The prize shop over a real loopback socket after a real login: the goods list sets the
// stake and asks for the pool, a stake of 4 goes to the server, the cigarettes bought during
// a game go out once at the third settlement, the winners button asks for the list and the
// answer fills the panel; the own VIP badge opens the VIP window.
#include "support/Names.h"
#include "app/StartupFixture.h"
#include "connection/Pump.h"
#include "protocol/Commands.h"
#include "rewards/ChipPanels.h"
#include "rewards/FrmVip.h"
#include "rewards/PrizePool.h"
#include "rewards/PrizeWinners.h"
#include "rewards/VipLink.h"
#include "support/Blocks.h"
#include "support/QueuedSocket.h"

#include "TableServer.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

TEST(ShopIntegration, StakeCigarettesWinnersAndTheVipWindow)
{
    const auto user = [](int seat, const QByteArray& login, int vip) {
        return BlockBuilder(CMD_USER_INFO)
            .seat(seat)
            .bytes(16, login)
            .u64le(96, 10200)
            .bytes(168, login)
            .byte(209, vip)
            .sendLine();
    };
    const auto name = [](int seat, const QByteArray& login) {
        return BlockBuilder(CMD_PLAYER_NAME).seat(seat).bytes(16, login).sendLine();
    };
    BlockBuilder winners(94);
    winners.byte(16, 4).byte(18, 1).u32le(19, 101).gbk(23, "big").gbk(43, QString::fromUtf8("雀友甲")).byte(19 + 55, 255);
    QStringList script{"accept timeout=5000", "expect 18 timeout=5000", "send 18 v=0,8,0,1", user(15, bytesOf(QuYou), 3),
                       user(0, bytesOf(LiSi), 0), user(0, bytesOf(Long16), 0), name(1, bytesOf(LiSi)),
                       name(2, bytesOf(QuYou)), name(4, bytesOf(Long16)), user(1, bytesOf(LiSi), 0),
                       user(2, bytesOf(QuYou), 3), user(4, bytesOf(Long16), 0),
                       // Ten cigarettes (goods 3): the stake box shows 1, the pool is asked for.
                       BlockBuilder(CMD_ITEM_LIST).byte(16, 1).byte(17, 3).u32le(19, 10).sendLine(),
                       "expect 93 timeout=10000", "expect 95 timeout=10000",
                       // The stake of 4, then a game begins.
                       "expect 93 timeout=10000", "send 16 v=0,0,0,2",
                       // The buys are made; the winners button asks from 0.
                       "expect 94 timeout=10000"};
    for (int seat : {1, 2, 4})
        script << BlockBuilder(9).seat(seat).sendLine();
    script << winners.sendLine() << "expect 93 timeout=10000"
           << "pause 300";
    std::vector<tableserver::Step> steps;
    QString error;
    ASSERT_TRUE(tableserver::parseScript(script.join('\n'), steps, error)) << error.toStdString();
    tableserver::TableServer server(std::move(steps));
    ASSERT_TRUE(server.start());

    TableFixture t;
    QueuedSocket sock;
    t.fp.platform.socket = &sock;
    t.writeCatalogue(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><download res=\"http://127.0.0.1/\"/>"
                                    "<item n=\"1\"><i1 id=\"3\" na=\"香烟\" des=\"赠品\" un=\"支\" sid1=\"s\" qlt=\"1\" "
                                    "exchange=\"0\" price1=\"100\"/></item></root>"));
    Client& c = t.c;
    int settlements = 0, lists = 0;
    c.dispatcher.hooks.seen = [&](const Message& m) {
        settlements += m.info.cmd == 9;
        lists += m.info.cmd == 94;
    };
    t.load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$0$0$1$%2$").arg(server.port()).arg(t.goodsBase()));
    Rewards& r = c.rewards;
    RewardsView& v = c.form.rewards;
    const QString out = qEnvironmentVariable("CPQ_SCREENSHOT_DIR");

    const auto tick = [&] {
        sock.step(5);
        t.fp.clock.advance(50);
        TimerBong_Timer(c.connection);
    };
    const auto tickUntil = [&](auto done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i)
            tick();
        return done();
    };
    const auto itemUses = [&] {
        std::vector<QByteArray> uses;
        for (const auto& b : server.blocks())
            if (b.command() == CMD_ITEM_USE)
                uses.push_back(b.bytes.mid(16, 9));
        return uses;
    };
    const auto use = [](int kind, int id, int amount) {
        const Packet p = ItemUseBlock(static_cast<std::uint8_t>(kind), id, amount);
        return QByteArray(reinterpret_cast<const char*>(p.data()) + 16, 9);
    };

    // The goods list: stake 1, then the pool request.
    ASSERT_TRUE(tickUntil([&] { return server.waitForBlock(95, 0); })) << server.failure().toStdString();
    EXPECT_EQ(v.Txt_chip->text(), "1");
    EXPECT_EQ(itemUses(), std::vector<QByteArray>{use(3, 3, 1)});
    EXPECT_EQ(c.table.state.Detail[0].viplevel, 3);

    // A stake of 4, confirmed.
    v.Txt_chip->setText("4");
    Img_chip_bt_Click(r);
    ASSERT_TRUE(tickUntil([&] { return itemUses().size() == 2; })) << server.failure().toStdString();
    EXPECT_EQ(itemUses()[1], use(3, 3, 4));
    EXPECT_EQ(v.Img_chip_bt->pictureId(), 1654);

    // A game runs: two buys are held back.
    ASSERT_TRUE(tickUntil([&] { return r.order.g_start_buy_flg; }));
    Img_buy_bt_Click(r);
    for (const char* n : {"20", "30"}) {
        v.Txt_buy_num->setText(n);
        Img_buy_buy_bt_Click(r);
    }
    EXPECT_EQ(r.order.g_buy_smoke_num, 50);
    if (!out.isEmpty())
        c.form.surface()->grab().save(out + "/shop-purchase-panel.png");
    Img_buy_close_bt_Click(r);

    // The winners button asks from 0; the answer and the settlements arrive.
    bt_prizesort_Click(r);
    ASSERT_TRUE(tickUntil([&] { return lists == 1 && settlements == 3; })) << server.failure().toStdString();
    EXPECT_EQ(r.winners.prizesorts[1].ID, 101);
    EXPECT_TRUE(v.Pic_prizesort->isVisible());
    if (!out.isEmpty())
        c.form.surface()->grab().save(out + "/shop-winners-panel.png");

    // The third settlement sent the order once and freed the stake button.
    ASSERT_TRUE(tickUntil([&] { return server.finished(); }, 400)) << server.failure().toStdString();
    EXPECT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    EXPECT_EQ(itemUses(), (std::vector<QByteArray>{use(3, 3, 1), use(3, 3, 4), use(2, 3, 50)}));
    EXPECT_EQ(v.Img_chip_bt->pictureId(), 1652);
    int requests = 0;
    for (const auto& b : server.blocks())
        if (b.command() == 94) {
            ++requests;
            EXPECT_EQ(b.bytes.mid(16, 4), QByteArray(4, '\0'));
        }
    EXPECT_EQ(requests, 1);

    // The own badge: the VIP window at level 3.
    ASSERT_TRUE(c.table.view.img_vip(0).isVisible());
    c.table.view.img_vip(0).raiseClick();
    ASSERT_TRUE(r.windows.frmVip);
    EXPECT_TRUE(r.windows.frmVip->isVisible());
    EXPECT_EQ(r.windows.frmVip->pictureId(), 527);
    if (!out.isEmpty())
        r.windows.frmVip->surface()->grab().save(out + "/vip-window.png");
}

} // namespace
} // namespace cpq::test
