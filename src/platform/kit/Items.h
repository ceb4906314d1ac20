#pragma once
// Windowless controls: images and labels, painted by their container in stacking order.
#include "platform/kit/Container.h"
#include "platform/kit/Control.h"
#include "platform/kit/Fonts.h"
#include "platform/kit/Picture.h"

#include <QColor>
#include <QRect>
#include <QRectF>

class QPainter;

namespace cpq::kit {

class Item : public Control {
public:
    Item(Container* container, const QString& name);
    ~Item() override;

    void bringToFront() override;
    void sendToBack() override;

    // The item's rectangle on its container's surface, in fractional pixels.
    QRectF pixelRect() const;
    virtual void paint(QPainter& painter) const = 0;

protected:
    void geometryChanged() override;
    void stateChanged() override;
    // Asks the container to repaint what the item covers now and what it covered at the
    // last change (a hidden item that stays hidden needs nothing).
    void changed();

private:
    QRect reported_;
    bool reportedShown_ = false;
};

// An image control. Without stretching it takes the size of every picture it is given
// and draws it unscaled; with stretching it keeps its size and scales the picture to it.
class ImageItem : public Item, public PictureHolder {
public:
    ImageItem(Container* container, const QString& name);

    bool stretch() const { return stretch_; }
    void setStretch(bool on);
    void setPicture(const Picture& picture) override;
    const Picture& picture() const override { return picture_; }

    void paint(QPainter& painter) const override;
    Control* cloneHidden() const override;

private:
    void fitToPicture();

    bool stretch_ = false;
    Picture picture_;
    // The picture as last drawn: converted to the painting format and, when stretched,
    // scaled to the drawn size, so that a repaint of an unchanged table only copies pixels.
    mutable QImage drawn_;
    mutable qint64 drawnKey_ = 0;
};

enum class Align { Left, Center, Right };

// How a label that shrinks its font to show its caption whole measures the caption: on one
// line within the label's width, or wrapped as it is painted within the label's box.
enum class Fit { None, OneLine, Wrapped };

// A label control: text in a font and colour, on a transparent or filled background.
// A label that sizes itself to its content follows its text and font.
class LabelItem : public Item {
public:
    LabelItem(Container* container, const QString& name);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& text);
    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& font);
    double fontSize() const { return font_.size; }
    void setFontSize(double points);
    void setFontBold(bool on);
    QColor foreColor() const { return fore_; }
    void setForeColor(const QColor& c);
    QColor backColor() const { return back_; }
    void setBackColor(const QColor& c);
    bool transparent() const { return transparent_; }
    void setTransparent(bool on);
    Align alignment() const { return align_; }
    void setAlignment(Align a);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    // From now on the caption is drawn in the largest size, from the font's own size down to
    // `smallest` points in steps of one pixel, at which it fits the label whole by `rule`
    // (at `smallest` when none does). The font keeps its size; shownFont() is what is drawn.
    void shrinkToFit(Fit rule, double smallest);
    FontSpec shownFont() const;
    // Whether the caption, in the shown font, fits the label whole by the label's rule (on
    // one line when the label has none).
    bool captionFits() const;

    void paint(QPainter& painter) const override;
    Control* cloneHidden() const override;

private:
    void fitToText();

    QString caption_;
    FontSpec font_;
    QColor fore_{0, 0, 0};
    QColor back_{0xC0, 0xC0, 0xC0};
    bool transparent_ = false;
    Align align_ = Align::Left;
    bool autoSize_ = false;
    Fit fit_ = Fit::None;
    double smallest_ = 0;
};

} // namespace cpq::kit
