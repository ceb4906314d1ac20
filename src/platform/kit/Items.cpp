/*
 * Lays out and paints windowless images and labels. Each item joins its container on construction,
 * and every change of geometry, state or content goes through changed(), which asks the container
 * to repaint the item's old and new rectangles. Images cache a converted copy of their picture,
 * and labels measure their caption in the shown font, shrinking it step by step under a fit rule.
 */
#include "platform/kit/Items.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>

namespace cpq::kit {

Item::Item(Container* container, const QString& name) : Control(container, name)
{
    // The item is registered before its own members are set; the destructor removes it only while
    // container() is non-null.
    container->addItem(this);
}

Item::~Item()
{
    if (container())
        container()->removeItem(this);
}

void Item::bringToFront() { container()->raiseItem(this); }
void Item::sendToBack() { container()->lowerItem(this); }

QRectF Item::pixelRect() const
{
    const Unit u = containerUnit();
    return QRectF(toPixels(left(), u), toPixels(top(), u), toPixels(width(), u), toPixels(height(), u));
}

void Item::geometryChanged() { changed(); }
void Item::stateChanged()
{
    changed();
    if (Container* c = container())
        c->pointerChanged(this);
}

void Item::changed()
{
    Container* c = container();
    if (!c)
        return;
    // Repaints the rectangle rounded outwards to whole pixels plus one pixel on each side;
    // reported_ keeps it so that the next change also clears where the item was.
    const QRect now = pixelRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    const bool shown = isVisible();
    // An item hidden now but shown last time repaints its old and new places, while one hidden
    // both times asks for nothing.
    if (shown || reportedShown_)
        c->update(reportedShown_ ? reported_.united(now) : now);
    reported_ = now;
    reportedShown_ = shown;
}

// --- ImageItem ---

ImageItem::ImageItem(Container* container, const QString& name) : Item(container, name) {}

void ImageItem::setStretch(bool on)
{
    stretch_ = on;
    fitToPicture();
    changed();
}

void ImageItem::setPicture(const Picture& picture)
{
    picture_ = picture;
    fitToPicture();
    changed();
}

void ImageItem::fitToPicture()
{
    // A stretched image keeps its size, and a null picture leaves the geometry as it was.
    if (stretch_ || picture_.isNull())
        return;
    const Unit u = containerUnit();
    // A 32 × 16 picture in a twip container gives 480 × 240 twips.
    setGeometry(left(), top(), fromPixels(picture_.size().width(), u), fromPixels(picture_.size().height(), u));
}

void ImageItem::paint(QPainter& painter) const
{
    if (picture_.isNull())
        return;
    const QRectF r = pixelRect();
    const QSize size = stretch_ ? r.size().toSize() : picture_.size();
    if (size.isEmpty())
        return;
    const QImage& image = picture_.image();
    // The cached copy is rebuilt only when the image's cacheKey or the drawn size changes.
    if (drawnKey_ != image.cacheKey() || drawn_.size() != size) {
        const QImage scaled =
            size == picture_.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        drawn_ = scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        drawnKey_ = image.cacheKey();
    }
    // A rectangle 100.4 pixels wide gives a cached width of 100, so drawing into r stretches the
    // copy by the fraction.
    if (stretch_ && r.size() != QSizeF(size))
        painter.drawImage(r, drawn_); // a fractional size: the cached copy is only nudged
    else
        painter.drawImage(r.topLeft(), drawn_);
}

Control* ImageItem::cloneHidden() const
{
    // Fields are assigned directly, bypassing the setters and so their fitting and repaint calls.
    auto& copy = container()->create<ImageItem>(name());
    copy.stretch_ = stretch_;
    copy.picture_ = picture_;
    copyCommonTo(copy);
    return &copy;
}

// --- LabelItem ---

LabelItem::LabelItem(Container* container, const QString& name) : Item(container, name) {}

void LabelItem::setCaption(const QString& text)
{
    caption_ = text;
    fitToText();
    changed();
}

void LabelItem::setFont(const FontSpec& font)
{
    font_ = font;
    fitToText();
    changed();
}

void LabelItem::setFontSize(double points)
{
    FontSpec f = font_;
    f.size = points;
    setFont(f);
}

void LabelItem::setFontBold(bool on)
{
    FontSpec f = font_;
    f.bold = on;
    setFont(f);
}

void LabelItem::setForeColor(const QColor& c)
{
    fore_ = c;
    changed();
}

void LabelItem::setBackColor(const QColor& c)
{
    back_ = c;
    changed();
}

void LabelItem::setTransparent(bool on)
{
    transparent_ = on;
    changed();
}

void LabelItem::setAlignment(Align a)
{
    align_ = a;
    changed();
}

void LabelItem::setAutoSize(bool on)
{
    autoSize_ = on;
    fitToText();
}

void LabelItem::fitToText()
{
    if (!autoSize_)
        return;
    const QFontMetricsF fm(makeFont(font_));
    // An empty caption is measured as a space, so an auto-sized label keeps one line's height.
    const QSizeF s = fm.size(0, caption_.isEmpty() ? QStringLiteral(" ") : caption_);
    const Unit u = containerUnit();
    // Sizes are rounded up to whole pixels: a caption 37.2 pixels wide makes the label 38 pixels
    // wide, or 570 twips.
    setGeometry(left(), top(), fromPixels(std::ceil(s.width()), u), fromPixels(std::ceil(s.height()), u));
}

namespace {

// A label wraps its caption at its width, except one that keeps its caption on one line.
int paintFlags(Align a, Fit rule = Fit::None)
{
    const int flags = Qt::AlignTop | (rule == Fit::OneLine ? 0 : Qt::TextWordWrap);
    return flags | (a == Align::Center ? Qt::AlignHCenter : a == Align::Right ? Qt::AlignRight : Qt::AlignLeft);
}

bool fitsIn(const QString& text, const FontSpec& font, Fit rule, QSizeF box, Align a)
{
    const QFontMetricsF fm(makeFont(font));
    if (rule == Fit::Wrapped)
        return fm.boundingRect(QRectF(0, 0, box.width(), 100000), paintFlags(a), text).height() <= box.height();
    return fm.horizontalAdvance(text) <= box.width();
}

} // namespace

void LabelItem::shrinkToFit(Fit rule, double smallest)
{
    fit_ = rule;
    smallest_ = smallest;
    changed();
}

FontSpec LabelItem::shownFont() const
{
    FontSpec f = font_;
    if (fit_ == Fit::None || caption_.isEmpty())
        return f;
    const QSizeF box = pixelRect().size();
    constexpr double OnePixel = 0.75; // points at 96 DPI
    // With 9 points and a smallest of 6.5, the sizes tried are 9, 8.25, 7.5 and 6.75; when none
    // fits, 6.0 follows and is raised back to 6.5.
    while (f.size > smallest_ && !fitsIn(caption_, f, fit_, box, align_))
        f.size -= OnePixel;
    f.size = std::max(f.size, smallest_);
    return f;
}

bool LabelItem::captionFits() const
{
    return fitsIn(caption_, shownFont(), fit_ == Fit::None ? Fit::OneLine : fit_, pixelRect().size(), align_);
}

void LabelItem::paint(QPainter& painter) const
{
    const QRectF r = pixelRect();
    if (!transparent_)
        painter.fillRect(r, back_);
    if (caption_.isEmpty())
        return;
    painter.setFont(makeFont(shownFont()));
    painter.setPen(fore_);
    painter.drawText(r, paintFlags(align_, fit_), caption_);
}

Control* LabelItem::cloneHidden() const
{
    auto& copy = container()->create<LabelItem>(name());
    copy.caption_ = caption_;
    copy.font_ = font_;
    copy.fore_ = fore_;
    copy.back_ = back_;
    copy.transparent_ = transparent_;
    copy.align_ = align_;
    copy.autoSize_ = autoSize_;
    copy.fit_ = fit_;
    copy.smallest_ = smallest_;
    copyCommonTo(copy);
    return &copy;
}

} // namespace cpq::kit
