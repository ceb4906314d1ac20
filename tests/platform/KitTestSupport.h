/*
 * Gives kit widget tests a one-colour picture with an id, a widget drawn into an image, and mouse
 * events sent straight to a widget. sendEvent delivers synchronously, so the widget's handler has
 * run before a helper returns.
 */
#pragma once
// Small helpers for the control kit's tests: solid pictures, rendering and mouse input.
#include "platform/kit/Kit.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

namespace cpq::test {

inline kit::Picture solidPicture(int w, int h, QColor c, int id)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return kit::Picture{img, id};
}

inline QImage render(QWidget* w)
{
    QImage out(w->size(), QImage::Format_ARGB32);
    // Black underneath makes any part the widget leaves unpainted read as black.
    out.fill(Qt::black);
    w->render(&out);
    return out;
}

inline void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::NoButton,
                      Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void press(QWidget* w, QPointF pos) { sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
// A release reports no buttons still held, as after a real one.
inline void release(QWidget* w, QPointF pos) { sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton); }
inline void hover(QWidget* w, QPointF pos) { sendMouse(w, QEvent::MouseMove, pos); }

} // namespace cpq::test
