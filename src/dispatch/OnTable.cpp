// The table's messages: the deal, discards, the hand start and draws.
#include "claims/ClaimResult.h"
#include "connection/Encoder.h"
#include "dispatch/Handlers.h"
#include "dispatch/TurnPrompt.h"
#include "media/Utility.h"
#include "media/PictureLoad.h"
#include "media/Sound.h"
#include "platform/Error.h"
#include "protocol/Blocks.h"
#include "plugin/PropHost.h"
#include "protocol/Commands.h"
#include "spectator/SpectatorTable.h"
#include "table/DaPai.h"
#include "table/DrawFromWall.h"
#include "table/GameDataReset.h"
#include "table/HandStartAnimations.h"
#include "table/TableLayout.h"
#include "table/TilePictures.h"

#include <algorithm>

namespace cpq {
namespace {

// A block held back while the hand's heartbeat ran goes out now, unless it is held again.
void releaseHeld(Dispatcher& d, Packet& held, bool holdFlag)
{
    // A block goes out only when one is waiting (its low command byte is not 0) and its hold flag
    // is down. It is stamped with the own seat bit before it is queued. Zeroing the command byte
    // afterwards empties the slot, so a later hand start cannot send the same block twice.
    if (held[packet::CmdLow] != 0 && !holdFlag) {
        held[packet::Seat] = d.table.state.custom[0].seat;
        QueueRawMessage(d.link.transport, held);
        held[packet::CmdLow] = 0;
    }
}

// Each handler here uses this to choose between the spectator table routines and the own-table
// ones.
bool isWatching(const Dispatcher& d) { return d.link.commandLine.isSpectator; }

void playSound(Dispatcher& d, int file)
{
    PlayVoiceOnce(d.sound, d.platform.sound, SoundFilePath(d.sound, file));
}

// The other seats' bubbles and notices stay above the tiles that moved.
void raiseBubbles(Dispatcher& d)
{
    // Index 0 and 1 are the two other seats' speech bubbles (Speak) and notices (tsSpeak). Only
    // the visible ones are raised; hidden ones stay hidden.
    for (int i = 0; i <= 1; ++i) {
        if (d.chat.view.Speak(i).isVisible())
            d.chat.view.Speak(i).bringToFront();
        if (d.chat.view.tsSpeak(i).isVisible())
            d.chat.view.tsSpeak(i).bringToFront();
    }
}

// Another seat laid its hand open with its discard: its hint list, the own tiles it hints
// at, its shown hand, the "亮倒" or "弃胡" notice beside it and, for the "27" voices, its call.
void showOtherHand(Dispatcher& d, const Message& m, int p, int kind)
{
    TableState& t = d.table.state;
    // A count beyond the list's 18 entries is taken as 18.
    const int n = std::min<int>(blocks::u8(m.raw, 46), 18);
    // Element 0 of the seat's hint row holds the count, and elements 1 to n hold the tile bytes
    // from byte 47 on. For example, a count byte of 20 gives n = 18, so bytes 47 to 64 are read.
    at(t.HintTiles, p)[0] = static_cast<std::int16_t>(n);
    for (int k = 1; k <= n; ++k)
        t.HintTiles[p][k] = blocks::u8(m.raw, 46 + k);
    // The own tiles are highlighted only while the own hand is not laid open.
    if (t.isHandShown[0] != 1)
        HighlightHintTiles(d.table, p);
    LayOutShownHandOf(d.claims, m.raw, p, blocks::u8(m.raw, 17), false);

    kit::ImageItem& notice = d.chat.view.tsSpeak(p - 1);
    const int entry = kind == 1 ? p : p + 2; // 412/413 "亮倒", 414/415 "弃胡"
    LoadResGif(at(d.resourceIds.NoticePicIds, entry), PictureResourceType, notice);
    if (kind == 2)
        d.table.view.imgTing(p == 1 ? 1 : 3).setToolTip(QStringLiteral("弃胡"));
    const UserDetail& u = t.Detail[p];
    if (u.voiceset == QStringLiteral("27") && d.sound.isSoundOn) {
        const QString file = VoiceFile(d.sound, u.voiceset, u.voicesub, u.sex, u.voicevariant, QStringLiteral("01"));
        if (!file.isEmpty())
            PlayVoiceOnce(d.sound, d.platform.sound, file);
    }
    // The seat's speech bubble gives way to the notice. The bubble state then records that seat (p
    // - 1) and restarts its tick count at 0.
    d.chat.view.Speak(p - 1).hide();
    notice.bringToFront();
    notice.show();
    TurnState& turn = d.table.turn;
    turn.isBubbleShown = true;
    turn.BubbleTicks = 0;
    turn.BubbleSeat = static_cast<std::int16_t>(p - 1);
    // q is the other opponent: p = 1 gives q = 2, and p = 2 gives q = 1. Its bubble, its notice
    // and the Words line are hidden, so the new notice stands alone.
    const int q = p == 1 ? 2 : 1;
    d.chat.view.Speak(q - 1).hide();
    d.chat.view.tsSpeak(q - 1).hide();
    d.chat.view.Words->hide();
}

} // namespace

void OnDeal(Dispatcher& d, const Message& m)
{
    TableState& t = d.table.state;
    t.isMyClickMJ = 0;
    d.claims.state.isShowHandPending = false;
    d.link.pump.isShowHandCountdown = false;
    d.state.isPiaoPrompt = false;
    d.table.view.imgPiao->hide();
    d.table.view.imgNoPiao->hide();
    d.table.turn.isKongRevealAllowed = false;
    // The plug-in's icons are reset only when the own record's sum is 0 and the plug-in is active.
    if (t.custom[0].sum == 0 && d.plugin.state.PropState > 0)
        ResetPropIcons(d.plugin);
    t.isLastDiscardTaken = false;
    playSound(d, SoundDraw);
    // A deal draws four tiles for the message's seat, taking the message's four values.
    auto v = m.info.Value;
    if (isWatching(d))
        SpectatorDrawFromWall(d.spectator, m.info.seat, 4, v);
    else
        DrawFromWall(d.table, m.info.seat, 4, v);
    if (kit::LabelItem* l = d.tournament.view.lbl_matchtime) {
        l->setCaption(QString());
        l->hide();
    }
}

void OnDraw(Dispatcher& d, const Message& m)
{
    TurnPromptReset(d);
    d.table.state.isMyClickMJ = 0;
    // -1 clears the drawn-tile picture before the single-tile draw sets it.
    d.table.state.DrawnTileImage = -1;
    auto v = m.info.Value;
    if (isWatching(d))
        SpectatorDrawFromWall(d.spectator, m.info.seat, 1, v);
    else
        DrawFromWall(d.table, m.info.seat, 1, v);
    raiseBubbles(d);
}

void OnDiscard(Dispatcher& d, const Message& m)
{
    TableState& t = d.table.state;
    TurnPromptReset(d);
    playSound(d, SoundDiscard);
    const std::uint8_t seat = m.info.seat & 0x0F;
    // Byte 16 says how the discard was made. Kinds 1 and 2 lay the hand open; showOtherHand maps
    // them to the "亮倒" and "弃胡" notices.
    const int kind = blocks::u8(m.raw, 16);
    if (isWatching(d))
        SpectatorDaPai(d.spectator, seat, m.info.Value[3], t.LastDiscardImage);
    else
        DaPai(d.table, seat, m.info.Value[3], m.info.Value[1], kind);
    const int p = RelativePosition(t.custom[0].seat, seat);
    const double sx = d.table.scaleX(), sy = d.table.scaleY();
    // These are the base tile sizes for the four size indexes, scaled by the table's current
    // factors. For example, a width of 48 at sx = 1.25 becomes roundSize(60).
    constexpr int w[4] = {48, 45, 36, 45};
    constexpr int h[4] = {60, 35, 39, 35};
    for (int i = 0; i < 4; ++i) {
        t.TileWidth[i] = roundSize(w[i] * sx);
        t.TileHeight[i] = roundSize(h[i] * sy);
    }
    // For the own position only the shown flag is set. The other seats also get their hint list,
    // shown hand and notice.
    if (kind == 1 || kind == 2) {
        t.isHandShown[p] = 1;
        if (p != 0)
            showOtherHand(d, m, p, kind);
    }
    raiseBubbles(d);
}

void OnHandStart(Dispatcher& d, const Message& m)
{
    PumpState& p = d.link.pump;
    TableState& t = d.table.state;
    TableView& v = d.table.view;
    DispatchState& s = d.state;

    // Each block is released before the hold flags are lowered. A block whose flag is still set
    // therefore stays in its slot rather than going out now.
    releaseHeld(d, p.CigaretteHeld, p.isCigaretteHold);
    releaseHeld(d, p.CigaretteShowHeld, p.isCigaretteShowHold);
    p.isCigaretteHold = false;
    p.isHeartbeatMode = false;
    s.hasHandStarted = 1;
    s.isContinueExtraStep = false;
    d.plugin.state.isPropReinitDue = true;
    s.isPiaoPrompt = false;
    v.imgPiao->hide();
    v.imgNoPiao->hide();
    t.isMyClickMJ = 0;
    s.isSpeakBoxOn = true; // chat lines open speech bubbles again
    // The boss key and the time-outs, the exit dialog and the next-game countdown: the shell's.
    if (d.hooks.handStarting)
        d.hooks.handStarting();
    s.isLeavePending = false;
    d.table.state.isHandRevealed = false;
    if (ScoreWindow* score = d.results.windows.scoreIfLoaded())
        score->hide();
    if (isWatching(d)) {
        ClearTable(d.table);
        ResetTableLayout(d.table);
        ResetGameDataKeepDiscard(d.table);
        s.isTableCleared = true;
    }
    t.isBlinkOn = true;
    t.BlinkTicks = 0;
    s.isPlaying = true;
    for (int i = 0; i < 3; ++i)
        v.OK(i).hide();
    s.isHandOpen = true;
    ++s.HandNumber;
    // The settlement and result counts restart, so each hand's third settlement and third result
    // are counted from zero.
    d.results.state.SettleCount = 0;
    d.results.state.ResultCount = 0;
    ResetTableLayout(d.table);
    ShowWallBuilding(d.table);

    // The dealer: the dice, then the wall's two ends. A die outside 1..6 is read as 1.
    std::array<std::int16_t, 4> dice = m.info.Value;
    for (auto& die : dice)
        die = static_cast<std::int16_t>(dieFace(die));
    // The raw seat byte is compared unmasked with each record's seat bit. If no position matches,
    // no dealer is marked and no dice are shown.
    const std::uint8_t dealer = m.raw[packet::Seat];
    for (int pos = 0; pos < 3; ++pos) {
        if (t.custom[pos].seat != dealer)
            continue;
        t.custom[pos].isDealer = true;
        const QString name = t.Detail[pos].username.text();
        v.lbZhuang->setCaption(name);
        // Names shorter than 11 characters get font size 12; longer ones get size 9.
        v.lbZhuang->setFontSize(name.size() < 11 ? 12 : 9);
        ShowDice(d.table, pos, dice);
        // The wall front comes from the dealer's position and the four dice; the back is derived
        // from the front.
        t.WallFront = static_cast<std::int16_t>(wallFrontFromDice(pos, dice[0], dice[1], dice[2], dice[3]));
        t.WallBack = static_cast<std::int16_t>(wallBackFromFront(t.WallFront));
        break;
    }

    const int bonus = blocks::u8(m.raw, 18);
    s.DiceDoubleFlag = static_cast<std::int16_t>(bonus);
    const double sx = d.table.scaleX();
    // A nonzero byte 18 shows the multiplier: the caption is dice[2] + dice[3], and each die's
    // icon comes from index face - 1. For example, faces 3 and 5 give the caption "8" and icons 2
    // and 4.
    if (bonus != 0) {
        for (int i = 0; i < 3; ++i)
            v.lbfont(i).hide();
        // The label sits 52 scaled units right of the multiplier image, plus 8 more when the table
        // is scaled below 1.
        v.lblDifen->move(v.imgBeishu->left() + 52 * sx + (sx < 1 ? 8 : 0), v.imgBeishu->top());
        v.lblDifen->setCaption(QString::number(dice[2] + dice[3]));
        v.lblDifen->show();
        v.imgBeishu->show();
        LoadResGif(at(d.resourceIds.IconPicIds, dice[2] - 1), PictureResourceType, v.imgsezi(0));
        LoadResGif(at(d.resourceIds.IconPicIds, dice[3] - 1), PictureResourceType, v.imgsezi(1));
        v.imgsezi(0).show();
        v.imgsezi(1).show();
        v.lblDifen->bringToFront();
    } else {
        v.lblDifen->hide();
        v.imgBeishu->hide();
        v.imgsezi(0).hide();
        v.imgsezi(1).hide();
        for (int i = 0; i < 3; ++i) {
            v.lbfont(i).hide();
            v.lbfont(i).bringToFront();
        }
    }
    // While a wealth multiplier is set, the badge's current caption is kept in WealthText before
    // the badge is shown.
    if (s.isWealthMutiple != 0) {
        s.WealthText = v.lbwealth->caption();
        v.Imgwealth->show();
        v.lbwealth->show();
    } else {
        v.Imgwealth->hide();
        v.lbwealth->hide();
    }
    v.img_zhuang->show();
    v.lbZhuang->show();
    v.lbZhuang->bringToFront();
    for (int i = 1; i <= 5; ++i) {
        kit::ImageItem& op = v.Operation(i);
        op.hide();
        op.setEnabled(false);
        // Operation buttons 1 to 5 start hidden and disabled. Each reloads picture entry 3 * i,
        // that is 3, 6, 9, 12 and 15.
        LoadResGif(at(d.resourceIds.OperationPicIds, 3 * i), PictureResourceType, op);
    }
    raiseBubbles(d);
}

} // namespace cpq
