#pragma once
// Synthetic mouse input sent straight to a widget, as Qt delivers it: the
// button that changed, and the buttons held (none after a release; a move
// holds the given button, or nothing for Qt::NoButton).

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace widgetinput {

inline void send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                 Qt::KeyboardModifiers m = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), type == QEvent::MouseMove ? Qt::NoButton : b, held,
                  m);
    QCoreApplication::sendEvent(&w, &e);
}

inline void click(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    send(w, QEvent::MouseButtonPress, p, b, m);
    send(w, QEvent::MouseButtonRelease, p, b, m);
}

} // namespace widgetinput
