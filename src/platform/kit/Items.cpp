#include "platform/kit/Items.h"

#include <QFontMetricsF>
#include <QPainter>

namespace cpq::kit {

Item::Item(Container* container, const QString& name) : Control(container, name)
{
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
    const QRect now = pixelRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    const bool shown = isVisible();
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
    if (stretch_ || picture_.isNull())
        return;
    const Unit u = containerUnit();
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
    if (drawnKey_ != image.cacheKey() || drawn_.size() != size) {
        const QImage scaled =
            size == picture_.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        drawn_ = scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        drawnKey_ = image.cacheKey();
    }
    if (stretch_ && r.size() != QSizeF(size))
        painter.drawImage(r, drawn_); // a fractional size: the cached copy is only nudged
    else
        painter.drawImage(r.topLeft(), drawn_);
}

Control* ImageItem::cloneHidden() const
{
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
    const QSizeF s = fm.size(0, caption_.isEmpty() ? QStringLiteral(" ") : caption_);
    const Unit u = containerUnit();
    setGeometry(left(), top(), fromPixels(std::ceil(s.width()), u), fromPixels(std::ceil(s.height()), u));
}

void LabelItem::paint(QPainter& painter) const
{
    const QRectF r = pixelRect();
    if (!transparent_)
        painter.fillRect(r, back_);
    if (caption_.isEmpty())
        return;
    painter.setFont(makeFont(font_));
    painter.setPen(fore_);
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    flags |= align_ == Align::Center ? Qt::AlignHCenter : align_ == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(r, flags, caption_);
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
    copyCommonTo(copy);
    return &copy;
}

} // namespace cpq::kit
