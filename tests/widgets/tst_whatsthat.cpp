/*
 * Tests a pop-up that shows rich or plain text next to an anchor point and deletes itself when it
 * closes. Each test builds one over a parent widget of known geometry, which is made new for every
 * test and data row. QPointer turns null on deletion, so the closing tests can watch for it.
 * Pop-ups that are built but not shown are deleted by the test.
 */
#include "testenv.h"
#include "widgets/whatsthat.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <QtTest>

#include <memory>

class TestWhatsThat : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void richOrPlain_data();
  void richOrPlain();
  void closesOnce_data();
  void closesOnce();
  void staysWithoutTime();
  void placement_data();
  void placement();
  void anchorAtCursor_data();
  void anchorAtCursor();
  void paintsBorderAndText();

private:
  std::unique_ptr<QWidget> parent;
};

void TestWhatsThat::init()
{
  // A widget of 300 by 200 at (100, 100) on the screen.
  parent = std::make_unique<QWidget>();
  parent->setGeometry(100, 100, 300, 200);
  parent->show();
  QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
}

void TestWhatsThat::cleanup()
{
  parent.reset();
}

void TestWhatsThat::richOrPlain_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");

  // A leading html or qt tag makes the text rich, whatever its case. In the last row <b> occurs
  // without such a start, so the text has to appear literally.
  QTest::newRow("html in capitals") << "<HTML><b>Bold</b> text</HTML>" << "Bold text";
  QTest::newRow("qt tag") << "<qt>A<p>B</qt>" << "A\nB";
  QTest::newRow("bare less-than") << "height < 500 m & <b>" << "height < 500 m & <b>";
}

void TestWhatsThat::richOrPlain()
{
  QFETCH(QString, text);
  QFETCH(QString, shown);

  QPointer<WhatsThat> popup = new WhatsThat(parent.get(), text, 0, QPoint(200, 200));
  QCOMPARE(popup->textDocument()->toPlainText(), shown);
  // The text area and a border of 5 pixels around it.
  const QSizeF natural = popup->textDocument()->size();
  QCOMPARE(popup->size(), QSize(qRound(natural.width()) + 10, qRound(natural.height()) + 10));
  delete popup;
}

void TestWhatsThat::closesOnce_data()
{
  QTest::addColumn<QString>("how");
  QTest::newRow("timer") << "timer";
  QTest::newRow("mouse press") << "press";
  QTest::newRow("key press") << "key";
  QTest::newRow("mouse leaving") << "leave";
}

// Each way of closing closes and deletes the pop-up; the timer dies with it.
void TestWhatsThat::closesOnce()
{
  QFETCH(QString, how);

  // Only the timer row gets a short time. The others get 60000 ms, far beyond the 2000 ms waited
  // below, so a pop-up that goes away was closed by the event and not by its timer.
  QPointer<WhatsThat> popup = new WhatsThat(parent.get(), "<html>Info</html>", how == "timer" ? 100 : 60000,
                                            QPoint(200, 200));
  popup->show();
  QVERIFY(popup->isVisible());
  QCOMPARE(popup->displayTime(), how == "timer" ? 100 : 60000);

  if (how == "press") {
    QTest::mousePress(popup.data(), Qt::LeftButton, {}, QPoint(3, 3));
  } else if (how == "key") {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(popup.data(), &key);
  } else if (how == "leave") {
    // Sent directly, so the test does not depend on where the real cursor is.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(popup.data(), &leave);
  }
  QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), 2000);
}

void TestWhatsThat::staysWithoutTime()
{
  QPointer<WhatsThat> popup = new WhatsThat(parent.get(), "Stays", 0, QPoint(200, 200));
  popup->show();
  QCOMPARE(popup->displayTime(), 0);
  QTest::qWait(300);
  QVERIFY(!popup.isNull());
  QVERIFY(popup->isVisible());
  // Hiding is enough to delete it, even without a display time.
  popup->hide();
  QTRY_VERIFY(popup.isNull());
}

void TestWhatsThat::placement_data()
{
  QTest::addColumn<QPoint>("anchor");
  QTest::addColumn<int>("textLength");
  QTest::addColumn<QString>("expectX");
  QTest::addColumn<QString>("expectY");

  // x and y: "anchor" centred on or below the anchor, "widget" centred on
  // the parent, "right" and "bottom" on the parent's edge (or the
  // desktop's), "zero" clamped. A negative anchor coordinate counts from
  // the desktop's right or bottom edge.
  QTest::newRow("centred on the anchor") << QPoint(250, 150) << 3 << "anchor" << "anchor";
  QTest::newRow("wider than the widget") << QPoint(250, 150) << 18 << "widget" << "anchor";
  QTest::newRow("near the right edge") << QPoint(-5, 150) << 5 << "right" << "anchor";
  QTest::newRow("near the bottom edge") << QPoint(250, -5) << 3 << "anchor" << "bottom";
  QTest::newRow("at the top left corner") << QPoint(0, 0) << 5 << "zero" << "anchor";
}

void TestWhatsThat::placement()
{
  QFETCH(QPoint, anchor);
  QFETCH(int, textLength);
  QFETCH(QString, expectX);
  QFETCH(QString, expectY);

  const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
  // A row cannot know the desktop size, so it gives the distance from the far edge: -5 becomes 795
  // on a desktop 800 pixels wide.
  if (anchor.x() < 0)
    anchor.rx() += desktop.width();
  if (anchor.y() < 0)
    anchor.ry() += desktop.height();
  QPointer<WhatsThat> popup = new WhatsThat(parent.get(), QString(textLength, QLatin1Char('W')), 0, anchor);
  const int w = popup->width();
  const int h = popup->height();
  const QRect g(parent->mapToGlobal(QPoint(0, 0)), parent->size());

  // Stays 0 for the "zero" row, where centring on an anchor at x 0 would give a negative position.
  int x = 0;
  if (expectX == "anchor")
    x = anchor.x() - w / 2;
  else if (expectX == "widget")
    x = g.x() + g.width() / 2 - w / 2;
  else if (expectX == "right")
    x = std::min(g.x() + g.width(), desktop.width()) - w;
  int y = anchor.y() + 2;
  if (expectY == "bottom")
    y = std::min(g.y() + g.height(), desktop.height()) - h;

  // The rows are what they claim to be.
  QCOMPARE(expectX == "widget", w > g.width() + 16 && w < g.width() + 2 * g.x());
  QCOMPARE(expectX == "right", anchor.x() - w / 2 + w > desktop.width());
  QCOMPARE(expectY == "bottom", anchor.y() + 2 + h > desktop.height());
  QCOMPARE(popup->pos(), QPoint(x, y));
  delete popup;
}

void TestWhatsThat::anchorAtCursor_data()
{
  QTest::addColumn<QPoint>("anchor");
  // One coordinate of -9999 is enough: the cursor then replaces both, and the other coordinate,
  // 100 here, is ignored.
  QTest::newRow("both -9999") << QPoint(-9999, -9999);
  QTest::newRow("x -9999") << QPoint(-9999, 100);
  QTest::newRow("y -9999") << QPoint(100, -9999);
}

void TestWhatsThat::anchorAtCursor()
{
  QFETCH(QPoint, anchor);
  QCursor::setPos(300, 250);
  if (QCursor::pos() != QPoint(300, 250))
    QSKIP("the platform does not move the cursor");
  QPointer<WhatsThat> popup = new WhatsThat(parent.get(), "At the mouse", 0, anchor);
  // The cursor is at (300, 250). The pop-up is centred on it and starts 2 pixels below, hence 252.
  QCOMPARE(popup->pos(), QPoint(300 - popup->width() / 2, 252));
  delete popup;
}

void TestWhatsThat::paintsBorderAndText()
{
  QPointer<WhatsThat> popup = new WhatsThat(parent.get(), "<html><b>XXXX</b></html>", 0, QPoint(200, 200));
  const QImage image = popup->grab().toImage();
  QCOMPARE(image.pixelColor(1, 1), QColor(255, 0, 0));
  QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), QColor(255, 0, 0));
  // Pixel (6, 6) lies just inside the border of 5 pixels and shows the background.
  QCOMPARE(image.pixelColor(6, 6), QColor(255, 255, 224));
  bool dark = false;
  // The scan leaves out the border because qGray() of pure red is 255 * 11 / 32, about 87, and
  // would itself count as dark. Only the text can bring a value below 100 here.
  for (int y = 5; y < image.height() - 5 && !dark; ++y)
    for (int x = 5; x < image.width() - 5 && !dark; ++x)
      dark = qGray(image.pixel(x, y)) < 100;
  QVERIFY(dark);
  delete popup;
}

TEVRA_TEST_MAIN(TestWhatsThat)
#include "tst_whatsthat.moc"
