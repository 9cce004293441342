/*
 * Drives the dialog for centring the map through its coordinate fields and buttons, and watches
 * its centerTo signal. Each case gets a new visible dialog from init. Confirming has to emit the
 * position once and close the dialog, cancelling has to emit nothing, and a latitude beyond the
 * pole has to bring a message and leave the dialog open. Coordinates count in 1/600000 degree, so
 * 90 degrees are 54000000.
 */
#include "app/centertodialog.h"
#include "base/scripteduserinteraction.h"
#include "geo/wgspoint.h"
#include "testenv.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestCenterToDialog : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void confirmEmitsAndCloses_data();
  void confirmEmitsAndCloses();
  void cancelEmitsNothing_data();
  void cancelEmitsNothing();
  void badPositionIsRefused();

private:
  QPushButton *button(const QString &text) const;
  // The dialog deletes itself when it closes. The guarded pointer then turns null, which the tests
  // wait for and which makes the delete in cleanup harmless.
  QPointer<CenterToDialog> dialog;
  ScriptedUserInteraction *scripted = nullptr;
};

void TestCenterToDialog::init()
{
  // The format is static and outlives a dialog, so it is set before the next one is built.
  WGSPoint::coordinateFormat = 0;
  scripted = ScriptedUserInteraction::installNew();
  dialog = new CenterToDialog;
  dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
}

void TestCenterToDialog::cleanup()
{
  delete dialog.data();
  UserInteraction::install(nullptr);
}

QPushButton *TestCenterToDialog::button(const QString &text) const
{
  // Compares the raw text with its ampersand, so callers ask for "&Ok" and not "Ok".
  for (QPushButton *b : dialog->findChildren<QPushButton *>())
    if (b->text() == text)
      return b;
  return nullptr;
}

void TestCenterToDialog::confirmEmitsAndCloses_data()
{
  QTest::addColumn<int>("latitude");
  QTest::addColumn<int>("longitude");
  QTest::addColumn<QString>("how");

  QTest::newRow("untouched") << 0 << 0 << "ok";
  QTest::newRow("90 N passes unchanged") << 54000000 << 6600000 << "ok";
  // 33:20 S and 116:40 W, both whole minutes, so the way through the text fields loses nothing to
  // rounding.
  QTest::newRow("south west") << -20000000 << -70000000 << "ok";
  QTest::newRow("return in the latitude") << 28200000 << 6600000 << "return";
}

void TestCenterToDialog::confirmEmitsAndCloses()
{
  QFETCH(int, latitude);
  QFETCH(int, longitude);
  QFETCH(QString, how);

  dialog->findChild<LatEdit *>()->setCoordinate(latitude);
  dialog->findChild<LongEdit *>()->setCoordinate(longitude);
  QSignalSpy centred(dialog.data(), &CenterToDialog::centerTo);
  if (how == "return") {
    QLineEdit *field = dialog->findChild<LatEdit *>()->degreeField();
    // A new dialog has to place the focus in the latitude degrees, so that typing and Return work
    // without the mouse.
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Return);
  } else {
    QTest::mouseClick(button("&Ok"), Qt::LeftButton);
  }
  QCOMPARE(centred.size(), 1);
  QCOMPARE(centred.first(), QVariantList({latitude, longitude}));
  QTRY_VERIFY(dialog.isNull());
}

void TestCenterToDialog::cancelEmitsNothing_data()
{
  QTest::addColumn<bool>("viaButton");
  QTest::newRow("cancel button") << true;
  QTest::newRow("window closed") << false;
}

void TestCenterToDialog::cancelEmitsNothing()
{
  QFETCH(bool, viaButton);
  QSignalSpy centred(dialog.data(), &CenterToDialog::centerTo);
  if (viaButton)
    QTest::mouseClick(button("&Cancel"), Qt::LeftButton);
  else
    dialog->close();
  // Waits for the deletion first, so that a signal sent while closing would be counted too.
  QTRY_VERIFY(dialog.isNull());
  QCOMPARE(centred.size(), 0);
}

// A latitude beyond the pole is not turned into another place: the user
// is told and the dialog stays open with the position.
void TestCenterToDialog::badPositionIsRefused()
{
  auto *lat = dialog->findChild<LatEdit *>();
  lat->degreeField()->setText("90");
  // 90:30 is 54300000, beyond the 54000000 of the pole.
  lat->minuteField()->setText("30");
  QSignalSpy centred(dialog.data(), &CenterToDialog::centerTo);
  QTest::mouseClick(button("&Ok"), Qt::LeftButton);
  QCOMPARE(centred.size(), 0);
  QCOMPARE(scripted->asked.size(), 1);
  QVERIFY2(scripted->asked.first().text.contains("latitude"), qPrintable(scripted->asked.first().text));
  // Lets the event loop run: a deferred deletion would otherwise not have happened yet, and the
  // next check would pass for nothing.
  QTest::qWait(50);
  QVERIFY(!dialog.isNull());
  QVERIFY(dialog->isVisible());

  // Mended, it goes through.
  lat->minuteField()->setText("00");
  QTest::mouseClick(button("&Ok"), Qt::LeftButton);
  // The spy has watched since before the refused click, so this one signal comes from the second
  // click.
  QCOMPARE(centred.size(), 1);
  QCOMPARE(centred.first().first().toInt(), 54000000);
}

TEVRA_TEST_MAIN(TestCenterToDialog)
#include "tst_centertodialog.moc"
