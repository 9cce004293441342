#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QTextDocument;
class QTimer;

// A small frameless pop-up with a rich or plain text next to a screen point.
// It closes, and deletes itself, after its display time, at the first mouse
// or key press, or when the mouse leaves it. The creator shows it and keeps
// no pointer to it.
class WhatsThat : public QWidget
{
  Q_OBJECT

public:
  // A text holding "<html>" or "<qt>" (in any case) is shown as rich text,
  // any other as plain text. A display time of 0 or less keeps the pop-up
  // open until a press or the mouse leaving closes it. An anchor with a
  // coordinate of -9999 means the mouse cursor.
  WhatsThat(QWidget *parent, const QString &text, int displayTime = 0, const QPoint &position = QPoint(-9999, -9999));
  ~WhatsThat() override;

  // The laid-out text (owned by the pop-up).
  const QTextDocument *textDocument() const { return document; }
  // The display time while the timer runs, else 0 (ms).
  int displayTime() const;

public slots:
  // Stops the timer and closes the pop-up, which deletes it.
  void hide();

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  // Places the pop-up below the anchor, on the desktop and, when it is too
  // wide or reaches past an edge, on the parent widget.
  void placePopup();

  QWidget *widget = nullptr; // not owned: the parent, for placement
  QTextDocument *document = nullptr;
  int textWidth = 0;
  int textHeight = 0;
  QTimer *timer = nullptr;
  QPoint position;
};
