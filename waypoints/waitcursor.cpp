/*
 * Pushes the wait cursor when a QGuiApplication exists and pops it on destruction only if it was
 * pushed.
 */
#include "waypoints/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

WaitCursor::WaitCursor()
{
  if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    active = true;
  }
}

WaitCursor::~WaitCursor()
{
  if (active)
    QGuiApplication::restoreOverrideCursor();
}
