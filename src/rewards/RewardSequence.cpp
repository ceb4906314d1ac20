/*
 * Sequences the end-of-hand rewards and the stake messages. The jade banner, the own-prize roll
 * and the Score window are chained through flags and timestamps in the jade state. RewardPumpSteps
 * runs each pending step once per call, so the stages follow one another by timing.
 * NextRewardStage jumps over a stage and leaves PrizeRollStep to finish the rest 2 s apart. Kind 7
 * of the prize message sets the amounts that start the sequence, and the stake text, drawn from
 * the remembered stake and the cigarettes owned, goes out as message 93.
 */
#include "rewards/RewardSequence.h"

#include "connection/Encoder.h"
#include "controls/Apng.h"
#include "media/XmlText.h"
#include "protocol/Blocks.h"
#include "protocol/Commands.h"
#include "protocol/MatchFields.h"
#include "rewards/Goods.h"
#include "rewards/PrizeRoll.h"
#include "rewards/Rewards.h"

#include <cmath>

namespace cpq {
namespace {

constexpr std::int32_t Cigarettes = 3; // the goods the stake is paid in

bool spectator(const Rewards& r) { return r.link.commandLine.isSpectator; }

// The jade digit element i placed in the banner's gap by the number of digits.
double jadeDigitX(int n, int i)
{
    // Digits step 20 apart and start further left as the count grows: three digits sit at 170, 190
    // and 210. Five or more digits, and an empty text, start at 140 with a narrower step of 16.
    switch (n) {
    case 1:
        return 190;
    case 2:
        return 180 + 20 * i;
    case 3:
        return 170 + 20 * i;
    case 4:
        return 160 + 20 * i;
    default:
        return 140 + 16 * i;
    }
}

QString userChipPath(const Rewards& r)
{
    IProgramFolder* folder = r.link.platform.folder;
    return folder ? folder->path() + QStringLiteral("/userinfo.ini") : QString();
}

// The numeric value of a text box, rounded to a whole number.
double boxNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Text that is not a number, or is infinite, counts as 0; "12.6" gives 13.
    return ok && std::isfinite(v) ? std::nearbyint(v) : 0;
}

} // namespace

void ShowScoreWindow(Rewards& r)
{
    if (r.hooks.showScoreWindow)
        r.hooks.showScoreWindow();
    // ScorePending is cleared even with no hook installed, so the sequence never waits on the
    // Score window again.
    r.jade.ScorePending = false;
}

void ArmScoreWindow(Rewards& r, qint64 nowMs)
{
    r.jade.ScorePending = true;
    // HandEndRewardStep waits two seconds from this time.
    r.jade.ScorePendingTime = nowMs;
}

void ClearJadeDisplay(Rewards& r)
{
    RewardsView& v = r.view;
    spriteOf(*v.APNG_Jadefinish).Pause();
    v.APNG_Jadefinish->hide();
    spriteOf(*v.APNG_JadeKuang).Pause();
    v.APNG_JadeKuang->hide();
    HideJadeDigits(r);
    r.jade.JadeShowing = false;
    HideJadeTaskPanel(r);
}

void ShowJadeNum(Rewards& r)
{
    RewardsView& v = r.view;
    JadeTaskState& s = r.jade;
    kit::HostBox& finish = *v.APNG_Jadefinish;
    spriteOf(finish).Start(-1, 200);
    finish.show();
    finish.bringToFront();
    kit::HostBox& banner = *v.APNG_JadeKuang;
    banner.show();
    banner.bringToFront();

    // The digits in use follow the text: elements beyond it are put away (kept made,
    // hidden), missing ones are made and set up.
    const int n = static_cast<int>(s.JadeNumText.size());
    const double sx = r.scaleX();
    const double top = banner.top() + 30 * sx;
    // Element 0 is never put away, because at least one digit is always shown.
    for (kit::HostBox* d : v.APNG_JadeNum.all())
        if (d->index() > 0) {
            spriteOf(*d).Pause();
            d->hide();
        }
    for (int i = 1; i < n; ++i) {
        kit::HostBox& d = v.APNG_JadeNum.exists(i) ? v.APNG_JadeNum(i) : v.APNG_JadeNum.load(i);
        Apng& a = spriteOf(d);
        a.LoadAnimation(804, 0, 0, 1, 10);
        a.Pause();
        d.hide();
        // New elements get the jade digit sheet and a first position; the loop below moves them to
        // their final place.
        d.setGeometry(banner.left() + (18 * i + 134) * sx, top, 22, 29);
        d.bringToFront();
    }
    // An empty or one-character text still uses one element.
    s.JadeNumCount = n > 1 ? n : 1;
    for (int i = 0; i < s.JadeNumCount; ++i) {
        kit::HostBox& d = v.APNG_JadeNum(i);
        d.move(banner.left() + jadeDigitX(n, i) * sx, top);
        d.bringToFront();
    }
    writeDigitSprites(v.APNG_JadeNum, s.JadeNumCount, s.JadeNumText);
    s.JadeShowTime = r.now();
    s.JadeShowing = true;
    // JadeDigitsPending holds back the own-prize roll in HandEndRewardStep and lets
    // NextRewardStage write the digits again.
    s.JadeDigitsPending = true;
}

void JadeFinishStep(Rewards& r)
{
    JadeTaskState& s = r.jade;
    // The banner stays for five seconds. After that the own prize comes first, and the Score
    // window is shown only when no prize is owed.
    if (r.now() - s.JadeShowTime < 5000)
        return;
    ClearJadeDisplay(r);
    if (s.MyPrizePending)
        StartMyPrizeRoll(r);
    else if (s.ScorePending)
        ShowScoreWindow(r);
    s.JadeDigitsPending = false;
}

void HandEndRewardStep(Rewards& r)
{
    JadeTaskState& s = r.jade;
    if (r.now() - s.ScorePendingTime <= 2000)
        return;
    // Two seconds after arming, a prize that is owed starts rolling and the banner goes away,
    // provided its frame is not up yet and the jade digits are done.
    if (!r.view.APNG_prize->isVisible() && s.MyPrizePending && !s.JadeDigitsPending) {
        StartMyPrizeRoll(r);
        ClearJadeDisplay(r);
        return;
    }
    // Anything still owed keeps the Score window back; this check runs on every pump call until
    // nothing is owed.
    if (s.JadeDigitsPending || s.MyPrizePending || s.RewardStepPending)
        return;
    spriteOf(*r.view.APNG_prize).Pause();
    r.view.APNG_prize->hide();
    r.prize.MyPrizeRolling = false;
    ShowScoreWindow(r);
}

void NextRewardStage(Rewards& r)
{
    JadeTaskState& s = r.jade;
    if (s.JadeDigitsPending) {
        // A text longer than the digit row is not written; the sequence goes on all the same.
        if (s.JadeNumText.size() <= s.JadeNumCount)
            writeDigitSprites(r.view.APNG_JadeNum, s.JadeNumCount, s.JadeNumText);
        s.JadeDigitsPending = false;
    } else if (s.MyPrizePending) {
        ShowMyPrizeAtOnce(r);
        s.MyPrizePending = false;
    }
    // This arms PrizeRollStep, which acts 2 s later.
    s.RewardStepPending = true;
    s.RewardStepTime = r.now();
}

void PrizeRollStep(Rewards& r)
{
    JadeTaskState& s = r.jade;
    const qint64 now = r.now();
    // When both a prize and a Score window are owed, this takes three steps 2 s apart: the prize,
    // then the Score window, then everything cleared and Continue sent.
    if (now - s.RewardStepTime < 2000)
        return;
    if (s.MyPrizePending) {
        ClearJadeDisplay(r);
        ShowMyPrizeAtOnce(r);
        s.MyPrizePending = false;
        s.RewardStepTime = now;
    } else if (s.ScorePending) {
        HidePrizeDisplay(r);
        ShowScoreWindow(r);
        s.RewardStepPending = true;
        s.RewardStepTime = now;
    } else {
        ClearJadeDisplay(r);
        HidePrizeDisplay(r);
        s.RewardStepPending = false;
        SendContinue(r);
    }
}

void RewardPumpSteps(Rewards& r)
{
    // Each step runs at most once per call, in this order. A step started by an earlier one, such
    // as the roll that JadeFinishStep starts, first runs on the next call.
    if (r.prize.MyPrizeRolling)
        RollMyPrize(r);
    if (r.jade.JadeShowing)
        JadeFinishStep(r);
    if (r.jade.ScorePending)
        HandEndRewardStep(r);
    if (r.jade.RewardStepPending)
        PrizeRollStep(r);
    if (r.prize.PoolRolling)
        RollPrizePool(r.prize, poolLabels(r.view), r.now());
}

void SendContinue(Rewards& r)
{
    if (spectator(r))
        return;
    MsgRecord rec;
    rec.cmd = CMD_CONTINUE;
    rec.seat = r.link.host.ownSeat();
    rec.Value[3] = 1;
    Bianma(r.link.transport, rec);
}

void Send93(Rewards& r, std::uint8_t kind, std::int32_t id, std::int32_t amount)
{
    if (spectator(r))
        return;
    queueItemBlock(r.link.transport, ItemUseBlock(kind, id, amount));
}

void Send95(Rewards& r)
{
    if (spectator(r))
        return;
    // Match types from 2 up never ask for the pool; when no hook is set, the pool is asked for.
    if (r.hooks.matchType && r.hooks.matchType() >= 2)
        return;
    queueItemBlock(r.link.transport, PoolRequestBlock());
}

std::int16_t ownUserChip(Rewards& r)
{
    // Without an ownName hook, an empty name is looked up.
    return ReadUserChip(userChipPath(r), r.hooks.ownName ? r.hooks.ownName() : UserName());
}

double chipBoxNumber(Rewards& r) { return boxNumber(r.view.Txt_chip->text()); }

void RefreshChipText(Rewards& r, bool force)
{
    kit::TextBox& box = *r.view.Txt_chip;
    const std::int16_t saved = ownUserChip(r);
    const std::int32_t owned = GetGoodsCount(r.goods, Cigarettes);
    const double old = boxNumber(box.text());
    // The remembered stake is used only when the cigarettes owned cover it. A saved stake of 5
    // with 3 owned gives "1", and none owned gives "0".
    if (owned < 1)
        box.setText(QStringLiteral("0"));
    else if (saved <= owned)
        box.setText(QString::number(saved));
    else
        box.setText(QStringLiteral("1"));
    const double v = boxNumber(box.text());
    // Message 93 goes out only for a positive stake that changed, or when forced, so "0" is never
    // sent; the value is capped to int32.
    if (v > 0 && (force || v != old))
        Send93(r, 3, Cigarettes, static_cast<std::int32_t>(std::min(v, 2147483647.0)));
}

void ChipRefreshPoint(Rewards& r, bool force)
{
    if (r.prize.SkipChipRefresh) {
        r.prize.SkipChipRefresh = false;
        return;
    }
    RefreshChipText(r, force);
}

void OnPrizeMessage(Rewards& r, const Packet& block)
{
    // The kind is a little-endian 16-bit value at bytes 16 and 17. For kinds 7 and 8 the text
    // starts one byte later, at byte 19.
    const int kind = blocks::u8(block, 17) * 256 + blocks::u8(block, 16);
    const int from = kind == 7 || kind == 8 ? 19 : 18;
    // The text field ends at byte 255; the bytes after it are not text.
    const QString text = matchText(block, from, 255).text;
    if (kind == 1) {
        OnPoolValue(r.prize, leadingNumber(text), poolLabels(r.view), r.now());
        return;
    }
    if (kind != 7)
        return;
    const QStringList fields = text.split(QLatin1Char(';'));
    // Field 1 is the own prize and field 3 the jade text, and missing fields are read as empty
    // text. A prize below 1000 counts as none: "a;25000;b;3" owes a prize of 25000 and shows jade
    // 3.
    const double prize = leadingNumber(fields.value(1));
    r.prize.NewMyPrize = prize < 1000 ? 0 : prize;
    r.jade.JadeNumText = fields.value(3);
    if (leadingNumber(fields.value(3)) > 0)
        ShowJadeNum(r);
    if (r.prize.NewMyPrize > 0)
        r.jade.MyPrizePending = true;
    else
        r.prize.PoolRolling = false;
}

} // namespace cpq
