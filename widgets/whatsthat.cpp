/*
 * A popup that shows a plain or rich text near a point and closes on a click, a key, the mouse
 * leaving it or a timeout. The constructor does everything in order: lay out the text, size the
 * window, place it, start the timer.
 */
#include "widgets/whatsthat.h"

#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>

#include <cmath>

WhatsThat::WhatsThat(QWidget *parent, const QString &text, int displayTime, const QPoint &position)
  : QWidget(parent, Qt::Popup)
  , widget(parent)
  , position(position)
{
  setObjectName(QStringLiteral("WhatsThat"));
  // Closing deletes the object, so it must be created with new and not be used after hide().
  setAttribute(Qt::WA_DeleteOnClose);

  timer = new QTimer(this);
  timer->setSingleShot(true);

  document = new QTextDocument(this);
  document->setDefaultFont(QFont(QStringLiteral("Helvetica"), 16));
  if (text.contains(QLatin1String("<html>"), Qt::CaseInsensitive) ||
      text.contains(QLatin1String("<qt>"), Qt::CaseInsensitive))
    document->setHtml(text);
  else
    document->setPlainText(text);

  // Halves upwards.
  const QSizeF natural = document->size();
  textWidth = int(std::floor(natural.width() + 0.5));
  textHeight = int(std::floor(natural.height() + 0.5));
  // paintEvent() draws the text at (5, 5), which leaves the red border around it.
  resize(textWidth + 10, textHeight + 10);

  // Needs the final size, so it must follow resize().
  placePopup();

  if (displayTime > 0) {
    connect(timer, &QTimer::timeout, this, &WhatsThat::hide);
    timer->start(displayTime);
  }
  repaint();
}

WhatsThat::~WhatsThat()
{
  delete document;
}

int WhatsThat::displayTime() const
{
  return timer->isActive() ? timer->interval() : 0;
}

void WhatsThat::hide()
{
  timer->stop();
  close();
}

void WhatsThat::mousePressEvent(QMouseEvent *)
{
  hide();
}

void WhatsThat::keyPressEvent(QKeyEvent *)
{
  hide();
}

void WhatsThat::leaveEvent(QEvent *)
{
  hide();
}

void WhatsThat::placePopup()
{
  const int w = width();
  const int h = height();
  // The whole desktop, all screens together, from (0, 0).
  const QScreen *screen = QGuiApplication::primaryScreen();
  const QSize desktop = screen ? screen->virtualSize() : QSize(w, h);
  const int sw = desktop.width();
  const int sh = desktop.height();

  // -9999 in either coordinate stands for the mouse position.
  const QPoint p = position.x() == -9999 || position.y() == -9999 ? QCursor::pos() : position;
  QPoint g;
  int ww = 0;
  int wh = 0;
  if (widget) {
    g = widget->mapToGlobal(QPoint(0, 0));
    ww = widget->width();
    wh = widget->height();
  }

  // A popup clearly wider than its parent is centred on the parent, otherwise on the point: parent
  // at 100 with width 200 and popup width 300 give 100 + 100 - 150 = 50.
  int x = widget && w > ww + 16 ? g.x() + ww / 2 - w / 2 : p.x() - w / 2;
  if (x + w > sw)
    x = widget ? std::min(g.x() + ww, sw) - w : sw - w;
  // Clamped last, so a popup wider than the desktop keeps its left edge visible.
  x = std::max(x, 0);

  int y = p.y() + 2;
  if (y + h > sh)
    y = widget ? std::min(g.y() + wh, sh) - h : sh - h;
  y = std::max(y, 0);
  move(x, y);
}

void WhatsThat::paintEvent(QPaintEvent *)
{
  // A light yellow text area with a red border.
  QPixmap text(textWidth + 1, textHeight + 1);
  text.fill(QColor(255, 255, 224));
  {
    QPainter painter(&text);
    document->drawContents(&painter);
  }
  QPainter painter(this);
  painter.fillRect(rect(), QColor(255, 0, 0));
  painter.drawPixmap(5, 5, text);
}
