/*
 * Lays out and resets the prize strip when the rewards screen is set up. Panels and buttons are
 * placed and given their images, and their texts are emptied. The pool roll and the stake state in
 * PrizeState are cleared. Then the own-prize roll is reset through SetUpPrizeRoll, and finally the
 * winners list through InitPrizeSort.
 */
#include "rewards/PrizeSetup.h"

#include "controls/MoveWord.h"
#include "media/PictureLoad.h"
#include "rewards/PrizeRoll.h"

namespace cpq {

void InitPrizeChip(Rewards& r, float ScaleX, float ScaleY)
{
    RewardsView* f = &r.view;
    const double sx = ScaleX;
    const double sy = ScaleY;
    // These panels and buttons use fixed coordinates. Only the ticker, the chip-info panel and the
    // parts placed by SetUpPrizeRoll and InitPrizeSort are multiplied by the scale.
    f->Pic_buy->setGeometry(338, 360, 351, 295);
    f->Pic_buy->hide();
    f->Pic_prize->setGeometry(104, 654, 528, 33);
    f->Pic_prize->show();
    f->Img_chip_bt->setGeometry(4680, 50, 705, 375);
    for (int i = 0; i < f->Lb_prize.count(); ++i) {
        kit::LabelItem& digit = f->Lb_prize(i);
        // The pool's digit labels start at x 350, 150 apart and hidden; RollPrizePool fills and
        // shows them later through poolLabels.
        digit.move(350 + 150 * i, 100);
        digit.hide();
        digit.setAutoSize(true);
    }
    // Only elements 1 and 2 are handled, and only when loaded. Element 1 takes picture 780 and
    // element 2 takes picture 783.
    for (int i = 1; i <= 2; ++i)
        if (f->img_chzhi.exists(i)) {
            f->img_chzhi(i).tag = QStringLiteral("0");
            LoadResGif(777 + 3 * i, PictureResourceType, f->img_chzhi(i));
        }
    for (kit::ImageItem* b : {f->Img_add_bt, f->Img_reduce_bt, f->Img_chip_bt, f->Img_buy_bt, f->Img_buy_buy_bt,
                              f->Img_buy_add_bt, f->Img_buy_reduce_bt, f->Img_buy_close_bt})
        b->tag = QStringLiteral("0");
    f->Img_buy_close_bt->move(320, 14);
    LoadResGif(979, PictureResourceType, f->Img_buy_close_bt);
    LoadResGif(691, PictureResourceType, f->Img_add_bt);
    LoadResGif(693, PictureResourceType, f->Img_reduce_bt);
    LoadResGif(1652, PictureResourceType, f->Img_chip_bt);
    LoadResGif(1644, PictureResourceType, f->Img_buy_bt);
    LoadResGif(1656, PictureResourceType, f->Img_buy_buy_bt);
    LoadResGif(1648, PictureResourceType, f->Img_buy_add_bt);
    LoadResGif(1650, PictureResourceType, f->Img_buy_reduce_bt);
    f->Txt_chip->setHeight(225);
    f->Txt_chip->setLeft(3800);
    f->Txt_buy_num->setText(QString());
    f->Lb_buy_all->setCaption(QString());
    f->Lb_buy_my->setCaption(QString());
    f->Lb_mysmoke->setCaption(QString());
    f->Txt_chip->setText(QString());

    // The pool's roll and the stake's state (the room maximum is computed at first need).
    PrizeState& s = r.prize;
    s.PoolRollTime = 0;
    s.PoolRolling = false;
    s.PoolRollDigit = 0;
    s.PoolRollStep = 0;
    // Set so that the first ChipRefreshPoint after this reset returns without rewriting the stake
    // text or sending a stake message.
    s.SkipChipRefresh = true;
    s.NewPrizePool = 0;
    f->Img_chip_bt->setEnabled(true);
    s.RoomChipMax = 0;

    if (kit::HostBox* ticker = r.moveWord1) {
        ticker->setGeometry(156 * sx, 97 * sy, 728 * sx, 25 * sy);
        if (auto* marquee = dynamic_cast<MoveWord*>(ticker->content()))
            marquee->setFontSize(ScaleX < 1 ? 10 : 12);
    }
    SetUpPrizeRoll(r, sx, sy);
    f->Img_yan->tag = QStringLiteral("0");
    LoadResGif2(579, PictureResourceType, f->Img_yan);
    f->Pic_chipinfo->setGeometry(250 * sx, 130 * sy, 520 * sx, 484 * sy);
    f->Pic_chipinfo->hide();
    InitPrizeSort(r, ScaleX, ScaleY);
}

} // namespace cpq
