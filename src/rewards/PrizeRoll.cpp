/*
 * Drives the sprite digits of the reward screens: spriteOf gives each host its Apng on demand,
 * writeDigitSprites puts a number right-aligned on a digit row, and SetUpPrizeRoll lays out the
 * own-prize frame with its eleven digits. StartMyPrizeRoll arms a staged roll that RollMyPrize
 * advances on each call, which RewardPumpSteps makes while MyPrizeRolling is set.
 * ShowMyPrizeAtOnce writes the final amount without the stages, and HidePrizeDisplay ends either
 * one. The stage, its timestamp and the first rolling digit live in PrizeState. Whether a prize or
 * the Score window is still owed is read from the jade state.
 */
#include "rewards/PrizeRoll.h"

#include "controls/Apng.h"
#include "media/Utility.h"
#include "rewards/RewardSequence.h"
#include "rewards/Rewards.h"

#include <algorithm>
#include <cmath>

namespace cpq {
namespace {

constexpr int DigitSheet = 801;
constexpr int FrameSheet = 802;
constexpr int PrizeDigits = 11; // APNG_prizenum(0..10)

// Any character other than '0' to '9', such as a sign or a decimal point, falls back to cell 0.
int digitCell(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0; }

// Each digit host gets the digit sheet, starts hidden and sits on top. Its size stays 38x53
// unscaled; only the position the caller passes is scaled.
void setUpDigit(kit::HostBox& d, double left, double top)
{
    Apng& a = spriteOf(d);
    a.LoadAnimation(DigitSheet, 0, 0, 1, 10);
    d.hide();
    d.setGeometry(left, top, 38, 53);
    d.bringToFront();
}

} // namespace

Apng& spriteOf(kit::HostBox& box)
{
    // A host that already holds an Apng is reused, so repeated set-up calls keep one sprite per
    // host instead of stacking new ones.
    if (auto* a = dynamic_cast<Apng*>(box.content()))
        return *a;
    auto* a = new Apng;
    box.setContent(a);
    return *a;
}

void writeDigitSprites(kit::ControlArray<kit::HostBox>& row, int count, const QString& text)
{
    // Every element is cleared first, so digits left from a longer earlier number do not stay
    // visible.
    for (int i = 0; i < count; ++i) {
        kit::HostBox& d = row(i);
        spriteOf(d).Pause();
        d.hide();
    }
    const int n = static_cast<int>(text.size());
    // Text index n-1-i goes to element count-1-i. With count 11 and "1234", elements 10, 9, 8 and
    // 7 show 4, 3, 2 and 1, and elements 0 to 6 stay hidden.
    for (int i = 0; i < n && i < count; ++i) {
        kit::HostBox& d = row(count - 1 - i);
        spriteOf(d).Pause(digitCell(text.at(n - 1 - i)));
        d.show();
        d.bringToFront();
    }
}

void SetUpPrizeRoll(Rewards& r, double sx, double sy)
{
    RewardsView& v = r.view;
    kit::HostBox& frame = *v.APNG_prize;
    frame.setGeometry(200 * sx, 280 * sy, 603, 115);
    Apng& f = spriteOf(frame);
    f.LoadAnimation(FrameSheet, 0, 0, 1, 3);
    f.Pause();
    frame.hide();
    frame.sendToBack();
    // The digits sit 35 scaled units below the frame's top. Element i is placed 140 + 40*i scaled
    // units in from the frame's left.
    const double top = frame.top() + 35 * sy;
    setUpDigit(v.APNG_prizenum(0), frame.left() + 140 * sx, top);
    // Element 0 exists already and is set up again on every call. The others are loaded only while
    // the row is short, so a second call neither reloads nor moves them.
    if (v.APNG_prizenum.ubound() < PrizeDigits - 1)
        for (int i = 1; i < PrizeDigits; ++i)
            if (!v.APNG_prizenum.exists(i))
                setUpDigit(v.APNG_prizenum.load(i), frame.left() + (140 + 40 * i) * sx, top);
    for (int i = 0; i < PrizeDigits; ++i) {
        spriteOf(v.APNG_prizenum(i)).Pause();
        v.APNG_prizenum(i).hide();
    }
    PrizeState& s = r.prize;
    s.RefreshMyPrizeTime = 0;
    s.MyPrizeRolling = false;
    s.MyPrizeRollDigit = 0;
    s.ReMyPrizeWeiState = 0;
    s.NewMyPrize = 0;
}

void StartMyPrizeRoll(Rewards& r)
{
    PrizeState& s = r.prize;
    s.RefreshMyPrizeTime = 0;
    s.MyPrizeRollDigit = 0;
    s.ReMyPrizeWeiState = 0;
    s.MyPrizeRolling = true;
    r.view.APNG_prize->show();
    r.view.APNG_prize->bringToFront();
    spriteOf(*r.view.APNG_prize).Start(-1, 200);
}

void HidePrizeDisplay(Rewards& r)
{
    auto& row = r.view.APNG_prizenum;
    for (kit::HostBox* d : row.all()) {
        spriteOf(*d).Pause();
        if (d->isVisible())
            d->hide();
    }
    spriteOf(*r.view.APNG_prize).Pause();
    r.view.APNG_prize->hide();
    r.prize.MyPrizeRolling = false;
}

void ShowMyPrizeAtOnce(Rewards& r)
{
    kit::HostBox& frame = *r.view.APNG_prize;
    // The frame animation starts only when the frame is hidden, so a frame the roll left running
    // keeps going instead of restarting.
    if (!frame.isVisible()) {
        frame.show();
        frame.bringToFront();
        spriteOf(frame).Start(-1, 200);
    }
    writeDigitSprites(r.view.APNG_prizenum, r.view.APNG_prizenum.count(), decimalText(r.prize.NewMyPrize));
}

void RollMyPrize(Rewards& r)
{
    PrizeState& s = r.prize;
    // NextRewardStage and PrizeRollStep clear MyPrizePending after showing the prize at once. The
    // roll then just stops without touching the sprites.
    if (!r.jade.MyPrizePending) {
        s.MyPrizeRolling = false;
        return;
    }
    auto& row = r.view.APNG_prizenum;
    const QString text = decimalText(s.NewMyPrize);
    const int len = static_cast<int>(text.size());
    // shown counts digits taken from the right. NewMyPrize 25000 gives "25000" with len 5; with 11
    // elements u is 10, so elements 10 down to 6 roll.
    const int u = row.count() - 1;
    // Only the last characters that have a sprite take part.
    const int shown = std::min(len, u + 1);
    const qint64 now = r.now();
    switch (s.ReMyPrizeWeiState) {
    case 0: {
        kit::HostBox& frame = *r.view.APNG_prize;
        if (!frame.isVisible()) {
            frame.show();
            frame.bringToFront();
            spriteOf(frame).Start(-1, 200);
        }
        // Stage 0 starts every shown digit spinning, from MyPrizeRollDigit on. A digit that is
        // still hidden while MyPrizeRollDigit is 0 first gets a random cell from 0 to 8, so it
        // does not open on a blank.
        for (int k = s.MyPrizeRollDigit; k < shown; ++k) {
            kit::HostBox& d = row(u - k);
            if (s.MyPrizeRollDigit == 0 && !d.isVisible()) {
                spriteOf(d).Pause(static_cast<int>(std::floor(9 * r.link.platform.random->next())) % 9);
                d.show();
                d.bringToFront();
            }
            spriteOf(d).Start(-1, 100);
        }
        s.ReMyPrizeWeiState = 1;
        s.RefreshMyPrizeTime = now;
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4:
        // Stages 1 to 4 all wait here. After more than a second of spinning, the digits restart
        // with 50 instead of 100 and stage 5 begins.
        if (now - s.RefreshMyPrizeTime > 1000) {
            for (int k = 0; k < shown; ++k)
                spriteOf(row(u - k)).Start(-1, 50);
            s.ReMyPrizeWeiState = 5;
            s.RefreshMyPrizeTime = now;
        }
        break;
    case 5:
        // After two more seconds, stage 10 stops all the digits on the real amount in a single
        // call.
        if (now - s.RefreshMyPrizeTime > 2000) {
            s.ReMyPrizeWeiState = 10;
            s.RefreshMyPrizeTime = now;
        }
        break;
    case 10:
        for (int k = 0; k < shown; ++k)
            spriteOf(row(u - k)).Pause(digitCell(text.at(len - 1 - k)));
        s.RefreshMyPrizeTime = now;
        s.ReMyPrizeWeiState = 11;
        break;
    case 11:
        // The amount stays up for five seconds. HidePrizeDisplay then clears MyPrizeRolling so the
        // pump stops calling here, and the stage stays 11 until StartMyPrizeRoll resets it.
        if (now - s.RefreshMyPrizeTime > 5000) {
            HidePrizeDisplay(r);
            r.jade.MyPrizePending = false;
            if (r.jade.ScorePending)
                ShowScoreWindow(r);
        }
        break;
    default:
        break;
    }
}

} // namespace cpq
