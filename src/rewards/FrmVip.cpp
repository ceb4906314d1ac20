/*
 * Shows the card picture of a VIP level in a borderless window, with an open-VIP button and a
 * close button; closing only hides it. Each button's tag says which picture it shows, "0" normal
 * and "1" lit. lightUp and dim reload a picture only when that state changes. A move over a button
 * lights it, a move over the window's own surface dims both, and a press on the surface starts a
 * drag through startDrag.
 */
#include "rewards/FrmVip.h"

#include "media/PictureLoad.h"


namespace cpq {
namespace {

constexpr int PicOpenVip = 523, PicOpenVipLit = 524;
constexpr int PicClose = 1551, PicCloseLit = 1550;

void gif(int id, kit::ImageItem& target) { LoadResGif(id, PictureResourceType, target); }

// A button's hover picture on a move over it, once per change.
void lightUp(kit::ImageItem& b, int lit)
{
    // Only from the normal state, so repeated moves over a lit button load nothing.
    if (b.tag != QStringLiteral("0"))
        return;
    gif(lit, b);
    b.tag = QStringLiteral("1");
}

void dim(kit::ImageItem& b, int normal)
{
    if (b.tag != QStringLiteral("1"))
        return;
    gif(normal, b);
    b.tag = QStringLiteral("0");
}

} // namespace

FrmVip::FrmVip() : kit::Window(QStringLiteral("FrmVip"), kit::Unit::Pixel)
{
    setBorderless(true);
    if (QWidget* w = surface())
        w->setWindowFlag(Qt::Tool, true); // not in the taskbar
    setGeometry(0, 0, 4695, 4395);
    ImgOpenvip = &create<kit::ImageItem>(QStringLiteral("ImgOpenvip"));
    ImgOpenvip->move(45, 250);
    gif(PicOpenVip, *ImgOpenvip);
    ImgOpenvip->tag = QStringLiteral("0");
    ImgClose = &create<kit::ImageItem>(QStringLiteral("ImgClose"));
    ImgClose->move(280, 12);
    gif(PicClose, *ImgClose);
    ImgClose->tag = QStringLiteral("0");

    ImgOpenvip->mouse.click = [this] { ImgOpenvip_Click(); };
    ImgOpenvip->mouse.move = [this](const kit::MouseEvent&) { ImgOpenvip_MouseMove(); };
    ImgClose->mouse.click = [this] { ImgClose_Click(); };
    ImgClose->mouse.move = [this](const kit::MouseEvent&) { ImgClose_MouseMove(); };
    mouse.move = [this](const kit::MouseEvent&) { Form_MouseMove(); };
    mouse.down = [this](const kit::MouseEvent&) { Form_MouseDown(); };
    // This is the default drag; a caller may replace startDrag, or clear it to disable dragging.
    startDrag = [this] { dragByPress(); };
    hide();
}

void FrmVip::initFrm(std::int16_t vipLevel)
{
    if (vipLevel < 0 || vipLevel > 6)
        return;
    LoadResGif(524 + vipLevel, PictureResourceType, *this);
    // The card's corners are rounded: what lies outside them is not the window's.
    shapeToPicture();
}

void FrmVip::showOver(const QRectF& mainWindow)
{
    // The owner is set at every showing, so an owner assigned after the first showing still takes
    // effect.
    setOwner(owner);
    if (!placed_) {
        placed_ = true;
        centreOver(mainWindow);
    }
    show();
    surface()->raise();
}

void FrmVip::ImgOpenvip_Click()
{
    if (openVip)
        openVip();
}

void FrmVip::ImgOpenvip_MouseMove() { lightUp(*ImgOpenvip, PicOpenVipLit); }

void FrmVip::ImgClose_MouseMove() { lightUp(*ImgClose, PicCloseLit); }

void FrmVip::Form_MouseMove()
{
    dim(*ImgOpenvip, PicOpenVip);
    dim(*ImgClose, PicClose);
}

void FrmVip::Form_MouseDown()
{
    if (startDrag)
        startDrag();
}

} // namespace cpq
