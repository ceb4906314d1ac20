#pragma once
// The common part of every control of the kit.
//
// A control lies in a container (a window or a picture box) and keeps its geometry in
// that container's unit, fractional, exactly as set. Image and label controls are items:
// they have no widget of their own and their container paints them in its stacking
// order. Picture boxes, text boxes, list boxes and hosts for outside components are
// windowed: each has a QWidget, which always lies above the items of its container.
#include "platform/kit/Units.h"

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace cpq::kit {

class Container;

// Mouse buttons and shift keys keep the classic bit values.
enum MouseButton : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ShiftKey : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

struct MouseEvent {
    int button = 0; // the button that changed (down/up) or the buttons held (move)
    int shift = 0;
    double x = 0; // relative to the control, in its container's unit
    double y = 0;
};

// The mouse pointers a control shows over itself: its container's (Default), the standard
// arrow, the four-way move pointer, the system's pointing hand, or a picture of its own with
// its hot spot (Custom).
enum class Pointer { Default, Arrow, SizeAll, Hand, Custom };

struct MouseHandlers {
    std::function<void(const MouseEvent&)> down;
    std::function<void(const MouseEvent&)> up;
    std::function<void(const MouseEvent&)> move;
    std::function<void()> click;
    std::function<void()> dblClick;
};

// The events of an array of controls. They belong to the array, not to its elements: every
// element raises them with its own Index, whether it came from the window description or was
// loaded later, before or after the array was wired.
struct ArrayEvents {
    std::function<void(int index, const MouseEvent&)> down;
    std::function<void(int index, const MouseEvent&)> up;
    std::function<void(int index, const MouseEvent&)> move;
    std::function<void(int index)> click;
    std::function<void(int index)> dblClick;
    std::function<void(int index)> scroll; // list boxes
};

// The events the kit raises on a control.
enum class Event { Down, Up, Move, Click, DblClick, Scroll };

// The presses of one control as the kit reports them, whoever draws the control: a double
// click raises down, up, click, double-click, up. A click is a left press and its release
// over the control; the second press of a double click is no press for a click.
class ClickRule {
public:
    // A press; `second` when it is the second press of a double click.
    void pressed(bool second)
    {
        held_ = true;
        second_ = second;
    }
    // The release of the press held: whether it ends a click.
    bool released(int button, bool overTheControl)
    {
        const bool click = held_ && !second_ && button == LeftButton && overTheControl;
        held_ = second_ = false;
        return click;
    }
    // The press is let go without a release (the control went away).
    void reset() { held_ = second_ = false; }

private:
    bool held_ = false;
    bool second_ = false;
};

class Control {
public:
    Control(Container* container, QString name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& name() const { return name_; }
    // The element number inside its array; -1 for a single control.
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    Container* container() const { return container_; }
    // The unit of the container, in which this control's geometry is given.
    Unit containerUnit() const;

    double left() const { return rect_.x(); }
    double top() const { return rect_.y(); }
    double width() const { return rect_.width(); }
    double height() const { return rect_.height(); }
    QRectF geometry() const { return rect_; }
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void move(double left, double top);
    void setGeometry(double left, double top, double width, double height);

    bool isVisible() const { return visible_; }
    void setVisible(bool on);
    void show() { setVisible(true); }
    // Shows the control on top of its siblings: how a prompt shows a control over the table.
    void showInFront()
    {
        bringToFront();
        show();
    }
    void hide() { setVisible(false); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);

    // The free text the program keeps on a control (hover state marks and the like).
    QString tag;
    const QString& toolTip() const { return toolTip_; }
    void setToolTip(const QString& text);
    Pointer mousePointer() const { return pointer_; }
    void setMousePointer(Pointer p);
    // The pointer a Custom pointer shows (made once from its picture and the point of it
    // that points); none without a picture.
    const std::optional<QCursor>& mouseIcon() const { return icon_; }
    void setMouseIcon(const QImage& picture, QPoint hotSpot);
    // Whether the control shows the pointing hand instead of its container's pointer.
    bool ownCursor() const { return pointer_ == Pointer::Hand; }
    void setOwnCursor(bool on) { setMousePointer(on ? Pointer::Hand : Pointer::Default); }

    // The control's own handlers. An element of an array raises the array's handler for an
    // event where the array has one, and its own only where the array has none.
    MouseHandlers mouse;

    // Joins an array whose events are `events` (ControlArray does this for every element).
    void joinArray(std::shared_ptr<const ArrayEvents> events) { array_ = std::move(events); }
    // The events of the array the control is an element of; null for a single control.
    const ArrayEvents* arrayEvents() const { return array_.get(); }
    // Raises an event on the control: the array's handler with the control's Index, else
    // the control's own. What the kit calls when the player acts on the control.
    void raiseDown(const MouseEvent& e);
    void raiseUp(const MouseEvent& e);
    void raiseMove(const MouseEvent& e);
    void raiseClick();
    void raiseDblClick();
    // Whether raising `event` reaches a handler.
    virtual bool answers(Event event) const;

    // Raised to the top of the drawing order among its siblings of the same kind
    // (items among items, windowed controls among windowed controls), or sent to the bottom.
    virtual void bringToFront() = 0;
    virtual void sendToBack() = 0;

    // A copy of this control in the same container under the same name, hidden, on top
    // of its siblings: how further elements of an array of controls are made.
    virtual Control* cloneHidden() const = 0;

protected:
    virtual void geometryChanged() {}
    virtual void stateChanged() {} // visibility, enabled state, tooltip, cursor
    // Copies everything common to all controls except visibility and mouse handlers.
    void copyCommonTo(Control& other) const;

private:
    Container* container_;
    QString name_;
    int index_ = -1;
    QRectF rect_;
    bool visible_ = true;
    bool enabled_ = true;
    Pointer pointer_ = Pointer::Default;
    std::optional<QCursor> icon_;
    QString toolTip_;
    std::shared_ptr<const ArrayEvents> array_;
};

// Shows a control's pointer on a widget; without a control, or for Default, the widget
// shows what lies under it.
void showPointer(QWidget& widget, const Control* control);

} // namespace cpq::kit
