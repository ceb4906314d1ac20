#include "shell/FrmExit.h"

#include "media/PictureLoad.h"
#include "shell/Shell.h"

#include <QPainter>

namespace cpq {
namespace {

using kit::LabelItem;

LabelItem& textItem(FrmExit& w, const QString& name, double l, double t, double wd, double h, const QString& text,
                    double points)
{
    LabelItem& lbl = w.create<LabelItem>(name);
    lbl.setGeometry(l, t, wd, h);
    lbl.setCaption(text);
    lbl.setFont(kit::FontSpec{QStringLiteral("宋体"), points, true});
    lbl.setTransparent(true);
    lbl.setAlignment(kit::Align::Center);
    return lbl;
}

// The window's designed look: a framed panel of 320 x 182 pixels.
kit::Picture framedPanel()
{
    kit::Picture p = designPicture(QStringLiteral("frmExit"));
    if (!p.isNull())
        return p;
    QImage img(320, 182, QImage::Format_RGB32);
    img.fill(QColor(0x5A, 0x2E, 0x12));
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xE8, 0xC0, 0x60), 3));
    painter.setBrush(QColor(0xF6, 0xEB, 0xD0));
    painter.drawRoundedRect(QRectF(5, 5, 310, 172), 10, 10);
    painter.end();
    return kit::Picture(img);
}

// The dialog's Load: its size, the in-progress warning, and the background that a pending
// seat change takes away.
void loadDialog(Shell& c, FrmExit& w)
{
    w.setWidth(4800);
    w.setHeight(2730);
    w.Label2->setVisible(c.game.state.isPlaying && !c.link.commandLine.isSpectator);
    if (c.state.isShuffling)
        w.clearPicture();
}

} // namespace

FrmExit::FrmExit() : kit::Window(QStringLiteral("frmExit"), kit::Unit::Pixel)
{
    setBorderless(true);
    setGeometry(0, 0, 4800, 2730);
    setPicture(framedPanel());
    // Places in twips of the design, here in the window's pixels.
    const auto px = [](double twips) { return twips / kit::TwipsPerPixel; };
    Label1 = &textItem(*this, QStringLiteral("Label1"), px(840), px(960), px(2925), px(540), ExitQuestionText, 12);
    Label2 = &textItem(*this, QStringLiteral("Label2"), px(240), px(360), px(4290), px(660), ExitInGameText, 12);
    Label2->hide();
    Label3 = &textItem(*this, QStringLiteral("Label3"), px(240), px(480), px(4215), px(1050), ExitStartingText, 11);
    Label3->hide();
    pbCloseMe = &textItem(*this, QStringLiteral("pbCloseMe"), px(720), px(1725), px(1050), px(555),
                          QStringLiteral("确定"), 12);
    pbCancel = &textItem(*this, QStringLiteral("pbCancel"), px(2760), px(1725), px(1050), px(555),
                         QStringLiteral("取消"), 12);
    pbCloseMe->setOwnCursor(true);
    pbCancel->setOwnCursor(true);
    pbCloseMe->setBackColor(QColor(0xC8, 0x3C, 0x28));
    pbCancel->setBackColor(QColor(0x50, 0x78, 0x50));
    pbCloseMe->setTransparent(false);
    pbCancel->setTransparent(false);
}

FrmExit* FindFrmExit(Shell& c) { return c.state.frmExit.get(); }

FrmExit& LoadFrmExit(Shell& c)
{
    if (!c.state.frmExit) {
        auto w = std::make_shared<FrmExit>();
        w->pbCancel->mouse.click = [&c] { FrmExit_pbCancel_Click(c); };
        w->pbCloseMe->mouse.click = [&c] { FrmExit_pbCloseMe_Click(c); };
        c.state.frmExit = w;
        w->setOwner(c.form.surface());
        loadDialog(c, *w);
    }
    return *c.state.frmExit;
}

FrmExit& ShowFrmExit(Shell& c)
{
    FrmExit& w = LoadFrmExit(c);
    // A dialog opens over the middle of the table it asks about.
    w.centreOver(c.form.geometry());
    w.show();
    w.surface()->raise();
    return w;
}

void UnloadFrmExit(Shell& c)
{
    if (!c.state.frmExit)
        return;
    c.state.frmExit->hide();
    // The dialog may be unloaded from inside its own click, so it is destroyed only at the
    // next unload (or with the client), when that click has long returned.
    c.state.frmExitUnloaded = std::move(c.state.frmExit);
    c.state.frmExit.reset();
}

void FrmExit_pbCancel_Click(Shell& c) { UnloadFrmExit(c); }

void FrmExit_pbCloseMe_Click(Shell& c)
{
    if (c.hooks.leaveConfirmed)
        c.hooks.leaveConfirmed();
}

} // namespace cpq
