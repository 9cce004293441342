#pragma once

// Synthetic input for the map widget tests: events sent straight to a
// widget, as the window system would deliver them.

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace MapEvents {

// A move of the pointer with the buttons held (none: hovering).
inline void move(QWidget *widget, const QPoint &pos, Qt::MouseButtons held = Qt::NoButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton, held,
                    modifiers);
  QApplication::sendEvent(widget, &event);
}

inline void button(QWidget *widget, QEvent::Type type, Qt::MouseButton button, const QPoint &pos,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, modifiers);
  QApplication::sendEvent(widget, &event);
}

inline void press(QWidget *widget, Qt::MouseButton b, const QPoint &pos, Qt::KeyboardModifiers m = Qt::NoModifier)
{
  button(widget, QEvent::MouseButtonPress, b, pos, m);
}

inline void release(QWidget *widget, Qt::MouseButton b, const QPoint &pos, Qt::KeyboardModifiers m = Qt::NoModifier)
{
  button(widget, QEvent::MouseButtonRelease, b, pos, m);
}

// A press, a move with the button held and a release there.
inline void drag(QWidget *widget, Qt::MouseButton b, const QPoint &from, const QPoint &to,
                 Qt::KeyboardModifiers m = Qt::NoModifier)
{
  press(widget, b, from, m);
  move(widget, to, b, m);
  release(widget, b, to, m);
}

// One wheel event of delta eighths of a degree; whether it was accepted.
inline bool wheel(QWidget *widget, int delta, const QPoint &pos = QPoint(10, 10))
{
  QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
  return event.isAccepted();
}

} // namespace MapEvents
