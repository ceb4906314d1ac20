/*
 * Implements the masked drawing surface. Drawing goes into a persistent ARGB image, and the shape
 * comes from the mask picture, or else from that image, scaled to the control. Pixels that are
 * fully transparent or of the mask colour are neither painted nor hit. repaintNow drops the cached
 * scaled mask, rebuilds the widget mask and repaints. A size change keeps the image's old pixels,
 * then calls onResize. Mouse events reach the virtual handlers only inside the shape, converted to
 * classic bits, except that a press inside keeps later moves and the release.
 */
#include "controls/InodePicCanvas.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace cpq {

MaskedCanvas::MaskedCanvas(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // Before the control is placed its size can be 0, and the floor of one pixel keeps the image
    // non-null so that filling and drawing have a target.
    canvas_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32);
    clearCanvas();
}

MaskedCanvas::MaskedCanvas(QWidget* parent, RedrawnOnResize) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    canvas_ = QImage(1, 1, QImage::Format_ARGB32);
    clearCanvas();
}

void MaskedCanvas::clearCanvas() { canvas_.fill(colorFromBgr(backColor_)); }

void MaskedCanvas::drawStretched(const QImage& picture)
{
    if (picture.isNull())
        return;
    QPainter p(&canvas_);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, width(), height()), picture);
}

void MaskedCanvas::setMaskPicture(const QImage& picture)
{
    maskPicture_ = picture;
    scaledMask_ = QImage();
}

// Hands back the source itself when its size already matches or the control is empty. Otherwise a
// scaled copy is cached and rebuilt only when the control's size differs, so a change of content
// at the same size needs the cache cleared, as setMaskPicture, repaintNow and followSize do.
const QImage& MaskedCanvas::scaledMask() const
{
    const QImage& source = maskPicture_.isNull() ? canvas_ : maskPicture_;
    if (source.size() == size() || size().isEmpty())
        return source;
    if (scaledMask_.size() != size())
        scaledMask_ = source.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return scaledMask_;
}

bool MaskedCanvas::inShape(QPointF p) const
{
    const QImage& mask = scaledMask();
    // Flooring makes a position such as -0.5 give -1, which is rejected, where truncation would
    // give 0 and accept it.
    const int x = int(std::floor(p.x())), y = int(std::floor(p.y()));
    if (x < 0 || y < 0 || x >= width() || y >= height() || !mask.valid(x, y))
        return false;
    const QRgb px = mask.pixel(x, y);
    if (qAlpha(px) == 0)
        return false;
    // Only the colour bits are compared. With the default mask colour 0xFFFFFF, any opaque white
    // pixel is outside the shape.
    return (px & 0xFFFFFF) != (colorFromBgr(maskColor_).rgb() & 0xFFFFFF);
}

QImage MaskedCanvas::shownImage() const
{
    QImage out(canvas_.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QImage& mask = scaledMask();
    const QRgb key = colorFromBgr(maskColor_).rgb() & 0xFFFFFF;
    // Both sizes bound the loops because an empty control gets the unscaled source back, whose
    // size can differ from the image's.
    for (int y = 0; y < out.height() && y < mask.height(); ++y)
        for (int x = 0; x < out.width() && x < mask.width(); ++x) {
            const QRgb m = mask.pixel(x, y);
            if (qAlpha(m) != 0 && (m & 0xFFFFFF) != key)
                out.setPixel(x, y, canvas_.pixel(x, y));
        }
    return out;
}

void MaskedCanvas::updateShape()
{
    const QImage shown = shownImage();
    const QImage alpha = shown.createAlphaMask();
    QRegion region(QBitmap::fromImage(alpha));
    // An empty region would mean "no mask" to the widget: keep it out of reach instead.
    setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void MaskedCanvas::repaintNow()
{
    scaledMask_ = QImage();
    updateShape();
    if (isVisible())
        repaint();
}

void MaskedCanvas::resizeOwn(int w, int h)
{
    w = std::max(0, w);
    h = std::max(0, h);
    // At an unchanged size nothing runs, and `resized` is not raised.
    if (QSize(w, h) == size())
        return;
    resize(w, h);
    // Called here as well as from resizeEvent, so that the image follows at once even when the
    // resize event comes later. That later event then finds the sizes equal and returns.
    followSize();
    if (resized)
        resized(w, h);
}

void MaskedCanvas::followSize()
{
    const QSize s(std::max(1, width()), std::max(1, height()));
    if (s == canvas_.size())
        return;
    // The persistent image keeps what it holds; new parts get the background colour.
    QImage next(s, QImage::Format_ARGB32);
    next.fill(colorFromBgr(backColor_));
    {
        QPainter p(&next);
        // Source mode copies the old pixels, alpha included, instead of blending them over the
        // background fill.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, canvas_);
    }
    canvas_ = next;
    scaledMask_ = QImage();
    onResize();
}

void MaskedCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, shownImage());
}

void MaskedCanvas::resizeEvent(QResizeEvent*) { followSize(); }

// Given the single button of a press or release, or every held button of a move.
int classicButtons(Qt::MouseButtons buttons)
{
    int b = 0;
    if (buttons & Qt::LeftButton)
        b |= kit::LeftButton;
    if (buttons & Qt::RightButton)
        b |= kit::RightButton;
    if (buttons & Qt::MiddleButton)
        b |= kit::MiddleButton;
    return b;
}

int classicShift(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= kit::ShiftMask;
    if (m & Qt::ControlModifier)
        s |= kit::CtrlMask;
    if (m & Qt::AltModifier)
        s |= kit::AltMask;
    return s;
}

namespace {
kit::MouseEvent classic(const QMouseEvent* e, int button)
{
    kit::MouseEvent m;
    m.button = button;
    m.shift = classicShift(e->modifiers());
    m.x = e->position().x();
    m.y = e->position().y();
    return m;
}
} // namespace

void MaskedCanvas::mousePressEvent(QMouseEvent* e)
{
    if (!inShape(e->position())) {
        e->ignore();
        return;
    }
    pressed_ = true;
    onMouseDown(classic(e, classicButtons(e->button())));
}

void MaskedCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    // A press inside the shape keeps the mouse until its release, wherever that happens.
    const bool captured = std::exchange(pressed_, false);
    // The exchange clears the capture flag on every release, including one that is passed on.
    if (!captured && !inShape(e->position())) {
        e->ignore();
        return;
    }
    onMouseUp(classic(e, classicButtons(e->button())));
}

void MaskedCanvas::mouseMoveEvent(QMouseEvent* e)
{
    // While a press inside the shape is held, moves are delivered wherever the mouse is.
    if (!(pressed_ && e->buttons() != Qt::NoButton) && !inShape(e->position())) {
        e->ignore();
        return;
    }
    onMouseMove(classic(e, classicButtons(e->buttons())));
}

void MaskedCanvas::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!inShape(e->position())) {
        e->ignore();
        return;
    }
    onDoubleClick();
}

} // namespace cpq
