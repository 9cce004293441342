#include "waypoints/waypointimpfilterdialog.h"

#include "base/scripteduserinteraction.h"
#include "testenv.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QCheckBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QValidator>
#include <QtTest>

class TestWaypointImpFilterDialog : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void initialState();
  void useAllSwitchesEveryType();
  void useAllFollowsTheTypes_data();
  void useAllFollowsTheTypes();
  void radiusRememberedPerCentre();
  void typedRadius_data();
  void typedRadius();
  void okChecks_data();
  void okChecks();
  void cancelRestoresShownState();
  void unknownAirfield();

private:
  // Set anew by init() for each run and not to be used once cleanup() has installed null.
  ScriptedUserInteraction *scripted = nullptr;
};

void TestWaypointImpFilterDialog::init()
{
  scripted = ScriptedUserInteraction::installNew();
}

void TestWaypointImpFilterDialog::cleanup()
{
  UserInteraction::install(nullptr);
}

void TestWaypointImpFilterDialog::initialState()
{
  WaypointImpFilterDialog d;
  QVERIFY(d.useAll->isChecked());
  for (QCheckBox *box : {d.airfields, d.gliderfields, d.navaids, d.outlandings, d.obstacles, d.landmarks, d.hotspots})
    QVERIFY(box->isChecked());
  // Filter 1 is the radius mode and 2 the area mode; centre 1 is the home site and 0 the free
  // position. okChecks() passes the same numbers to the setters.
  QCOMPARE(d.getFilter(), 1);
  QCOMPARE(d.getCenterRef(), 1);
  QVERIFY(d.homesiteRadio->isChecked());
  QCOMPARE(d.getRadius(), 500.0);
  QVERIFY(!d.posLat->isEnabled());
}

void TestWaypointImpFilterDialog::useAllSwitchesEveryType()
{
  WaypointImpFilterDialog d;
  d.useAll->click();
  for (QCheckBox *box : {d.airfields, d.gliderfields, d.navaids, d.outlandings, d.obstacles, d.landmarks, d.hotspots})
    QVERIFY(!box->isChecked());
  d.useAll->click();
  for (QCheckBox *box : {d.airfields, d.gliderfields, d.navaids, d.outlandings, d.obstacles, d.landmarks, d.hotspots})
    QVERIFY(box->isChecked());
}

void TestWaypointImpFilterDialog::useAllFollowsTheTypes_data()
{
  QTest::addColumn<QString>("type");
  for (const char *type : {"airfields", "gliderfields", "navaids", "outlandings", "obstacles", "landmarks", "hotspots"})
    QTest::newRow(type) << QString(type);
}

// Unticking one type clears "Check/Uncheck all"; ticking the last one sets it.
void TestWaypointImpFilterDialog::useAllFollowsTheTypes()
{
  QFETCH(QString, type);
  WaypointImpFilterDialog d;
  // QHash has no fixed order, so the loop below ticks the boxes in an arbitrary sequence; the
  // expected result must hold for whichever one comes last.
  const QHash<QString, QCheckBox *> boxes{{"airfields", d.airfields}, {"gliderfields", d.gliderfields},
                                          {"navaids", d.navaids},     {"outlandings", d.outlandings},
                                          {"obstacles", d.obstacles}, {"landmarks", d.landmarks},
                                          {"hotspots", d.hotspots}};
  QCheckBox *box = boxes.value(type);
  box->click();
  QVERIFY(!box->isChecked());
  QVERIFY(!d.useAll->isChecked());
  box->click();
  QVERIFY(d.useAll->isChecked());

  // From none: ticking all seven one by one sets it at the last.
  d.useAll->click();
  for (QCheckBox *other : boxes) {
    // Checked before the click, so the seventh pass still finds useAll clear with six types
    // ticked.
    QVERIFY(!d.useAll->isChecked());
    other->click();
  }
  QVERIFY(d.useAll->isChecked());
}

void TestWaypointImpFilterDialog::radiusRememberedPerCentre()
{
  WaypointImpFilterDialog d;
  d.positionRadio->click();
  QVERIFY(d.posLat->isEnabled());
  // findText() gives -1 for a missing text, so "25" has to be one of the box's entries for this
  // step to select a radius.
  d.radiusBox->setCurrentIndex(d.radiusBox->findText("25"));
  QCOMPARE(d.getRadius(), 25.0);
  d.homesiteRadio->click();
  QCOMPARE(d.radiusBox->currentText(), QString("500"));
  QCOMPARE(d.getRadius(), 500.0);
  d.positionRadio->click();
  QCOMPARE(d.getRadius(), 25.0);
  // "Off" is the entry at index 0 and reads back as a radius of 0.
  d.setRadius("Off");
  QCOMPARE(d.getRadius(), 0.0);
  // A text of no entry selects "Off".
  d.setRadius("333");
  QCOMPARE(d.radiusBox->currentIndex(), 0);
}

void TestWaypointImpFilterDialog::typedRadius_data()
{
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("taken");
  // The accepted range is 1 to 10000 with both ends included; 0 and 10001 lie just outside it.
  QTest::newRow("1234") << "1234" << true;
  QTest::newRow("1") << "1" << true;
  QTest::newRow("10000") << "10000" << true;
  QTest::newRow("0") << "0" << false;
  QTest::newRow("10001") << "10001" << false;
}

void TestWaypointImpFilterDialog::typedRadius()
{
  QFETCH(QString, typed);
  QFETCH(bool, taken);
  WaypointImpFilterDialog d;
  // validate() takes its text and cursor position by non-const reference, so it needs local
  // variables. Intermediate counts as not taken, just like Invalid.
  QString text = typed;
  int pos = 0;
  QCOMPARE(d.radiusBox->validator()->validate(text, pos) == QValidator::Acceptable, taken);
  if (!taken)
    return;
  d.show();
  d.radiusBox->setFocus();
  d.radiusBox->clearEditText();
  QTest::keyClicks(d.radiusBox, typed);
  QTest::keyClick(d.radiusBox, Qt::Key_Return);
  QCOMPARE(d.getRadius(), typed.toDouble());
}

void TestWaypointImpFilterDialog::okChecks_data()
{
  QTest::addColumn<bool>("area");
  QTest::addColumn<int>("centre");
  QTest::addColumn<QList<int>>("coordinates"); // fromLat, fromLon, toLat, toLon, posLat
  QTest::addColumn<QString>("warning");

  // Only posLat matters for a free position: latitude 0 is refused. The home site row further down
  // has the same zeros and passes, because posLat is not the centre there.
  QTest::newRow("position at latitude 0") << false << 0 << QList<int>{0, 0, 0, 0, 0} << "Latitude error";
  QTest::newRow("position set") << false << 0 << QList<int>{0, 0, 0, 0, 28000000} << "";
  QTest::newRow("home site at latitude 0") << false << 1 << QList<int>{0, 0, 0, 0, 0} << "";
  // Coordinates are in 1/600000 degree, so 6000000 is 10 degrees. An area needs two different
  // longitudes, two different latitudes and a from latitude other than 0; these three rows break
  // one condition each.
  QTest::newRow("area of equal longitudes")
    << true << 1 << QList<int>{28000000, 6000000, 29000000, 6000000, 0} << "Error in coordinates";
  QTest::newRow("area from latitude 0")
    << true << 1 << QList<int>{0, 6000000, 29000000, 7000000, 0} << "Error in coordinates";
  QTest::newRow("area of equal latitudes")
    << true << 1 << QList<int>{28000000, 6000000, 28000000, 7000000, 0} << "Error in coordinates";
  QTest::newRow("area") << true << 1 << QList<int>{28000000, 6000000, 29000000, 7000000, 0} << "";
}

void TestWaypointImpFilterDialog::okChecks()
{
  QFETCH(bool, area);
  QFETCH(int, centre);
  QFETCH(QList<int>, coordinates);
  QFETCH(QString, warning);

  WaypointImpFilterDialog d;
  d.setFilter(area ? 2 : 1);
  d.selectRadius(centre);
  d.fromLat->setCoordinate(coordinates[0]);
  d.fromLon->setCoordinate(coordinates[1]);
  d.toLat->setCoordinate(coordinates[2]);
  d.toLon->setCoordinate(coordinates[3]);
  d.posLat->setCoordinate(coordinates[4]);
  d.slotOk();
  if (warning.isEmpty()) {
    QVERIFY(scripted->asked.isEmpty());
    QCOMPARE(d.result(), int(QDialog::Accepted));
  } else {
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.first().title, warning);
    // Rejected is also the initial result of a QDialog, so this shows that the warning kept
    // slotOk() from accepting.
    QCOMPARE(d.result(), int(QDialog::Rejected));
  }
}

void TestWaypointImpFilterDialog::cancelRestoresShownState()
{
  WaypointImpFilterDialog d;
  d.show();
  // The changes come after show(), so the defaults are the shown state that slotCancel() must
  // bring back. Clearing the types and ticking airfields again leaves a mixed state that differs
  // from the default in six boxes.
  d.useAll->click();
  d.airfields->setChecked(true);
  d.areaRadio->click();
  d.fromLat->setCoordinate(28000000);
  d.positionRadio->click();
  d.slotCancel();
  QCOMPARE(d.result(), int(QDialog::Rejected));
  QVERIFY(d.useAll->isChecked());
  QVERIFY(d.hotspots->isChecked());
  QCOMPARE(d.getFilter(), 1);
  // isVisibleTo() asks whether the group would show if the dialog did, so the check works even
  // when the dialog itself is hidden after the cancel.
  QVERIFY(d.radiusGroup->isVisibleTo(&d));
  QVERIFY(!d.areaFromGroup->isVisibleTo(&d));
  QCOMPARE(d.fromLat->getCoordinate(), 0);
  QCOMPARE(d.getCenterRef(), 1);
  QVERIFY(d.homesiteRadio->isChecked() && !d.positionRadio->isChecked());
  QCOMPARE(d.getRadius(), 500.0);
}

void TestWaypointImpFilterDialog::unknownAirfield()
{
  WaypointImpFilterDialog d;
  // The name is set before show(), so the dialog already has a reference to look up when it
  // appears.
  d.airfieldRefName = "NOWHERE";
  d.show();
  // No map data: an empty box, no position.
  QCOMPARE(d.getAirfieldRef(), WGSPoint(0, 0));
  QCOMPARE(d.airfieldRefBox->count(), 0);
}

TEVRA_TEST_MAIN(TestWaypointImpFilterDialog)
#include "tst_waypointimpfilterdialog.moc"
