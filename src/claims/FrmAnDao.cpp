/*
 * Builds and drives the show-hand triplet dialog. LoadFrmAnDao creates the window once and wires
 * its clicks to the free functions below. anDaoDiaoPai clears the marks and lays out up to four
 * candidate tiles. Tile clicks toggle marks; OK and Cancel both send the declaration through
 * SendClaimRecord, which appends AnDaoChosen, then close. Closing parks the window in
 * frmAnDaoUnloaded rather than destroying it, because the close can run inside its own click
 * handler.
 */
#include "claims/FrmAnDao.h"

#include "claims/ClaimSend.h"
#include "claims/Claims.h"
#include "media/PictureLoad.h"
#include "protocol/Commands.h"
#include "table/MeldDisplay.h"

#include <QWidget>

namespace cpq {
namespace {

constexpr int kWidth = 306, kHeight = 219; // pixels

kit::ImageItem& imageItem(FrmAnDao& w, const QString& name, const QString& picture, double l, double t, double wd,
                          double h)
{
    kit::ImageItem& img = w.create<kit::ImageItem>(name);
    img.setStretch(true);
    img.setPicture(designPicture(picture));
    img.setGeometry(l, t, wd, h);
    return img;
}

// The record carries no values of its own; SendClaimRecord writes the triplet list into the block
// because Operation_Click set isShowHandPending before showing the dialog.
void sendDeclaration(Claims& c)
{
    MsgRecord r;
    r.cmd = CMD_OPERATION;
    r.seat = c.table.state.custom[0].seat;
    SendClaimRecord(c.link.transport, r, c.state);
}

// Clears the candidates and hides the countdown and every operation button before unloading, so
// nothing of the choice stays on the table.
void closeAfterSending(Claims& c)
{
    c.state.anDaoNum = 0;
    c.state.AnDaoTriplets.fill({});
    c.table.view.Number->hide();
    c.table.view.Time_Img->hide();
    for (kit::ImageItem* op : c.table.view.Operation.all())
        op->hide();
    UnloadFrmAnDao(c);
}

// A click counts only for a seated player in the game while the dialog is loaded. After
// UnloadFrmAnDao, frmAnDao is empty, so a late click does nothing.
bool acts(const Claims& c) { return c.isInGame() && !c.isSpectator() && c.frmAnDao; }

} // namespace

FrmAnDao::FrmAnDao() : kit::Window(QStringLiteral("frmAnDao"), kit::Unit::Pixel)
{
    setBorderless(true);
    setGeometry(0, 0, kWidth * kit::TwipsPerPixel, kHeight * kit::TwipsPerPixel);
    setPicture(designPicture(QStringLiteral("frmAnDao")));
    Image1.set(0, imageItem(*this, QStringLiteral("Image1"), QStringLiteral("frmAnDao_mark"), 32, 80, 56, 72));
    Image1(0).hide();
    Image_pai.set(0, imageItem(*this, QStringLiteral("Image_pai"), QString(), 36, 84, 49, 65));
    Image_pai(0).hide();
    imgOK = &imageItem(*this, QStringLiteral("imgOK"), QStringLiteral("frmAnDao_ok"), 42, 168, 70, 30);
    imgCancel = &imageItem(*this, QStringLiteral("imgCancel"), QStringLiteral("frmAnDao_cancel"), 176, 168, 70, 30);
    imgOK->setOwnCursor(true);
    imgCancel->setOwnCursor(true);
    // Element 0 of each array comes from the items made above; elements 1 to 5 are loaded here and
    // hidden. That gives six slots, of which anDaoDiaoPai lays out at most four.
    for (int i = 1; i <= 5; ++i) {
        Image1.load(i).hide();
        Image_pai.load(i).hide();
    }
    // Above every window of the desktop, as well as above the table that owns it: its
    // seconds run out whatever else the player raised.
    setTopMost(true);
}

bool isFrmAnDaoVisible(const Claims& c) { return c.frmAnDao && c.frmAnDao->isVisible(); }

void HideFrmAnDao(Claims& c)
{
    c.state.frmAnDaoVisible = false;
    if (c.frmAnDao)
        c.frmAnDao->hide();
}

FrmAnDao& LoadFrmAnDao(Claims& c)
{
    if (!c.frmAnDao) {
        auto w = std::make_shared<FrmAnDao>();
        w->centreOver(c.hooks.mainWindowRect ? c.hooks.mainWindowRect() : QRectF());
        w->imgOK->setWidth(70);
        w->imgOK->setHeight(30);
        w->imgCancel->setWidth(70);
        w->imgCancel->setHeight(30);
        w->Image_pai.events().click = [&c](int i) { Image_pai_Click(c, i); };
        w->imgOK->mouse.click = [&c] { imgOK_Click(c); };
        w->imgCancel->mouse.click = [&c] { imgCancel_Click(c); };
        c.frmAnDao = w;
    }
    return *c.frmAnDao;
}

void anDaoDiaoPai(Claims& c)
{
    FrmAnDao& w = LoadFrmAnDao(c);
    c.state.AnDaoChosenCount = 0;
    c.state.AnDaoChosen.fill({});
    w.isPaiMarked.fill(false);
    for (int i = 0; i <= 5; ++i) {
        w.Image1(i).hide();
        w.Image_pai(i).hide();
    }
    const int n = std::clamp<int>(c.state.anDaoNum, 0, 4);
    for (int i = 0; i < n; ++i) {
        kit::ImageItem& mark = w.Image1(i);
        // Centres the row: each candidate takes 64 pixels and the row is shifted by half the
        // unused width. With n = 2 the marks start at 64*(4-2)/2+32 = 96 and 160.
        mark.setGeometry(64 * i + (64 * (4 - n)) / 2 + 32, 80, 56, 72);
        w.Image_pai(i).setGeometry(mark.left() + 4, 84, 49, 65);
    }
    for (int i = 0; i < n; ++i) {
        const int code = c.state.AnDaoTriplets[static_cast<std::size_t>(i)].code;
        // A code without a face keeps whatever picture the tile had, but the tile is still shown.
        if (melds::hasFace(code))
            LoadResGif(c.ids.TilePicIds[static_cast<std::size_t>(144 + melds::face(code))], PictureResourceType,
                       w.Image_pai(i));
        w.Image_pai(i).show();
        w.Image_pai(i).bringToFront();
    }
    // In front of the table and kept there by the window manager as the main window's own.
    w.showInFrontOf(c.hooks.mainWindowOwner ? c.hooks.mainWindowOwner() : nullptr);
    c.state.frmAnDaoVisible = true;
}

void Image_pai_Click(Claims& c, int index)
{
    if (!acts(c) || index < 0 || index > 3)
        return;
    FrmAnDao& w = *c.frmAnDao;
    // The flag and the mark are toggled separately. They agree because anDaoDiaoPai starts both as
    // false and hidden.
    w.isPaiMarked[static_cast<std::size_t>(index)] = !w.isPaiMarked[static_cast<std::size_t>(index)];
    w.Image1(index).setVisible(!w.Image1(index).isVisible());
    // With a single candidate, one click confirms at once.
    if (c.state.anDaoNum == 1)
        imgOK_Click(c);
}

void imgOK_Click(Claims& c)
{
    if (!acts(c))
        return;
    FrmAnDao& w = *c.frmAnDao;
    c.link.pump.isShowHandCountdown = false;
    // With one candidate, OK marks it even when it was never clicked, so confirming keeps it
    // covered.
    if (c.state.anDaoNum == 1) {
        w.isPaiMarked[0] = true;
        w.Image1(0).show();
    }
    c.state.AnDaoChosenCount = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (w.isPaiMarked[i])
            c.state.AnDaoChosen[static_cast<std::size_t>(c.state.AnDaoChosenCount++)] = c.state.AnDaoTriplets[i];
    // Marking nothing acts as Cancel: the declaration goes out with an empty list.
    if (c.state.AnDaoChosenCount == 0) {
        imgCancel_Click(c);
        return;
    }
    c.state.anDaoNum = 0;
    c.state.AnDaoTriplets.fill({});
    sendDeclaration(c);
    closeAfterSending(c);
}

void imgCancel_Click(Claims& c)
{
    if (!acts(c))
        return;
    c.link.pump.isShowHandCountdown = false;
    sendDeclaration(c);
    closeAfterSending(c);
}

void UnloadFrmAnDao(Claims& c)
{
    if (!c.frmAnDao)
        return;
    c.frmAnDao->hide();
    c.state.frmAnDaoVisible = false;
    // Moving the window into frmAnDaoUnloaded releases the window parked by the previous close. It
    // keeps this one alive, so a click handler still running inside it keeps its object.
    c.frmAnDaoUnloaded = std::move(c.frmAnDao);
    c.frmAnDao.reset();
}

} // namespace cpq
