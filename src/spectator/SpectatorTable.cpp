/*
 * Draws a watched table from server events by moving the 84 tile images between the wall, the
 * hands, the discard rows and the meld rows. positionOf turns a seat into position 0 (the record
 * in custom[0]), 1 or 2, and position 2 draws with view 3's sizes and pictures. Each public entry
 * first sets TileWidth and TileHeight for its kind of event. The PlayerRecord cursors
 * firstConcealed, sum, meldCursor and discardLeft/Top are what every step reads and advances. An
 * internal error ends the client in the draw and claim paths, but it only skips a step of the
 * discard display.
 */
#include "spectator/SpectatorTable.h"

#include "connection/Connection.h"
#include "connection/Lobby.h"
#include "media/PictureLoad.h"
#include "media/Sound.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "table/TileBoard.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace cpq {
namespace {

// SlotHand marks a slot filled by a draw; SlotPung marks pung slots, which the added-kong search
// looks for.
constexpr std::int16_t SlotHand = 1;
constexpr std::int16_t SlotPung = 3;
constexpr int WallImages = 84;
// An added kong of this tile code piles over the seat's hand instead of landing on a pung.
constexpr std::int16_t RedDragon = 0x15;

// The displays' error end, without a message: the lobby window restored when it is there,
// the client ended with the error status.
void endWatching(Spectator& s)
{
    Connection& link = s.table.link;
    RestoreLobbyBeforeErrorEnd(link);
    link.platform.process->end(ExitOnError);
}

double sx(const Spectator& s) { return s.hooks.scaleX ? s.hooks.scaleX() : 1.0; }
double sy(const Spectator& s) { return s.hooks.scaleY ? s.hooks.scaleY() : 1.0; }

// A layout product taken to a whole pixel, halves to the even neighbour.
std::int16_t near(double v) { return toInt16(static_cast<long long>(std::nearbyint(v))); }

int positionOf(const Spectator& s, std::uint8_t seat)
{
    // Seat codes become indices through BitIndex and are counted backwards from the own seat. With
    // own index 0, a seat of index 1 is position 2 and a seat of index 2 is position 1.
    return (BitIndex(s.table.state.custom[0].seat) + 3 - BitIndex(seat)) % 3;
}

int viewOf(int pos) { return pos == 2 ? 3 : pos; }

// The face of a tile in a view: view x 36 + suit index x 9 + rank - 1.
int facePicture(int view, int code)
{
    // Pictures come 36 per view and 9 per suit index, and setTilePicture adds 201 to reach the
    // resource. So view 1, suit index 0, rank 3 gives picture 38, which is resource 239.
    return view * 36 + BitIndex(static_cast<std::uint8_t>((code >> 4) & 0x0F)) * 9 + (code & 0x0F) - 1;
}

kit::ImageItem& image(Spectator& s, int index)
{
    // An index outside the image range throws, with 0..83 reported as the range.
    if (!isImageIndex(index))
        throwSubscript(index, 0, WallImages - 1);
    return s.table.view.MJ_Image(index);
}

// Hides the image, gives it tile picture n (resource 201 + n) stretched to its size, shows it.
void setTilePicture(Spectator& s, int index, int picture)
{
    kit::ImageItem& m = image(s, index);
    m.hide();
    m.setStretch(true);
    LoadResGif(201 + picture, PictureResourceType, m);
    m.show();
}

void size(kit::ImageItem& m, int width, int height)
{
    m.setWidth(width);
    m.setHeight(height);
}

// The wall ends: an end that would give an image the other end has already taken jumps to
// the other end's next image.
std::int16_t takeFront(TableState& t)
{
    // An even front just below the back would take a pair the back end has started. With front 40
    // and back 41, the front returns 41 and moves on to 42.
    if (t.WallFront + 1 == t.WallBack && t.WallFront % 2 == 0)
        t.WallFront = t.WallBack;
    const std::int16_t img = t.WallFront;
    t.WallFront = static_cast<std::int16_t>((t.WallFront + 1) % WallImages);
    return img;
}

std::int16_t takeBack(TableState& t)
{
    if (t.WallBack + 1 == t.WallFront)
        t.WallBack = t.WallFront;
    const std::int16_t img = t.WallBack;
    // The back steps through pairs backwards. An even back goes up one, and an odd back adds 81,
    // which is three down modulo 84, giving 10, 11, 8, 9, 6.
    t.WallBack = static_cast<std::int16_t>((t.WallBack + (t.WallBack % 2 == 0 ? 1 : 81)) % WallImages);
    return img;
}

void drawFromWall(Spectator& s, int pos, int count, const std::array<std::int16_t, 4>& tiles)
{
    TableState& t = s.table.state;
    PlayerRecord& p = at(t.custom, pos);
    // New tiles fill the slots after the concealed ones, and sum grows by count even when fewer
    // images are placed.
    int slot = p.firstConcealed + p.sum;
    p.sum = toInt16(p.sum + count);
    // Only a one-tile draw after DrawFromFront was cleared comes from the back. The kong displays
    // clear the flag, and the end of this function sets it again, so only the next draw is
    // affected.
    const bool fromBack = count == 1 && !t.DrawFromFront;
    // The own seat places four images for a four-tile draw and one image otherwise; the other
    // seats place one image per counted tile.
    const int placed = pos == 0 ? (count == 4 ? 4 : 1) : count;
    const double x = sx(s);
    for (int k = 0; k < placed; ++k, ++slot) {
        const std::int16_t img = fromBack ? takeBack(t) : takeFront(t);
        TileSlot& ts = at(p.tileSlots, slot);
        ts.image = img;
        ts.state = SlotHand;
        kit::ImageItem& m = image(s, img);
        if (pos == 0) {
            // A single own draw shows tiles[3] when it is non-zero and tiles[0] otherwise; only
            // the low byte is kept.
            const int code = count == 4 ? tiles[static_cast<std::size_t>(k)] : (tiles[3] != 0 ? tiles[3] : tiles[0]);
            ts.code = static_cast<std::int16_t>(code & 0xFF);
            const double w = t.TileWidth[0];
            size(m, t.TileWidth[0], t.TileHeight[0]);
            setTilePicture(s, img, 7);
            m.setTop(p.handTop);
            // A tile from the back sits half a width further right. With width 48 at slot 13, it
            // lands 624 + 24 = 648 px from handLeft.
            m.setLeft(p.handLeft + w * slot + (fromBack ? w / 2 : 0));
        } else if (pos == 1) {
            size(m, t.TileWidth[1], t.TileHeight[1]);
            // Side hands form a slanted column. Each slot moves half a tile width down (position
            // 1) or up (position 2, one slot further on) and 5 scaled px left.
            m.setTop(p.handTop + (t.TileWidth[1] / 2.0) * slot);
            m.setLeft(p.handLeft - 5 * x * slot);
            setTilePicture(s, img, 43);
            m.bringToFront();
        } else {
            size(m, t.TileWidth[3], t.TileHeight[3]);
            m.setTop(p.handTop - (t.TileWidth[3] / 2.0) * (slot + 1));
            m.setLeft(p.handLeft - 5 * x * (slot + 1));
            setTilePicture(s, img, 115);
            m.sendToBack();
        }
    }
    t.DrawFromFront = true;
}

// Runs one step of the discard display; a step that fails is left undone.
template <typename Step>
void orSkip(Step&& step)
{
    try {
        step();
    } catch (const InternalError&) {
    }
}

// Right-seat discards lie in rows of eight. Past eight tiles, only the rows after the first are
// restacked, each from newest to oldest, so the oldest ends on top. With 20 discards, the order is
// indices 15..8, then 19..16.
void restackRightDiscards(Spectator& s)
{
    TableState& t = s.table.state;
    const int n = t.RightSeatDiscardCount;
    auto front = [&](int from, int downTo) {
        for (int e = from; e >= downTo; --e)
            orSkip([&] { image(s, at(t.RightSeatDiscards, e)).bringToFront(); });
    };
    if (n <= 8) {
        front(n - 1, 0);
    } else if (n <= 16) {
        front(n - 1, 8);
    } else {
        front(15, 8);
        front(n - 1, 16);
    }
}

void rollBackDiscarder(Spectator& s)
{
    TableState& t = s.table.state;
    // A claimed discard frees its place in the discarder's row. The place saved before that
    // discard is restored, and for position 2 the discard is also dropped from the list count.
    PlayerRecord& d = at(t.custom, t.LastDiscardPos);
    d.discardLeft = t.LastDiscardLeft;
    d.discardTop = t.LastDiscardTop;
    if (t.LastDiscardPos == 2)
        --t.RightSeatDiscardCount;
}

// Where slot k of a seat's meld row lies.
QPointF meldPlace(Spectator& s, const PlayerRecord& p, int pos, int k)
{
    const TableState& t = s.table.state;
    const double x = sx(s), y = sy(s);
    switch (pos) {
    // Own melds run right with a 2 scaled px overlap. Position 1 runs down by the tile height less
    // 17 scaled px, 5 px left per slot; position 2 runs up the same way, 10 scaled px further
    // left.
    case 0: return {p.handLeft + k * (t.TileWidth[0] - 2 * x), double(p.handTop)};
    case 1: return {p.handLeft - 5 * x * k, p.handTop + k * (t.TileHeight[1] - 17 * y)};
    default: return {p.handLeft - 5 * x * k - 10 * x, p.handTop - k * (t.TileHeight[3] - 17 * y)};
    }
}

void chowOrPung(Spectator& s, int pos, bool pung, const std::array<std::int16_t, 3>& tiles)
{
    TableState& t = s.table.state;
    PlayerRecord& p = at(t.custom, pos);
    const int c = p.meldCursor, f = p.firstConcealed, n = p.sum, v = viewOf(pos);
    rollBackDiscarder(s);
    // The two lowest concealed slots join the claimed discard at slot c. For a pung, slot c - i
    // also gets tiles[2 - i] and the SlotPung mark.
    at(p.tileSlots, c - 2) = at(p.tileSlots, f);
    at(p.tileSlots, c - 1) = at(p.tileSlots, f + 1);
    at(p.tileSlots, c).image = t.LastDiscardImage;
    if (pung) {
        for (int i = 0; i < 3; ++i) {
            at(p.tileSlots, c - i).state = SlotPung;
            at(p.tileSlots, c - i).code = tiles[static_cast<std::size_t>(2 - i)];
        }
    }
    // Slot f + 2 moves to the end of the hand, so the hand now runs f + 3 .. f + n, which is n - 2
    // tiles.
    at(p.tileSlots, f + n) = at(p.tileSlots, f + 2);
    p.sum = toInt16(n - 2);
    p.firstConcealed = toInt16(f + 3);
    for (int i = 2; i >= 0; --i) {
        const int k = c - i;
        const int img = at(p.tileSlots, k).image;
        kit::ImageItem& m = image(s, img);
        size(m, t.TileWidth[static_cast<std::size_t>(v)], t.TileHeight[static_cast<std::size_t>(v)]);
        const QPointF place = meldPlace(s, p, pos, k);
        m.move(place.x(), place.y());
        setTilePicture(s, img, facePicture(v, tiles[static_cast<std::size_t>(2 - i)]));
        if (pos == 2)
            m.sendToBack();
        else
            m.bringToFront();
    }
    // A side seat's new last hand tile goes to its own slot's place in the seat's column.
    if (pos != 0) {
        const int last = f + n;
        kit::ImageItem& m = image(s, at(p.tileSlots, last).image);
        const double x = sx(s);
        // The step uses the draw-time side width 35 rather than this event's 45, so at scale 1,
        // half is 17.5.
        const double half = near(35 * x) / 2.0;
        if (pos == 1)
            m.move(p.handLeft - 5 * x * last, p.handTop + half * last);
        else
            m.move(p.handLeft - 5 * x * (last + 1), p.handTop - half * (last + 1));
    }
    p.meldCursor = toInt16(c + 3);
}

void kong(Spectator& s, int pos, bool concealed, const std::array<std::int16_t, 3>& tiles)
{
    TableState& t = s.table.state;
    PlayerRecord& p = at(t.custom, pos);
    const int c = p.meldCursor, f = p.firstConcealed, n = p.sum, v = viewOf(pos);
    const double y = sy(s);
    // The flag is cleared so that the replacement draw after the kong comes from the wall's back.
    t.DrawFromFront = false;
    if (!concealed)
        rollBackDiscarder(s);
    // The three lowest concealed tiles fill the meld in reverse order. The fourth, top tile is the
    // claimed discard, or for a concealed kong the last hand tile.
    at(p.tileSlots, c) = at(p.tileSlots, f);
    at(p.tileSlots, c - 1) = at(p.tileSlots, f + 1);
    at(p.tileSlots, c - 2) = at(p.tileSlots, f + 2);
    if (concealed)
        t.LastDiscardImage = at(p.tileSlots, f + n - 1).image;
    kit::ImageItem& top = image(s, t.LastDiscardImage);
    top.bringToFront();
    // The hand loses three tiles here; a concealed kong loses the top tile as well further down,
    // four in all.
    p.sum = toInt16(n - 3);
    p.firstConcealed = toInt16(f + 3);
    const int w = t.TileWidth[static_cast<std::size_t>(v)], h = t.TileHeight[static_cast<std::size_t>(v)];
    for (int k = c - 2; k <= c; ++k)
        size(image(s, at(p.tileSlots, k).image), w, h);
    size(top, w, h);
    const int back = v * 36 + 8;
    for (int i = 2; i >= 0; --i) {
        const int k = c - i;
        const int img = at(p.tileSlots, k).image;
        kit::ImageItem& m = image(s, img);
        const QPointF place = meldPlace(s, p, pos, k);
        m.move(place.x(), place.y());
        if (pos == 1)
            m.bringToFront();
        else if (pos == 2)
            m.sendToBack();
        int picture = back;
        if (!concealed)
            picture = pos == 0 ? facePicture(0, tiles[2]) : facePicture(v, tiles[static_cast<std::size_t>(2 - i)]);
        setTilePicture(s, img, picture);
    }
    const kit::ImageItem& middle = image(s, at(p.tileSlots, c - 1).image);
    // The top tile lies 18 scaled px above the middle one; for the own seat it is measured from
    // the hand's top edge.
    top.move(middle.left(), pos == 0 ? p.handTop - 18 * y : middle.top() - 18 * y);
    if (pos != 0)
        top.bringToFront();
    // A concealed kong shows its top face only to the own seat; side seats show back on all four
    // tiles.
    setTilePicture(s, t.LastDiscardImage, !concealed || pos == 0 ? facePicture(v, tiles[2]) : back);
    if (concealed)
        p.sum = toInt16(p.sum - 1);
    p.meldCursor = toInt16(c + 3);
}

void addedKong(Spectator& s, int pos, const std::array<std::int16_t, 3>& tiles)
{
    TableState& t = s.table.state;
    PlayerRecord& p = at(t.custom, pos);
    const int c = p.meldCursor, f = p.firstConcealed, n = p.sum, v = viewOf(pos);
    const double x = sx(s), y = sy(s);
    t.DrawFromFront = false;
    // The hand's last tile is taken into slot c - 2, and meldCursor does not advance.
    at(p.tileSlots, c - 2) = at(p.tileSlots, f + n - 1);
    const int img = at(p.tileSlots, c - 2).image;
    kit::ImageItem& m = image(s, img);
    m.bringToFront();
    size(m, t.TileWidth[static_cast<std::size_t>(v)], t.TileHeight[static_cast<std::size_t>(v)]);
    p.sum = toInt16(n - 1);
    if (tiles[2] == RedDragon) {
        if (p.kongTopCount == 0)
            p.tileSlots[0] = at(p.tileSlots, c - 2);
        const int piled = p.kongTopCount;
        // Each piled tile lies 18 scaled px above the one before, and position 2's pile is 10
        // scaled px further left.
        m.move(pos == 2 ? p.handLeft - 10 * x : double(p.handLeft), p.handTop - piled * 18 * y);
        at(at(t.KongTopImages, pos), piled) = static_cast<std::int16_t>(img);
        p.kongTopCount = toInt16(piled + 1);
        setTilePicture(s, img, facePicture(v, tiles[2]));
        if (pos == 1)
            m.sendToBack();
        else if (pos == 2)
            m.bringToFront();
        return;
    }
    // Pungs are searched from the position's first meld slot in steps of three, and the tile goes
    // over the middle slot, 17 or 18 scaled px higher. When no pung matches, the image keeps its
    // place and picture.
    for (int j = pos == 0 ? 1 : 2; j <= c - 5; j += 3) {
        const TileSlot& first = at(p.tileSlots, j);
        if (first.code != tiles[2] || first.state != SlotPung)
            continue;
        const int k = j + 1;
        switch (pos) {
        case 0: m.move(p.handLeft + k * (t.TileWidth[0] - 2 * x), p.handTop - 18 * y); break;
        case 1: m.move(p.handLeft - k * 5 * x, p.handTop + k * (t.TileHeight[1] - 17 * y) - 17 * y); break;
        default:
            m.move(image(s, at(p.tileSlots, k).image).left(), p.handTop - k * (t.TileHeight[3] - 17 * y) - 17 * y);
        }
        setTilePicture(s, img, facePicture(v, tiles[2]));
        return;
    }
}

// Whether the tiles of a claim lie on this table: the claimed discard (chow, pung, direct
// kong) and the claimer's hand tiles that the meld takes. A view that began in the middle
// of a hand knows fewer tiles of a seat than the seat holds; such a claim moves nothing.
bool isClaimOnTable(const Spectator& s, const PlayerRecord& p, std::int16_t op)
{
    const TableState& t = s.table.state;
    const int f = p.firstConcealed, n = p.sum;
    std::vector<int> taken; // the hand slots whose images the display moves
    switch (op) {
    case 0x04:
    case 0x08:
    case 0x10:
        if (s.isLastDiscardMissing || !isImageIndex(t.LastDiscardImage))
            return false;
        taken = {f, f + 1, f + 2};
        break;
    case 0x20: taken = {f, f + 1, f + 2, f + n - 1}; break;
    case 0x40: taken = {f + n - 1}; break;
    // Any other op counts as on the table; it moves nothing, and only the closing pass runs.
    default: return true;
    }
    // A concealed kong with only three hand tiles, for example, has fewer tiles than the four it
    // takes.
    if (n < static_cast<int>(taken.size())) // fewer hand tiles than the meld takes
        return false;
    return std::all_of(taken.begin(), taken.end(), [&](int k) { return isImageIndex(at(p.tileSlots, k).image); });
}

// The side seats' hand images restacked in slot order; after an added kong their set-aside
// red dragons too.
void closingPass(Spectator& s, int pos, std::int16_t op)
{
    TableState& t = s.table.state;
    const PlayerRecord& p = at(t.custom, pos);
    if (pos == 0)
        return;
    const int first = p.firstConcealed, last = p.firstConcealed + p.sum - 1;
    // Hiding all the tiles first and then showing them in slot order restacks them. Position 1
    // ends with later slots on top, and position 2 with later slots underneath.
    for (int k = first; k <= last; ++k)
        image(s, at(p.tileSlots, k).image).hide();
    for (int k = first; k <= last; ++k) {
        kit::ImageItem& m = image(s, at(p.tileSlots, k).image);
        m.show();
        if (pos == 1)
            m.bringToFront();
        else
            m.sendToBack();
    }
    if (op != 0x40)
        return;
    const auto& pile = at(t.KongTopImages, pos);
    // Position 1's pile is restacked only when its first red dragon took slot 0.
    if (pos == 1 && p.tileSlots[0].image > -1) {
        for (int j = 0; j < p.kongTopCount; ++j)
            image(s, at(pile, j)).sendToBack();
        for (int j = 0; j < p.kongTopCount; ++j)
            image(s, at(pile, j)).bringToFront();
    } else if (pos == 2) {
        for (int j = 0; j < p.kongTopCount; ++j)
            image(s, at(pile, j)).bringToFront();
    }
}

} // namespace

void SpectatorDrawFromWall(Spectator& s, std::uint8_t seat, int count, const std::array<std::int16_t, 4>& tiles)
{
    TableState& t = s.table.state;
    const int pos = positionOf(s, seat);
    const double x = sx(s), y = sy(s);
    // These are the draw sizes per view index. At scale 1, the widths are 48, 35, 36, 35 and the
    // heights 78, 66, 50, 66.
    t.TileWidth = {near(48 * x), near(35 * x), near(36 * x), near(35 * x)};
    t.TileHeight = {near(78 * y), near(66 * y), near(50 * y), near(66 * y)};
    try {
        drawFromWall(s, pos, count, tiles);
    } catch (const InternalError&) {
        endWatching(s);
    }
}

void SpectatorDaPai(Spectator& s, std::uint8_t seat, std::int16_t code, std::int16_t)
{
    TableState& t = s.table.state;
    int pos = 0;
    try {
        t.LastDiscardTile = code;
        pos = positionOf(s, seat);
    } catch (const InternalError&) {
        endWatching(s);
    }
    const int v = viewOf(pos);
    PlayerRecord& p = t.custom[static_cast<std::size_t>(pos)];
    // The discarder's voice plays before any image moves, and a failure skips only the sound.
    orSkip([&] {
        const UserDetail& u = at(t.Detail, pos);
        const QString dir = s.hooks.voiceDir ? s.hooks.voiceDir() : QString();
        SoundState names;
        names.VoiceDir = dir;
        const QString file = VoiceFile(names, u.voiceset, u.voicesub, u.sex, u.voicevariant,
                                       TileSoundCode(static_cast<unsigned char>(code & 0xFF)));
        if (!file.isEmpty() && s.hooks.playVoice)
            s.hooks.playVoice(file);
    });
    t.LastDiscardPos = static_cast<std::uint8_t>(pos);
    const double x = sx(s), y = sy(s);
    // Own discards lie 36 by 50 and side seats' discards 48 by 35, both scaled and stored under
    // the view's index.
    const std::int16_t w = pos == 0 ? near(36 * x) : near(48 * x);
    const std::int16_t h = pos == 0 ? near(50 * y) : near(35 * y);
    t.TileWidth[static_cast<std::size_t>(v)] = w;
    t.TileHeight[static_cast<std::size_t>(v)] = h;
    // A seat that holds no tile on this table (the view began in the middle of the hand) has
    // no image for its discard: the last discard's image and the seat's count stay as they
    // were, and a claim of this discard finds nothing to move.
    s.isLastDiscardMissing = p.sum <= 0;
    if (s.isLastDiscardMissing)
        return;
    // The seat's last concealed slot supplies the image shown as the discard.
    orSkip([&] { t.LastDiscardImage = at(p.tileSlots, p.firstConcealed + p.sum - 1).image; });
    orSkip([&] { setTilePicture(s, t.LastDiscardImage, facePicture(v, code)); });
    orSkip([&] {
        kit::ImageItem& m = image(s, t.LastDiscardImage);
        size(m, w, h);
        m.move(p.discardLeft, p.discardTop);
        if (pos == 1)
            m.bringToFront();
        else
            m.sendToBack();
    });
    if (pos == 2) {
        const auto n = static_cast<std::size_t>(std::max<int>(t.RightSeatDiscardCount, 0));
        if (t.RightSeatDiscards.size() <= n)
            t.RightSeatDiscards.resize(n + 1, -1);
        t.RightSeatDiscards[n] = t.LastDiscardImage;
        t.RightSeatDiscardCount = toInt16(static_cast<int>(n) + 1);
        restackRightDiscards(s);
    }
    // The place is saved before the row advances, so rollBackDiscarder can return the row here on
    // a claim.
    t.LastDiscardLeft = p.discardLeft;
    t.LastDiscardTop = p.discardTop;
    orSkip([&] {
        std::int16_t& L = p.discardLeft;
        std::int16_t& T = p.discardTop;
        if (pos == 0) {
            // In the own row, each discard moves one width right. After eight discards the row
            // goes back to its start, h - 18y higher; at scale 1 that is 288 px, then up 32.
            L = toInt16(L + w);
            if ((L - p.discardStartLeft) / w == 8) {
                L = p.discardStartLeft;
                T = near((T - h) + 18 * y);
            }
            return;
        }
        // Side columns step by h - 17y, which is 18 at scale 1. After eight steps, position 1
        // returns to its start top, and its left, already 40 lower, becomes start + 48 - 5 = start
        // + 43. Position 2 moves 43 px left the same way.
        const int step = near(h - 17 * y);
        if (pos == 1) {
            T = near((T + h) - 17 * y);
            L = toInt16(L - 5);
            if (step != 0 && (T - p.discardStartTop) / step == 8) {
                T = p.discardStartTop;
                L = near((L + 40 + w) - 5 * x);
            }
        } else {
            T = near((T - h) + 17 * y);
            L = toInt16(L - 5);
            if (step != 0 && (p.discardStartTop - T) / step == 8) {
                T = p.discardStartTop;
                L = near((L + 40 - w) + 5 * x);
            }
        }
    });
    // The count drops even when a display step was skipped.
    p.sum = toInt16(p.sum - 1);
}

void SpectatorApplyOperationResult(Spectator& s, std::int16_t op, std::uint8_t seat,
                                   const std::array<std::int16_t, 3>& tiles)
{
    TableState& t = s.table.state;
    const double x = sx(s), y = sy(s);
    // These are the claim sizes. At scale 1, the widths are 45, 45, 34, 45 and the heights 56, 35,
    // 40, 35.
    t.TileWidth = {near(45 * x), near(45 * x), near(34 * x), near(45 * x)};
    t.TileHeight = {near(56 * y), near(35 * y), near(40 * y), near(35 * y)};
    try {
        const int pos = positionOf(s, seat);
        // A claim whose tiles are not on this table leaves everything as it was, the meld cursors
        // included.
        if (!isClaimOnTable(s, at(t.custom, pos), op))
            return;
        switch (op) {
        case 0x04: chowOrPung(s, pos, false, tiles); break;
        case 0x08: chowOrPung(s, pos, true, tiles); break;
        case 0x10: kong(s, pos, false, tiles); break;
        case 0x20: kong(s, pos, true, tiles); break;
        case 0x40: addedKong(s, pos, tiles); break;
        default: break;
        }
        closingPass(s, pos, op);
    } catch (const InternalError&) {
        endWatching(s);
    }
}

} // namespace cpq
