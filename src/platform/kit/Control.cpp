/*
 * Keeps a control's geometry, state and pointer, and routes its mouse events to its array's
 * handlers or to its own. Each geometry setter ends in geometryChanged and each state setter in
 * stateChanged, so the concrete control can redraw or move its widget. The visibility, enabled and
 * pointer setters skip the hook when the value is unchanged, while the tooltip and icon setters
 * always call it.
 */
#include "platform/kit/Control.h"

#include "platform/kit/Container.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>

namespace cpq::kit {

Control::Control(Container* container, QString name) : container_(container), name_(std::move(name)) {}

Control::~Control() = default;

// Without a container, the geometry is taken as twips.
Unit Control::containerUnit() const { return container_ ? container_->unit() : Unit::Twip; }

void Control::setLeft(double v)
{
    // moveLeft keeps the width, where QRectF::setLeft would move only the left edge and shrink the
    // rectangle; setWidth and setHeight likewise keep the left and top.
    rect_.moveLeft(v);
    geometryChanged();
}

void Control::setTop(double v)
{
    rect_.moveTop(v);
    geometryChanged();
}

void Control::setWidth(double v)
{
    rect_.setWidth(v);
    geometryChanged();
}

void Control::setHeight(double v)
{
    rect_.setHeight(v);
    geometryChanged();
}

void Control::move(double left, double top)
{
    rect_.moveTo(left, top);
    geometryChanged();
}

void Control::setGeometry(double left, double top, double width, double height)
{
    rect_ = QRectF(left, top, width, height);
    geometryChanged();
}

void Control::setVisible(bool on)
{
    if (visible_ == on)
        return;
    visible_ = on;
    stateChanged();
}

void Control::setEnabled(bool on)
{
    if (enabled_ == on)
        return;
    enabled_ = on;
    stateChanged();
}

void Control::setToolTip(const QString& text)
{
    toolTip_ = text;
    stateChanged();
}

void Control::setMousePointer(Pointer p)
{
    if (pointer_ == p)
        return;
    pointer_ = p;
    stateChanged();
}

void Control::setMouseIcon(const QImage& picture, QPoint hotSpot)
{
    // One cursor for the picture: a new one at every showing would be a new pointer for the
    // window system each time the mouse moves over the control.
    icon_.reset();
    if (!picture.isNull())
        icon_.emplace(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y());
    stateChanged();
}

void showPointer(QWidget& widget, const Control* control)
{
    // A null control or Default unsets the cursor, so the widget inherits its parent's pointer.
    switch (control ? control->mousePointer() : Pointer::Default) {
    case Pointer::Default:
        widget.unsetCursor();
        break;
    case Pointer::Arrow:
        widget.setCursor(Qt::ArrowCursor);
        break;
    case Pointer::SizeAll:
        widget.setCursor(Qt::SizeAllCursor);
        break;
    case Pointer::Hand:
        widget.setCursor(Qt::PointingHandCursor);
        break;
    case Pointer::Custom:
        // Custom without an icon falls back to the inherited pointer, not a blank one.
        if (control->mouseIcon())
            widget.setCursor(*control->mouseIcon());
        else
            widget.unsetCursor();
        break;
    }
}

void Control::raiseDown(const MouseEvent& e)
{
    // The choice is made per event: an array that has only a click handler still lets the
    // control's own down handler run.
    if (array_ && array_->down)
        array_->down(index_, e);
    else if (mouse.down)
        mouse.down(e);
}

void Control::raiseUp(const MouseEvent& e)
{
    if (array_ && array_->up)
        array_->up(index_, e);
    else if (mouse.up)
        mouse.up(e);
}

void Control::raiseMove(const MouseEvent& e)
{
    if (array_ && array_->move)
        array_->move(index_, e);
    else if (mouse.move)
        mouse.move(e);
}

void Control::raiseClick()
{
    if (array_ && array_->click)
        array_->click(index_);
    else if (mouse.click)
        mouse.click();
}

void Control::raiseDblClick()
{
    if (array_ && array_->dblClick)
        array_->dblClick(index_);
    else if (mouse.dblClick)
        mouse.dblClick();
}

bool Control::answers(Event event) const
{
    // Mirrors the raise methods, so an event answers when either handler exists; Scroll has no
    // single-control handler, so only an array answers it.
    const ArrayEvents* a = array_.get();
    switch (event) {
    case Event::Down:
        return (a && a->down) || mouse.down;
    case Event::Up:
        return (a && a->up) || mouse.up;
    case Event::Move:
        return (a && a->move) || mouse.move;
    case Event::Click:
        return (a && a->click) || mouse.click;
    case Event::DblClick:
        return (a && a->dblClick) || mouse.dblClick;
    case Event::Scroll:
        return a && a->scroll;
    }
    return false;
}

void Control::copyCommonTo(Control& other) const
{
    other.rect_ = rect_;
    other.enabled_ = enabled_;
    other.pointer_ = pointer_;
    other.icon_ = icon_;
    other.toolTip_ = toolTip_;
    other.tag = tag;
    // The copy starts hidden whatever this control's visibility, and its mouse handlers, index and
    // array membership are not copied. Both hooks then run so that the copy applies its geometry
    // and state.
    other.visible_ = false;
    other.geometryChanged();
    other.stateChanged();
}

} // namespace cpq::kit
