// The main window as its description gives it, before any layout.
#include "connection/PumpState.h"
#include "shell/MainForm.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace cpq;

TEST(MainFormDescription, WindowContainersAndUnits)
{
    MainForm f;
    EXPECT_EQ(f.caption(), "wqz");
    EXPECT_TRUE(f.surface()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.surface()->size(), QSize(1024, 768));
    EXPECT_EQ(f.unit(), kit::Unit::Twip);

    // Pic1 covers the window in twips, measures in pixels, sized to its 1024 x 768 picture.
    EXPECT_EQ(f.Pic1->geometry(), QRectF(0, -120, 15360, 11520));
    EXPECT_EQ(f.Pic1->unit(), kit::Unit::Pixel);
    EXPECT_EQ(f.Pic1->picture().size(), QSize(1024, 768));
    struct Panel {
        const PictureBox* box;
        kit::Unit unit;
        bool visible;
    } panels[] = {{f.rewards.Pic_prize, kit::Unit::Twip, true},        {f.rewards.Pic_Jadetask, kit::Unit::Twip, true},
                  {f.rewards.Pic_chipinfo, kit::Unit::Twip, true},     {f.rewards.Pic_prizesort, kit::Unit::Twip, true},
                  {f.match.Pic_matchDetail, kit::Unit::Pixel, false}, {f.match.Pic_sortDetail, kit::Unit::Pixel, false},
                  {f.match.LMatchShow, kit::Unit::Pixel, false},     {f.Pic2, kit::Unit::Pixel, false},
                  {f.match.pic_matchinfo, kit::Unit::Pixel, true},   {f.rewards.Pic_buy, kit::Unit::Pixel, true}};
    for (const auto& p : panels) {
        EXPECT_EQ(p.box->unit(), p.unit) << p.box->name().toStdString();
        EXPECT_EQ(p.box->isVisible(), p.visible) << p.box->name().toStdString();
    }
    // Controls of a twip panel: twips inside, whole pixels on screen.
    EXPECT_EQ(f.rewards.Pic_prize->widget()->geometry(), QRect(104, 655, 526, 34));
    EXPECT_EQ(f.rewards.Txt_chip->geometry(), QRectF(3800, 120, 375, 240));
    EXPECT_EQ(f.rewards.Txt_chip->widget()->geometry(), QRect(253, 8, 25, 16));
    EXPECT_EQ(f.rewards.laJadetaskname->left(), -240);
    // Sized to content: Pic2 takes its 800 x 600 picture, LMatchShow its 324 x 166 one.
    EXPECT_EQ(f.Pic2->geometry(), QRectF(848, 712, 800, 600));
    EXPECT_EQ(f.match.LMatchShow->geometry(), QRectF(16, 112, 324, 166));
}

TEST(MainFormDescription, ControlsKeepTheirDescribedProperties)
{
    MainForm f;
    // Images: unstretched ones take their picture's size, stretched ones keep theirs.
    EXPECT_EQ(f.table.imgNoPiao->geometry(), QRectF(528, 488, 70, 29));
    EXPECT_EQ(f.table.imgPiao->geometry(), QRectF(408, 480, 70, 29));
    EXPECT_EQ(f.table.imgPiao->picture().size(), QSize(55, 28));
    EXPECT_EQ(f.Skin->geometry(), QRectF(2490, 780, 690, 3300)) << "46 x 220 pixels in twips";
    EXPECT_EQ(f.table.imgTing(1).toolTip(), "亮倒");
    EXPECT_EQ(f.props.Bank->toolTip(), "单击打开您的道具仓库");
    EXPECT_TRUE(f.props.Bank->ownCursor());
    EXPECT_EQ(f.ImgClose(0).toolTip(), "关闭");
    EXPECT_FALSE(f.ImgClose(1).isVisible());
    EXPECT_EQ(f.ImgClose(1).picture().size(), QSize(16, 16));

    // Labels: captions, fonts, colours.
    EXPECT_EQ(f.table.lbfont(1).caption(), "最少金币定倍数");
    EXPECT_EQ(f.table.lbfont(1).toolTip(), "最少金币定倍数");
    EXPECT_EQ(f.table.lbfont(1).font(), (kit::FontSpec{"宋体", 14.25, true}));
    EXPECT_EQ(f.table.lbfont(1).alignment(), kit::Align::Center);
    EXPECT_EQ(f.table.Level(0).font().size, 10.5);
    EXPECT_EQ(f.table.Nid(0).foreColor(), QColor(128, 255, 255));
    EXPECT_TRUE(f.table.Nid(0).transparent());
    EXPECT_EQ(f.rewards.Lb_prize(7).font(), (kit::FontSpec{"MS Sans Serif", 12, true}));
    EXPECT_EQ(f.rewards.Lb_prize(9).geometry(), QRectF(2040, 240, 375, 255));
    EXPECT_EQ(f.match.LblSortInfo(3).caption(), "还有1分30秒");
    EXPECT_TRUE(f.match.LblSortInfo(3).autoSize());
    EXPECT_FALSE(f.match.LblSortInfo(4).autoSize());

    // Text and list boxes.
    EXPECT_TRUE(f.chat.Chat->widget()->isHidden());
    EXPECT_EQ(f.chat.Chat->font(), (kit::FontSpec{"宋体", 15.75}));
    EXPECT_EQ(f.chat.Chat->foreColor(), QColor(128, 255, 255));
    EXPECT_EQ(f.chat.Chat->backColor(), QColor(0, 0, 0));
    EXPECT_EQ(f.rewards.Txt_buy_num->text(), "Text1");
    EXPECT_EQ(f.rewards.Txt_buy_num->backColor(), QColor(102, 76, 49));
    EXPECT_EQ(f.Sysmsg(1).geometry(), QRectF(312, 712, 281, 14));

    // Arrays: described elements only; img_chzhi has no element 0; ImgCloseList spans panels.
    EXPECT_EQ(f.rewards.Lb_prize.count(), 12);
    EXPECT_EQ(f.rewards.img_chzhi.lbound(), 1);
    EXPECT_FALSE(f.rewards.img_chzhi.exists(0));
    EXPECT_EQ(f.match.ImgCloseList(0).container(), static_cast<kit::Container*>(f.match.Pic_matchDetail));
    EXPECT_EQ(f.match.ImgCloseList(1).container(), static_cast<kit::Container*>(f.match.Pic_sortDetail));
    EXPECT_EQ(f.table.Tou.count(), 1);
    EXPECT_THROW(f.table.Tou(1), InternalError);

    // Timers: all stopped, with their intervals (the pump's two live in the transport state).
    const PumpState pump;
    EXPECT_FALSE(pump.TimerBong.enabled());
    EXPECT_EQ(pump.TimerBong.interval(), 50);
    EXPECT_EQ(f.chat.TimerChat.interval(), 800);
    EXPECT_EQ(pump.TimerKeepAlive.interval(), 5000);
    EXPECT_EQ(f.TimerShuffle.interval(), 1000);
    EXPECT_FALSE(pump.TimerKeepAlive.enabled() || f.props.TimerProp.enabled() || f.table.Timer_ani.enabled() ||
                 f.chat.TimerChat.enabled() || f.TimerShuffle.enabled());

    EXPECT_EQ(f.WebBrowser3->kind(), "web browser");
    EXPECT_EQ(f.chat.ucAni_BBQS(2).geometry(), QRectF(824, 136, 65, 49));
}

TEST(MainFormDescription, PicturesAreDecodedWhenFirstShown)
{
    MainForm f;
    // Placed at their pictures' sizes without decoding anything.
    EXPECT_FALSE(f.Pic1->picture().decoded());
    EXPECT_FALSE(f.Pic2->picture().decoded());
    EXPECT_EQ(f.Pic2->picture().size(), QSize(800, 600));
    EXPECT_FALSE(f.match.LMatchShow->picture().decoded());

    // A paint decodes what shows; the hidden panels stay encoded.
    f.surface()->grab();
    EXPECT_TRUE(f.Pic1->picture().decoded());
    EXPECT_FALSE(f.Pic2->picture().decoded());
    EXPECT_FALSE(f.match.LMatchShow->picture().decoded());

    // Shown and painted, a panel decodes its picture once; copies share it.
    f.Pic2->show();
    f.surface()->grab();
    EXPECT_TRUE(f.Pic2->picture().decoded());
    const kit::Picture copy = f.Pic2->picture();
    EXPECT_EQ(copy.image().cacheKey(), f.Pic2->picture().image().cacheKey());
    EXPECT_EQ(copy.image().size(), QSize(800, 600));
}
