/*
 * Paints the borderless main window's skinned margin and runs its home-made title bar.
 * DrawSkinFrame stretches eight slices of the skin bitmap to the window's size, then places the
 * icon, caption, drag strip and the two title buttons; WireTitleBar sends their mouse events to
 * the handlers here. The hover state of both buttons is one shared flag, TitleButtonsNormal: a
 * move over a button clears it, and a move over the strip or the surface sets it. The rules window
 * and the sound settings are built on first use, kept by the shell and reused after.
 */
#include "shell/Frame.h"

#include "shell/ButtonBar.h"

#include "shell/MainForm.h"
#include "shell/Shell.h"

#include <QWidget>

namespace cpq {
namespace {

// One slice of the skin: where it goes on the window and where it comes from, in twips.
struct Slice {
    // Destination rectangle on the window (left, top, width, height), then the source rectangle in
    // the skin bitmap.
    double dl, dt, dw, dh;
    double sl, st, sw, sh;
};

QRect pixels(double l, double t, double w, double h)
{
    const auto px = [](double twips) { return static_cast<int>(twips / kit::TwipsPerPixel); };
    return QRect(px(l), px(t), px(w), px(h));
}

void showButton(kit::ControlArray<kit::ImageItem>& button, int element)
{
    // Element 0 is the one on screen; the named element's picture is copied into it.
    button(0).setPicture(button(element).picture());
}

constexpr int Normal = 1;
constexpr int Hover = 2;
constexpr int Pressed = 3;

} // namespace

void DrawSkinFrame(MainForm& f)
{
    const double W = f.width();
    const double H = f.height();
    // Corners are 120 twips square and the top band is 300 high; the bands stretch a 120-twip
    // source strip to fill W - 240 across or H - 420 down, and the right-hand slices come from x
    // 570 of the bitmap. For W = 12000, the top band covers 120 to 11880.
    const Slice slices[8] = {
        {0, 0, 120, 300, 0, 0, 120, 300},                        // top-left corner
        {120, 0, W - 240, 300, 120, 0, 120, 300},                // top band
        {W - 120, 0, 120, 300, 570, 0, 120, 300},                // top-right corner
        {0, 300, 120, H - 420, 0, 300, 120, 2880},               // left band
        {W - 120, 300, 120, H - 420, 570, 300, 120, 2880},       // right band
        {0, H - 120, 120, 120, 0, 3180, 120, 120},               // bottom-left corner
        {120, H - 120, W - 240, 120, 120, 3180, 120, 120},       // bottom band
        {W - 120, H - 120, 120, 120, 570, 3180, 120, 120},       // bottom-right corner
    };
    const QImage skin = f.Skin->picture().image();
    // Without a skin picture nothing is painted, but the icon and the title bar are still placed.
    if (!skin.isNull()) {
        for (const Slice& s : slices) {
            const QRect to = pixels(s.dl, s.dt, s.dw, s.dh);
            // A window no wider than 240 twips, or no taller than 420, leaves a band of no size,
            // and that band is skipped instead of scaled.
            if (to.width() <= 0 || to.height() <= 0)
                continue;
            const QImage part = skin.copy(pixels(s.sl, s.st, s.sw, s.sh))
                                    .scaled(to.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            f.paintPicture(part, s.dl, s.dt);
        }
    }

    const QIcon icon = f.surface()->windowIcon();
    if (!icon.isNull()) {
        const kit::Picture p(icon.pixmap(16, 16).toImage());
        f.ImgIcon->setStretch(true);
        f.ImgIcon->setPicture(p);
        f.ImgIcon->setGeometry(50, 50, 240, 240);
    }

    kit::ImageItem& close = f.ImgClose(0);
    // Close sits 70 from the right edge and minimise 30 to its left, both 25 down; bringing them
    // to the front keeps them above the other controls.
    close.move(W - close.width() - 70, 25);
    showButton(f.ImgClose, Normal);
    close.bringToFront();
    kit::ImageItem& minimise = f.ImgMin(0);
    minimise.move(close.left() - minimise.width() - 30, 25);
    showButton(f.ImgMin, Normal);
    minimise.bringToFront();

    // The drag strip fills the gap from 290 to the minimise button and is 50 taller than the close
    // button.
    f.LbMove->setGeometry(290, 0, minimise.left() - 290, close.height() + 50);
    f.lcaption->move(300, 25);
    f.lcaption->setCaption(QStringLiteral("翠屏雀"));
    f.lcaption->setForeColor(QColor(255, 255, 255));
}

void TitleButton_MouseMove(Shell& s, kit::ControlArray<kit::ImageItem>& button)
{
    // Only the first move after a reset lights a button, so moving straight from one title button
    // to the other leaves the second unlit until the pointer crosses the strip or the surface.
    if (!s.state.TitleButtonsNormal)
        return;
    s.state.TitleButtonsNormal = false;
    showButton(button, Hover);
}

void Form_MouseMove(Shell& s)
{
    if (s.state.TitleButtonsNormal)
        return;
    s.state.TitleButtonsNormal = true;
    showButton(s.form.ImgClose, Normal);
    showButton(s.form.ImgMin, Normal);
}

void ImgClose_Click(Shell& s, int index)
{
    if (index != 0)
        return;
    AnNiu_Click(s, 8);
}

void ImgMin_Click(Shell& s, int index)
{
    if (index != 0)
        return;
    AnNiu_Click(s, 4);
    s.form.surface()->showMinimized();
}

void LbMove_MouseDown(Shell& s, int button)
{
    // Button 1 is the left button; any other press does nothing.
    if (button != 1)
        return;
    HideChatWindows(s.game.chat, true, false, false);
    if (s.hooks.hideQuickReplies)
        s.hooks.hideQuickReplies();
    if (s.vosSet)
        s.vosSet->hide();
    // The move pointer shows while the window is dragged, until the next move over the strip.
    s.form.LbMove->setMousePointer(kit::Pointer::SizeAll);
    // The window manager moves the window with the pointer once it is dragged; a click only
    // raises it.
    s.form.dragByPress();
}

void LbMove_MouseMove(Shell& s)
{
    s.form.LbMove->setMousePointer(kit::Pointer::Arrow);
    Form_MouseMove(s);
}

void WireTitleBar(Shell& s)
{
    MainForm& f = s.form;
    // Both arrays get the same handlers; each lambda keeps the array's address and the shell by
    // reference, so both must outlive the controls.
    for (kit::ControlArray<kit::ImageItem>* button : {&f.ImgClose, &f.ImgMin}) {
        kit::ArrayEvents& b = button->events();
        b.move = [&s, button](int, const kit::MouseEvent&) { TitleButton_MouseMove(s, *button); };
        b.down = [button](int, const kit::MouseEvent&) { showButton(*button, Pressed); };
        b.up = [button](int, const kit::MouseEvent&) { showButton(*button, Hover); };
    }
    f.ImgClose.events().click = [&s](int i) { ImgClose_Click(s, i); };
    f.ImgMin.events().click = [&s](int i) { ImgMin_Click(s, i); };
    f.LbMove->mouse.down = [&s](const kit::MouseEvent& e) { LbMove_MouseDown(s, e.button); };
    f.LbMove->mouse.move = [&s](const kit::MouseEvent&) { LbMove_MouseMove(s); };
    f.mouse.move = [&s](const kit::MouseEvent&) { Form_MouseMove(s); };
}

FrmRule& LoadFrmRule(Shell& s)
{
    // Built once and kept, so the constructor reads the rules file only on the first showing.
    if (!s.frmRule) {
        s.frmRule = std::make_unique<FrmRule>(*s.platform.folder);
        s.frmRule->setOwner(s.form.surface());
    }
    return *s.frmRule;
}

FrmRule& ShowFrmRule(Shell& s)
{
    FrmRule& w = LoadFrmRule(s);
    w.centreOver(s.form.geometry());
    w.show();
    return w;
}

VosSet& LoadVosSet(Shell& s)
{
    if (!s.vosSet) {
        s.vosSet = std::make_unique<VosSet>(s.sound, s.platform.sound, *s.platform.folder, s.vosSetHooks);
        s.vosSet->window().setOwner(s.form.surface());
    }
    return *s.vosSet;
}

} // namespace cpq
