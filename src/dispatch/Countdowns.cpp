/*
 * Runs the per-tick steps of the table's timers: three one-second countdowns (piao choice, turn,
 * show-hand), the blink of the last discard, the expiry of speech bubbles and the VIP badge
 * animation. The countdowns share one counter, CountdownSeconds, but each kind has its own flags
 * and second stamp. A countdown step acts only when a second has passed and the counter was
 * already at 0. hideCountdown sets the counter back to its start value for the next countdown. The
 * other steps count ticks and act on the 8th, the 40th or the 10th.
 */
#include "dispatch/Countdowns.h"

#include "claims/FrmAnDao.h"
#include "claims/Turn.h"
#include "dispatch/Dispatcher.h"
#include "media/PictureLoad.h"
#include "platform/Error.h"
#include "spectator/AutoPlay.h"
#include "table/TileCode.h"

#include <QColor>

#include <algorithm>

namespace cpq {
namespace {

// The second gate of one countdown kind: true (and the stamp moved) once a second has passed.
bool secondPassed(Dispatcher& d, double& stamp)
{
    const double now = d.platform.clock->secondsSinceMidnight();
    // The stamp moves only when secondDue accepts, so the next second is measured from the last
    // count.
    if (!secondDue(now, stamp))
        return false;
    stamp = now;
    return true;
}

// One count; true when the countdown had already reached 0 (the expiry is due).
bool countDown(Dispatcher& d, bool warn)
{
    PumpState& p = d.link.pump;
    // With a start of 3, the first three calls show 2, 1 and 0, and only the fourth call returns
    // true. The expiry therefore comes one second after 0 is shown.
    if (p.CountdownSeconds <= 0)
        return true;
    p.CountdownSeconds = static_cast<std::int16_t>(p.CountdownSeconds - 1);
    kit::LabelItem& number = *d.table.view.Number;
    if (p.CountdownSeconds >= 0)
        number.setCaption(QString::number(p.CountdownSeconds));
    // From 5 down the number turns red and, when `warn` is set, the warning sound plays on each
    // count.
    if (p.CountdownSeconds > 5) {
        number.setForeColor(QColor(0, 255, 0));
    } else {
        if (warn)
            PlayVoiceOnce(d.sound, d.platform.sound, SoundFilePath(d.sound, SoundWarning));
        number.setForeColor(QColor(255, 0, 0));
    }
    return false;
}

void hideCountdown(Dispatcher& d)
{
    d.table.view.Time_Img->hide();
    d.table.view.Number->hide();
    d.link.pump.CountdownSeconds = d.link.pump.CountdownStart;
}

// The show-hand discard choice ran out: the buttons go, the dialog declares without
// triplets, a pass goes once, and a hand that must discard throws the first offered tile.
void showHandRunOut(Dispatcher& d)
{
    TableView& v = d.table.view;
    for (int i = 1; i <= 5; ++i) {
        kit::ImageItem& op = v.Operation(i);
        op.setEnabled(false);
        op.hide();
        // Each of the five operation buttons gets the resource at OperationPicIds index 3*i, that
        // is 3, 6, 9, 12 or 15.
        LoadResGif(at(d.resourceIds.OperationPicIds, 3 * i), PictureResourceType, op);
    }
    for (kit::ImageItem* g : v.Gang.all()) {
        g->setEnabled(false);
        g->hide();
    }
    for (kit::ImageItem* c : v.Chi.all()) {
        c->setEnabled(false);
        c->hide();
    }
    // The dialog is cancelled only while it is visible and anDaoNum is above 0.
    if (isFrmAnDaoVisible(d.claims) && d.claims.state.anDaoNum > 0)
        imgCancel_Click(d.claims);
    SendPassOnce(d.claims);
    DiscardFirstCandidate(d.claims);
}

} // namespace

bool CountdownStep(Dispatcher& d, double& stamp, bool warn)
{
    // Short-circuit: the counter moves only once a second has passed.
    return secondPassed(d, stamp) && countDown(d, warn);
}

void PiaoCountdownStep(Dispatcher& d)
{
    PumpState& p = d.link.pump;
    if (!d.state.isPiaoPrompt || !d.state.isSecondEdition || !p.isInGame)
        return;
    if (!secondPassed(d, d.state.PiaoSecond) || !countDown(d, true))
        return;
    d.state.isPiaoPrompt = false;
    // A spectator sends no choice, but the prompt is still closed.
    if (!d.link.commandLine.isSpectator)
        SendPiaoChoice(d.claims, 0);
    d.table.view.imgPiao->hide();
    d.table.view.imgNoPiao->hide();
    hideCountdown(d);
}

void TurnCountdownStep(Dispatcher& d)
{
    PumpState& p = d.link.pump;
    TurnState& turn = d.table.turn;
    if (!p.isInGame || !p.isTurnCountdown)
        return;
    if (!secondPassed(d, d.state.TurnSecond) || !countDown(d, true))
        return;
    // When the countdown belongs to another player, its expiry only takes it down.
    if (!turn.isOwnCountdown) {
        hideCountdown(d);
        p.isTurnCountdown = false;
        return;
    }
    // At 2 or more nothing is done and the countdown stays on. Because the counter stays at 0,
    // every later second comes back here.
    if (turn.InputState >= 2)
        return;
    // Setting 3 makes any later expiry stop at the check above.
    turn.InputState = 3;
    const bool bossKey = d.hooks.isBossKey && d.hooks.isBossKey();
    if (!bossKey && d.hooks.timeoutCount) {
        std::int16_t& count = d.hooks.timeoutCount();
        count = static_cast<std::int16_t>(count + 1);
        // With a TimeoutLimit of 3, the third timeout counted presses the boss key, unless a
        // show-hand choice is under way. A limit of 0 or less never presses it.
        if (p.TimeoutLimit > 0 && count >= p.TimeoutLimit && !d.claims.state.isShowHandChoosing &&
            d.hooks.pressBossKey)
            d.hooks.pressBossKey();
    }
    hideCountdown(d);
    p.isTurnCountdown = false;
    const bool choosingDiscard = d.table.state.isShowHandMode;
    if (!choosingDiscard)
        AutoPlayOnTimeout(d.claims);
    d.claims.hideTip();
    if (choosingDiscard)
        showHandRunOut(d);
}

void ShowHandCountdownStep(Dispatcher& d)
{
    PumpState& p = d.link.pump;
    if (!p.isShowHandCountdown || !p.isInGame)
        return;
    if (!secondPassed(d, d.state.ShowHandSecond) || !countDown(d, true))
        return;
    hideCountdown(d);
    p.isShowHandCountdown = false;
    imgCancel_Click(d.claims);
}

void BlinkStep(Dispatcher& d)
{
    TableState& t = d.table.state;
    // Ticks are counted only while blinking is on, and the step acts on every 8th tick.
    if (!t.isBlinkOn || ++t.BlinkTicks < 8)
        return;
    auto valid = [&](int i) { return i >= 0 && i < WallSize && d.table.view.MJ_Image.exists(i); };
    // A discard that came while the one before it blinked leaves that one visible, whether
    // its blink has steps left or its last step hid it.
    if (t.BlinkImage > -1 && t.BlinkImage != t.LastDiscardImage && valid(t.BlinkImage))
        d.table.view.MJ_Image(t.BlinkImage).show();
    // Each remaining count toggles the discard's visibility. Once the count is used up, the
    // discard is left shown.
    if (t.BlinkCount > 0) {
        t.BlinkCount = static_cast<std::int16_t>(t.BlinkCount - 1);
        if (valid(t.LastDiscardImage)) {
            kit::ImageItem& img = d.table.view.MJ_Image(t.LastDiscardImage);
            img.setVisible(!img.isVisible());
        }
    } else if (valid(t.LastDiscardImage)) {
        d.table.view.MJ_Image(t.LastDiscardImage).show();
    }
    // Records which image blinked, so that a newer discard can restore it at the check above.
    t.BlinkImage = t.LastDiscardImage;
    t.BlinkTicks = 0;
}

void BubbleStep(Dispatcher& d)
{
    TurnState& turn = d.table.turn;
    if (!turn.isBubbleShown)
        return;
    turn.BubbleTicks = static_cast<std::int16_t>(std::min(turn.BubbleTicks + 1, 1000));
    // isBubbleShown is not cleared here, so the bubbles are hidden again every 40 ticks.
    if (turn.BubbleTicks < 40)
        return;
    const int seat = turn.BubbleSeat;
    if (seat >= 0 && seat <= 2) {
        d.chat.view.Speak(seat).hide();
        d.chat.view.tsSpeak(seat).hide();
    }
    d.chat.view.Words->hide();
    turn.BubbleTicks = 0;
}

void VipBadgeStep(Dispatcher& d)
{
    TableState& t = d.table.state;
    if (!t.isVipAnimOn)
        return;
    for (int i = 0; i < 3; ++i) {
        kit::ImageItem& badge = d.table.view.img_vip(i);
        // A hidden badge counts no ticks.
        if (!badge.isVisible())
            continue;
        t.VipAnimTicks[i] = static_cast<std::int16_t>(t.VipAnimTicks[i] + 1);
        if (t.VipAnimTicks[i] != 10)
            continue;
        // Always gives 1 to 4. Frame 0 gives 2, then 4, then 2 again; frame 1 gives 3, then 1.
        t.VipAnimFrame[i] = static_cast<std::int16_t>(((t.VipAnimFrame[i] + 1) % 4) + 1);
        const int level = t.Detail[i].viplevel;
        if (level >= 1 && level <= 6) {
            // Levels 1 to 6 with frames 1 to 4 give resources 911 to 934. For example, level 1
            // with frame 2 gives 912.
            LoadResGif(906 + 4 * level + t.VipAnimFrame[i], PictureResourceType, badge);
            badge.bringToFront();
        } else {
            // After it is hidden, the badge is skipped by the visibility check until something
            // shows it again.
            badge.hide();
        }
        t.VipAnimTicks[i] = 0;
    }
}

} // namespace cpq
