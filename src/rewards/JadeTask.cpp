#include "rewards/JadeTask.h"

#include "rewards/Rewards.h"

namespace cpq {

void HideJadeTaskPanel(Rewards& r)
{
    r.view.Pic_Jadetask->hide();
}

} // namespace cpq
