/*
 * Tests the waypoint dialog from the outside: the fields are filled by setText() or key clicks, a
 * button is clicked, and the outcome is read from three places. These are the dialog result, the
 * Waypoint pointer caught by a QSignalSpy on addWaypoint, and the messages collected in the
 * scripted user interaction. The message recorder and the altitude unit are shared state, set up
 * again before every test. A spy has to exist before the click, and its record is taken over once
 * so that it gets freed.
 */
#include "waypoints/waypointdialog.h"

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/basemapelement.h"
#include "elements/waypoint.h"
#include "geo/altitude.h"
#include "testenv.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>


namespace {

// Fields that pass every check.
void fillValid(WaypointDialog &d)
{
  d.nameEdit->setText("HILL");
  d.descriptionEdit->setText("Hill top");
  d.countryEdit->setText("DE");
  d.latitudeEdit->setCoordinate(28200000);
  d.longitudeEdit->setCoordinate(6600000);
}

// The record the dialog sent, owned by the test.
std::unique_ptr<Waypoint> sent(const QSignalSpy &spy)
{
  // Takes the first argument of the first signal. Each call wraps the same raw pointer in a new
  // owner, so call this only once per spy, or the record is deleted twice. Null means that nothing
  // was sent.
  return spy.isEmpty() ? nullptr : std::unique_ptr<Waypoint>(spy.first().first().value<Waypoint *>());
}

} // namespace

// Qt Test runs initTestCase() once, and init() and cleanup() around every test function and every
// data row. A function ending in _data supplies the rows for its namesake.
class TestWaypointDialog : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();
  void nameUpperCasedAndShort();
  void fieldChecks_data();
  void fieldChecks();
  void runwayHeadings_data();
  void runwayHeadings();
  void elevationInFeet();
  void elevationBelowSeaLevel();
  void applySendsAndCloses();
  void frequencyField_data();
  void frequencyField();
  void editModeSendsNothing();

private:
  ScriptedUserInteraction *scripted = nullptr;
};

void TestWaypointDialog::initTestCase()
{
  // The spy stores signal arguments as QVariant, so the pointer type has to be known to the
  // meta-type system before the first spy is created.
  qRegisterMetaType<Waypoint *>();
}

void TestWaypointDialog::init()
{
  // A new recorder for every row lets the tests compare the number of messages with 0 or 1.
  scripted = ScriptedUserInteraction::installNew();
  Altitude::altitudeUnit = Altitude::Meters;
}

void TestWaypointDialog::cleanup()
{
  UserInteraction::install(nullptr);
  // A failing check returns from the test function at once, so a test that switched to feet may
  // not get to switch back itself.
  Altitude::altitudeUnit = Altitude::Meters;
}

void TestWaypointDialog::nameUpperCasedAndShort()
{
  WaypointDialog d;
  d.show();
  QTest::keyClicks(d.nameEdit, "hilltop meadow");
  // Eight characters are kept, and the blank counts as the eighth: "hilltop meadow" ends after
  // "HILLTOP ".
  QCOMPARE(d.nameEdit->text(), QString("HILLTOP "));
  QTest::keyClicks(d.countryEdit, "de");
  QCOMPARE(d.countryEdit->text(), QString("DE"));
}

void TestWaypointDialog::fieldChecks_data()
{
  // "field" selects the one input to overwrite, "text" is its new content and "warning" the
  // expected message title. An empty warning means that the dialog must accept.
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("warning");

  QTest::newRow("valid") << "" << "" << "";
  QTest::newRow("no name") << "name" << "" << "Name is missing";
  QTest::newRow("blank name") << "name" << "   " << "Name is missing";
  QTest::newRow("no description") << "description" << "" << "Description is missing";
  // Possible through the home-site setting.
  QTest::newRow("blank country") << "country" << "  " << "Country is missing";
  QTest::newRow("one letter") << "country" << "D" << "Country is wrong";
  QTest::newRow("latitude beyond the pole") << "latitude" << "90 30" << "Position is wrong";
  // Limits are tested in pairs: 9000 still passes and 9001 does not. The values are metres because
  // init() sets that unit.
  QTest::newRow("elevation 9000 m") << "elevation" << "9000" << "";
  QTest::newRow("elevation 9001 m") << "elevation" << "9001" << "Elevation is wrong";
  // Too large for a 64-bit integer; the row expects the warning, not an accepted 0.
  QTest::newRow("elevation of 20 digits") << "elevation" << "99999999999999999999" << "Elevation is wrong";
  QTest::newRow("length 20000 m") << "length" << "20000" << "";
  QTest::newRow("length 20001 m") << "length" << "20001" << "Runway length is wrong";
  QTest::newRow("empty length") << "length" << "" << "";
}

void TestWaypointDialog::fieldChecks()
{
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QString, warning);

  WaypointDialog d;
  QSignalSpy spy(&d, &WaypointDialog::addWaypoint);
  // Everything starts valid, so a warning can only come from the field changed below.
  fillValid(d);
  if (field == "name")
    d.nameEdit->setText(text);
  else if (field == "description")
    d.descriptionEdit->setText(text);
  else if (field == "country")
    d.countryEdit->setText(text);
  else if (field == "elevation")
    d.elevationEdit->setText(text);
  else if (field == "length")
    d.lengthEdit->setText(text);
  else if (field == "latitude") {
    // "90 30" becomes 90 degrees and 30 minutes.
    const QStringList parts = text.split(' ');
    d.latitudeEdit->degreeField()->setText(parts[0]);
    if (d.latitudeEdit->minuteField())
      d.latitudeEdit->minuteField()->setText(parts[1]);
  }

  QTest::mouseClick(d.applyButton, Qt::LeftButton);
  // Taken over before the checks, so the record is freed even when one of them fails and returns.
  const std::unique_ptr<Waypoint> record = sent(spy);
  if (warning.isEmpty()) {
    // value(0) gives a default entry for an empty list, so the failure text can be built even if
    // nothing was asked.
    QVERIFY2(scripted->asked.isEmpty(), qPrintable(scripted->asked.value(0).title));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(record);
  } else {
    QCOMPARE(scripted->asked.size(), 1);
    QCOMPARE(scripted->asked.first().title, warning);
    QVERIFY(scripted->asked.first().text.startsWith("<html>"));
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!record);
  }
}

void TestWaypointDialog::runwayHeadings_data()
{
  QTest::addColumn<int>("entry");
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("second");
  // The second heading is the opposite direction, 18 away within 1 to 36: 9 gives 27, 27 gives 9.
  // Entry 0 has no heading on either side.
  QTest::newRow("09") << 9 << 9 << 27;
  QTest::newRow("27") << 27 << 27 << 9;
  QTest::newRow("18") << 18 << 18 << 36;
  QTest::newRow("36") << 36 << 36 << 18;
  QTest::newRow("--") << 0 << 0 << 0;
}

void TestWaypointDialog::runwayHeadings()
{
  QFETCH(int, entry);
  QFETCH(int, first);
  QFETCH(int, second);
  WaypointDialog d;
  QSignalSpy spy(&d, &WaypointDialog::addWaypoint);
  fillValid(d);
  // The index in the box equals the heading number, with "--" at index 0.
  d.runwayBox->setCurrentIndex(entry);
  d.lengthEdit->clear();
  d.landableBox->setChecked(true);
  QTest::mouseClick(d.applyButton, Qt::LeftButton);
  const std::unique_ptr<Waypoint> record = sent(spy);
  QVERIFY(record);
  // Always exactly one runway, even without a heading or a length.
  QCOMPARE(record->runways.size(), 1);
  QCOMPARE(int(record->runways.first().heading.first), first);
  QCOMPARE(int(record->runways.first().heading.second), second);
  QCOMPARE(record->runways.first().length, 0.0f);
  QVERIFY(record->runways.first().isOpen);
  QVERIFY(record->runways.first().isBidirectional);
  QCOMPARE(record->name, QString("HILL"));
  QCOMPARE(record->position, WGSPoint(28200000, 6600000));
  // No type is selected in this test, so this is the dialog's default.
  QCOMPARE(record->type, 44);
}

void TestWaypointDialog::elevationInFeet()
{
  Altitude::altitudeUnit = Altitude::Feet;
  WaypointDialog d;
  QVERIFY(d.elevationLabel->text().contains("ft"));
  QSignalSpy spy(&d, &WaypointDialog::addWaypoint);
  fillValid(d);
  d.elevationEdit->setText("1000");
  // 1000 ft * 0.3048 = 304.8 m: the field shows feet, while getter, setter and record use metres.
  QCOMPARE(d.getElevation(), 304.8f);
  d.setElevation(304.8);
  QCOMPARE(d.elevationEdit->text(), QString("1000"));
  QTest::mouseClick(d.applyButton, Qt::LeftButton);
  const std::unique_ptr<Waypoint> record = sent(spy);
  QVERIFY(record);
  QCOMPARE(record->elevation, 304.8f);

  // The unit changes while the dialog exists; field and label must follow without a new dialog.
  Altitude::altitudeUnit = Altitude::Meters;
  d.setElevation(452.0);
  QCOMPARE(d.elevationEdit->text(), QString("452"));
  QCOMPARE(d.getElevation(), 452.0f);
  QVERIFY(d.elevationLabel->text().contains("(m)"));
}

void TestWaypointDialog::elevationBelowSeaLevel()
{
  // Airfields below the sea: the minus sign can be typed.
  WaypointDialog d;
  QSignalSpy spy(&d, &WaypointDialog::addWaypoint);
  fillValid(d);
  d.elevationEdit->clear();
  // Typed, because setText() bypasses a line edit's validator and would not show whether the minus
  // sign is let through.
  QTest::keyClicks(d.elevationEdit, "-4");
  QCOMPARE(d.elevationEdit->text(), QString("-4"));
  QTest::mouseClick(d.applyButton, Qt::LeftButton);
  const std::unique_ptr<Waypoint> record = sent(spy);
  QVERIFY(record);
  QCOMPARE(record->elevation, -4.0f);
}

void TestWaypointDialog::applySendsAndCloses()
{
  WaypointDialog d;
  d.show();
  QSignalSpy spy(&d, &WaypointDialog::addWaypoint);
  QSignalSpy accepted(&d, &QDialog::accepted);
  fillValid(d);
  d.icaoEdit->setText("edxy");
  d.frequencyEdit->setText("123.500");
  QTest::mouseClick(d.applyButton, Qt::LeftButton);
  QCOMPARE(accepted.size(), 1);
  const std::unique_ptr<Waypoint> record = sent(spy);
  QVERIFY(record);
  QCOMPARE(record->icao, QString("EDXY"));
  QCOMPARE(record->frequency, 123.5f);
  QCOMPARE(record->country, QString("DE"));
}

void TestWaypointDialog::frequencyField_data()
{
  QTest::addColumn<QString>("typed");
  QTest::addColumn<float>("frequency");
  // With the mask a cleared field reads ".": no frequency.
  QTest::newRow("cleared") << "" << 0.0f;
  // The mask supplies the point, so only digits are typed: "123500" reads as 123.500.
  QTest::newRow("123.500") << "123500" << 123.5f;
  QTest::newRow("whole megahertz only") << "122" << 122.0f;
}

void TestWaypointDialog::frequencyField()
{
  QFETCH(QString, typed);
  QFETCH(float, frequency);
  WaypointDialog d;
  d.show();
  QSignalSpy spy(&d, &WaypointDialog::addWaypoint);
  fillValid(d);
  d.frequencyEdit->clear();
  // An input mask keeps its separator in text() even when all digits are blank, so the field is
  // not an empty string here.
  QCOMPARE(d.frequencyEdit->text(), QString("."));
  QTest::keyClicks(d.frequencyEdit, typed);
  QTest::mouseClick(d.applyButton, Qt::LeftButton);
  QVERIFY2(scripted->asked.isEmpty(), qPrintable(scripted->asked.value(0).title));
  QCOMPARE(d.result(), int(QDialog::Accepted));
  const std::unique_ptr<Waypoint> record = sent(spy);
  QVERIFY(record);
  QCOMPARE(record->frequency, frequency);
}

void TestWaypointDialog::editModeSendsNothing()
{
  WaypointDialog d;
  QSignalSpy spy(&d, &WaypointDialog::addWaypoint);
  fillValid(d);
  d.editMode = true;
  // Apply is disabled, so the test has to leave through Ok, which accepts without emitting
  // addWaypoint.
  d.enableApplyButton(false);
  QVERIFY(!d.applyButton->isEnabled());
  QPushButton *ok = nullptr;
  // The button is looked up by its caption, including the mnemonic sign; changing the caption
  // breaks this search.
  for (QPushButton *button : d.findChildren<QPushButton *>())
    if (button->text() == "&Ok")
      ok = button;
  QVERIFY(ok);
  QTest::mouseClick(ok, Qt::LeftButton);
  QCOMPARE(d.result(), int(QDialog::Accepted));
  QCOMPARE(spy.size(), 0);
  // clear() also leaves edit mode and writes zeros into the frequency, unlike clearing the line
  // edit itself, which leaves ".".
  d.clear();
  QVERIFY(!d.editMode);
  QCOMPARE(d.frequencyEdit->text(), QString("000.000"));
  QCOMPARE(d.getWaypointType(), 44);
}

TEVRA_TEST_MAIN(TestWaypointDialog)
#include "tst_waypointdialog.moc"
