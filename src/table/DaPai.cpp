// The discard display: the discarded tile goes to the centre of the table.
#include "table/DaPai.h"

#include "connection/Lobby.h"
#include "media/Sound.h"
#include "platform/Error.h"
#include "media/Utility.h"
#include "platform/Platform.h"
#include "table/Table.h"
#include "table/TilePictures.h"

#include <algorithm>
#include <cmath>

namespace cpq {

void PutInCentre(Table& t, kit::ImageItem& img, double w, double h)
{
    const QSizeF pic = t.pic1Size();
    // The offset uses the image's current size, not w × h. For example, a 48-wide image on an
    // 800-wide picture gets left 376, and keeps that left when it is then set 36 wide.
    const double left = (pic.width() - img.width()) / 2;
    const double top = (pic.height() - img.height()) / 2;
    img.setGeometry(left, top, w, h);
}

namespace {

// Puts back down any concealed hand tile whose top is exactly 10 above handTop. The slot range is
// held to 0..17, and images outside 0..83 are passed over.
void lowerLifted(Table& t, PlayerRecord& r)
{
    for (int k = std::max<int>(r.firstConcealed, 0); k <= std::min(r.firstConcealed + r.sum - 1, 17); ++k) {
        const int image = r.tileSlots[k].image;
        if (image >= 0 && image < 84 && t.view.MJ_Image(image).top() == r.handTop - 10)
            t.view.MJ_Image(image).setTop(r.handTop);
    }
}

// The tile spoken in the discarding seat's voice; a voice that cannot be had is skipped.
void speak(Table& t, int pos, int code)
{
    try {
        const UserDetail& u = at(t.state.Detail, pos);
        const QString file = VoiceFile(t.sound, u.voiceset, u.voicesub, u.sex, u.voicevariant,
                                       TileSoundCode(static_cast<unsigned char>(code & 255)));
        if (!file.isEmpty())
            PlayVoice(t.sound, t.platform.sound, file, false);
    } catch (...) {
    }
}

void discardOwn(Table& t, int p)
{
    TableState& s = t.state;
    PlayerRecord& r = s.custom[0];
    const double sx = t.scaleX(), sy = t.scaleY();
    const int f = r.firstConcealed, n = r.sum;
    std::int16_t& clicked = s.isMyClickMJ;
    // Codes are compared by their low byte only.
    auto matches = [&](int k) { return (at(r.tileSlots, k).code & 255) == (p & 255); };
    // A positive isMyClickMJ means the click already moved a tile out. The hand is corrected only
    // when the discarded code differs: the first slot holding p becomes the clicked tile, and the
    // centre image shows p.
    if (clicked > 0) {
        if ((clicked & 255) != (p & 255)) {
            for (int i = f; i <= f + n - 1; ++i) {
                if (!matches(i))
                    continue;
                SetTilePicture(t, s.LastDiscardImage, tilePicture(0, p));
                at(r.tileSlots, i).code = clicked;
                SetTilePicture(t, r.tileSlots[i].image, tilePicture(4, clicked));
                if (s.isHandShown[0] == 0)
                    SortHand(t, 0, t.state.isShowHandMode ? r.sum2 : r.sum);
                lowerLifted(t, r);
                break;
            }
        }
    } else {
        // The tile laid open or concealed: an open hand gives its last match, a concealed
        // one its first, and only a concealed row closes up behind it.
        const bool open = s.isHandShown[0] == 1;
        const int found = [&] {
            for (int k = 0; k < n; ++k) {
                const int i = open ? f + n - 1 - k : f + k;
                if (matches(i))
                    return i;
            }
            return -1;
        }();
        // When no slot holds p, nothing moves and only the click mark is cleared.
        if (found < 0) {
            clicked = 0;
            return;
        }
        const int i = found;
        s.LastDiscardImage = r.tileSlots[i].image;
        // The centre image is drawn at 36 × 50 scaled, and a concealed row below is laid out again
        // at the 48 × 78 hand size.
        s.TileWidth[0] = roundSize(36 * sx);
        s.TileHeight[0] = roundSize(50 * sy);
        SetTilePicture(t, s.LastDiscardImage, tilePicture(0, p));
        kit::ImageItem& img = t.view.MJ_Image(s.LastDiscardImage);
        PutInCentre(t, img, s.TileWidth[0], s.TileHeight[0]);
        img.sendToBack();
        if (open) {
            --r.sum;
            --r.sum2;
        } else {
            s.TileWidth[0] = roundSize(48 * sx);
            s.TileHeight[0] = roundSize(78 * sy);
            // Slots after i shift down by one and their images move one tile width left. With f 4,
            // n 5 and i 5, slots 5 to 7 take the entries of 6 to 8, and slot 8 keeps its stale
            // copy, which now lies past sum.
            for (int j = i; j <= f + n - 2; ++j) {
                r.tileSlots[j] = at(r.tileSlots, j + 1);
                t.view.MJ_Image(r.tileSlots[j].image).move(r.handLeft + j * s.TileWidth[0], r.handTop);
            }
            --r.sum;
            --r.sum2;
            if (s.isHandShown[0] == 0)
                SortHand(t, 0, t.state.isShowHandMode ? r.sum2 : r.sum);
            lowerLifted(t, r);
        }
    }
    clicked = 0;
}

void discardOther(Table& t, int pos, int p, int fromHand)
{
    TableState& s = t.state;
    PlayerRecord& r = s.custom[pos];
    const double sx = t.scaleX(), sy = t.scaleY();
    // The right seat, pos 2, keeps its sizes and pictures under index 3.
    const int v = pos == 1 ? 1 : 3;
    const int view = pos == 1 ? 1 : 3;
    const int f = r.firstConcealed, n = r.sum;
    s.TileWidth[v] = roundSize(48 * sx);
    s.TileHeight[v] = roundSize(35 * sy);
    if (n < 1) {
        // No concealed tile to take: nothing moves.
        s.LastDiscardImage = -1;
        return;
    }
    const int face = tilePicture(view, p);
    // A random tile is taken only for fromHand 1 with at least two concealed tiles; otherwise the
    // newest one goes.
    const bool chosen = fromHand == 1 && n >= 2;
    int last = at(r.tileSlots, f + n - 1).image;
    QRectF was;
    int i = f + n - 1;
    if (chosen) {
        // The pick never falls on the newest slot. With n 5, a random value of 0.99 gives
        // floor(3.96) = 3, which is slot f + 3, and the clamp keeps 1.0 from reaching f + 4.
        i = f + static_cast<int>(std::floor(t.platform.random->next() * (n - 1)));
        i = std::clamp(i, f, f + n - 2);
        s.LastDiscardImage = at(r.tileSlots, i).image;
        was = t.view.MJ_Image(s.LastDiscardImage).geometry();
        SetTilePicture(t, s.LastDiscardImage, face);
        // The chosen slot now names the newest image, which after the wait is moved to the
        // discarded image's old place.
        r.tileSlots[i].image = static_cast<std::int16_t>(last);
    } else {
        s.LastDiscardImage = static_cast<std::int16_t>(last);
        SetTilePicture(t, s.LastDiscardImage, face);
    }
    kit::ImageItem& img = t.view.MJ_Image(s.LastDiscardImage);
    PutInCentre(t, img, s.TileWidth[v], s.TileHeight[v]);
    if (pos == 1)
        img.bringToFront();
    else
        img.sendToBack();
    // Only the count shrinks; the newest slot is left as it was, past the new sum.
    --r.sum;
    t.delayMilliseconds(300);
    if (chosen) {
        t.view.MJ_Image(last).setGeometry(was.x(), was.y(), was.width(), was.height());
        // All remaining row images are stacked again, to the front for the left seat and to the
        // back for the right.
        for (int k = f; k <= f + n - 2; ++k) {
            kit::ImageItem& m = t.view.MJ_Image(at(r.tileSlots, k).image);
            if (pos == 1)
                m.bringToFront();
            else
                m.sendToBack();
        }
    }
}

} // namespace

void DaPai(Table& t, std::uint8_t seat, std::int16_t p, std::int16_t fromHand, int showHandKind)
{
    TableState& s = t.state;
    // The tile is recorded before any display, so the record stands even if the display ends in an
    // error.
    s.LastDiscardTile = p;
    // Gives the discarder's place relative to the own seat: own BitIndex 1 and the discarder's 2
    // give (1 + 3 − 2) % 3 = 2.
    const int pos = (BitIndex(s.custom[0].seat) + 3 - BitIndex(seat & 0x0F)) % 3;
    s.LastDiscardPos = static_cast<std::uint8_t>(pos);
    if (t.sound.isSoundOn && !((showHandKind == 1 || showHandKind == 2) && pos != 0))
        speak(t, pos, p);
    try {
        if (pos == 0)
            discardOwn(t, p);
        else
            discardOther(t, pos, p, fromHand);
    } catch (const InternalError&) {
        // The table's own error end: a failure to whoever watches the process, and a lobby
        // window that is gone does not turn it into a success.
        RestoreLobbyBeforeErrorEnd(t.link);
        t.platform.process->end(ExitOnError);
    }
}

} // namespace cpq
