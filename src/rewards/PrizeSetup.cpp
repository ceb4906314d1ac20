#include "rewards/PrizeSetup.h"

#include "shell/Client.h"
#include "shell/MainForm.h"

namespace cpq {

void InitPrizeChip(Client& c)
{
    c.rewardWindows.SkipChipRefresh = true;
    MainForm* f = c.form;
    if (!f)
        return;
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
    const double sx = c.shell.ScaleX;
    const double sy = c.shell.ScaleY;
    f->Pic_chipinfo->setGeometry(250 * sx, 130 * sy, 520 * sx, 484 * sy);
    f->Pic_chipinfo->hide();
    f->Pic_prizesort->hide();
}

void InitJadeTask(Client& c)
{
    if (MainForm* f = c.form)
        f->Pic_Jadetask->hide();
}

} // namespace cpq
