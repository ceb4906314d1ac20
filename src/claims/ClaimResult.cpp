/*
 * Applies a server claim result to the table. ApplyOperationResult turns the result's seat bit
 * into a seat relative to the local player (0 for the local player, 1 and 2 for the others) and
 * shows the bubble and voice for another seat. It then, by operation, updates that seat's
 * PlayerRecord (meld slots, sum, firstConcealed, meldCursor) and its board images through the meld
 * display functions. The local player's chow and kongs rely on ChowOptions, KongOptions[0] and
 * AnDaoChosen held in the claims state, and a display call that fails leaves the record's counters
 * unadvanced.
 */
#include "claims/ClaimResult.h"

#include "claims/ClaimLogic.h"
#include "claims/ClaimOps.h"
#include "claims/OtherMelds.h"
#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "protocol/Blocks.h"

#include <algorithm>

namespace cpq {
namespace {

constexpr std::int16_t kChow = 2;
constexpr int kRedDragon = 0x15;

TileSlot& slotOf(PlayerRecord& r, int i) { return r.tileSlots[static_cast<std::size_t>(i)]; }

void setSizes(Claims& c)
{
    TableState& ts = c.table.state;
    const double sx = c.scaleX(), sy = c.scaleY();
    // Base tile sizes per size index before scaling. ApplyOperationResult sizes seat p with index
    // p, except seat 2, which takes index 3.
    const double w[4] = {45, 45, 34, 45}, h[4] = {60, 35, 40, 35};
    for (std::size_t k = 0; k < 4; ++k) {
        ts.TileWidth[k] = melds::size(w[k] * sx);
        ts.TileHeight[k] = melds::size(h[k] * sy);
    }
}

// The bubble and voice of another seat's claim. A picture or voice that cannot be had is
// skipped.
void bubble(Claims& c, int p, int op, const ClaimResultExtras& x)
{
    ChatView& v = c.chat.view;
    TurnState& t = c.table.turn;
    // Operations above pass replace the seat's text bubble with its effect picture and bring it
    // forward.
    if (op > 1) {
        v.tsSpeak(p - 1).hide();
        v.Speak(p - 1).show();
        v.Words->hide();
        v.Speak(p - 1).bringToFront();
    }
    if (c.sound.isSoundOn)
        c.playVoice(SoundFilePath(c.sound, SoundDiscard));
    QString voice;
    const int kind = claimEffectKind(op);
    if (kind >= 0) {
        // Effect pictures come five per other seat, so seat 2's concealed kong (kind 2) uses entry
        // (2 − 1) × 5 + 2 = 7.
        LoadResGif(c.ids.ClaimEffectPicIds[static_cast<std::size_t>((p - 1) * 5 + kind)], PictureResourceType,
                   v.Speak(p - 1));
        if (c.sound.isSoundOn && c.hooks.voiceFile)
            voice = c.hooks.voiceFile(
                p, claimVoiceEnding(op, c.hooks.isSecondEdition && c.hooks.isSecondEdition(), x.kongVoiceFlag,
                                    x.winVoiceKind));
    }
    if (c.sound.isSoundOn)
        c.playVoice(voice);
    t.isBubbleShown = true;
    t.BubbleTicks = 0;
    t.BubbleSeat = static_cast<std::int16_t>(p - 1);
    // Hides the other seat's effect picture and the Words item, so only this seat's picture stays
    // up.
    for (int k = 1; k <= 2; ++k)
        if (k != p) {
            v.Speak(k - 1).hide();
            v.Words->hide();
        }
}

// An own chow: the two own tiles (the codes other than the claimed discard) are looked for
// in the concealed run and written into the meld slots as a request would.
bool ownChow(Claims& c, MeldContext& m, const ClaimTiles& tiles)
{
    TableState& ts = c.table.state;
    PlayerRecord& r = ts.custom[0];
    std::vector<int> mine(tiles.begin(), tiles.end());
    // Removes the claimed discard once from the three codes. If it is not among them, the chow is
    // refused with nothing changed.
    const auto claimed = std::find(mine.begin(), mine.end(), ts.LastDiscardTile & 0xFF);
    if (claimed == mine.end())
        return false;
    mine.erase(claimed);
    const int f = r.firstConcealed, e = std::min(f + r.sum, 18);
    int a = -1, b = -1;
    // The else-if keeps one slot from serving both codes: for tiles 3 3 4 with the 4 claimed, a
    // and b land on two different 3s.
    for (int i = std::max(f, 0); i < e; ++i) {
        if (a < 0 && r.tileSlots[static_cast<std::size_t>(i)].code == mine[0])
            a = i;
        else if (b < 0 && r.tileSlots[static_cast<std::size_t>(i)].code == mine[1])
            b = i;
    }
    const int cur = r.meldCursor;
    if (a < 0 || b < 0 || !isSlotIndex(cur - 2) || !isSlotIndex(cur))
        return false;
    if (a > b)
        std::swap(a, b);
    // Keeps a copy so that a failed ShowChowMeld can undo the slot writes.
    const PlayerRecord before = r;
    slotOf(r, cur - 2) = slotOf(r, a);
    slotOf(r, cur - 1) = slotOf(r, b);
    slotOf(r, cur) = {kChow, ts.LastDiscardTile, ts.LastDiscardImage};
    for (int k = 0; k < 3; ++k)
        slotOf(r, cur - 2 + k).state = kChow;
    c.state.ChowOptions[0] = static_cast<std::int16_t>(a);
    c.state.ChowOptions[1] = static_cast<std::int16_t>(b);
    if (!ShowChowMeld(m, a, b, tiles)) {
        r = before;
        return false;
    }
    return true;
}

// Takes `sum` tiles off the concealed count and moves the concealed start and the meld cursor on.
// A pung or chow uses (2, 3, 3) because only two of its tiles came from the hand.
void advance(PlayerRecord& r, int sum, int first, int cursor)
{
    r.sum = static_cast<std::int16_t>(r.sum - sum);
    r.firstConcealed = static_cast<std::int16_t>(r.firstConcealed + first);
    r.meldCursor = static_cast<std::int16_t>(r.meldCursor + cursor);
}

void hintList(Claims& c, int p, const Packet& raw)
{
    TableState& ts = c.table.state;
    // Byte 46 is the hint count, capped at 18, with the hint tiles from byte 47; list[0] keeps the
    // count. The local seat and an empty list are skipped.
    const int h = std::min<int>(blocks::u8(raw, 46), 18);
    if (h == 0 || p == 0)
        return;
    auto& list = ts.HintTiles[static_cast<std::size_t>(p)];
    list[0] = static_cast<std::int16_t>(h);
    for (int k = 1; k <= h; ++k)
        list[static_cast<std::size_t>(k)] = blocks::u8(raw, 46 + k);
    if (ts.isHandShown[0] != 1)
        c.board.highlightHintTiles(p);
}

} // namespace

MeldContext meldContext(Claims& c)
{
    TableState& ts = c.table.state;
    return MeldContext{ts.custom,         c.board,          c.scaleX(),         c.scaleY(), ts.TileWidth,
                       ts.TileHeight,     ts.LastDiscardImage, ts.LastDiscardTile};
}

void LayOutShownHandOf(Claims& c, const Packet& raw, int s, int n, bool fromMessage)
{
    MeldContext m = meldContext(c);
    ShownHandMessage msg;
    // The face-up count is at byte 18 with its tiles from byte 20; the hint count is at 46 with
    // its hints from 47.
    msg.faceUpCount = blocks::u8(raw, 18);
    for (std::size_t j = 0; j < msg.faceUp.size(); ++j)
        msg.faceUp[j] = blocks::u8(raw, 20 + static_cast<int>(j));
    msg.hintCount = blocks::u8(raw, 46);
    for (std::size_t j = 0; j < msg.hints.size(); ++j)
        msg.hints[j] = blocks::u8(raw, 47 + static_cast<int>(j));
    ShownHandContext ctx{m, c.state.AnDaoChosen, c.table.state.HintTiles, c.table.state.isHandShown[0],
                         [&c] {
                             for (kit::ImageItem* f : c.table.view.Img_An.all())
                                 f->hide();
                         }};
    LayOutShownHand(ctx, msg, s, n, fromMessage);
}

void ApplyOperationResult(Claims& c, int op, std::uint8_t seat, const ClaimTiles& tiles, const ClaimResultExtras& x)
{
    TableState& ts = c.table.state;
    setSizes(c);
    // A local bit index of 0 and a result bit index of 2 give (0 + 3 − 2) % 3 = 1; the local
    // player's own result gives 0.
    const int p = (BitIndex(ts.custom[0].seat) + 3 - BitIndex(seat)) % 3;
    if (p > 0)
        bubble(c, p, op, x);
    MeldContext m = meldContext(c);
    PlayerRecord& r = ts.custom[static_cast<std::size_t>(p)];
    const int s = p == 2 ? 3 : p;
    // Resizes the board images of the meld slots at the given offsets back from meldCursor to seat
    // s's tile size, skipping slots or images out of range.
    auto sizeMeldImages = [&](std::initializer_list<int> offsets) {
        for (int j : offsets) {
            const int slot = r.meldCursor - j;
            if (!isSlotIndex(slot))
                continue;
            const int img = r.tileSlots[static_cast<std::size_t>(slot)].image;
            if (isImageIndex(img))
                c.board.move(img, c.board.left(img), c.board.top(img), ts.TileWidth[static_cast<std::size_t>(s)],
                             ts.TileHeight[static_cast<std::size_t>(s)]);
        }
    };
    switch (op) {
    case OP_CHOW:
    case OP_PUNG:
        if (p > 0)
            ShowOtherChowPung(m, p, op, tiles);
        else if (op == OP_PUNG ? ShowPungMeld(m, tiles) : ownChow(c, m, tiles))
            advance(r, 2, 3, 3);
        break;
    case OP_DIRECT_KONG:
    case OP_CONCEALED_KONG: {
        ts.DrawFromFront = false;
        ts.isLastDiscardTaken = true;
        if (x.raw)
            hintList(c, p, *x.raw);
        if (p > 0) {
            ShowOtherKong(m, p, op, tiles, c.state);
            break;
        }
        const int kongSlot = c.state.KongOptions[0].slot;
        const int f = r.firstConcealed, n = r.sum;
        const int need = op == OP_CONCEALED_KONG ? 3 : 2;
        // The kong's tiles from kongSlot on (three for direct, four for concealed) must lie in the
        // concealed run. With firstConcealed 3 and sum 14, a concealed kong at 10 needs 13 ≤ 16.
        if (kongSlot < f || kongSlot + need > f + n - 1 || !isSlotIndex(kongSlot + need))
            break;
        sizeMeldImages({2, 1, 0});
        // In show-hand mode, each chosen concealed tile with the kong's code is dropped by moving
        // the last entry into its place and shortening the count.
        if (c.table.state.isShowHandMode) {
            const int count = std::clamp<int>(c.state.AnDaoChosenCount, 0, 4);
            for (int k = 0; k < count; ++k) {
                if ((c.state.AnDaoChosen[static_cast<std::size_t>(k)].code & 255) != (tiles[0] & 255))
                    continue;
                c.state.AnDaoChosen[static_cast<std::size_t>(k)] = c.state.AnDaoChosen[static_cast<std::size_t>(c.state.AnDaoChosenCount - 1)];
                c.state.AnDaoChosen[static_cast<std::size_t>(c.state.AnDaoChosenCount - 1)] = {};
                --c.state.AnDaoChosenCount;
            }
        }
        const bool shown = op == OP_DIRECT_KONG ? ShowDirectKongMeld(m, kongSlot, tiles)
                                                : ShowConcealedKongMeld(m, kongSlot, tiles);
        // A concealed kong takes four tiles from the hand, a direct kong three.
        if (shown)
            advance(r, op == OP_CONCEALED_KONG ? 4 : 3, 3, 3);
        break;
    }
    case OP_ADDED_KONG: {
        ts.DrawFromFront = false;
        ts.isLastDiscardTaken = true;
        // Another seat's added kong goes on only if its record was updated.
        if (p > 0 && !RecordOtherAddedKong(m, p, tiles))
            break;
        const int c2 = r.meldCursor - 2;
        if (!isSlotIndex(c2))
            break;
        // The image at meldCursor − 2 is the added tile. For the local player it is handled only
        // while the chosen slot still lies in the concealed run.
        const int img = r.tileSlots[static_cast<std::size_t>(c2)].image;
        if (p == 0) {
            const int added = c.state.KongOptions[0].slot;
            if (!isImageIndex(img) || added < r.firstConcealed || added > r.firstConcealed + r.sum - 1)
                break;
        }
        if (isImageIndex(img)) {
            c.board.toFront(img);
            c.board.move(img, c.board.left(img), c.board.top(img), ts.TileWidth[static_cast<std::size_t>(s)],
                         ts.TileHeight[static_cast<std::size_t>(s)]);
        }
        if (tiles[2] == kRedDragon && r.kongTopCount == 0)
            r.tileSlots[0] = r.tileSlots[static_cast<std::size_t>(c2)];
        if (p == 0) {
            if (!ShowAddedKongMeld(m, c.state.KongOptions[0].slot))
                break;
            r.sum = static_cast<std::int16_t>(r.sum - 1);
            // Meld groups start at slots 1, 4, 7 and so on. The added tile's image is laid over
            // the middle tile of the pung (state 3) of the same code, 18 scaled units above the
            // hand top, face up.
            for (int k = 1; k <= r.meldCursor - 5 && isSlotIndex(k + 1); k += 3) {
                const TileSlot& g = r.tileSlots[static_cast<std::size_t>(k)];
                const int mid = r.tileSlots[static_cast<std::size_t>(k + 1)].image;
                if (g.code == tiles[2] && g.state == 3 && isImageIndex(mid)) {
                    c.board.move(img, c.board.left(mid), r.handTop - 18 * c.scaleY(), c.board.width(img),
                                 c.board.height(img));
                    c.board.setTilePicture(img, melds::face(tiles[2]));
                }
            }
        } else {
            ShowOtherAddedKong(m, p, tiles);
            if (x.showHandKind == 2 && x.raw)
                LayOutShownHandOf(c, *x.raw, p, x.coveredCount, false);
        }
        break;
    }
    case OP_WIN: {
        if (c.hooks.winnerNamesGreen)
            c.hooks.winnerNamesGreen();
        ts.WinnerSeatBits = static_cast<std::uint8_t>(ts.WinnerSeatBits | r.seat);
        PlayerRecord& me = ts.custom[0];
        // Only a win that includes the local player redraws its hand, with larger tiles.
        if ((ts.WinnerSeatBits & me.seat) == 0)
            break;
        ts.TileWidth[0] = melds::size(48 * c.scaleX());
        ts.TileHeight[0] = melds::size(78 * c.scaleY());
        const int last = me.firstConcealed + me.sum - 1;
        // A complete hand has 3k + 2 tiles; at any other count the discard is the winning tile and
        // is drawn right of the last concealed tile. Sum 13 gives (13 − 2) % 3 = 2, so it is
        // drawn; sum 14 gives 0, so it is not.
        if ((me.sum - 2) % 3 != 0 && isSlotIndex(last) && isImageIndex(ts.LastDiscardImage) &&
            isImageIndex(me.tileSlots[static_cast<std::size_t>(last)].image)) {
            const int lastImg = me.tileSlots[static_cast<std::size_t>(last)].image;
            c.board.move(ts.LastDiscardImage, c.board.left(lastImg) + ts.TileWidth[0], me.handTop, ts.TileWidth[0],
                         ts.TileHeight[0]);
            c.board.setTilePicture(ts.LastDiscardImage, melds::face(ts.LastDiscardTile));
        }
        break;
    }
    default:
        break;
    }
    // Reached after every case, early breaks included, so another seat's hand is restacked
    // whatever the operation.
    if (p > 0)
        RestackOtherHand(m, p);
}

} // namespace cpq
