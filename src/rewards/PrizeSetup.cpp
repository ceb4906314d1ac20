#include "rewards/PrizeSetup.h"

#include "shell/Client.h"
#include "shell/MainForm.h"

namespace cpq {

void InitPrizeChip(Client& c)
{
    c.rewardWindows.SkipChipRefresh = true;
    if (MainForm* f = c.form) {
        f->Pic_buy->hide();
        f->Pic_chipinfo->hide();
        f->Pic_prizesort->hide();
    }
}

void InitJadeTask(Client& c)
{
    if (MainForm* f = c.form)
        f->Pic_Jadetask->hide();
}

} // namespace cpq
