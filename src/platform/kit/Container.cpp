#include "platform/kit/Container.h"

#include "platform/kit/Items.h"
#include "platform/kit/Windowed.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace cpq::kit {

// The widget of a container: paints it and passes the mouse to it. Events it handles
// are accepted, so they never travel on to the widget of the enclosing container.
class Surface : public QWidget {
public:
    Surface(Container& owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void showEvent(QShowEvent*) override { owner_.surfaceShown(); }
    void moveEvent(QMoveEvent*) override
    {
        if (isWindow())
            owner_.surfaceMoved();
    }
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        owner_.paintSurface(p, e->rect());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        owner_.mouseDown(int(e->button()), shift(e), e->position());
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        owner_.mouseUp(int(e->button()), shift(e), e->position());
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        owner_.mouseMove(int(e->buttons()), shift(e), e->position());
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        owner_.mouseDoubleClick(int(e->button()), shift(e), e->position());
        e->accept();
    }
    // The pointer going from the surface straight onto a windowed control leaves no event on
    // the surface: the control's own entry says that the items' pointer no longer applies
    // (the control would show it, as it inherits the surface's pointer).
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Enter)
            owner_.pointerLeft();
        return false;
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(e)->child()))
                child->installEventFilter(this);
        }
        if (e->type() == QEvent::ToolTip) {
            auto* he = static_cast<QHelpEvent*>(e);
            const QString text = owner_.toolTipAt(he->pos());
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(he->globalPos(), text, this);
            return true;
        }
        return QWidget::event(e);
    }

public:
    Container& owner() const { return owner_; }

private:
    static int shift(const QMouseEvent* e)
    {
        int s = 0;
        if (e->modifiers() & Qt::ShiftModifier)
            s |= ShiftMask;
        if (e->modifiers() & Qt::ControlModifier)
            s |= CtrlMask;
        if (e->modifiers() & Qt::AltModifier)
            s |= AltMask;
        return s;
    }

    Container& owner_;
};

Container::Container(Unit unit, QWidget* parentWidget) : unit_(unit), surface_(new Surface(*this, parentWidget)) {}

Container::~Container()
{
    // Controls go first (they unregister their items and delete their widgets), then the surface.
    items_.clear();
    captured_ = pressed_ = nullptr;
    pointerItem_ = nullptr;
    capturing_ = false;
    clicks_.reset();
    auto owned = std::move(owned_);
    owned.clear();
    delete surface_;
}

void Container::setUnit(Unit unit)
{
    unit_ = unit;
    update();
}

QWidget* Container::surface() const { return surface_; }

std::vector<Control*> Container::controls() const
{
    std::vector<Control*> out;
    out.reserve(owned_.size());
    for (const auto& c : owned_)
        out.push_back(c.get());
    return out;
}

Container* Container::of(QWidget* widget)
{
    auto* s = dynamic_cast<Surface*>(widget);
    return s ? &s->owner() : nullptr;
}

void Container::setBackColor(const QColor& c)
{
    backColor_ = c;
    update();
}

double Container::scaleWidth() const { return surface_ ? fromPixels(surface_->width(), unit_) : 0.0; }
double Container::scaleHeight() const { return surface_ ? fromPixels(surface_->height(), unit_) : 0.0; }

void Container::update()
{
    if (surface_)
        surface_->update();
}

void Container::update(const QRect& area)
{
    if (surface_ && !area.isEmpty())
        surface_->update(area);
}

void Container::setPicture(const Picture& picture)
{
    picture_ = picture;
    pictureChanged();
    update();
}

void Container::paintPicture(const QImage& image, double x, double y)
{
    if (image.isNull())
        return;
    // Whole pixels, as the raster engine places an unscaled picture.
    const QPoint at(qRound(toPixels(x, unit_)), qRound(toPixels(y, unit_)));
    const QRect visible = QRect(at, image.size()) & QRect(QPoint(0, 0), surface_->size().expandedTo(QSize(1, 1)));
    if (visible.isEmpty())
        return;
    // An opaque picture hides what was painted wholly under it.
    if (!image.hasAlphaChannel()) {
        std::erase_if(paintings_, [&visible](const Painting& p) { return visible.contains(p.visible); });
    }
    paintings_.push_back({image, at, visible});
    // A container painted again and again without being cleared keeps one picture of its
    // surface's size instead of a growing list.
    constexpr std::size_t MaxPaintings = 64;
    if (paintings_.size() > MaxPaintings) {
        QRect all;
        for (const Painting& p : paintings_)
            all |= p.visible;
        QImage flat(all.size(), QImage::Format_ARGB32_Premultiplied);
        flat.fill(Qt::transparent);
        {
            QPainter fp(&flat);
            fp.translate(-all.topLeft());
            for (const Painting& p : paintings_)
                fp.drawImage(p.visible.topLeft(), p.image, p.visible.translated(-p.at));
        }
        paintings_.clear();
        paintings_.push_back({flat, all.topLeft(), all});
    }
    update(visible);
}

void Container::clearPainting()
{
    paintings_.clear();
    update();
}

qint64 Container::paintedBytes() const
{
    qint64 bytes = 0;
    for (const Painting& p : paintings_)
        bytes += p.image.sizeInBytes();
    return bytes;
}

// What an item covers on the surface, for a repaint of its own area.
static QRect itemArea(const Item* item)
{
    return item->isVisible() ? item->pixelRect().toAlignedRect().adjusted(-1, -1, 1, 1) : QRect();
}

void Container::addItem(Item* item)
{
    // A new item covers nothing yet: its first geometry asks for its repaint.
    items_.push_back(item);
}

void Container::removeItem(Item* item)
{
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    if (captured_ == item) {
        captured_ = nullptr;
        capturing_ = false;
    }
    if (pressed_ == item)
        pressed_ = nullptr;
    if (pointerItem_ == item)
        pointerItem_ = nullptr;
    update(itemArea(item));
}

void Container::raiseItem(Item* item)
{
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end() || it + 1 == items_.end())
        return;
    items_.erase(it);
    items_.push_back(item);
    update(itemArea(item));
}

void Container::lowerItem(Item* item)
{
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end() || it == items_.begin())
        return;
    items_.erase(it);
    items_.insert(items_.begin(), item);
    update(itemArea(item));
}

void Container::addWindowed(Windowed* control) { windowed_.push_back(control); }

void Container::removeWindowed(Windowed* control) { std::erase(windowed_, control); }

void Container::raiseWindowed(Windowed* control)
{
    std::erase(windowed_, control);
    windowed_.push_back(control);
}

void Container::lowerWindowed(Windowed* control)
{
    std::erase(windowed_, control);
    windowed_.insert(windowed_.begin(), control);
}

void Container::surfaceShown()
{
    // Making a widget runs no code of the program, but a copy keeps this safe whatever it does.
    const std::vector<Windowed*> order = windowed_;
    for (Windowed* control : order) {
        if (control->isVisible())
            control->widget();
    }
}

void Container::paintSurface(QPainter& painter, const QRect& area)
{
    if (backColor_.isValid())
        painter.fillRect(surface_->rect(), backColor_);
    if (!picture_.isNull())
        painter.drawImage(QPointF(0, 0), picture_.image());
    for (const Painting& p : paintings_) {
        if (area.isNull() || area.intersects(p.visible))
            painter.drawImage(p.visible.topLeft(), p.image, p.visible.translated(-p.at));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Item* item : items_) {
        if (!item->isVisible())
            continue;
        if (!area.isNull() && !area.intersects(item->pixelRect().toAlignedRect()))
            continue;
        painter.save();
        painter.setClipRect(item->pixelRect());
        item->paint(painter);
        painter.restore();
    }
}

Item* Container::itemAt(double x, double y) const
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Item* item = *it;
        if (!item->isVisible() || !item->isEnabled())
            continue;
        const QRectF r = item->geometry();
        if (x >= r.left() && x < r.right() && y >= r.top() && y < r.bottom())
            return item;
    }
    return nullptr;
}

Item* Container::hit(QPointF pixels) const
{
    return itemAt(fromPixels(pixels.x(), unit_), fromPixels(pixels.y(), unit_));
}

MouseEvent Container::relative(int button, int shift, QPointF pixels, const Item* item) const
{
    MouseEvent e;
    e.button = button;
    e.shift = shift;
    e.x = fromPixels(pixels.x(), unit_);
    e.y = fromPixels(pixels.y(), unit_);
    if (item) {
        e.x -= item->left();
        e.y -= item->top();
    }
    return e;
}

void Container::updateCursor(const Item* item)
{
    pointerItem_ = item;
    if (surface_)
        showPointer(*surface_, item);
}

void Container::pointerLeft() { updateCursor(nullptr); }

void Container::pointerChanged(const Item* item)
{
    if (item == pointerItem_)
        updateCursor(item);
}

void Container::mouseDown(int button, int shift, QPointF pixels)
{
    Item* item = hit(pixels);
    captured_ = pressed_ = item;
    capturing_ = true;
    clicks_.pressed(false);
    updateCursor(item);
    raise(item, Event::Down, relative(button, shift, pixels, item));
}

void Container::mouseMove(int buttons, int shift, QPointF pixels)
{
    // While a button is held, whatever was pressed (an item or the container itself) keeps
    // the mouse.
    if (buttons == 0)
        capturing_ = false;
    Item* item = capturing_ ? captured_ : hit(pixels);
    updateCursor(item);
    raise(item, Event::Move, relative(buttons, shift, pixels, item));
}

void Container::mouseUp(int button, int shift, QPointF pixels)
{
    Item* item = capturing_ ? captured_ : hit(pixels);
    Item* pressed = pressed_;
    const bool wasPressed = capturing_;
    captured_ = pressed_ = nullptr;
    capturing_ = false;
    raise(item, Event::Up, relative(button, shift, pixels, item));
    // Over the same control it was pressed on, while that press held the mouse.
    if (clicks_.released(button, wasPressed && hit(pixels) == item && pressed == item))
        raise(item, Event::Click, {});
}

// The second press of a double click: down and double-click now, up at the release, and no
// second click.
void Container::mouseDoubleClick(int button, int shift, QPointF pixels)
{
    Item* item = hit(pixels);
    captured_ = pressed_ = item;
    capturing_ = true;
    clicks_.pressed(true);
    updateCursor(item);
    raise(item, Event::Down, relative(button, shift, pixels, item));
    if (button == LeftButton)
        raise(item, Event::DblClick, {});
}

void Container::raise(Item* item, Event event, const MouseEvent& e)
{
    // The container's own events are those of the control it is, when it is one.
    if (Control* target = item ? static_cast<Control*>(item) : ownControl()) {
        switch (event) {
        case Event::Down:
            return target->raiseDown(e);
        case Event::Up:
            return target->raiseUp(e);
        case Event::Move:
            return target->raiseMove(e);
        case Event::Click:
            return target->raiseClick();
        case Event::DblClick:
            return target->raiseDblClick();
        case Event::Scroll:
            return;
        }
        return;
    }
    MouseHandlers& own = ownMouse();
    switch (event) {
    case Event::Down:
        if (own.down)
            own.down(e);
        return;
    case Event::Up:
        if (own.up)
            own.up(e);
        return;
    case Event::Move:
        if (own.move)
            own.move(e);
        return;
    case Event::Click:
        if (own.click)
            own.click();
        return;
    case Event::DblClick:
        if (own.dblClick)
            own.dblClick();
        return;
    case Event::Scroll:
        return;
    }
}

QString Container::toolTipAt(QPointF pixels) const
{
    const Item* item = hit(pixels);
    return item ? item->toolTip() : QString();
}

} // namespace cpq::kit
