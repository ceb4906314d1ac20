// Between hands and departures: the countdown animation, the continue message with its four
// notices (continue question, player exit, seating notice, coin shortage), a player leaving,
// the exit notice and the ready marks.
#include "dispatch/FrmOtherExit.h"
#include "dispatch/Handlers.h"
#include "dispatch/SeatRules.h"
#include "dispatch/TurnPrompt.h"
#include "connection/LinkLeave.h"
#include "connection/SocketError.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "platform/Gbk.h"
#include "platform/Socket.h"
#include "plugin/PropHost.h"
#include "protocol/Blocks.h"
#include "rewards/RewardSequence.h"
#include "table/GameDataReset.h"
#include "table/TableLayout.h"

#include <QByteArray>

#include <cmath>

namespace cpq {
namespace {

double scaleX(const Dispatcher& d) { return d.hooks.scaleX ? d.hooks.scaleX() : 1.0; }
double scaleY(const Dispatcher& d) { return d.hooks.scaleY ? d.hooks.scaleY() : 1.0; }

bool isSpectator(const Dispatcher& d) { return d.link.commandLine.isSpectator; }

// The local time as the system lines write it: hour, minute and second without leading
// zeros (9:5:7).
QString clockText(Dispatcher& d)
{
    const long long s = static_cast<long long>(std::floor(d.platform.clock->secondsSinceMidnight())) % 86400;
    return QStringLiteral("%1:%2:%3").arg(s / 3600).arg((s / 60) % 60).arg(s % 60);
}

void armAutoStart(Dispatcher& d, bool on)
{
    if (d.hooks.armAutoStart)
        d.hooks.armAutoStart(on);
}

void stopCountdownAnim(Dispatcher& d)
{
    d.state.Animation.Play(false, 1000, false);
    d.state.isCountdownAnimOn = false;
}

// A spectator's watch ends with the table's loss of a player: the box, then the end.
void spectatorEnds(Dispatcher& d)
{
    if (!isSpectator(d) || !StopLinkForEnd(d.link))
        return;
    d.platform.messageBox->show(QStringLiteral("有用户退出，旁观结束！"), ProgramTitle, mb::OkOnly);
    d.platform.process->end(0);
}

// The departed-seat reset of position p, in four steps.
// R1: the table is to be cleared again, one opponent fewer (only for a seat that held a
// player, and never below none).
void seatResetCount(Dispatcher& d, int p)
{
    d.state.isTableCleared = false;
    if (!at(d.table.state.custom, p).name.isEmpty() && d.state.OtherPlayerCount > 0)
        --d.state.OtherPlayerCount;
}

// R2: the seat panel emptied.
void seatResetPanel(Dispatcher& d, int p)
{
    TableView& v = d.table.view;
    v.OK(p).hide();
    v.Tou(p).clearPicture();
    v.Nid(p).setCaption(QString());
    v.Cash(p).setCaption(QString());
    v.Level(p).setCaption(QString());
    d.tournament.view.lbl_score(p).setCaption(QString());
    d.tournament.view.lbl_sort(p).setCaption(QString());
}

// R3 and R4: the record's name and the user detail's display fields emptied, the VIP badge
// hidden with its animation.
void seatResetRecord(Dispatcher& d, int p)
{
    at(d.table.state.custom, p).name.clear();
    ClearLeftUserDetail(at(d.table.state.Detail, p));
    d.table.view.img_vip(p).hide();
    at(d.table.state.VipAnimTicks, p) = 0;
    at(d.table.state.VipAnimFrame, p) = 0;
}

void hideWealth(Dispatcher& d)
{
    d.table.view.Imgwealth->hide();
    d.table.view.lbwealth->hide();
}

void showWealth(Dispatcher& d)
{
    d.table.view.Imgwealth->show();
    d.table.view.lbwealth->show();
    d.table.view.lbwealth->bringToFront();
}

// The wealth badge with a number, sized and placed by the wealth label's rule.
void placeWealth(Dispatcher& d, std::int32_t value)
{
    TableView& v = d.table.view;
    v.lbwealth->setCaption(QString::number(value));
    const WealthLabelPlace place = wealthLabelPlace(value, scaleX(d), scaleY(d), v.Imgwealth->left(), v.Imgwealth->top());
    v.lbwealth->setFontSize(place.fontSize);
    v.lbwealth->move(place.left, place.top);
    showWealth(d);
}

// A player gone from position p: the smallest multiplier left at the table, or none.
void wealthAfterDeparture(Dispatcher& d, int p)
{
    DispatchState& s = d.state;
    if (s.isWealthMutiple == 0) {
        hideWealth(d);
        return;
    }
    at(s.SeatWealthMultipliers, p) = 0;
    placeWealth(d, MinPositive(s.SeatWealthMultipliers));
}

// The main window's name of a user detail.
QString nickname(const Dispatcher& d, int p) { return at(d.table.state.Detail, p).username.text(); }

// Continue question (Value(3) = 0).
void continueQuestion(Dispatcher& d, const Message& m)
{
    DispatchState& s = d.state;
    if (s.isContinueDue) {
        s.isContinueDue = false;
        s.isPlaying = false;
        d.rewards.order.g_start_buy_flg = false;
        if (!isSpectator(d)) {
            if (blocks::u8(m.raw, 11) == 1)
                s.isContinueExtraStep = true;
            TableView& v = d.table.view;
            const double sx = scaleX(d);
            const double sy = scaleY(d);
            v.Time_Img->move(752 * sx, 430 * sy);
            v.Number->move(v.Time_Img->left() + 48 * sx, v.Time_Img->top() + 5 * sy);
            if (d.hooks.placeShuffleDisplay)
                d.hooks.placeShuffleDisplay(blocks::u8(m.raw, 13) == 1);
        }
    }
    s.isWealthMutiple = wealthMultiplier(m.raw, 16);
    if (s.isWealthMutiple == 0) {
        hideWealth(d);
        return;
    }
    placeWealth(d, s.isWealthMutiple);
}

// Player exit (Value(3) = 1).
void playerExit(Dispatcher& d, const Message& m)
{
    const int seatByte = blocks::u8(m.raw, packet::Seat);
    if (seatByte >= 7)
        return; // everyone stays, or flag bits: nothing names a departed seat
    const std::uint8_t own = d.table.state.custom[0].seat;
    const int k = BitIndex(static_cast<std::uint8_t>(7 - seatByte));
    const int p = (BitIndex(own) + 3 - k) % 3;
    // Until the next seat set-up the own seat bit is 0 and position 0 stands for no seat:
    // another player's exit must not end the client.
    if (own == 0 && p == 0)
        return;
    armAutoStart(d, false);
    d.state.isPlaying = false;
    d.rewards.order.g_start_buy_flg = false;

    if (p == 0) {
        PropExitAtContinue(d.plugin, true);
        if (d.platform.socket)
            d.platform.socket->close();
        if (d.hooks.unloadMainWindow)
            d.hooks.unloadMainWindow();
        d.platform.process->end(0);
    }

    const QString name = nickname(d, p);
    ShowFrmOtherExit(d, QStringLiteral("玩家") + name + QStringLiteral("退出了游戏！游戏结束！"));
    SleepSeconds(*d.platform.waits, 2);
    seatResetCount(d, p);
    seatResetPanel(d, p);
    d.lines.showAlone(1, name + QStringLiteral("退出了游戏！ ") + clockText(d));
    seatResetRecord(d, p);
    d.results.windows.Hero().showOwned();
    d.state.isSpeakBoxOn = false;
    PropExitAtContinue(d.plugin, false);
    spectatorEnds(d);
}

// Seating notice (Value(3) = 2).
void seatingNotice(Dispatcher& d, const Message& m)
{
    TableState& t = d.table.state;
    const std::uint8_t dealer = static_cast<std::uint8_t>(m.info.seat & 0x0F);
    for (int p = 0; p <= 2; ++p) {
        if (at(t.custom, p).seat != dealer)
            continue;
        at(t.custom, p).isDealer = true;
        const QString name = nickname(d, p);
        d.table.view.lbZhuang->setCaption(name);
        d.table.view.lbZhuang->setFontSize(name.size() < 11 ? 12 : 9);
        break;
    }
    if (d.hooks.bringTableBack)
        d.hooks.bringTableBack();
    for (int p = 1; p <= 2; ++p)
        at(d.state.LastOpponentNames, p - 1) = at(t.custom, p).name;
    // Four bytes kept as they came: the reconnect request only sends them back.
    d.link.transport.ReconnectId = blocks::i32le(m.raw, packet::ReconnectId);
    if (d.hooks.hideShuffleDisplay)
        d.hooks.hideShuffleDisplay();
    d.state.isContinueDue = true;
    d.rewards.order.g_start_buy_flg = true;
    if (d.state.NewOpponentCount > 0)
        d.state.NewOpponentCount = 0;
}

// Coin shortage (any other Value(3)).
void coinShortage(Dispatcher& d, const Message& m)
{
    const int nibble = blocks::u8(m.raw, packet::Seat) & 0x0F;
    if (nibble >= 8)
        return; // names no valid set of seats
    DispatchState& s = d.state;
    TableState& t = d.table.state;
    PumpState& pump = d.link.pump;

    s.isPlaying = false;
    d.rewards.order.g_start_buy_flg = false;
    if (d.hooks.stopShuffleDisplay)
        d.hooks.stopShuffleDisplay();

    const int shortSeats = 7 - nibble;
    const std::uint8_t own = t.custom[0].seat;
    QString names;
    for (const std::uint8_t b : {1, 2, 4}) {
        if ((shortSeats & b) == 0 || b == own)
            continue;
        const int p = RelativePosition(own, b);
        if (p == 0)
            continue; // the own seat is not known yet: position 0 is no other player
        names += nickname(d, p) + QStringLiteral("，");
    }
    if (!names.isEmpty()) {
        names.chop(1);
        names = QStringLiteral("玩家") + names;
    }
    const bool ownShort = own != 0 && (shortSeats & own) != 0;
    const QString ownPart = ownShort ? QStringLiteral("，") + t.custom[0].name.text() : QString();
    d.lines.showAlone(1, names + ownPart + QStringLiteral("金币不够，退出游戏！"));
    armAutoStart(d, false);

    for (int p = 1; p <= 2; ++p) {
        if ((shortSeats & at(t.custom, p).seat) == 0)
            continue;
        seatResetCount(d, p);
        seatResetPanel(d, p);
        seatResetRecord(d, p);
    }
    if (!(d.hooks.isMainMinimized && d.hooks.isMainMinimized()))
        ArmScoreWindow(d.rewards, d.platform.clock->monotonicMs());

    if (ownShort) {
        const bool changeRoom = (blocks::u8(m.raw, 11) & own) != 0;
        const QString advice = changeRoom ? QStringLiteral("请更换房间或充值后继续游戏！")
                                          : QStringLiteral("请领取低保或充值后继续游戏！");
        ShowFrmOtherExit(d, names.isEmpty() ? QStringLiteral("您的金币不够，") + advice
                                            : names + QStringLiteral("以及您的金币不够，") + advice);
        PropExitAtContinue(d.plugin, false);
    }
    s.isSpeakBoxOn = false;

    if (!ownShort) {
        armAutoStart(d, false);
        s.isPlaying = false;
        s.isTableCleared = false;
        spectatorEnds(d);
        return;
    }

    // The own seat is short: the link closes and the pump stays stopped.
    pump.g_bCanRecon = false;
    pump.isLinkWatch = false;
    pump.TimerBong.setEnabled(false);
    pump.isStoppedInTick = true;
    if (d.platform.socket)
        d.platform.socket->close();
    armAutoStart(d, false);
    for (int p = 1; p <= 2; ++p) {
        seatResetCount(d, p);
        seatResetPanel(d, p);
        d.lines.clearList(0);
        seatResetRecord(d, p);
        at(s.LastOpponentNames, p - 1).clear();
        if (d.plugin.state.PropState > 0 && d.plugin.state.ClearUser)
            d.plugin.state.ClearUser(static_cast<std::int16_t>(p));
        if (s.isWealthMutiple != 0) {
            at(s.SeatWealthMultipliers, p) = 0;
            const std::int32_t least = MinPositive(s.SeatWealthMultipliers);
            TableView& v = d.table.view;
            v.lbwealth->setCaption(QString::number(least));
            const bool narrow = scaleX(d) < 1;
            v.lbwealth->setFontSize(least >= 100 ? (narrow ? 11 : 12) : (narrow ? 15 : 16));
            d.table.view.Imgwealth->show();
            d.table.view.lbwealth->show();
        } else {
            hideWealth(d);
        }
    }
    if (d.tournament.state.G_MatchType <= 1 && pump.TimerKeepAlive.enabled())
        pump.TimerKeepAlive.setEnabled(false);
    if (d.hooks.exitBianma)
        d.hooks.exitBianma();
    armAutoStart(d, false);
    s.isPlaying = false;
    s.isTableCleared = false;
    spectatorEnds(d);
}

// The departed player's account name from byte 16, whose first byte is one too high when
// byte 8 is 1; byte 16 is always taken, bytes 17 to 31 up to a 0 byte. A shifted 0 stands
// for no byte: the name is empty.
UserName departedName(const Packet& raw)
{
    int first = blocks::u8(raw, 16);
    if (blocks::u8(raw, 8) == 1)
        --first;
    if (first < 0)
        return {};
    QByteArray name(1, static_cast<char>(first));
    for (int i = 17; i <= 31; ++i) {
        const int b = blocks::u8(raw, i);
        if (b == 0)
            break;
        name += static_cast<char>(b);
    }
    return UserName(name);
}

// The exit notice's text: GBK from byte 16 while the index is below 216, a lead byte at 215
// taking byte 216 as its trail.
QString noticeText(const Packet& raw)
{
    QByteArray bytes;
    for (int i = 16; i < 216;) {
        const int b = blocks::u8(raw, i);
        if (b == 0)
            break;
        bytes.append(static_cast<char>(b));
        if (b < 0x80) {
            i += 1;
        } else {
            bytes.append(static_cast<char>(blocks::u8(raw, i + 1)));
            i += 2;
        }
    }
    return gbk::decode(bytes);
}

} // namespace

void OnCountdownAnim(Dispatcher& d, const Message& m)
{
    if (blocks::u8(m.raw, 9) != 2)
        return;
    TableView& v = d.table.view;
    const double sx = scaleX(d);
    const double sy = scaleY(d);
    v.Picture_ani1->setGeometry(458 * sx, 370 * sy, 111 * sx, 133 * sy);
    v.Picture_ani1->bringToFront();
    v.Picture_ani2->bringToFront();
    v.Picture_ani3->bringToFront();
    const std::vector<AnimationPart> parts{&v.Timer_ani, v.Picture_ani1, v.Picture_ani2, v.Picture_ani3};
    const auto whole = [](double x) { return static_cast<qint16>(std::lround(x)); };
    d.state.Animation.SetControl(parts, whole(v.Picture_ani1->top()), whole(v.Picture_ani1->left()),
                                 whole(v.Picture_ani1->width()), whole(v.Picture_ani1->height()), true);
    d.state.Animation.Play(true, 1500, false);
    d.state.isCountdownAnimOn = true;
}

void OnContinue(Dispatcher& d, const Message& m)
{
    // Every notice: the countdown pictures stop and the exit dialog asks its plain question.
    stopCountdownAnim(d);
    if (d.hooks.exitDialogPlainQuestion)
        d.hooks.exitDialogPlainQuestion();
    switch (blocks::u8(m.raw, 15)) {
    case 0: continueQuestion(d, m); break;
    case 1: playerExit(d, m); break;
    case 2: seatingNotice(d, m); break;
    default: coinShortage(d, m); break;
    }
}

void OnUserLeft(Dispatcher& d, const Message& m)
{
    DispatchState& s = d.state;
    TableState& t = d.table.state;
    if (d.hooks.stopShuffleDisplay)
        d.hooks.stopShuffleDisplay();

    const UserName name = departedName(m.raw);
    if (!name.isEmpty() && name == t.custom[0].name)
        d.platform.process->end(0); // the own account left: at once, without a word

    for (int k = 1; k <= 2; ++k) {
        if (name.isEmpty() || name != at(t.custom, k).name)
            continue;
        seatResetCount(d, k);
        seatResetPanel(d, k);
        d.lines.showAlone(2, nickname(d, k) + QStringLiteral("退出了游戏 ") + clockText(d));
        at(s.LastOpponentNames, k - 1).clear();
        seatResetRecord(d, k);
        if (d.plugin.state.PropState > 0 && d.plugin.state.ClearUser)
            d.plugin.state.ClearUser(static_cast<std::int16_t>(k));
        wealthAfterDeparture(d, k);
    }

    // The plug-in starts afresh once per hand.
    if (PropRestartAfterDeparture(d.plugin, s.hasHandStarted != 0)) {
        d.table.view.Tou(1).show();
        d.table.view.Tou(2).show();
    }

    for (PlayerRecord& r : t.custom)
        r.seat = 0;

    if (s.isContinueDue) {
        s.isContinueDue = false;
        s.AnNiuLocked[2] = false;
        s.isPlaying = false;
        d.rewards.order.g_start_buy_flg = false;
        s.isTableCleared = false;
        if (!isSpectator(d)) {
            armAutoStart(d, true);
            std::int16_t seconds = blocks::u8(m.raw, 11) == 1 ? 10 : 15;
            if (d.hooks.isBossKey && d.hooks.isBossKey())
                seconds = 0;
            d.link.pump.CountdownSeconds = seconds;
            TableView& v = d.table.view;
            v.Number->setCaption(QString::number(seconds));
            v.Time_Img->showInFront();
            v.Number->showInFront();
        }
    }
    s.isContinueDue = true;
    if (!d.link.pump.TimerKeepAlive.enabled())
        d.link.pump.TimerKeepAlive.setEnabled(true);
    if (s.isCountdownAnimOn)
        stopCountdownAnim(d);
    spectatorEnds(d);
}

void OnExitNotice(Dispatcher& d, const Message& m)
{
    PumpState& pump = d.link.pump;
    DispatchState& s = d.state;
    pump.isLinkWatch = false;
    // The table is over: what the server still sends is dropped as it arrives, so that the
    // player can look at the stopped table for as long as he likes.
    d.link.transport.isReceiveOver = true;
    armAutoStart(d, false);
    s.isPlaying = false;
    SleepSeconds(*d.platform.waits, 2);
    const QString text = noticeText(m.raw);
    for (int i = 0; i <= 2; ++i)
        d.table.view.Tou(i).clearPicture();
    ShowFrmOtherExit(d, text);
    SleepSeconds(*d.platform.waits, 2);
    s.isSpeakBoxOn = false;
    if (d.hooks.exitBianma)
        d.hooks.exitBianma();
    // The table is over: the pump stays stopped until the next connection starts it.
    pump.TimerBong.setEnabled(false);
    pump.isStoppedInTick = true;
    armAutoStart(d, false);
    pump.isLinkWatch = false;
    pump.LinkCheckTicks = 0;
    s.isPlaying = false;
    s.isLeavePending = true;
    s.isTableCleared = false;
}

void OnReady(Dispatcher& d, const Message& m)
{
    const UserName name(blocks::bytesAt(m.raw, 16, 16));
    TableView& v = d.table.view;
    if (blocks::u8(m.raw, 15) == 1) {
        for (int k = 0; k <= 2; ++k) {
            if (at(d.table.state.custom, k).name == name && !v.Nid(k).caption().isEmpty()) {
                v.OK(k).showInFront();
            }
        }
    }
    // Both others ready after a hand: the table is cleared for the next one now.
    if (v.OK(1).isVisible() && v.OK(2).isVisible() && d.state.hasHandStarted > 0) {
        if (d.hooks.showNewGameLocked)
            d.hooks.showNewGameLocked();
        ClearTable(d.table);
        ResetTableLayout(d.table);
        ResetGameDataKeepDiscard(d.table);
        d.state.isTableCleared = true;
    }
}

} // namespace cpq
