// Mouse events sent straight to a widget, shown or not, with the buttons
// held and the modifiers the test names.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace ValuesTest {

inline void mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Qt::MouseButtons held = Qt::NoButton;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held = button;
    if (type == QEvent::MouseMove) {
        held = button;
        button = Qt::NoButton;
    }
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
{
    mouse(w, QEvent::MouseButtonPress, p, b, m);
}
// A move with `held` down (Qt::NoButton for a hover).
inline void move(QWidget* w, QPoint p, Qt::MouseButton held = Qt::LeftButton, Qt::KeyboardModifiers m = {})
{
    mouse(w, QEvent::MouseMove, p, held, m);
}
inline void release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
{
    mouse(w, QEvent::MouseButtonRelease, p, b, m);
}

} // namespace ValuesTest
