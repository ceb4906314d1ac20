#pragma once
// Containers: what windows and picture boxes have in common.
//
// A container owns the controls created in it, keeps its items in stacking order (first
// drawn first, last on top), paints its picture, then what was painted onto it, then its
// visible items, and hands mouse events to the topmost visible, enabled item under the
// pointer; only when no item takes an event does the container's own handler see it. A
// button pressed on an item (or on the container itself) keeps sending it the moves and the
// release. Mouse moves arrive with no button pressed as well. A double click raises down, up,
// click, then down, double-click, up: one click.
#include "platform/kit/Control.h"
#include "platform/kit/Fonts.h"
#include "platform/kit/Picture.h"
#include "platform/kit/Units.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace cpq::kit {

class Item;
class Surface;
class Windowed;

class Container : public PictureHolder {
public:
    Container(Unit unit, QWidget* parentWidget);
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Unit unit() const { return unit_; }
    void setUnit(Unit unit);

    // The widget that paints this container's items and holds its windowed controls.
    QWidget* surface() const;

    // Creates a control of type T in this container: T(Container*, name, args...).
    template <typename T, typename... Args>
    T& create(const QString& name, Args&&... args)
    {
        auto owned = std::make_unique<T>(this, name, std::forward<Args>(args)...);
        T& ref = *owned;
        owned_.push_back(std::move(owned));
        return ref;
    }

    // Every control made in this container, in the order made.
    std::vector<Control*> controls() const;
    // The container whose surface `widget` is; null for any other widget.
    static Container* of(QWidget* widget);

    // Items in drawing order, bottom first.
    const std::vector<Item*>& items() const { return items_; }
    // Windowed controls in stacking order, bottom first (also those whose widget is not
    // made yet).
    const std::vector<Windowed*>& windowed() const { return windowed_; }
    // The topmost visible, enabled item at a point in this container's unit.
    Item* itemAt(double x, double y) const;

    // The container's picture, drawn unscaled at its top-left corner.
    void setPicture(const Picture& picture) override;
    const Picture& picture() const override { return picture_; }
    // Paints a picture onto the container at (x, y) in its unit, at the picture's own size;
    // what is painted stays until cleared, clipped to the surface's size when it was painted.
    // The pictures are kept as they are and drawn in order, not copied into a picture of the
    // surface's size.
    void paintPicture(const QImage& image, double x, double y);
    void clearPainting();
    // The bytes of pixels kept for what was painted (for tests).
    qint64 paintedBytes() const;

    // The container's own font (what text drawn on it uses; also read by its owners).
    FontSpec font;
    // The container's own mouse events: those that no item took.
    virtual MouseHandlers& ownMouse() = 0;
    // The control this container is (a picture box), which raises its own events; null for
    // a window.
    virtual Control* ownControl() { return nullptr; }
    // The colour the inside is filled with before the picture; none when invalid.
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& c);

    // The size of the inside in this container's unit.
    double scaleWidth() const;
    double scaleHeight() const;

    void update();
    // Repaints a part of the surface (pixels).
    void update(const QRect& area);

    // For the kit: item bookkeeping and the hooks of the surface widget.
    void addItem(Item* item);
    void removeItem(Item* item);
    void raiseItem(Item* item);
    void lowerItem(Item* item);
    void addWindowed(Windowed* control);
    void removeWindowed(Windowed* control);
    void raiseWindowed(Windowed* control);
    void lowerWindowed(Windowed* control);
    // The surface was shown: windowed controls that are visible get their widgets.
    virtual void surfaceShown();
    // The surface, a window of its own, was moved: by the code or by the window system.
    virtual void surfaceMoved() {}
    // Paints the surface; items wholly outside `area` (pixels; null: everything) are skipped.
    void paintSurface(QPainter& painter, const QRect& area = QRect());
    void mouseDown(int button, int shift, QPointF pixels);
    void mouseUp(int button, int shift, QPointF pixels);
    void mouseMove(int buttons, int shift, QPointF pixels);
    void mouseDoubleClick(int button, int shift, QPointF pixels);
    QString toolTipAt(QPointF pixels) const;
    // An item's pointer changed: shown at once when the mouse is over that item.
    void pointerChanged(const Item* item);
    // The mouse left the items (onto a windowed control): the surface's own pointer again.
    void pointerLeft();

protected:
    // Sets the surface's pixel size from the picture when the container sizes itself to it.
    virtual void pictureChanged() {}

private:
    Item* hit(QPointF pixels) const;
    // Raises an event on an item, or on the container itself when there is none.
    void raise(Item* item, Event event, const MouseEvent& e);
    MouseEvent relative(int button, int shift, QPointF pixels, const Item* item) const;
    void updateCursor(const Item* item);

    Unit unit_;
    QPointer<Surface> surface_;
    Picture picture_;
    QColor backColor_;
    // What was painted, in order: a picture, where its top-left corner went (pixels) and the
    // part of the surface it may cover.
    struct Painting {
        QImage image;
        QPoint at;
        QRect visible;
    };
    std::vector<Painting> paintings_;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Item*> items_;
    std::vector<Windowed*> windowed_;
    Item* captured_ = nullptr;
    Item* pressed_ = nullptr;
    const Item* pointerItem_ = nullptr; // the item whose pointer the surface shows
    bool capturing_ = false; // a button went down here and is still held
    ClickRule clicks_; // the press held and whether it ends a click
};

} // namespace cpq::kit
