#pragma once
// Windowed controls: each has its own QWidget on its container's surface, above the
// container's items. Geometry is kept fractional in the container's unit and applied to
// the widget in whole pixels.
//
// Text and list boxes make their widget only when it is first needed: when the control is
// visible on a shown container, or when code asks for the widget. Until then the control
// keeps its state itself and behaves the same, events included; the widget, once made,
// takes that state and its place in the stacking order among its container's windowed
// controls.
#include "platform/kit/Container.h"
#include "platform/kit/Control.h"
#include "platform/kit/Fonts.h"

#include <QColor>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QListView;

namespace cpq::kit {

class Windowed : public Control {
public:
    // A control with its widget from the start.
    Windowed(Container* container, const QString& name, QWidget* widget);
    // A control that makes its widget (makeWidget) when it is first needed.
    Windowed(Container* container, const QString& name);
    ~Windowed() override;

    // The control's widget, made now if it was not yet.
    QWidget* widget() const;
    // Whether the widget was made.
    bool hasWidget() const { return made_; }
    // Runs `hook` on the widget once it is made, or now if it is. What only a widget can
    // deliver (keys, focus) is wired through it, so that a control that is never shown
    // never needs its widget. Hooks run in the order given.
    void whenMade(std::function<void(QWidget&)> hook);
    // Forgets the hooks that have not run yet: their owner is going.
    void forgetWhenMade() { whenMade_.clear(); }

    void bringToFront() override;
    void sendToBack() override;

protected:
    // The widget made only when needed, holding the control's own content (text, lines,
    // selection); the kit gives it its place, look, geometry and state afterwards.
    virtual QWidget* makeWidget() { return nullptr; }
    // Applies what the control holds for its widget beyond geometry and state (the look).
    virtual void widgetMade() {}
    // The widget if it was made and still exists; never makes it.
    QWidget* madeWidget() const { return widget_; }
    void geometryChanged() override;
    void stateChanged() override;
    void copyWindowedTo(Windowed& other) const;

private:
    QWidget* ensureWidget();
    // Makes the widget of a control not made yet if it is visible on a shown container;
    // true while the control had no widget before.
    bool makeIfShown();
    void runWhenMade();

    QPointer<QWidget> widget_;
    bool made_ = false;
    std::vector<std::function<void(QWidget&)>> whenMade_;
};

// A picture box: a windowed control that is itself a container with its own unit.
class PictureBox : public Container, public Windowed {
public:
    PictureBox(Container* container, const QString& name, Unit unit = Unit::Twip);

    // A picture box that sizes itself to its content takes its picture's size.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    // The events that none of its items took.
    MouseHandlers& ownMouse() override { return Control::mouse; }
    Control* ownControl() override { return this; }

    Control* cloneHidden() const override;

protected:
    void pictureChanged() override;

private:
    bool autoSize_ = false;
};

// Shared by text and list boxes: font and colours.
class TextControl : public Windowed {
public:
    using Windowed::Windowed;
    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& font);
    double fontSize() const { return font_.size; }
    void setFontSize(double points);
    QColor foreColor() const { return fore_; }
    void setForeColor(const QColor& c);
    QColor backColor() const { return back_; }
    void setBackColor(const QColor& c);

protected:
    void applyLook();
    void widgetMade() override { applyLook(); }
    void copyTextLookTo(TextControl& other) const;

private:
    FontSpec font_;
    QColor fore_{0, 0, 0};
    QColor back_{255, 255, 255};
};

// The colour value of the system's window-text colour, and a colour value as a colour
// (system colours as the palette gives them).
inline constexpr std::uint32_t SystemWindowText = 0x80000008u;
QColor colorFromValue(std::uint32_t value);

class TextBox : public TextControl {
public:
    TextBox(Container* container, const QString& name);
    QLineEdit* edit() const;
    QString text() const;
    // Writing a different text runs `change` at once, inside the write; writing the text
    // the box holds runs nothing. Typing and pasting run it too. A text longer than the
    // box's longest is cut to it.
    void setText(const QString& text);
    // The longest text the box takes (32767 characters unless set). Setting it cuts what
    // the box holds.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n);
    Control* cloneHidden() const override;

    // The box's change handler.
    std::function<void()> change;
    // Decides whether a typed character (its code) reaches the box; every key passes
    // while it is empty.
    std::function<bool(int)> keyFilter;

protected:
    QWidget* makeWidget() override;

private:
    QLineEdit* madeEdit() const;

    // The text while there is no widget.
    QString text_;
    int maxLength_;
    bool writing_ = false;
};

class ListBox : public TextControl {
public:
    ListBox(Container* container, const QString& name);
    ~ListBox() override;
    QListView* list() const;
    void addItem(const QString& text);
    // Inserts a line before line `index` (0..count); checked.
    void insertItem(int index, const QString& text);
    // Removes line `index`; checked.
    void removeItem(int index);
    // Rewrites line `index`; checked.
    void setItemText(int index, const QString& text);
    void clear();
    int listCount() const;
    QString itemText(int index) const; // checked
    QStringList allItems() const;
    // The selected line, -1 for none. Setting another line raises the click event at once.
    int listIndex() const;
    void setListIndex(int index);
    // The first visible line. Setting it scrolls as far as the list allows (a value beyond
    // the lines is held to the last one) and raises the scroll event when the list moves.
    int topIndex() const;
    void setTopIndex(int index);
    // The text colour as a colour value: &H00BBGGRR, or a system colour with the high bit
    // set (&H80000008, the window text, by default).
    std::uint32_t foreColorValue() const { return foreValue_; }
    void setForeColorValue(std::uint32_t value);
    // Raised when the list scrolls, by the user or by code (synchronously). The click
    // (selection changed), double-click and mouse-down events come through `mouse`.
    std::function<void()> scroll;
    // Whether a vertical scroll bar appears when the lines do not fit (on by default).
    bool scrollBar() const { return scrollBar_; }
    void setScrollBar(bool on);
    Control* cloneHidden() const override;
    bool answers(Event event) const override;

    // Scrolls so that the last line is the first one shown (as far as the list allows).
    void showLastLine();

protected:
    QWidget* makeWidget() override;

private:
    class Events;
    class Lines;
    QListView* madeList() const;
    void raiseScroll();

    std::unique_ptr<Lines> lines_;
    // The selected line while there is no view.
    int selected_ = -1;
    bool scrollBar_ = true;
    std::uint32_t foreValue_ = SystemWindowText;
    Events* events_ = nullptr;
};

// A place for an outside component (a web pane, an animated picture control): a plain
// widget that takes the component's widget as its content, filling it. The presses on the
// content are the box's own events, down, up, click and double-click, by the kit's rule;
// the content sees them too.
class HostBox : public Windowed {
public:
    HostBox(Container* container, const QString& name, const QString& kind);
    ~HostBox() override;
    const QString& kind() const { return kind_; }
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    Control* cloneHidden() const override;

protected:
    void geometryChanged() override;

private:
    class Presses;
    QString kind_;
    QPointer<QWidget> content_;
    Presses* presses_ = nullptr;
};

} // namespace cpq::kit
