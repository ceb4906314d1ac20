// The VIP window from the seat panes' badges: the level pictures, the hover pictures, the
// drag by the background, and the signed link kept for the run and shared with the
// exchange window.
#include "TableFixture.h"

#include "OperatorFor.h"
#include "rewards/Bag.h"
#include "rewards/FrmVip.h"
#include "rewards/VipLink.h"

#include <gtest/gtest.h>

namespace cpq::test {
namespace {

TEST(VipWindow, TheBadgeOpensTheWindowAtTheSeatsLevel)
{
    LaidTable t;
    Client& c = *t.client;
    Rewards& r = c.rewards;
    for (int level : {0, 7, -1}) {
        c.table.state.Detail[1].viplevel = static_cast<std::int16_t>(level);
        img_vip_Click(r, 1);
        EXPECT_FALSE(r.windows.frmVip) << level << " opens nothing";
    }
    c.table.state.Detail[2].viplevel = 3;
    img_vip_Click(r, 2);
    ASSERT_TRUE(r.windows.frmVip);
    FrmVip& w = *r.windows.frmVip;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pictureId(), 527);
    EXPECT_EQ(w.width(), 4695);
    EXPECT_EQ(w.height(), 4395);
    EXPECT_EQ(w.ImgOpenvip->pictureId(), 523);
    EXPECT_EQ(w.ImgClose->pictureId(), 1551);
    // Centred over the main window at its first showing.
    EXPECT_NEAR(w.left() + w.width() / 2, c.form.left() + c.form.width() / 2, 15);
    EXPECT_NEAR(w.top() + w.height() / 2, c.form.top() + c.form.height() / 2, 15);

    // The level pictures: 0 to 6 show 524 to 530, other levels keep the background.
    for (int level = 0; level <= 6; ++level) {
        w.initFrm(static_cast<std::int16_t>(level));
        EXPECT_EQ(w.pictureId(), 524 + level);
    }
    w.initFrm(7);
    w.initFrm(-1);
    EXPECT_EQ(w.pictureId(), 530);

    // Hover pictures, back on the background; closing hides, a badge shows it again.
    w.ImgOpenvip_MouseMove();
    w.ImgClose_MouseMove();
    EXPECT_EQ(w.ImgOpenvip->pictureId(), 524);
    EXPECT_EQ(w.ImgClose->pictureId(), 1550);
    w.Form_MouseMove();
    EXPECT_EQ(w.ImgOpenvip->pictureId(), 523);
    EXPECT_EQ(w.ImgOpenvip->tag, "0");
    EXPECT_EQ(w.ImgClose->pictureId(), 1551);
    int drags = 0;
    w.startDrag = [&] { ++drags; };
    w.Form_MouseDown();
    EXPECT_EQ(drags, 1);
    w.ImgClose_Click();
    EXPECT_FALSE(w.isVisible());
    c.table.state.Detail[0].viplevel = 1;
    img_vip_Click(r, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pictureId(), 525);
    EXPECT_EQ(r.windows.frmVip.get(), &w) << "one window";
}

TEST(VipWindow, TheLinkIsBuiltOnceAndSharedWithTheExchangeWindow)
{
    LaidTable t;
    Client& c = *t.client;
    Rewards& r = c.rewards;
    const OperatorFor op({.OperatorSite = QStringLiteral("http://op.example"), .VipSignSalt = QStringLiteral("12345678")});
    c.plugin.state.Prop_UserName = UserName(QByteArray("abc"));
    c.plugin.state.Prop_UserCode = QStringLiteral("xyz");
    c.table.state.Detail[0].viplevel = 2;
    img_vip_Click(r, 0);
    r.windows.frmVip->ImgOpenvip_Click();
    const QString address =
        QStringLiteral("http://op.example/chongzhi/member.php?l=abc&z=xyz&m=be415babdc41ba5e8df7f6f88667b73e");
    EXPECT_EQ(t.fp.urls.opened, std::vector<QString>{address});
    // The plug-in's value changes; the exchange window's button opens the same address.
    c.plugin.state.Prop_UserCode = QStringLiteral("other");
    toggleExchangeFrm(r, QRectF(0, 0, 15360, 11520));
    ASSERT_TRUE(r.windows.exchangeFrm);
    r.windows.exchangeFrm->ImgOpenvip->mouse.click();
    EXPECT_EQ(t.fp.urls.opened, (std::vector<QString>{address, address}));
}

TEST(VipWindow, NoLinkWithoutASalt)
{
    LaidTable t;
    Rewards& r = t.client->rewards;
    const OperatorFor op({.OperatorSite = QStringLiteral("http://op.example"), .VipSignSalt = QString()});
    openVipLink(r);
    EXPECT_TRUE(t.fp.urls.opened.empty());
    EXPECT_TRUE(r.g_VipUrl.isEmpty());
}

} // namespace
} // namespace cpq::test
