#pragma once
// A top-level window: a container whose own geometry is in screen twips and whose unit is
// the twip unless set otherwise.
#include "platform/kit/Container.h"

#include <QIcon>

namespace cpq::kit {

class Window : public Container {
public:
    explicit Window(const QString& name, Unit unit = Unit::Twip);

    const QString& name() const { return name_; }
    QString caption() const;
    void setCaption(const QString& text);
    void setIcon(const QIcon& icon);
    void setBorderless(bool on);

    // Screen twips.
    double left() const { return rect_.x(); }
    double top() const { return rect_.y(); }
    double width() const { return rect_.width(); }
    double height() const { return rect_.height(); }
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void setGeometry(double left, double top, double width, double height);

    bool isVisible() const;
    void show();
    void hide();

    MouseHandlers mouse;
    MouseHandlers& ownMouse() override { return mouse; }

private:
    void apply();

    QString name_;
    QRectF rect_;
};

} // namespace cpq::kit
