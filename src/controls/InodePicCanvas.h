#pragma once
// The drawing surface that the shaped picture controls (the image button, the text over a
// picture and the marquee) are built on.
//
// What is drawn goes onto the control's own persistent image, which every repaint shows.
// The control's shape comes from a mask picture: its pixels of the mask colour (and its
// fully transparent pixels) are neither shown nor clickable; mouse input there passes on
// to what lies behind. The mask picture is scaled to the control, so that a picture drawn
// stretched over the control and used as the mask gives the shape of that picture. Without
// a mask picture the persistent image itself gives the shape.
//
// Colours are 32-bit values 0x00BBGGRR; positions inside the control are in pixels.
#include "platform/kit/Control.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace cpq {

// A 0x00BBGGRR colour as a QColor.
inline QColor colorFromBgr(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

class MaskedCanvas : public QWidget {
public:
    explicit MaskedCanvas(QWidget* parent = nullptr);

    // The persistent image, the size of the control.
    const QImage& canvas() const { return canvas_; }
    QImage& canvas() { return canvas_; }
    quint32 backColor() const { return backColor_; }
    void setBackColor(quint32 bgr) { backColor_ = bgr; }
    quint32 maskColor() const { return maskColor_; }
    void setMaskColor(quint32 bgr) { maskColor_ = bgr; }

    // Fills the persistent image with the background colour.
    void clearCanvas();
    // Draws a picture onto the persistent image, stretched over the whole control.
    void drawStretched(const QImage& picture);

    // The mask picture; a null image means none.
    const QImage& maskPicture() const { return maskPicture_; }
    void setMaskPicture(const QImage& picture);
    // The mask picture becomes a copy of the persistent image.
    void maskFromCanvas() { setMaskPicture(canvas_); }

    // Whether a point of the control (pixels) belongs to its shape.
    bool inShape(QPointF p) const;
    // What the control shows: the persistent image inside the shape, transparent outside.
    QImage shownImage() const;

    // Repaints the control at once (and takes up a changed shape).
    void repaintNow();

    // Resizes the control (pixels) as the control does itself, running the resize handler
    // when the size changes; `resized` tells the host about it.
    void resizeOwn(int width, int height);
    std::function<void(int width, int height)> resized;

protected:
    // For a control whose resize handler redraws its whole image, or whose image holds only
    // its background colour until it is placed: the image starts at one pixel and takes the
    // control's size at its first change of size, so that a control made before it is placed
    // (a parentless widget is 640 x 480 until then) fills no image of a size it never shows.
    struct RedrawnOnResize {};
    MaskedCanvas(QWidget* parent, RedrawnOnResize);

    // Runs after every change of size, whoever made it.
    virtual void onResize() {}
    // Mouse input inside the shape, positions in pixels; outside the shape it is ignored and
    // goes to the parent.
    virtual void onMouseDown(const kit::MouseEvent&) {}
    virtual void onMouseUp(const kit::MouseEvent&) {}
    virtual void onMouseMove(const kit::MouseEvent&) {}
    virtual void onDoubleClick() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void followSize();
    void updateShape();
    const QImage& scaledMask() const;

    QImage canvas_;
    QImage maskPicture_;
    mutable QImage scaledMask_;
    quint32 backColor_ = 0xFFFFFF;
    quint32 maskColor_ = 0xFFFFFF;
    bool pressed_ = false;
};

// Mouse buttons and shift keys of a Qt event in the classic bit values.
int classicButtons(Qt::MouseButtons buttons);
int classicShift(Qt::KeyboardModifiers modifiers);

} // namespace cpq
