#pragma once
// The VIP window: the picture of one VIP level and the button that opens the operator's VIP
// and recharge page through the signed link. One window, made on first use; closing it
// only hides it.
#include "platform/kit/Kit.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace cpq {

class FrmVip : public kit::Window {
public:
    // The window's load: its size, the two buttons at their places with their normal
    // pictures. It starts hidden and without a background picture.
    FrmVip();

    // The owner the window is shown above (the main window).
    QPointer<QWidget> owner;
    // Opens the signed VIP link (shared with the exchange window).
    std::function<void()> openVip;
    // Starts dragging the window by the press under way; by default the window manager moves
    // it once the pointer is dragged, like a title bar.
    std::function<void()> startDrag;

    kit::ImageItem* ImgOpenvip = nullptr;
    kit::ImageItem* ImgClose = nullptr;

    // Levels 0 to 6 show pictures 524 to 530 as the background; any other level keeps the
    // background it has.
    void initFrm(std::int16_t vipLevel);
    // Shows the window without blocking above its owner; the first showing centres it over
    // the main window (screen twips).
    void showOver(const QRectF& mainWindow);

    void ImgOpenvip_Click();
    void ImgClose_Click() { hide(); }
    void ImgOpenvip_MouseMove();
    void ImgClose_MouseMove();
    void Form_MouseMove();
    void Form_MouseDown();

private:
    bool placed_ = false;
};

} // namespace cpq
