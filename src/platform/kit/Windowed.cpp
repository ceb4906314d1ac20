/*
 * Runs controls that show through Qt widgets placed on a container's surface. A Windowed control
 * either gets its widget at construction or makes it through makeWidget() only when first needed:
 * when it is asked for, or when the control and the surface are both visible. Until then each
 * subclass keeps its own data (text, lines, selection, look) and hands it to the widget when it is
 * made. Once a widget exists, geometry, state and queued hooks are pushed to it. The list box
 * keeps its lines in a model it owns and turns the view's presses into control events through an
 * event filter; the host box forwards the presses on its content the same way.
 */
#include "platform/kit/Windowed.h"

#include "platform/Error.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <QAbstractListModel>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <string>
#include <vector>
#include <QVBoxLayout>

namespace cpq::kit {

// --- Windowed ---

Windowed::Windowed(Container* container, const QString& name, QWidget* widget)
    : Control(container, name), widget_(widget), made_(true)
{
    // Joined to the container's stacking order first. This constructor sets made_, so makeWidget()
    // is never called for such a control.
    container->addWindowed(this);
    // Reparented only when the widget is not on the surface already.
    if (widget_->parentWidget() != container->surface())
        widget_->setParent(container->surface());
    widget_->show();
    widget_->raise();
}

// No widget yet: widget_ stays null and made_ false until ensureWidget() runs.
Windowed::Windowed(Container* container, const QString& name) : Control(container, name)
{
    container->addWindowed(this);
}

Windowed::~Windowed()
{
    // Leaves the container's order before the widget goes, so stacking never looks at this control
    // again.
    container()->removeWindowed(this);
    // Deleting the widget also deletes the widgets inside it (a picture box's windowed
    // controls); their controls see that through their guarded pointers.
    delete widget_;
}

// Asking for the widget, even from const code, makes it when a surface exists.
QWidget* Windowed::widget() const { return const_cast<Windowed*>(this)->ensureWidget(); }

QWidget* Windowed::ensureWidget()
{
    // Made once: a widget deleted with an enclosing one is not made again.
    if (made_)
        return widget_;
    // Without a surface, made_ stays false, so a later call tries again.
    QWidget* surface = container()->surface();
    if (!surface)
        return nullptr;
    // Set before makeWidget(): if it returns null, the widget is not tried again.
    made_ = true;
    widget_ = makeWidget();
    if (!widget_)
        return nullptr;
    widget_->setParent(surface);
    // Below the lowest made widget of the controls above this one, or on top.
    const std::vector<Windowed*>& order = container()->windowed();
    // Example: order [a, this, b, c] with b unmade and c made puts the new widget under c's. With
    // no made widget after this one, it goes on top.
    auto above = std::find(order.begin(), order.end(), this);
    if (above != order.end())
        above = std::find_if(above + 1, order.end(), [](const Windowed* w) { return w->widget_ != nullptr; });
    if (above != order.end())
        widget_->stackUnder((*above)->widget_);
    else
        widget_->raise();
    // Geometry and state come before the queued hooks, so a hook sees the widget sized and shown.
    // The calls below do not return early, because made_ is already true.
    widgetMade();
    geometryChanged();
    stateChanged();
    runWhenMade();
    return widget_;
}

void Windowed::whenMade(std::function<void(QWidget&)> hook)
{
    // Queued. If the widget exists, the hook runs at once, together with any others still queued.
    whenMade_.push_back(std::move(hook));
    if (widget_)
        runWhenMade();
}

void Windowed::runWhenMade()
{
    // Moving the queue out lets a hook call whenMade() without changing the list being walked.
    const auto hooks = std::move(whenMade_);
    whenMade_.clear();
    for (const auto& hook : hooks)
        if (widget_)
            hook(*widget_);
}

void Windowed::bringToFront()
{
    // The container's order changes too, so widgets made later stack under or over this one
    // correctly.
    container()->raiseWindowed(this);
    if (widget_)
        widget_->raise();
}

void Windowed::sendToBack()
{
    container()->lowerWindowed(this);
    if (widget_)
        widget_->lower();
}

// True whenever the widget was not made before this call. Callers stop then: either ensureWidget()
// has already applied everything, or nothing exists yet and the values are read when the widget is
// made.
bool Windowed::makeIfShown()
{
    // Visible on a shown container: the widget is needed now.
    if (made_)
        return false;
    const QWidget* surface = container()->surface();
    if (isVisible() && surface && surface->isVisible())
        ensureWidget();
    return true;
}

void Windowed::geometryChanged()
{
    if (makeIfShown() || !widget_)
        return;
    const Unit u = containerUnit();
    // Sizes are rounded to whole pixels in the container's unit, and a negative width or height
    // becomes 0.
    widget_->setGeometry(wholePixels(left(), u), wholePixels(top(), u), std::max(0, wholePixels(width(), u)),
                         std::max(0, wholePixels(height(), u)));
}

void Windowed::stateChanged()
{
    if (makeIfShown() || !widget_)
        return;
    widget_->setVisible(isVisible());
    widget_->setEnabled(isEnabled());
    widget_->setToolTip(toolTip());
    showPointer(*widget_, this);
}

void Windowed::copyWindowedTo(Windowed& other) const
{
    // Common settings are copied first; the copy then goes to the front of the container's order.
    copyCommonTo(other);
    other.bringToFront();
}

// --- PictureBox ---

PictureBox::PictureBox(Container* container, const QString& name, Unit unit)
    : Container(unit, container->surface()), Windowed(container, name, Container::surface())
{
}

void PictureBox::setAutoSize(bool on)
{
    autoSize_ = on;
    pictureChanged();
}

void PictureBox::pictureChanged()
{
    // Resizes only with autosize on and a picture. Turning autosize off keeps the size the control
    // has.
    if (!autoSize_ || picture().isNull())
        return;
    const Unit u = containerUnit();
    // The position is kept. Example: a 30×20 pixel picture gives a width and height of 30 and 20
    // pixels, converted to the container's unit.
    Control::setGeometry(left(), top(), fromPixels(picture().size().width(), u),
                         fromPixels(picture().size().height(), u));
}

Control* PictureBox::cloneHidden() const
{
    auto& copy = Windowed::container()->create<PictureBox>(name(), unit());
    copy.autoSize_ = autoSize_;
    copy.font = font;
    copy.setBackColor(backColor());
    copy.setPicture(picture());
    copyWindowedTo(copy);
    return &copy;
}

// --- TextControl ---

void TextControl::setFont(const FontSpec& font)
{
    font_ = font;
    // Without a made widget, the look is only kept in the fields.
    applyLook();
}

void TextControl::setFontSize(double points)
{
    font_.size = points;
    applyLook();
}

void TextControl::setForeColor(const QColor& c)
{
    fore_ = c;
    applyLook();
}

void TextControl::setBackColor(const QColor& c)
{
    back_ = c;
    applyLook();
}

void TextControl::applyLook()
{
    QWidget* w = madeWidget();
    if (!w)
        return;
    w->setFont(makeFont(font_));
    // Text boxes keep a thin sunken edge, list boxes none.
    const QString border = qobject_cast<QLineEdit*>(w) ? QStringLiteral("1px solid #5a6a62") : QStringLiteral("none");
    // Colours go in as #rrggbb names, so any alpha in fore_ or back_ is not used.
    w->setStyleSheet(QStringLiteral("color: %1; background-color: %2; border: %3; padding: 0px;"
                                    " selection-background-color: #305070;")
                         .arg(fore_.name(), back_.name(), border));
}

void TextControl::copyTextLookTo(TextControl& other) const
{
    other.font_ = font_;
    other.fore_ = fore_;
    other.back_ = back_;
    other.applyLook();
    copyWindowedTo(other);
}

// --- TextBox ---

namespace {

// The line edit of a text box: typed characters pass the box's key filter first.
class FilteredEdit : public QLineEdit {
public:
    std::function<bool(int)>* filter = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const QString t = e->text();
        // A key with exactly one character passes that character's code. Backspace is forced to 8.
        // Any other key (arrows, multi-character input) has code 0 and is never filtered.
        int code = t.size() == 1 ? t.at(0).unicode() : 0;
        if (e->key() == Qt::Key_Backspace)
            code = 8;
        // A filter returning false swallows the key. filter points at the box's keyFilter, so
        // setting it later still takes effect.
        if (filter && *filter && code != 0 && !(*filter)(code))
            return;
        QLineEdit::keyPressEvent(e);
    }
};

// Upper limit for maxLength_; setMaxLength() clamps to it.
constexpr int LineEditMaxLength = 32767;

} // namespace

TextBox::TextBox(Container* container, const QString& name)
    : TextControl(container, name), maxLength_(LineEditMaxLength)
{
}

QWidget* TextBox::makeWidget()
{
    auto* e = new FilteredEdit;
    e->filter = &keyFilter;
    e->setMaxLength(maxLength_);
    // The text held before the widget existed moves into the edit. From then on text() reads the
    // edit. It is set before the connection, so it raises no change.
    e->setText(text_);
    text_.clear();
    QObject::connect(e, &QLineEdit::textChanged, e, [this] {
        // While setText() writes, writing_ keeps this from firing, because setText() raises change
        // once itself.
        if (!writing_ && change)
            change();
    });
    return e;
}

QLineEdit* TextBox::edit() const { return static_cast<QLineEdit*>(widget()); }
QLineEdit* TextBox::madeEdit() const { return static_cast<QLineEdit*>(madeWidget()); }

QString TextBox::text() const
{
    const QLineEdit* e = madeEdit();
    return e ? e->text() : text_;
}

void TextBox::setText(const QString& text)
{
    // What a line edit keeps: no more than its longest text.
    const QString kept = text.left(maxLength_);
    // Example: with maxLength_ 5, "abcdefg" keeps "abcde". If that equals the current text, no
    // change is raised.
    if (kept == this->text())
        return;
    if (QLineEdit* e = madeEdit()) {
        writing_ = true;
        e->setText(kept);
        writing_ = false;
    } else {
        text_ = kept;
    }
    if (change)
        change();
}

void TextBox::setMaxLength(int n)
{
    // A negative length gives 0.
    maxLength_ = std::clamp(n, 0, LineEditMaxLength);
    if (QLineEdit* e = madeEdit())
        e->setMaxLength(maxLength_);
    else if (text_.size() > maxLength_)
        setText(text_);
}

Control* TextBox::cloneHidden() const
{
    auto& copy = container()->create<TextBox>(name());
    copy.setMaxLength(maxLength_);
    // The length comes first, so the copied text is cut to the same limit as the source's.
    copy.setText(text());
    copyTextLookTo(copy);
    return &copy;
}

// --- ListBox ---

QColor colorFromValue(std::uint32_t value)
{
    // With the high bit set, the value means the palette's window-text colour. Otherwise the low
    // byte is red, the next green, the next blue: 0x0000FF is pure red and 0xFF0000 pure blue.
    if (value & 0x80000000u)
        return QApplication::palette().color(QPalette::WindowText);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// The lines of a list box. A list can hold a line for every hand of a long stay, so a line
// is kept as plain UTF-8 text (a short one without an allocation of its own), not as an
// item object with its own role table.
class ListBox::Lines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(lines_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the display and edit roles have text.
        if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return text(index.row());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    QString text(int row) const
    {
        const std::string& l = lines_[static_cast<std::size_t>(row)];
        return QString::fromUtf8(l.data(), static_cast<qsizetype>(l.size()));
    }
    void insert(int row, const QString& text)
    {
        beginInsertRows({}, row, row);
        lines_.insert(lines_.begin() + row, text.toStdString());
        endInsertRows();
    }
    void remove(int row)
    {
        beginRemoveRows({}, row, row);
        lines_.erase(lines_.begin() + row);
        endRemoveRows();
    }
    void set(int row, const QString& text)
    {
        lines_[static_cast<std::size_t>(row)] = text.toStdString();
        const QModelIndex i = index(row);
        // A changed line signals only that row, so the view's current line and selection stay.
        emit dataChanged(i, i);
    }
    void clear()
    {
        beginResetModel();
        // Swapping with an empty vector also frees the capacity, which clear() on the vector would
        // keep.
        std::vector<std::string>().swap(lines_);
        endResetModel();
    }

private:
    std::vector<std::string> lines_;
};

// Turns the list view's signals and mouse presses into the control's events, at once.
class ListBox::Events : public QObject {
public:
    explicit Events(ListBox& box) : box_(box) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Any button other than right or middle counts as the left one.
            const int button = me->button() == Qt::RightButton    ? RightButton
                               : me->button() == Qt::MiddleButton ? MiddleButton
                                                                  : LeftButton;
            const QPointF p = me->position();
            if (event->type() == QEvent::MouseButtonPress) {
                // The line under the pointer is selected before the press is reported.
                if (const QModelIndex it = box_.list()->indexAt(p.toPoint()); it.isValid())
                    box_.setListIndex(it.row());
                box_.raiseDown(MouseEvent{button, 0, p.x(), p.y()});
            } else {
                box_.raiseDblClick();
            }
            // The press is consumed: the view never handles it itself, and a double click raises
            // only the double click.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ListBox& box_;
};

ListBox::ListBox(Container* container, const QString& name)
    : TextControl(container, name), lines_(std::make_unique<Lines>())
{
    // The foreground starts from the colour value, so the palette rule of colorFromValue() applies
    // from construction.
    setForeColor(colorFromValue(foreValue_));
}

QWidget* ListBox::makeWidget()
{
    auto* view = new QListView;
    view->setModel(lines_.get());
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A line wider than the box is cut at its right edge, with no "…" in its place.
    view->setTextElideMode(Qt::ElideNone);
    // The scroll bar choice made before the view existed is applied here.
    view->setVerticalScrollBarPolicy(scrollBar_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection it held, before the events are wired: taking it raises nothing.
    if (selected_ >= 0)
        view->selectionModel()->setCurrentIndex(lines_->index(selected_), QItemSelectionModel::ClearAndSelect);
    selected_ = -1;
    // Owned by the box and deleted in its destructor. It is the context of both connections, so
    // they end with it.
    events_ = new Events(*this);
    view->viewport()->installEventFilter(events_);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, events_,
                     [this](const QModelIndex&, const QModelIndex&) { raiseClick(); });
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, events_, [this](int) { raiseScroll(); });
    return view;
}

ListBox::~ListBox()
{
    // The view goes before the lines it shows.
    delete madeWidget();
    delete events_;
}

void ListBox::raiseScroll()
{
    // The array's scroll handler, given this control's index, takes the place of the control's
    // own.
    if (const ArrayEvents* a = arrayEvents(); a && a->scroll)
        a->scroll(index());
    else if (scroll)
        scroll();
}

bool ListBox::answers(Event event) const
{
    // A scroll counts as answered only with a scroll handler set.
    return Control::answers(event) || (event == Event::Scroll && scroll);
}

QListView* ListBox::list() const { return static_cast<QListView*>(widget()); }
QListView* ListBox::madeList() const { return static_cast<QListView*>(madeWidget()); }
int ListBox::listCount() const { return lines_->rowCount(); }

void ListBox::addItem(const QString& text) { lines_->insert(lines_->rowCount(), text); }

void ListBox::clear()
{
    // A reset drops the view's current line without a click.
    selected_ = -1;
    lines_->clear();
}

void ListBox::insertItem(int index, const QString& text)
{
    if (index < 0 || index > listCount())
        throwSubscript(index, 0, listCount());
    // Without a view, the held selection shifts as the view's would. Example: selected 2,
    // inserting at 1 gives 3, inserting at 3 keeps 2.
    if (!madeList() && selected_ >= index)
        ++selected_;
    lines_->insert(index, text);
}

void ListBox::removeItem(int index)
{
    if (index < 0 || index >= listCount())
        throwSubscript(index, 0, listCount() - 1);
    if (!madeList()) {
        // As the view does: removing the selected line selects the next one, else the one
        // before, else none, raising the click before the line goes.
        if (selected_ == index) {
            // Example: lines [a,b,c] with 1 selected and removed: selected_ becomes 2, then the
            // decrement below makes it 1, which is c's row once b is gone. The only line removed
            // while selected gives -1.
            selected_ = index + 1 < listCount() ? index + 1 : index - 1;
            raiseClick();
        }
        if (selected_ > index)
            --selected_;
    }
    lines_->remove(index);
}

void ListBox::setItemText(int index, const QString& text)
{
    if (index < 0 || index >= listCount())
        throwSubscript(index, 0, listCount() - 1);
    lines_->set(index, text);
}

QString ListBox::itemText(int index) const
{
    if (index < 0 || index >= listCount())
        throwSubscript(index, 0, listCount() - 1);
    return lines_->text(index);
}

QStringList ListBox::allItems() const
{
    QStringList out;
    for (int i = 0; i < listCount(); ++i)
        out << lines_->text(i);
    return out;
}

int ListBox::listIndex() const
{
    const QListView* view = madeList();
    // Without a view, the held index (-1 for none).
    if (!view)
        return selected_;
    const QModelIndex i = view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= listCount())
        throwSubscript(index, -1, listCount() - 1);
    if (QListView* view = madeList()) {
        // The click comes from currentRowChanged, so it is raised only when the row really
        // changes.
        view->selectionModel()->setCurrentIndex(index < 0 ? QModelIndex() : lines_->index(index),
                                                QItemSelectionModel::ClearAndSelect);
    } else if (index != selected_) {
        selected_ = index;
        raiseClick();
    }
}

// The first visible line depends on the view's height and the height of its lines: asking
// for it or setting it makes the view.
int ListBox::topIndex() const
{
    QListView* view = list();
    if (!view)
        return 0;
    // Forces the layout so the scroll bar's range is current. With per-item scrolling, its value
    // is a line number.
    view->doItemsLayout();
    return view->verticalScrollBar()->value();
}

void ListBox::setTopIndex(int index)
{
    QListView* view = list();
    if (!view)
        return;
    view->doItemsLayout();
    QScrollBar* bar = view->verticalScrollBar();
    // A line past the range is clamped to the last top line the view can show.
    bar->setValue(std::clamp(index, bar->minimum(), bar->maximum()));
}

void ListBox::showLastLine()
{
    QListView* view = list();
    if (view && listCount() > 0)
        view->scrollTo(lines_->index(listCount() - 1), QAbstractItemView::PositionAtTop);
}

void ListBox::setForeColorValue(std::uint32_t value)
{
    foreValue_ = value;
    setForeColor(colorFromValue(value));
}

void ListBox::setScrollBar(bool on)
{
    scrollBar_ = on;
    if (QListView* view = madeList())
        view->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

Control* ListBox::cloneHidden() const
{
    auto& copy = container()->create<ListBox>(name());
    copy.setScrollBar(scrollBar_);
    copyTextLookTo(copy);
    // Set after the look is copied, which copies only the resolved colour, so the copy keeps the
    // same source value.
    copy.foreValue_ = foreValue_;
    return &copy;
}

// --- HostBox ---

// The content's presses, raised as the box's events.
class HostBox::Presses : public QObject {
public:
    explicit Presses(HostBox& box) : box_(box) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return QObject::eventFilter(watched, event);
        auto* me = static_cast<QMouseEvent*>(event);
        const int button = me->button() == Qt::RightButton    ? RightButton
                           : me->button() == Qt::MiddleButton ? MiddleButton
                                                              : LeftButton;
        const QPointF p = me->position();
        // Positions are reported in the container's unit, not in pixels.
        const MouseEvent e{button, 0, fromPixels(p.x(), box_.containerUnit()),
                           fromPixels(p.y(), box_.containerUnit())};
        if (type == QEvent::MouseButtonRelease) {
            // Whether the release happened inside the content decides, with the button, whether
            // clicks_ reports a click.
            const bool over = static_cast<QWidget*>(watched)->rect().contains(p.toPoint());
            box_.raiseUp(e);
            if (clicks_.released(button, over))
                box_.raiseClick();
        } else {
            clicks_.pressed(type == QEvent::MouseButtonDblClick);
            box_.raiseDown(e);
            // Only a left double click raises the double click, after the down.
            if (type == QEvent::MouseButtonDblClick && button == LeftButton)
                box_.raiseDblClick();
        }
        // Unlike the list box, the content still receives the press.
        return false;
    }

private:
    HostBox& box_;
    ClickRule clicks_;
};

HostBox::HostBox(Container* container, const QString& name, const QString& kind)
    : Windowed(container, name, new QWidget), kind_(kind)
{
}

HostBox::~HostBox()
{
    // The filter comes off the content before the filter object is deleted.
    if (content_ && presses_)
        content_->removeEventFilter(presses_);
    delete presses_;
}

void HostBox::setContent(QWidget* content)
{
    // Earlier content is deleted when replaced; passing the same widget again keeps it.
    if (content_ && content_ != content)
        delete content_;
    content_ = content;
    if (content_) {
        if (!presses_)
            presses_ = new Presses(*this);
        content_->installEventFilter(presses_);
        // The content is put inside the box's widget, which exists from construction.
        content_->setParent(widget());
        content_->setGeometry(widget()->rect());
        content_->show();
    }
}

void HostBox::geometryChanged()
{
    Windowed::geometryChanged();
    // The content follows the box's size at every geometry change.
    if (content_ && widget())
        content_->setGeometry(widget()->rect());
}

Control* HostBox::cloneHidden() const
{
    auto& copy = container()->create<HostBox>(name(), kind_);
    copyWindowedTo(copy);
    return &copy;
}

} // namespace cpq::kit
