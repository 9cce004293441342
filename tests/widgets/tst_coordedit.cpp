/*
 * Checks the latitude and longitude widgets in three position formats: 0 has degrees, minutes and
 * seconds, 1 degrees and decimal minutes, 2 decimal degrees. Widgets come from makeEdit(), get a
 * value from setValue() or texts from fill(), and are read back through their fields and
 * getCoordinate(). Values are integers with 600000 units to the degree and 10000 to the minute,
 * negative in the south and west. An untouched widget returns the value it was given, while
 * changed fields are converted anew and refused when out of range.
 */
#include "geo/wgspoint.h"
#include "testenv.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace {

// The widget of a coordinate built in a position format.
std::unique_ptr<CoordEdit> makeEdit(int format, bool latitude)
{
  // The format is global, so it is set just for the constructor and then put back. The widget has
  // to hold on to the format it was built with, even if the global one differs later.
  const int previous = WGSPoint::coordinateFormat;
  WGSPoint::coordinateFormat = format;
  std::unique_ptr<CoordEdit> edit;
  if (latitude)
    edit = std::make_unique<LatEdit>();
  else
    edit = std::make_unique<LongEdit>();
  WGSPoint::coordinateFormat = previous;
  return edit;
}

void setValue(CoordEdit &edit, int value, bool latitude)
{
  // The flag must be the one makeEdit() was given, as static_cast does not check the widget's
  // type.
  if (latitude)
    static_cast<LatEdit &>(edit).setCoordinate(value);
  else
    static_cast<LongEdit &>(edit).setCoordinate(value);
}

// The field texts as one list: degrees, minutes, seconds (where the format
// has them) and the hemisphere.
QStringList fields(const CoordEdit &edit)
{
  QStringList texts{edit.degreeField()->text()};
  if (edit.minuteField())
    texts << edit.minuteField()->text();
  if (edit.secondField())
    texts << edit.secondField()->text();
  return texts << edit.directionField()->currentText();
}

// Fills the fields as a user would: degrees, minutes, seconds as far as the
// format has them.
void fill(CoordEdit &edit, const QStringList &texts, const QString &hemisphere = QString())
{
  // Fields the format lacks are null, and their texts are dropped. setText() does not run a
  // validator, so a test can also put in texts that typing might refuse.
  QLineEdit *boxes[] = {edit.degreeField(), edit.minuteField(), edit.secondField()};
  for (int i = 0; i < texts.size() && i < 3; ++i)
    if (boxes[i])
      boxes[i]->setText(texts[i]);
  // findText() compares the whole item, leading blank included, as in " N". Without a match it
  // gives -1, which would leave the box with no selection.
  if (!hemisphere.isEmpty())
    edit.directionField()->setCurrentIndex(edit.directionField()->findText(hemisphere));
}

} // namespace

class TestCoordEdit : public QObject
{
  Q_OBJECT

private slots:
  void showsValue_data();
  void showsValue();
  void typedValue_data();
  void typedValue();
  void refusesBadInput_data();
  void refusesBadInput();
  void hemisphereOnlyChanged();
  void maximumDegreesZeroesMinutes_data();
  void maximumDegreesZeroesMinutes();
  void keepsItsFormat();
  void untouchedWidgetGivesZero();
};

void TestCoordEdit::showsValue_data()
{
  QTest::addColumn<int>("format");
  QTest::addColumn<bool>("latitude");
  QTest::addColumn<int>("value");
  QTest::addColumn<QStringList>("shown");

  // 5455067 is 9 degrees and 55067 units, that is 5 minutes 30.4 seconds, shown as 30.
  QTest::newRow("d m s latitude") << 0 << true << 5455067 << QStringList{"09", "05", "30", " N"};
  QTest::newRow("d m s longitude west") << 0 << false << -64241667 << QStringList{"107", "04", "10", " W"};
  QTest::newRow("d m.m latitude") << 1 << true << 5455000 << QStringList{"09", "05.500", " N"};
  QTest::newRow("d m.m latitude south") << 1 << true << -28230000 << QStringList{"47", "03.000", " S"};
  // 5364500 / 600000 = 8.940833, cut to five decimals. Longitude pads the degrees to three digits;
  // latitude, in the last row, to two.
  QTest::newRow("d.d longitude west") << 2 << false << -5364500 << QStringList{"008.94083", " W"};
  QTest::newRow("d.d longitude east") << 2 << false << 30000000 << QStringList{"050.00000", " E"};
  QTest::newRow("d.d longitude 100") << 2 << false << 60000000 << QStringList{"100.00000", " E"};
  QTest::newRow("d.d latitude") << 2 << true << 5364500 << QStringList{"08.94083", " N"};
}

// The fields show the value in the widget's format, and an untouched widget
// gives the value back exactly, also when the fields round it.
void TestCoordEdit::showsValue()
{
  QFETCH(int, format);
  QFETCH(bool, latitude);
  QFETCH(int, value);
  QFETCH(QStringList, shown);

  auto edit = makeEdit(format, latitude);
  setValue(*edit, value, latitude);
  QCOMPARE(fields(*edit), shown);
  QVERIFY(!edit->isInputChanged());
  QVERIFY(edit->checkInput());
  // In the first row the fields stand for 5455000 only, so the value cannot be computed from them;
  // the widget has to remember it.
  QCOMPARE(edit->getCoordinate(), value);
}

void TestCoordEdit::typedValue_data()
{
  QTest::addColumn<int>("format");
  QTest::addColumn<bool>("latitude");
  QTest::addColumn<QStringList>("typed");
  QTest::addColumn<QString>("hemisphere");
  QTest::addColumn<int>("value");

  // 30 minutes are 300000 units and 15 seconds are 15 * 10000 / 60 = 2500, together 302500.
  QTest::newRow("d m s") << 0 << true << QStringList{"47", "30", "15"} << " N" << 47 * 600000 + 302500;
  QTest::newRow("d m s west") << 0 << false << QStringList{"011", "00", "30"} << " W" << -(11 * 600000 + 5000);
  QTest::newRow("d m.m") << 1 << true << QStringList{"46", "59.999"} << " S" << -(46 * 600000 + 599990);
  // 179.99999 * 600000 = 107999994, six units short of the limit. The next two rows show that the
  // limits themselves are accepted.
  QTest::newRow("d.d") << 2 << false << QStringList{"179.99999"} << " E" << 107999994;
  QTest::newRow("90 N is allowed") << 0 << true << QStringList{"90", "00", "00"} << " N" << 54000000;
  QTest::newRow("180 W is allowed") << 2 << false << QStringList{"180.00000"} << " W" << -108000000;
}

void TestCoordEdit::typedValue()
{
  QFETCH(int, format);
  QFETCH(bool, latitude);
  QFETCH(QStringList, typed);
  QFETCH(QString, hemisphere);
  QFETCH(int, value);

  auto edit = makeEdit(format, latitude);
  // An earlier value that no row expects, so a widget that ignored the typed fields would fail the
  // last comparison.
  setValue(*edit, 123456, latitude);
  fill(*edit, typed, hemisphere);
  QVERIFY(edit->isInputChanged());
  QString message;
  QVERIFY2(edit->checkInput(&message), qPrintable(message));
  QCOMPARE(edit->getCoordinate(), value);
}

void TestCoordEdit::refusesBadInput_data()
{
  QTest::addColumn<int>("format");
  QTest::addColumn<bool>("latitude");
  QTest::addColumn<QStringList>("typed");
  // Text the message must contain, such as the limit that was passed.
  QTest::addColumn<QString>("inMessage");

  // Each field passes its own pattern, the whole is beyond the pole or the
  // date line.
  QTest::newRow("90 30 N") << 0 << true << QStringList{"90", "30", "00"} << "90";
  QTest::newRow("90 00 01 N") << 0 << true << QStringList{"90", "00", "01"} << "90";
  QTest::newRow("180 0.5 E") << 1 << false << QStringList{"180", "00.500"} << "180";
  QTest::newRow("95 N decimal") << 2 << true << QStringList{"95.00000"} << "90";
  QTest::newRow("181 E decimal") << 2 << false << QStringList{"181.00000"} << "180";
  // Missing degrees are reported as incomplete, but missing seconds, in the last row, are answered
  // with the limit 59, just like 75 minutes.
  QTest::newRow("emptied degrees") << 0 << true << QStringList{"", "10", "10"} << "incomplete";
  QTest::newRow("emptied decimal degrees") << 2 << false << QStringList{""} << "incomplete";
  QTest::newRow("75 minutes") << 0 << false << QStringList{"010", "75", "00"} << "59";
  QTest::newRow("seconds missing") << 0 << true << QStringList{"47", "10", ""} << "59";
}

// A text that makes no coordinate in range is refused with a message; the
// widget keeps the value it was given instead of turning it into 0.
void TestCoordEdit::refusesBadInput()
{
  QFETCH(int, format);
  QFETCH(bool, latitude);
  QFETCH(QStringList, typed);
  QFETCH(QString, inMessage);

  auto edit = makeEdit(format, latitude);
  // Both values are positive, so the hemisphere stays N or E when fill() is given none. They are
  // 47 degrees 3 minutes and 11 degrees.
  const int given = latitude ? 28230000 : 6600000;
  setValue(*edit, given, latitude);
  fill(*edit, typed);
  QString message;
  QVERIFY(!edit->checkInput(&message));
  QVERIFY2(message.contains(inMessage), qPrintable(message));
  QVERIFY(message.contains(latitude ? "latitude" : "longitude"));
  QCOMPARE(edit->getCoordinate(), given);
}

void TestCoordEdit::hemisphereOnlyChanged()
{
  auto edit = makeEdit(0, true);
  setValue(*edit, 5455067, true);
  // Index 1 is the south. Changing the hemisphere alone is enough to have the value computed from
  // the fields: 9 * 600000 + 5 * 10000 + 5000 = 5455000, negated, so the 67 units beyond whole
  // seconds are lost.
  edit->directionField()->setCurrentIndex(1);
  QVERIFY(edit->isInputChanged());
  // What the fields show: whole seconds.
  QCOMPARE(edit->getCoordinate(), -5455000);
}

void TestCoordEdit::maximumDegreesZeroesMinutes_data()
{
  QTest::addColumn<int>("format");
  QTest::addColumn<bool>("latitude");
  QTest::addColumn<QString>("degrees");
  QTest::addColumn<QStringList>("shown");

  QTest::newRow("latitude d m s") << 0 << true << "90" << QStringList{"90", "00", "00", " N"};
  QTest::newRow("latitude d m.m") << 1 << true << "90" << QStringList{"90", "00.000", " N"};
  QTest::newRow("longitude d m s") << 0 << false << "180" << QStringList{"180", "00", "00", " E"};
  // Below the limit the other fields must stay as filled.
  QTest::newRow("latitude 89 keeps") << 0 << true << "89" << QStringList{"89", "12", "34", " N"};
}

void TestCoordEdit::maximumDegreesZeroesMinutes()
{
  QFETCH(int, format);
  QFETCH(bool, latitude);
  QFETCH(QString, degrees);
  QFETCH(QStringList, shown);

  auto edit = makeEdit(format, latitude);
  // The third text lands only in format 0, as format 1 has no seconds field.
  fill(*edit, {"00", format == 0 ? "12" : "12.567", "34"});
  // Typed by the user, so that the field reports the edit.
  edit->show();
  QVERIFY(QTest::qWaitForWindowExposed(edit.get()));
  edit->degreeField()->setFocus();
  // The field still holds the 00 from fill() and is emptied first, so that the typed digits make
  // up its whole text.
  edit->degreeField()->selectAll();
  QTest::keyClick(edit->degreeField(), Qt::Key_Delete);
  edit->degreeField()->setCursorPosition(0);
  QTest::keyClicks(edit->degreeField(), degrees);
  // Compared on its own first, so that a refused key is not mistaken for minutes that were not
  // zeroed.
  QCOMPARE(edit->degreeField()->text(), degrees);
  QCOMPARE(fields(*edit), shown);
}

void TestCoordEdit::keepsItsFormat()
{
  auto edit = makeEdit(2, true);
  // From here the global format contradicts the widget's own; 28500000 / 600000 must still show as
  // 47.50000 and without a minute field.
  WGSPoint::coordinateFormat = 0;
  static_cast<LatEdit &>(*edit).setCoordinate(28500000);
  // Set again so that the reads below run under format 0, whatever setCoordinate() left there.
  WGSPoint::coordinateFormat = 0;
  QCOMPARE(edit->minuteField(), nullptr);
  QCOMPARE(fields(*edit), QStringList({"47.50000", " N"}));
  fill(*edit, {"46.25000"});
  // 46.25 * 600000 = 27750000, so typed text is read in the widget's format too.
  QCOMPARE(edit->getCoordinate(), 27750000);
  // No init() resets the format between the tests of this class, so a known value is left behind.
  WGSPoint::coordinateFormat = 0;
}

void TestCoordEdit::untouchedWidgetGivesZero()
{
  for (int format : {0, 1, 2}) {
    auto lat = makeEdit(format, true);
    auto lon = makeEdit(format, false);
    QCOMPARE(lat->getCoordinate(), 0);
    QCOMPARE(lon->getCoordinate(), 0);
    QCOMPARE(lat->directionField()->currentText(), QString(" N"));
    QCOMPARE(lon->directionField()->currentText(), QString(" E"));
  }
  // The next widget is built without makeEdit(), so the format has to be set here. Zero carries no
  // sign, so the S can only come from the -1 passed to the constructor.
  WGSPoint::coordinateFormat = 0;
  LatEdit south(nullptr, -1);
  QCOMPARE(south.directionField()->currentText(), QString(" S"));
  QCOMPARE(south.getCoordinate(), 0);
}

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
TEVRA_TEST_MAIN(TestCoordEdit)
#include "tst_coordedit.moc"
