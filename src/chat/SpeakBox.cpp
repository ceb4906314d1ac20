// The speech bubbles: one borderless top-most window per seat position, shaped like its
// picture, that fades in, holds, fades out and is parked off the screen.
#include "chat/Chat.h"
#include "media/PictureLoad.h"

#include <algorithm>

namespace cpq {
namespace {

// Seat 1's tag is "1speak"; FindSpeakBox and SetupSpeakBox match bubbles by this tag.
QString tagOf(int seat) { return QString::number(seat) + QStringLiteral("speak"); }

ChatPlace placeOf(Chat& c) { return c.hooks.place ? c.hooks.place() : ChatPlace{}; }

// Shows a bubble, or hides it while it is parked wholly left of the screen: a window manager
// keeps windows on the screen and would show a strip of it at the left edge. Parked is where
// the bubble was put, not where the window manager has since moved it.
void showUnlessParked(SpeakBoxForm& frm)
{
    const QRectF placed = frm.placedGeometry();
    // A bubble parked at left −2 × width has its right edge at −width, so it is hidden; one at
    // left −width ends exactly at 0 and is hidden too.
    if (placed.left() + placed.width() <= 0)
        frm.hide();
    else
        frm.show();
}

} // namespace

SpeakBoxForm::SpeakBoxForm() : kit::Window(QStringLiteral("frmSpeakBox"), kit::Unit::Twip)
{
    setBorderless(true);
    setCaption(QStringLiteral("speakbox"));
    surface()->setWindowFlag(Qt::Tool, true);
    surface()->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    surface()->setAttribute(Qt::WA_ShowWithoutActivating);
    labPhrase = &create<kit::LabelItem>(QStringLiteral("labPhrase"));
    labPhrase->setTransparent(true);
    labPhrase->setFont({QStringLiteral("宋体"), 10.5});
    labPhrase->setGeometry(260, 180, 2100, 600);
    // Each tick steps the fade; when it ends, the text is cleared and the window is parked at −2 ×
    // width, so it is hidden until showMe moves it back. With peak 200, in 20, out 20 and hold
    // 100, the ticks set alpha 20 … 180, set nothing from step 200 to 300, then set 180, 160 …
    // down to 0, where the fade ends.
    tmrFadeIn.setTick([this] {
        const SpeakFade::Tick t = fade.tick();
        if (t.alpha)
            SetWindowAlpha(*this, *t.alpha);
        if (t.ended) {
            tmrFadeIn.setEnabled(false);
            labPhrase->setCaption(QString());
            setLeft(-2 * width());
            showUnlessParked(*this);
        }
    });
}

SpeakBoxForm* FindSpeakBox(Chat& c, int seat)
{
    const QString tag = tagOf(seat);
    // Returns the first bubble whose tag matches, or null; SetupSpeakBox removes the other bubbles
    // that share a tag.
    for (auto& b : c.windows.speakBoxes)
        if (b->Tag == tag)
            return b.get();
    return nullptr;
}

void SetWindowAlpha(kit::Window& w, int alpha)
{
    // Values outside this range leave the opacity as it was.
    if (alpha < 0 || alpha > 255)
        return;
    w.setOpacity(alpha);
}

void SetTopMost(kit::Window& w, bool onTop) { w.setTopMost(onTop); }

bool SetupSpeakBox(Chat& c, SpeakBoxForm& frm, int seat, int& transColor)
{
    const QString tag = tagOf(seat);
    auto& boxes = c.windows.speakBoxes;
    // Destroys any other bubble already tagged for this seat by erasing its unique_ptr. frm itself
    // is kept, which matters because CreateSpeakBox pushes it before calling here.
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [&](const std::unique_ptr<SpeakBoxForm>& b) { return b.get() != &frm && b->Tag == tag; }),
                boxes.end());
    frm.Tag = tag;
    if (seat < 0 || seat > 2)
        return true; // no picture of that index: the design's shape stays
    const kit::Picture pic = designPicture(QStringLiteral("imgSpeakBox%1").arg(seat));
    frm.setPicture(pic);
    frm.hide();
    frm.setWidth(pic.size().width() * kit::TwipsPerPixel);
    frm.setHeight(pic.size().height() * kit::TwipsPerPixel);
    QRegion region;
    // Joins each row's opaque runs into the mask and drops zero-width runs. A transColor below 1,
    // such as the 0 that CreateSpeakBox passes, is replaced by the top-left pixel's colour.
    for (const QRect& r : speakBoxRuns(pic.image(), transColor))
        if (!r.isEmpty())
            region += r;
    frm.setMaskRegion(region);
    return true;
}

SpeakBoxForm* CreateSpeakBox(Chat& c, int seat)
{
    auto owned = std::make_unique<SpeakBoxForm>();
    SpeakBoxForm& frm = *owned;
    c.windows.speakBoxes.push_back(std::move(owned));
    int trans = 0;
    if (!SetupSpeakBox(c, frm, seat, trans))
        return &frm;
    frm.labPhrase->setCaption(QStringLiteral("  "));
    const ChatPlace p = placeOf(c);
    const double sx = p.ScaleX, sy = p.ScaleY;
    const double sideTop = p.mainWindow.top() + p.pic1.top() + 0.11 * p.pic1.height() + 80 * sy;
    switch (seat) {
    case 0:
        // Seats 0 and 1 start parked wholly left of the screen, so showUnlessParked hides them at
        // the end; seat 2 starts at its shown place.
        frm.setLeft(-frm.width());
        frm.setTop(p.mainWindow.top() + 8550 * sy);
        frm.labPhrase->move(260 * sx, 180 * sy);
        break;
    case 1:
        frm.setLeft(-frm.width() - 400 * sy);
        frm.setTop(sideTop);
        frm.labPhrase->move(570 * sx, 580 * sy);
        break;
    case 2:
        frm.setLeft(p.mainWindow.left() + 11175 * sx - 400 * sy);
        frm.setTop(sideTop);
        frm.labPhrase->move(370 * sx, 580 * sy);
        break;
    default:
        break;
    }
    // Fits the label to the picture less its left margin on both sides and less its top offset
    // plus 150 below, clamped at 0. A 3000-wide picture with label left 260 gives a 2480-wide
    // label.
    frm.labPhrase->setGeometry(frm.labPhrase->left(), frm.labPhrase->top(),
                               std::max(0.0, frm.width() - 2 * frm.labPhrase->left()),
                               std::max(0.0, frm.height() - frm.labPhrase->top() - 150));
    SetTopMost(frm, true);
    showUnlessParked(frm);
    return &frm;
}

void showMe(Chat& c, SpeakBoxForm& frm, int seat, const QString& phrase, int perc, int fadeIn, int fadeOut,
            int showTime)
{
    const ChatPlace p = placeOf(c);
    const double sx = p.ScaleX, sy = p.ScaleY;
    const double sideTop = p.pic1.top() + p.mainWindow.top() + 0.11 * p.pic1.height() + 80 * sy;
    switch (seat) {
    case 0:
        frm.setLeft(p.mainWindow.left() + 1500 * sx);
        frm.setTop(p.mainWindow.top() + 8550 * sy);
        break;
    case 1:
        frm.setLeft(p.mainWindow.left() + 1050 * sx - 400 * sx);
        frm.setTop(sideTop);
        break;
    case 2:
        frm.setLeft(p.mainWindow.left() + 11175 * sx - 400 * sx);
        frm.setTop(sideTop);
        break;
    default:
        break;
    }
    // Restarts the fade from step 0. The enabled timer then sets the opacity on each tick and
    // parks the bubble again when the fade ends.
    frm.fade.start(perc, fadeIn, fadeOut, showTime);
    frm.labPhrase->setCaption(phrase);
    frm.tmrFadeIn.setEnabled(true);
}

void HideSpeakBoxes(Chat& c)
{
    for (auto& b : c.windows.speakBoxes)
        b->hide();
}

void RestoreSpeakBoxes(Chat& c)
{
    for (auto& b : c.windows.speakBoxes) {
        // Stops any running fade and makes every bubble fully transparent, then shows the unparked
        // ones and puts each back on top.
        b->tmrFadeIn.setEnabled(false);
        SetWindowAlpha(*b, 0);
        showUnlessParked(*b);
        SetTopMost(*b, true);
    }
}

} // namespace cpq
