#include "spectator/AutoPlay.h"

#include "claims/Turn.h"
#include "connection/Encoder.h"
#include "connection/LinkLeave.h"
#include "connection/Lobby.h"
#include "connection/SocketError.h"
#include "media/PictureLoad.h"
#include "protocol/Commands.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "table/DaPai.h"
#include "table/MeldDisplay.h"

namespace cpq {

namespace {

// Sends the discard of the own tile in slot k and lays its image in the centre of the table.
void sendDiscardOfSlot(Claims& c, int k)
{
    TableView& v = c.table.view;
    TableState& ts = c.table.state;
    PlayerRecord& r = ts.custom[0];
    const TileSlot& slot = at(r.tileSlots, k);
    const int code = slot.code;
    c.state.isDiscardAllowed = false;
    ts.TileWidth[0] = melds::size(c.scaleX() * 36);
    ts.TileHeight[0] = melds::size(c.scaleY() * 50);
    ts.LastDiscardImage = slot.image;
    MsgRecord d;
    d.cmd = CMD_DISCARD;
    d.seat = r.seat;
    d.Value[1] = ts.DrawnTileImage == ts.LastDiscardImage ? 0 : 1;
    d.Value[3] = static_cast<std::int16_t>((code & 0xFFF) | 0x4000);
    Bianma(c.link.transport, d);
    ts.isMyClickMJ = static_cast<std::int16_t>(code & 0xFF);
    ts.LastDiscardPos = 0;
    const int img = ts.LastDiscardImage;
    if (isImageIndex(img) && v.MJ_Image.exists(img)) {
        c.board.setTilePicture(img, melds::face(code));
        kit::ImageItem& tile = v.MJ_Image(img);
        PutInCentre(c.table, tile, ts.TileWidth[0], ts.TileHeight[0]);
        tile.sendToBack();
        tile.show();
    }
}

// Clears the claim buttons, passes once and, with 3n + 2 tiles, discards the last concealed
// tile. A slot outside the record is an internal fault.
void playForThePlayer(Claims& c)
{
    TableView& v = c.table.view;
    TableState& ts = c.table.state;
    for (int i = 1; i <= 5; ++i) {
        v.Operation(i).setEnabled(false);
        v.Operation(i).hide();
        LoadResGif(c.ids.OperationPicIds[static_cast<std::size_t>(3 * i)], PictureResourceType, v.Operation(i));
    }
    for (kit::ImageItem* g : v.Gang.all()) {
        g->setEnabled(false);
        g->hide();
    }
    for (kit::ImageItem* chi : v.Chi.all()) {
        chi->setEnabled(false);
        chi->hide();
    }
    SendPassOnce(c);
    PlayerRecord& r = ts.custom[0];
    const int n = r.sum;
    if ((n - 2) % 3 != 0)
        return;
    sendDiscardOfSlot(c, r.firstConcealed + n - 1);
    r.sum = static_cast<std::int16_t>(r.sum - 1);
}

// An internal fault of the automatic play (a hand record no hand can leave) ends the client:
// the box, the lobby window restored, the error status.
void failFool(Claims& c) { EndWithErrorBox(c.link, QStringLiteral("FailFool")); }

} // namespace

void AutoPlayOnTimeout(Claims& c)
{
    if (c.isSpectator())
        return;
    try {
        playForThePlayer(c);
    } catch (const std::exception&) {
        failFool(c);
    }
}

void DiscardFirstCandidate(Claims& c)
{
    TableState& ts = c.table.state;
    PlayerRecord& r = ts.custom[0];
    if (c.isSpectator() || (r.sum - 2) % 3 != 0)
        return;
    const int f = r.firstConcealed, n = r.sum;
    if (!isSlotIndex(f) || !isSlotIndex(f + n - 1))
        return;
    const int wanted = ts.DiscardCandidates[0];
    int k = f + n - 1; // the newest tile when the offered one is not in the hand
    for (int i = f + n - 1; i >= f; --i)
        if (r.tileSlots[static_cast<std::size_t>(i)].code == wanted) {
            k = i;
            break;
        }
    sendDiscardOfSlot(c, k);
    TableView& v = c.table.view;
    ts.TileWidth[0] = melds::size(c.scaleX() * 48);
    ts.TileHeight[0] = melds::size(c.scaleY() * 78);
    for (int i = k; i <= f + n - 2; ++i) {
        TileSlot& slot = r.tileSlots[static_cast<std::size_t>(i)];
        slot = r.tileSlots[static_cast<std::size_t>(i + 1)];
        if (isImageIndex(slot.image) && v.MJ_Image.exists(slot.image))
            v.MJ_Image(slot.image).move(r.handLeft + i * ts.TileWidth[0], r.handTop);
    }
    r.sum = static_cast<std::int16_t>(r.sum - 1);
    r.sum2 = static_cast<std::int16_t>(r.sum2 - 1);
    if (ts.isHandShown[0] == 0)
        c.board.sortHand(0, r.sum2);
    for (int i = f; i <= f + r.sum - 1; ++i) {
        const int image = r.tileSlots[static_cast<std::size_t>(i)].image;
        if (isImageIndex(image) && v.MJ_Image.exists(image) && v.MJ_Image(image).top() == r.handTop - 10)
            v.MJ_Image(image).setTop(r.handTop);
    }
}

} // namespace cpq
