/*
 * Returns the turn prompt to idle: the countdown flags go off, the countdown goes back to its
 * start value, and the claim buttons, tip, show-hand dialog and piao pictures are hidden.
 */
#include "dispatch/TurnPrompt.h"

#include "claims/FrmAnDao.h"
#include "dispatch/Dispatcher.h"
#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "platform/Error.h"

namespace cpq {

void TurnPromptReset(Dispatcher& d)
{
    PumpState& p = d.link.pump;
    ClaimsState& cl = d.claims.state;
    TableView& v = d.table.view;

    p.isShowHandCountdown = false;
    cl.isShowHandPending = false;
    cl.isDiscardAllowed = false;
    p.isTurnCountdown = false;
    p.CountdownSeconds = p.CountdownStart;
    v.Time_Img->hide();
    v.Number->hide();
    // Button i gets picture 3 * i; for example button 2 loads OperationPicIds[6].
    for (int i = 1; i <= 5; ++i) {
        kit::ImageItem& op = v.Operation(i);
        op.setEnabled(false);
        op.hide();
        LoadResGif(at(d.resourceIds.OperationPicIds, 3 * i), PictureResourceType, op);
    }
    // The flag is cleared together with the picture, so the two stay in step.
    if (cl.isTipShown) {
        cl.isTipShown = false;
        v.img_tip->hide();
    }
    if (cl.frmAnDaoVisible)
        HideFrmAnDao(d.claims);
    d.state.isPiaoPrompt = false;
    v.imgPiao->hide();
    v.imgNoPiao->hide();
}

} // namespace cpq
