#include "rewards/PrizeSetup.h"


namespace cpq {

void InitPrizeChip(Rewards& r, float ScaleX, float ScaleY)
{
    // The pool's roll and the stake's state (the room maximum is computed at first need).
    PrizeState& s = r.prize;
    s.PoolRollTime = 0;
    s.PoolRolling = false;
    s.PoolRollDigit = 0;
    s.PoolRollStep = 0;
    s.SkipChipRefresh = true;
    s.NewPrizePool = 0;
    s.RoomChipMax = 0;
    RewardsView* f = &r.view;
    // The strip's places and the panels' start state; the pool, chip and roll logic
    // comes with the prize pool itself.
    f->Pic_buy->setGeometry(338, 360, 351, 295);
    f->Pic_buy->hide();
    f->Pic_prize->setGeometry(104, 654, 528, 33);
    f->Pic_prize->show();
    f->Img_chip_bt->setGeometry(4680, 50, 705, 375);
    for (int i = 0; i < f->Lb_prize.count(); ++i) {
        kit::LabelItem& digit = f->Lb_prize(i);
        digit.move(350 + 150 * i, 100);
        digit.hide();
        digit.setAutoSize(true);
    }
    f->Txt_chip->setHeight(225);
    f->Txt_chip->setLeft(3800);
    f->Txt_buy_num->setText(QString());
    f->Lb_buy_all->setCaption(QString());
    f->Lb_buy_my->setCaption(QString());
    f->Lb_mysmoke->setCaption(QString());
    f->Txt_chip->setText(QString());
    f->Img_chip_bt->setEnabled(true);
    const double sx = ScaleX;
    const double sy = ScaleY;
    f->Pic_chipinfo->setGeometry(250 * sx, 130 * sy, 520 * sx, 484 * sy);
    f->Pic_chipinfo->hide();
    f->Pic_prizesort->hide();
}

void InitJadeTask(Rewards& r)
{
    r.view.Pic_Jadetask->hide();
}

} // namespace cpq
