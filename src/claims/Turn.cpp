/*
 * Handles the local player's turn. The operation prompt enables the claim buttons and starts a
 * countdown; tile clicks discard or reveal; button clicks send pung, kong, show-hand, win or pass;
 * the piao and show-hand prompts set up their own screens. Every send goes through
 * SendClaimRecord, so a pending show-hand list rides on the next operation. InputState gates
 * input: the own prompt sets 0, Operation_Click and Pic1_MouseUp act only at 0 and leave 1, a
 * discard sets 2, 3 blocks tile and kong clicks, and 4 marks the piao choice. isOperationSent lets
 * a pass go out at most once per prompt.
 */
#include "claims/Turn.h"

#include "claims/ClaimLogic.h"
#include "claims/ClaimOps.h"
#include "claims/ClaimResult.h"
#include "claims/ClaimSend.h"
#include "claims/FrmAnDao.h"
#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "protocol/Blocks.h"
#include "protocol/Commands.h"
#include "table/DaPai.h"
#include "table/MeldDisplay.h"

#include <QColor>

namespace cpq {
namespace {

constexpr int kLift = 10; // pixels, not scaled
const QColor kGreen(0, 255, 0);

PlayerRecord& own(Claims& c) { return c.table.state.custom[0]; }
TileSlot& slotOf(PlayerRecord& r, int i) { return r.tileSlots[static_cast<std::size_t>(i)]; }
kit::ImageItem& op(Claims& c, int i) { return c.table.view.Operation(i); }

// A hand of 3k+2 tiles, such as 14 or 11, is the own turn to discard; 13 is not.
bool isOwnTurn(const PlayerRecord& r) { return (r.sum - 2) % 3 == 0; }
std::int16_t sized(double v) { return melds::size(v); }

// The own concealed run's slot of a picture, -1 when it is none of them.
int findImageInHand(Claims& c, int index)
{
    const PlayerRecord& r = own(c);
    // Searches only the concealed run, capped at slot 17, so melded tiles never count as in hand.
    for (int i = r.firstConcealed; i < r.firstConcealed + r.sum && i < 18; ++i)
        if (i >= 0 && r.tileSlots[static_cast<std::size_t>(i)].image == index)
            return i;
    return -1;
}
bool isImageInHand(Claims& c, int index) { return findImageInHand(c, index) >= 0; }

// The plain picture of button i sits at 3*i. The offer pictures used by OperationPrompt sit at
// 3*i+1, for example 16 for button 5.
void plainPicture(Claims& c, int i) { LoadResGif(c.ids.OperationPicIds[static_cast<std::size_t>(3 * i)], PictureResourceType, op(c, i)); }

// Buttons 1 to 5 back to their plain pictures and disabled (the chow button is not touched).
void closeButtons(Claims& c, bool hide)
{
    for (int i = 1; i <= 5; ++i) {
        if (hide) {
            op(c, i).setEnabled(false);
            op(c, i).hide();
            plainPicture(c, i);
        } else {
            plainPicture(c, i);
            op(c, i).setEnabled(false);
        }
    }
}

void hideAllButtons(Claims& c)
{
    for (int i = 0; i <= 5; ++i)
        op(c, i).hide();
}

void hideCountdown(Claims& c)
{
    c.table.view.Time_Img->hide();
    c.table.view.Number->hide();
}

// Stops the turn countdown and puts it back to its start value.
void stopCountdown(Claims& c)
{
    c.link.pump.CountdownSeconds = c.countdownStart();
    c.link.pump.isTurnCountdown = false;
    hideCountdown(c);
}

// Shows the countdown's value in green at the clock's place, both on top.
void showCountdown(Claims& c)
{
    TableView& v = c.table.view;
    v.Number->setCaption(QString::number(c.link.pump.CountdownSeconds));
    v.Number->setForeColor(kGreen);
    v.Time_Img->showInFront();
    v.Number->showInFront();
}

void placeClock(Claims& c, double left, double top)
{
    TableView& v = c.table.view;
    // Clock positions are given in unscaled units. The number sits 48 by 5 scaled units inside the
    // clock picture.
    v.Time_Img->move(left * c.scaleX(), top * c.scaleY());
    v.Number->move(v.Time_Img->left() + 48 * c.scaleX(), v.Time_Img->top() + 5 * c.scaleY());
}

void resetTimeoutCount(Claims& c)
{
    if (c.hooks.resetTimeoutCount)
        c.hooks.resetTimeoutCount();
}

MsgRecord ownRecord(Claims& c, int cmd)
{
    MsgRecord r;
    r.cmd = static_cast<std::int16_t>(cmd);
    r.seat = own(c).seat;
    return r;
}

void sendRecord(Claims& c, const MsgRecord& r) { SendClaimRecord(c.link.transport, r, c.state); }

void sendClaim(Claims& c, int opBit, const ClaimValues& v)
{
    // Value[0] holds the operation bit and Value[1] to Value[3] hold the request values built by
    // the write helpers.
    MsgRecord r = ownRecord(c, CMD_OPERATION);
    r.Value = {static_cast<std::int16_t>(opBit), v[0], v[1], v[2]};
    sendRecord(c, r);
}

void restackBubbles(Claims& c)
{
    // Raises the two opponents' bubbles above the countdown and buttons just shown.
    for (int i = 0; i <= 1; ++i) {
        if (c.chat.view.Speak.exists(i) && c.chat.view.Speak(i).isVisible())
            c.chat.view.Speak(i).bringToFront();
        if (c.chat.view.tsSpeak.exists(i) && c.chat.view.tsSpeak(i).isVisible())
            c.chat.view.tsSpeak(i).bringToFront();
    }
}

// The discard steps of a tile click on picture `index`.
void discard(Claims& c, int index)
{
    TurnState& t = c.table.turn;
    TableState& ts = c.table.state;
    PlayerRecord& r = own(c);
    // Input is locked first. A second click on a tile during the discard then finds
    // isDiscardAllowed false.
    t.InputState = 2;
    c.state.isDiscardAllowed = false;
    stopCountdown(c);
    // A discard also answers an open prompt with a pass, at most once.
    SendPassOnce(c);
    for (int i = 1; i <= 5; ++i) {
        op(c, i).setEnabled(false);
        op(c, i).hide();
        plainPicture(c, i);
    }
    const int mjIndex = findImageInHand(c, index);
    // A picture outside the own run stops here, after the buttons and countdown are already
    // cleared.
    if (mjIndex < 0)
        return;
    const int code = slotOf(r, mjIndex).code;
    // The tile takes the 36 by 50 discard size while it is centred. Afterwards the own size
    // returns to 48 by 78 for laying out the hand.
    ts.TileWidth[0] = sized(36 * c.scaleX());
    ts.TileHeight[0] = sized(50 * c.scaleY());
    c.board.setTilePicture(index, melds::face(code));
    // The discard message goes out only on the own turn; otherwise the tile still leaves the hand
    // locally.
    if (isOwnTurn(r)) {
        MsgRecord d = ownRecord(c, CMD_DISCARD);
        // Value[1] is 0 when the thrown picture is DrawnTileImage and 1 otherwise. Value[3] keeps
        // the code's low 12 bits with 0x4000 set, so code 0x123 gives 0x4123.
        d.Value[1] = index == ts.DrawnTileImage ? 0 : 1;
        d.Value[3] = static_cast<std::int16_t>((code & 0xFFF) | 0x4000);
        sendRecord(c, d);
        c.state.isDiscardAllowed = false;
    }
    ts.LastDiscardImage = static_cast<std::int16_t>(index);
    ts.LastDiscardPos = 0;
    c.table.state.isMyClickMJ = static_cast<std::int16_t>(code & 255);
    kit::ImageItem& img = c.table.view.MJ_Image(index);
    PutInCentre(c.table, img, ts.TileWidth[0], ts.TileHeight[0]);
    img.sendToBack();
    ts.TileWidth[0] = sized(48 * c.scaleX());
    ts.TileHeight[0] = sized(78 * c.scaleY());
    const int f = r.firstConcealed;
    // Closes the gap: each later slot moves down by one and its picture moves to its new column.
    // Discarding slot 4 of a run 0 to 13 shifts slots 5 to 13 into 4 to 12.
    for (int i = mjIndex; i <= f + r.sum - 2; ++i) {
        slotOf(r, i) = slotOf(r, i + 1);
        const int moved = slotOf(r, i).image;
        if (isImageIndex(moved))
            c.table.view.MJ_Image(moved).move(r.handLeft + i * ts.TileWidth[0], r.handTop);
    }
    r.sum = static_cast<std::int16_t>(r.sum - 1);
    r.sum2 = static_cast<std::int16_t>(r.sum2 - 1);
    // Sorts only while the hand is not shown; in show-hand mode the count passed is sum2 rather
    // than sum.
    if (ts.isHandShown[0] == 0)
        c.board.sortHand(0, c.table.state.isShowHandMode ? r.sum2 : r.sum);
    // Drops any tile still lifted by hovering back into the row.
    for (int i = f; i < f + r.sum && i < 18; ++i) {
        const int img2 = slotOf(r, i).image;
        if (isImageIndex(img2) && c.table.view.MJ_Image(img2).top() == r.handTop - kLift)
            c.table.view.MJ_Image(img2).setTop(r.handTop);
    }
}

} // namespace

void SendPassOnce(Claims& c)
{
    // Each own prompt clears isOperationSent, so at most one pass answers it.
    if (c.table.turn.isOperationSent)
        return;
    MsgRecord r = ownRecord(c, CMD_OPERATION);
    r.Value[0] = OP_PASS;
    sendRecord(c, r);
    c.table.turn.isOperationSent = true;
}

void OperationPrompt(Claims& c, const Message& m)
{
    TurnState& t = c.table.turn;
    ClaimsState& s = c.state;
    TableState& ts = c.table.state;
    PlayerRecord& r = own(c);
    c.table.state.isMyClickMJ = 0;
    s.PromptMsg = m.raw;
    const int byte100 = blocks::u8(m.raw, 100);
    // Only the low four seat bits are compared to tell a prompt to the own seat.
    if ((m.info.seat & 0x0F) == (r.seat & 0x0F)) {
        c.link.transport.PromptSeq = m.info.seq;
        t.isOperationSent = false;
        t.InputState = 0;
        s.canDa.fill(0);
        const int bits = m.info.Value[0] & 0xFF;
        auto offer = [&](int button, int picture) {
            op(c, button).setEnabled(true);
            LoadResGif(picture, PictureResourceType, op(c, button));
            s.canDa[static_cast<std::size_t>(button)] = 2;
        };
        // Walks bits 1 to 0x80; each offered operation enables its button with its offer picture
        // and sets canDa to 2. Pung is withheld while the show-hand discard is being chosen. Any
        // kong bit stores the whole Value[0] in OfferedOps for the later kong search.
        for (int bit = 1; bit <= 0x80; bit <<= 1) {
            if (!(bits & bit))
                continue;
            if (bit == OP_PASS)
                offer(5, c.ids.OperationPicIds[16]);
            else if (bit == OP_PUNG && !c.state.isShowHandChoosing)
                offer(1, c.ids.OperationPicIds[4]);
            else if (bit & OP_ANY_KONG) {
                offer(2, c.ids.OperationPicIds[7]);
                s.OfferedOps = static_cast<std::int16_t>(m.info.Value[0]);
            } else if (bit == OP_WIN)
                offer(4, c.ids.OperationPicIds[13]);
        }
        // Byte 16 = 1 also offers the show-hand button and copies 14 discard candidates from byte
        // 20. Byte 16 = 4 puts the newest concealed tile's code first among the candidates.
        const int showHand = blocks::u8(m.raw, 16);
        if (showHand == 1) {
            offer(3, c.ids.OperationPicIds[10]);
            for (int j = 0; j < 14; ++j)
                c.table.state.DiscardCandidates[static_cast<std::size_t>(j)] = blocks::u8(m.raw, 20 + j);
        } else if (showHand == 4) {
            const int last = r.firstConcealed + r.sum - 1;
            if (r.sum > 0 && isSlotIndex(last))
                c.table.state.DiscardCandidates[0] = slotOf(r, last).code;
        }
        // During the show-hand choice, buttons 1 to 5 come up only when a win or kong is offered.
        const bool winOrKong = s.canDa[4] == 2 || s.canDa[2] == 2;
        for (int i = 1; i <= 5; ++i)
            if (!c.state.isShowHandChoosing || winOrKong) {
                op(c, i).showInFront();
            }
        if (isOwnTurn(r))
            c.state.isDiscardAllowed = true;
        c.link.pump.CountdownSeconds = static_cast<std::int16_t>(
            ownPromptSeconds(c.isBossKey(), c.table.state.isShowHandMode, winOrKong, ts.isHandShown[0], byte100));
        t.isOwnCountdown = true;
        placeClock(c, 752, 430);
    } else {
        // Seat position relative to the own seat, from 0 to 2. With BitIndex 0 for the own seat
        // and 1 for the prompt's seat, (0+3-1)%3 gives 2, the right seat.
        const int p = (BitIndex(r.seat) + 3 - BitIndex(m.info.seat & 0x0F)) % 3;
        c.link.pump.CountdownSeconds = static_cast<std::int16_t>(c.isBossKey() ? 0 : byte100);
        t.isOwnCountdown = false;
        // Position 0 keeps the clock where it stands: its current place is unscaled and passed
        // back.
        if (p == 1)
            placeClock(c, 8, 280);
        else if (p == 2)
            placeClock(c, 936, 280);
        else
            placeClock(c, c.table.view.Time_Img->left() / c.scaleX(), c.table.view.Time_Img->top() / c.scaleY());
    }
    showCountdown(c);
    c.link.pump.isTurnCountdown = true;
    restackBubbles(c);
}

void MJ_Image_MouseMove(Claims& c, int index)
{
    if (!isImageIndex(index) || !c.table.view.MJ_Image.exists(index))
        return;
    PlayerRecord& r = own(c);
    kit::ImageItem& img = c.table.view.MJ_Image(index);
    const double T = img.top();
    const double B = r.handTop;
    const bool gameOn = c.hooks.isGameOn ? c.hooks.isGameOn() : true;
    // Hovering lifts a tile only for a seated player while the game is on and outside show-hand
    // mode. Any lifted tile is dropped before the hovered one rises 10 pixels, so hovering keeps
    // one tile up.
    if (!c.isSpectator() && gameOn && T >= B - kLift) {
        if (isImageInHand(c, index) && !c.table.state.isShowHandMode) {
            img.setOwnCursor(true);
            if (T == B) {
                for (int i = r.firstConcealed; i < r.firstConcealed + r.sum && i < 18; ++i) {
                    const int k = slotOf(r, i).image;
                    if (isImageIndex(k) && c.table.view.MJ_Image(k).top() == B - kLift)
                        c.table.view.MJ_Image(k).setTop(B);
                }
                img.setTop(B - kLift);
            }
        } else {
            img.setOwnCursor(false);
        }
    } else {
        img.setOwnCursor(false);
    }
    // In show-hand mode the hand cursor appears only on lifted tiles, which ShowHandPromptMessage
    // raises as discard candidates.
    if (!c.table.state.isShowHandMode)
        return;
    img.setOwnCursor(T == B - kLift);
    if (!isImageInHand(c, index) || c.state.AnDaoChosenCount <= 0 || c.table.state.isHandRevealed)
        return;
    const int f = r.firstConcealed;
    // Covered triplets take 3 slots each, at most 12. Hovering one of them shows its face on all
    // three tiles of its triplet and picture 8 on every other covered tile. With two chosen and
    // the mouse on slot f+4, slots f+3 to f+5 show the face.
    const int covered = std::min<int>(c.state.AnDaoChosenCount, 4) * 3;
    const int slot = findImageInHand(c, index);
    const int code = slotOf(r, slot).code;
    for (int i = f; i < f + covered && i < 18; ++i) {
        const bool sameTriplet = slot >= f && slot < f + covered && (i - f) / 3 == (slot - f) / 3;
        c.board.setTilePicture(slotOf(r, i).image, sameTriplet ? melds::face(code) : 8);
    }
}

void MJ_Image_MouseDown(Claims& c, int index, int button)
{
    TurnState& t = c.table.turn;
    if (t.InputState == 3 || !c.isInGame() || c.isSpectator())
        return;
    PlayerRecord& r = own(c);
    TableState& ts = c.table.state;
    const bool inHand = isImageInHand(c, index);
    const bool phase = c.table.state.isShowHandMode;
    const int newest = r.firstConcealed + r.sum - 1;
    // In show-hand mode with the hand shown, only the newest tile can be discarded by this path.
    const bool newestOnly = phase && ts.isHandShown[0] == 1 && isSlotIndex(newest) && slotOf(r, newest).image == index;
    if (inHand && c.state.isDiscardAllowed && (!phase || newestOnly)) {
        resetTimeoutCount(c);
        discard(c, index);
    } else if (op(c, 5).isVisible() && button == kit::RightButton && !inHand && !phase) {
        hideAllButtons(c);
        if (!isOwnTurn(r))
            stopCountdown(c);
        SendPassOnce(c);
        closeButtons(c, false);
    }
    // In show-hand mode with the hand still covered, only a tile whose code is among
    // DiscardCandidates is discarded, and the list is then emptied.
    if (c.state.isDiscardAllowed && phase && ts.isHandShown[0] == 0) {
        const int slot = findImageInHand(c, index);
        if (slot >= 0) {
            const int code = slotOf(r, slot).code;
            for (std::int16_t candidate : c.table.state.DiscardCandidates) {
                if (candidate != code)
                    continue;
                resetTimeoutCount(c);
                c.hideTip();
                discard(c, index);
                c.table.state.DiscardCandidates.fill(0);
                return;
            }
        }
    }
    ClaimsState& h = c.state;
    // With reveal allowed, clicking a listed concealed kong's fourth tile turns it face up in its
    // seat's block (36 for the left seat, 108 for the right). Its entry is set to -1 so that it
    // turns only once.
    if (t.isKongRevealAllowed && h.HiddenKongCount > 0) {
        for (int i = 0; i < h.HiddenKongCount && i < 16; ++i) {
            if (h.HiddenKongImages[static_cast<std::size_t>(i)] != index)
                continue;
            const int code = h.HiddenKongCodes[static_cast<std::size_t>(i)];
            const int p = h.HiddenKongSeatPos[static_cast<std::size_t>(i)];
            c.board.setTilePicture(index, melds::face(code) + (p == 2 ? 108 : p * 36));
            h.HiddenKongImages[static_cast<std::size_t>(i)] = -1;
            break;
        }
    }
}

void Operation_Click(Claims& c, int index)
{
    if (index < 0 || index > 5)
        return;
    ClaimsState& s = c.state;
    TurnState& t = c.table.turn;
    TableState& ts = c.table.state;
    // Acts only on a button offered by the last prompt (canDa 2) while input is idle. canDa is
    // cleared at once, so one click uses up the offer.
    if (s.canDa[static_cast<std::size_t>(index)] < 2 || !c.isInGame() || t.InputState > 0 || c.isSpectator())
        return;
    t.InputState = 2;
    s.canDa.fill(0);
    plainPicture(c, index);
    op(c, index).setEnabled(false);
    // Pung, kong and win stop the countdown here; show-hand hides it below, and pass stops it only
    // off turn.
    if (index == 1 || index == 2 || index == 4)
        stopCountdown(c);
    ts.TileWidth[0] = sized(48 * c.scaleX());
    ts.TileHeight[0] = sized(78 * c.scaleY());
    resetTimeoutCount(c);
    PlayerRecord& r = own(c);
    switch (index) {
    case 1:
        c.state.isDiscardAllowed = false;
        hideAllButtons(c);
        c.playSeatVoice(0, QStringLiteral("02.wav"));
        SendPungClaim(c, ts.LastDiscardTile);
        break;
    case 2:
        c.state.isDiscardAllowed = false;
        for (int i : {0, 1, 3, 4, 5})
            op(c, i).hide();
        if (s.OfferedOps & OP_CONCEALED_KONG)
            c.board.sortHand(0, r.sum);
        c.playSeatVoice(0, QStringLiteral("03.wav"));
        OfferKongOptions(c);
        break;
    case 3: {
        c.link.pump.isTurnCountdown = false;
        t.isOwnCountdown = false;
        hideCountdown(c);
        c.state.isDiscardAllowed = false;
        hideAllButtons(c);
        if (c.hooks.ownVoiceSet && c.hooks.ownVoiceSet() == QStringLiteral("27"))
            c.playSeatVoice(0, QStringLiteral("01.wav"));
        r.selectFirst = r.firstConcealed;
        // When covered triplets exist, the dialog gets 10 seconds and the declaration waits for OK
        // or Cancel. With none, the declaration goes out at once, and isShowHandPending makes the
        // sender attach the list with the current chosen count.
        if (FindConcealedTriplets(c)) {
            c.link.pump.CountdownSeconds = 10;
            c.state.isShowHandPending = true;
            c.link.pump.isShowHandCountdown = true;
            showCountdown(c);
            anDaoDiaoPai(c);
        } else {
            c.state.isShowHandPending = true;
            sendRecord(c, ownRecord(c, CMD_OPERATION));
        }
        break;
    }
    case 4:
        c.state.isDiscardAllowed = false;
        SendWinClaim(c);
        c.playSeatVoice(0, QStringLiteral("09.wav"));
        hideAllButtons(c);
        break;
    case 5:
        hideAllButtons(c);
        if (!isOwnTurn(r))
            stopCountdown(c);
        SendPassOnce(c);
        if (c.state.isShowHandChoosing)
            c.link.pump.CountdownSeconds = 0;
        break;
    default:
        break;
    }
    // Every branch ends with buttons 1 to 5 plain and disabled and InputState at 1, which keeps
    // further button clicks out until the next own prompt resets it to 0.
    closeButtons(c, false);
    t.InputState = 1;
}

void Gang_Click(Claims& c, int index)
{
    TurnState& t = c.table.turn;
    ClaimsState& s = c.state;
    if (t.InputState == 3 || !c.isInGame() || c.isSpectator() || index < 0 || index > 4)
        return;
    c.link.pump.isTurnCountdown = false;
    for (int k = 0; k <= 4; ++k) {
        c.table.view.Gang(k).setEnabled(false);
        c.table.view.Gang(k).hide();
    }
    hideAllButtons(c);
    // The buttons are already hidden, so a click beyond the candidates closes the choice without
    // sending anything.
    if (index >= s.KongOptionCount)
        return;
    const KongCandidate k = s.KongOptions[static_cast<std::size_t>(index)];
    if (!isKongChoiceValid(own(c), k))
        return;
    s.KongOptions[0] = k;
    if (k.kind == OP_ADDED_KONG)
        SendAddedKongClaim(c, k.slot);
    else if (k.kind == OP_CONCEALED_KONG)
        SendConcealedKongClaim(c, k.slot);
    else
        SendDirectKongClaim(c, k.slot);
}

void Pic1_MouseUp(Claims& c, int button)
{
    TurnState& t = c.table.turn;
    if (!c.isInGame() || c.isSpectator() || button != kit::RightButton || !op(c, 5).isVisible() || t.InputState > 0)
        return;
    t.InputState = 2;
    hideAllButtons(c);
    if (!isOwnTurn(own(c)))
        stopCountdown(c);
    SendPassOnce(c);
    closeButtons(c, false);
    t.InputState = 1;
}

void SendPungClaim(Claims& c, int code)
{
    // Pung always marks the operation as sent. The kong sends do so only when their request could
    // be built.
    sendClaim(c, OP_PUNG, writePungRequest(own(c), code & 0xFF, c.table.state.LastDiscardImage));
    c.table.turn.isOperationSent = true;
}

void SendDirectKongClaim(Claims& c, int p)
{
    if (const auto v = writeDirectKongRequest(own(c), p)) {
        sendClaim(c, OP_DIRECT_KONG, *v);
        c.table.turn.isOperationSent = true;
    }
}

void SendAddedKongClaim(Claims& c, int p)
{
    if (const auto v = writeAddedKongRequest(own(c), p)) {
        sendClaim(c, OP_ADDED_KONG, *v);
        c.table.turn.isOperationSent = true;
    }
}

void SendConcealedKongClaim(Claims& c, int p)
{
    if (const auto v = writeConcealedKongRequest(own(c), p)) {
        sendClaim(c, OP_CONCEALED_KONG, *v);
        c.table.turn.isOperationSent = true;
    }
}

void SendWinClaim(Claims& c) { sendClaim(c, OP_WIN, {0, 0, 0}); }

void OfferKongOptions(Claims& c)
{
    ClaimsState& s = c.state;
    TableState& ts = c.table.state;
    // Each candidate's Gang button shows the face of the candidate's first tile.
    const std::vector<KongCandidate> found =
        findKongCandidates(own(c), s.PromptMsg, s.OfferedOps, ts.LastDiscardTile);
    s.KongOptionCount = static_cast<std::int16_t>(found.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
        s.KongOptions[k] = found[k];
        const int code = own(c).tileSlots[static_cast<std::size_t>(found[k].slot)].code;
        LoadResGif(c.ids.TilePicIds[static_cast<std::size_t>(144 + melds::face(code))], PictureResourceType,
                   c.table.view.Gang(static_cast<int>(k)));
    }
    // A single candidate is claimed at once, without showing the Gang buttons.
    if (found.size() == 1) {
        op(c, 2).hide();
        const KongCandidate& k = found[0];
        if (k.kind == OP_DIRECT_KONG)
            SendDirectKongClaim(c, k.slot);
        else if (k.kind == OP_CONCEALED_KONG)
            SendConcealedKongClaim(c, k.slot);
        else
            SendAddedKongClaim(c, k.slot);
        return;
    }
    for (int i : {0, 1, 3, 4, 5})
        op(c, i).hide();
    for (std::size_t k = 0; k < found.size(); ++k) {
        kit::ImageItem& g = c.table.view.Gang(static_cast<int>(k));
        const double h = ts.TileHeight[0] * 0.8;
        g.setHeight(h);
        g.setWidth(ts.TileWidth[0] * 0.8);
        // Candidates stack upward from button 0 in steps of 0.8 tile heights, aligned with button
        // 3; a 78-pixel tile gives 62.4-pixel steps.
        g.setTop(op(c, 0).top() - static_cast<double>(k) * 0.8 * h);
        g.setLeft(op(c, 3).left());
        g.showInFront();
        g.setEnabled(true);
    }
    // The kong choice gets half of the usual starting seconds.
    c.link.pump.CountdownSeconds = static_cast<std::int16_t>(c.countdownStart() / 2);
    c.link.pump.isTurnCountdown = true;
    showCountdown(c);
}

bool FindConcealedTriplets(Claims& c)
{
    ClaimsState& s = c.state;
    PlayerRecord& r = own(c);
    s.anDaoNum = 0;
    s.AnDaoTriplets.fill({});
    c.board.sortHand(0, r.sum);
    const int f = r.firstConcealed, n = r.sum;
    // After sorting, the newest tile is set 48 scaled pixels to the right of the one before it, at
    // the same height.
    if (isSlotIndex(f + n - 2) && isSlotIndex(f + n - 1) && n >= 2) {
        const int before = slotOf(r, f + n - 2).image, newest = slotOf(r, f + n - 1).image;
        if (isImageIndex(before) && isImageIndex(newest)) {
            kit::ImageItem& img = c.table.view.MJ_Image(newest);
            img.move(c.table.view.MJ_Image(before).left() + 48 * c.scaleX(), c.table.view.MJ_Image(before).top());
        }
    }
    const std::vector<ConcealedTriplet> found = scanConcealedTriplets(r);
    for (std::size_t i = 0; i < found.size(); ++i)
        s.AnDaoTriplets[i] = found[i];
    s.anDaoNum = static_cast<std::int16_t>(found.size());
    return s.anDaoNum > 0;
}

void WireTurnControls(Claims& c)
{
    TableView& v = c.table.view;
    // On the arrays: the tiles and buttons loaded by the layout answer them too.
    v.MJ_Image.events().move = [&c](int i, const kit::MouseEvent&) { MJ_Image_MouseMove(c, i); };
    v.MJ_Image.events().down = [&c](int i, const kit::MouseEvent& e) { MJ_Image_MouseDown(c, i, e.button); };
    v.Operation.events().click = [&c](int i) { Operation_Click(c, i); };
    v.Gang.events().click = [&c](int i) { Gang_Click(c, i); };
    v.imgPiao->mouse.click = [&c] { imgPiao_Click(c); };
    v.imgNoPiao->mouse.click = [&c] { imgNoPiao_Click(c); };
}

void SendPiaoChoice(Claims& c, int choice)
{
    MsgRecord r = ownRecord(c, CMD_PIAO);
    // Value[1] holds the choice (1 from imgPiao, 0 from imgNoPiao) and Value[3] is 1.
    r.Value[1] = static_cast<std::int16_t>(choice);
    r.Value[3] = 1;
    sendRecord(c, r);
}

namespace {
void answerPiao(Claims& c, int choice)
{
    if (c.isSpectator())
        return;
    c.setPiaoPrompt(false);
    SendPiaoChoice(c, choice);
    if (choice == 1)
        c.playSeatVoice(0, QStringLiteral("07.wav"));
    c.table.view.imgPiao->hide();
    c.table.view.imgNoPiao->hide();
    hideCountdown(c);
    c.link.pump.CountdownSeconds = c.countdownStart();
}
} // namespace

void imgPiao_Click(Claims& c) { answerPiao(c, 1); }
void imgNoPiao_Click(Claims& c) { answerPiao(c, 0); }

void PiaoMessage(Claims& c, const Message& m)
{
    TurnState& t = c.table.turn;
    TableView& v = c.table.view;
    // The turn-prompt reset without the countdown and the piao choice.
    c.link.pump.isShowHandCountdown = false;
    c.state.isShowHandPending = false;
    c.state.isDiscardAllowed = false;
    c.link.pump.isTurnCountdown = false;
    closeButtons(c, true);
    c.table.state.isMyClickMJ = 0;
    c.hideTip();
    HideFrmAnDao(c);
    c.table.state.DrawnTileImage = -1;

    // Value[1] = 1 asks the own player to choose. Otherwise Value[3] = 1 announces a seat's piao.
    if (m.info.Value[1] == 1) {
        // InputState 4 keeps Operation_Click and Pic1_MouseUp out while the choice is up.
        t.InputState = 4;
        // Over the wall that stands at the hand's start.
        v.imgPiao->showInFront();
        v.imgPiao->setEnabled(true);
        v.imgNoPiao->showInFront();
        v.imgNoPiao->setEnabled(true);
        const int seconds = blocks::u8(m.raw, 100);
        // The boss key gives 1 second, and a server value of 2 or less becomes 8.
        c.link.pump.CountdownSeconds = static_cast<std::int16_t>(c.isBossKey() ? 1 : seconds <= 2 ? 8 : seconds);
        showCountdown(c);
        c.setPiaoPrompt(true);
        return;
    }
    if (m.info.Value[3] != 1)
        return;
    const int p = (BitIndex(own(c).seat) + 3 - BitIndex(m.info.seat & 0x0F)) % 3;
    ChatView& cv = c.chat.view;
    // Another seat's announcement shows its piao bubble and plays its voice. It hides the other
    // opponent's bubbles (q = 3 - p) and starts the bubble timer. The own seat shows only its
    // Piaoimg mark.
    if (p != 0) {
        LoadResGif(949 + p, PictureResourceType, cv.tsSpeak(p - 1));
        cv.Speak(p - 1).hide();
        cv.tsSpeak(p - 1).bringToFront();
        cv.tsSpeak(p - 1).show();
        c.playSeatVoice(p, QStringLiteral("07.wav"));
        t.isBubbleShown = true;
        t.BubbleTicks = 0;
        t.BubbleSeat = static_cast<std::int16_t>(p - 1);
        const int q = 3 - p;
        cv.Speak(q - 1).hide();
        cv.tsSpeak(q - 1).hide();
        cv.Words->hide();
    }
    v.Piaoimg(p).showInFront();
}

void ShowHandPromptMessage(Claims& c, const Message& m)
{
    TurnState& t = c.table.turn;
    TableView& v = c.table.view;
    PlayerRecord& r = own(c);
    c.table.state.isMyClickMJ = 0;
    // Only a prompt to the own seat enters show-hand mode; any other prompt only restacks the
    // bubbles.
    if ((m.info.seat & 0x0F) == (r.seat & 0x0F)) {
        c.table.state.isShowHandMode = true;
        c.state.isShowHandChoosing = true;
        // The raise rule: every concealed tile from `from` whose code is on the list stands
        // 10 pixels above the row; covered tiles never.
        auto raise = [&](int from) {
            for (std::int16_t code : c.table.state.DiscardCandidates) {
                if (code <= 0)
                    continue;
                for (int i = std::max<int>(from, 0); i < r.firstConcealed + r.sum && i < 18; ++i) {
                    const TileSlot& s = r.tileSlots[static_cast<std::size_t>(i)];
                    if (s.code == code && isImageIndex(s.image))
                        v.MJ_Image(s.image).setTop(r.handTop - kLift);
                }
            }
        };
        const int kind = blocks::u8(m.raw, 16);
        // CMD_SHOWHAND_PROMPT lays out the hand with nothing covered and raises candidates across
        // the whole run. Kind 2 keeps the chosen triplets covered, takes a new 14-code list from
        // byte 20 and raises only tiles after the covered ones; with two chosen, that starts at
        // firstConcealed + 6. Kind 3 acts like the prompt but also shows the hint.
        if (m.info.cmd == CMD_SHOWHAND_PROMPT) {
            c.state.AnDaoChosenCount = 0;
            LayOutShownHandOf(c, m.raw, 0, 0, false);
            raise(r.firstConcealed);
        } else if (kind == 2) {
            LayOutShownHandOf(c, m.raw, 0, c.state.AnDaoChosenCount, false);
            for (int j = 0; j < 14; ++j)
                c.table.state.DiscardCandidates[static_cast<std::size_t>(j)] = blocks::u8(m.raw, 20 + j);
            raise(r.firstConcealed + 3 * std::clamp<int>(c.state.AnDaoChosenCount, 0, 4));
        } else if (kind == 3) {
            c.state.AnDaoChosenCount = 0;
            LayOutShownHandOf(c, m.raw, 0, 0, false);
            raise(r.firstConcealed);
            c.showTip();
        }
        // All five buttons are shown with plain pictures; only pass is enabled, with its offer
        // picture.
        c.link.pump.CountdownSeconds = static_cast<std::int16_t>(c.isBossKey() ? 0 : 10);
        for (int i = 1; i <= 5; ++i) {
            plainPicture(c, i);
            op(c, i).setEnabled(false);
            op(c, i).showInFront();
        }
        op(c, 5).setEnabled(true);
        LoadResGif(c.ids.OperationPicIds[16], PictureResourceType, op(c, 5));
        op(c, 5).showInFront();
        t.isOwnCountdown = true;
        placeClock(c, 752, 430);
        showCountdown(c);
        if (isOwnTurn(r))
            c.state.isDiscardAllowed = true;
        c.link.pump.isTurnCountdown = true;
    }
    restackBubbles(c);
}

} // namespace cpq
