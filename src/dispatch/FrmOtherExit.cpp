#include "dispatch/FrmOtherExit.h"

#include "dispatch/Dispatcher.h"
#include "media/PictureLoad.h"

#include <QWidget>

namespace cpq {

namespace {

constexpr double NoticePoints = 14.25;  // the design font
constexpr double SmallestPoints = 9;

} // namespace

FrmOtherExit::FrmOtherExit() : kit::Window(QStringLiteral("frmOtherExit"), kit::Unit::Pixel)
{
    setBorderless(true);
    setCaption(QStringLiteral("退出"));
    setPicture(designPicture(QStringLiteral("frmOtherExit")));
    // Form_Load: 4800 x 2730 twips; the buttons 70 x 30 pixels of the form.
    setGeometry(0, 0, 4800, 2730);
    const auto px = [](double twips) { return twips / kit::TwipsPerPixel; };
    Label1 = &create<kit::LabelItem>(QStringLiteral("Label1"));
    // The notice keeps its place and width and takes the room down to the buttons, so that
    // three lines of the design font, or four of a smaller one, are seen whole.
    Label1->setGeometry(px(480), px(600), px(3855), px(1800) - 2 - px(600));
    Label1->setFont(kit::FontSpec{QStringLiteral("宋体"), NoticePoints, false});
    // The design size when the text fits the label, else the largest smaller size that
    // shows it whole (down to 9 points, where two of the longest names and the longest
    // notice still fit).
    Label1->shrinkToFit(kit::Fit::Wrapped, SmallestPoints);
    Label1->setForeColor(kit::colorFromValue(0x00C0FFFF));
    Label1->setAlignment(kit::Align::Center);
    Label1->setTransparent(true);
    imgOK = &create<kit::ImageItem>(QStringLiteral("imgOK"));
    imgOK->setStretch(true);
    imgOK->setPicture(designPicture(QStringLiteral("frmOtherExit_ok")));
    imgOK->setGeometry(px(990), px(1800), 70, 30);
    imgOK->setOwnCursor(true);
    imgCancel = &create<kit::ImageItem>(QStringLiteral("imgCancel"));
    imgCancel->setStretch(true);
    imgCancel->setPicture(designPicture(QStringLiteral("frmOtherExit_cancel")));
    imgCancel->setGeometry(px(2760), px(1800), 70, 30);
    imgCancel->setOwnCursor(true);
}

void FrmOtherExit::setNotice(const QString& text) { Label1->setCaption(text); }

FrmOtherExit* FindFrmOtherExit(Dispatcher& d) { return d.state.frmOtherExit.get(); }

FrmOtherExit& ShowFrmOtherExit(Dispatcher& d, const QString& text)
{
    if (!d.state.frmOtherExit) {
        auto w = std::make_shared<FrmOtherExit>();
        w->imgOK->mouse.click = [&d] { FrmOtherExit_imgOK_Click(d); };
        w->imgCancel->mouse.click = [&d] { FrmOtherExit_imgCancel_Click(d); };
        d.state.frmOtherExit = w;
    }
    FrmOtherExit& w = *d.state.frmOtherExit;
    w.setNotice(text);
    w.showOwnedBy(d.hooks.mainWindowSurface ? d.hooks.mainWindowSurface() : nullptr);
    return w;
}

void RaiseFrmOtherExit(Dispatcher& d)
{
    if (d.state.frmOtherExit && d.state.frmOtherExit->isVisible())
        d.state.frmOtherExit->surface()->raise();
}

void UnloadFrmOtherExit(Dispatcher& d)
{
    if (!d.state.frmOtherExit)
        return;
    d.state.frmOtherExit->hide();
    // Unloaded from inside its own click: destroyed only at the next unload (or with the
    // client), when that click has long returned.
    d.state.frmOtherExitUnloaded = std::move(d.state.frmOtherExit);
    d.state.frmOtherExit.reset();
}

void FrmOtherExit_imgOK_Click(Dispatcher& d)
{
    d.state.isTableCleared = false;
    // The disconnect, the table's data and layout reset, this window unloaded, then back to
    // the lobby (or the end when the lobby window is gone).
    if (d.hooks.leaveFromNotice)
        d.hooks.leaveFromNotice();
    else
        UnloadFrmOtherExit(d);
}

void FrmOtherExit_imgCancel_Click(Dispatcher& d)
{
    d.state.isLeavePending = true;
    d.state.isPlaying = false;
    d.link.pump.isLinkWatch = false;
    UnloadFrmOtherExit(d);
}

} // namespace cpq
