#include "platform/kit/Window.h"

namespace cpq::kit {

Window::Window(const QString& name, Unit unit) : Container(unit, nullptr), name_(name) {}

QString Window::caption() const { return surface()->windowTitle(); }
void Window::setCaption(const QString& text) { surface()->setWindowTitle(text); }
void Window::setIcon(const QIcon& icon) { surface()->setWindowIcon(icon); }

void Window::setBorderless(bool on)
{
    surface()->setWindowFlag(Qt::FramelessWindowHint, on);
}

void Window::setLeft(double v)
{
    rect_.moveLeft(v);
    apply();
}

void Window::setTop(double v)
{
    rect_.moveTop(v);
    apply();
}

void Window::setWidth(double v)
{
    rect_.setWidth(v);
    apply();
}

void Window::setHeight(double v)
{
    rect_.setHeight(v);
    apply();
}

void Window::setGeometry(double left, double top, double width, double height)
{
    rect_ = QRectF(left, top, width, height);
    apply();
}

void Window::apply()
{
    // Screen positions are twips whatever the window's own unit is.
    surface()->setGeometry(wholePixels(rect_.x(), Unit::Twip), wholePixels(rect_.y(), Unit::Twip),
                           std::max(0, wholePixels(rect_.width(), Unit::Twip)),
                           std::max(0, wholePixels(rect_.height(), Unit::Twip)));
}

bool Window::isVisible() const { return surface()->isVisible(); }
void Window::show() { surface()->show(); }
void Window::hide() { surface()->hide(); }

} // namespace cpq::kit
