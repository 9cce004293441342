/*
 * Checks which fields the latitude and longitude editors show for an integer coordinate, and which
 * value they give back untouched, after typing or after a hemisphere change. The helpers find the
 * fields by widget type among the direct children, so the tests depend on their order there. The
 * display format is a global that has to be set before an editor is built. In the expected values
 * a degree is 600000 units and a minute 10000.
 */
#include "geo/wgspoint.h"
#include "testenv.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

// The degree, minute and second fields in layout order, then the hemisphere.
QList<QLineEdit *> fields(QWidget &edit)
{
  return edit.findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
}

QComboBox *hemisphere(QWidget &edit)
{
  return edit.findChild<QComboBox *>();
}

QStringList texts(QWidget &edit)
{
  QStringList shown;
  for (QLineEdit *field : fields(edit))
    shown << field->text();
  shown << hemisphere(edit)->currentText().trimmed();
  return shown;
}

// Sets the global format for one scope. The destructor also runs when a failing QCOMPARE returns
// early, so the next test finds the former value.
class FormatScope
{
public:
  explicit FormatScope(int format) : saved(WGSPoint::coordinateFormat) { WGSPoint::coordinateFormat = format; }
  ~FormatScope() { WGSPoint::coordinateFormat = saved; }

private:
  int saved;
};

} // namespace

class TestCoordEditShown : public QObject
{
  Q_OBJECT

private slots:
  void shows_data()
  {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("expected");
    // 5455067 is 9 * 600000 + 5 * 10000 + 5067, and 5067 / 10000 * 60 gives 30.4 seconds, shown as
    // 30.
    QTest::newRow("dms latitude") << 0 << true << 5455067 << QStringList{"09", "05", "30", "N"};
    QTest::newRow("dms longitude west") << 0 << false << -5364500 << QStringList{"008", "56", "27", "W"};
    QTest::newRow("decimal minutes") << 1 << true << 5455000 << QStringList{"09", "05.500", "N"};
    // 59.9995 minutes and more carry into the degrees.
    QTest::newRow("decimal minutes carry") << 1 << true << 5999997 << QStringList{"10", "00.000", "N"};
    QTest::newRow("decimal degrees longitude") << 2 << false << -5364500 << QStringList{"008.94083", "W"};
    // Rounding up to 10 degrees keeps two integer digits.
    QTest::newRow("decimal degrees rounding up") << 2 << true << 5999999 << QStringList{"10.00000", "N"};
    QTest::newRow("decimal degrees south") << 2 << true << -29125200 << QStringList{"48.54200", "S"};
  }

  void shows()
  {
    QFETCH(int, format);
    QFETCH(bool, latitude);
    QFETCH(int, value);
    QFETCH(QStringList, expected);
    FormatScope scope(format);
    std::unique_ptr<CoordEdit> edit;
    if (latitude) {
      auto *lat = new LatEdit(nullptr, 1);
      lat->setCoordinate(value);
      edit.reset(lat);
    } else {
      auto *lon = new LongEdit(nullptr, 1);
      lon->setCoordinate(value);
      edit.reset(lon);
    }
    QCOMPARE(texts(*edit), expected);
    // Untouched, the value passes through exactly.
    QCOMPARE(edit->getCoordinate(), value);
    QVERIFY(!edit->isInputChanged());
  }

  void editedValueIsRead()
  {
    FormatScope scope(0);
    LatEdit edit(nullptr, 1);
    edit.setCoordinate(5455067);
    // The change makes the editor read its fields: 09 05 30 is 5455000, so the 67 units that were
    // not shown drop out and the sign turns negative.
    hemisphere(edit)->setCurrentIndex(1);
    QVERIFY(edit.isInputChanged());
    // The shown seconds are whole.
    QCOMPARE(edit.getCoordinate(), -5455000);

  }

  void maximumDegreesZeroTheMinutes()
  {
    FormatScope scope(0);
    LatEdit edit(nullptr, 1);
    edit.setCoordinate(80 * 600000 + 5 * 10000 + 500); // 80 05 03 N
    QLineEdit *degrees = fields(edit).at(0);
    degrees->setCursorPosition(0);
    // The 9 typed at the front turns 80 into 90, the largest latitude, so minutes 05 and seconds
    // 03 have to become zero.
    QTest::keyClicks(degrees, "9");
    QCOMPARE(texts(edit), (QStringList{"90", "00", "00", "N"}));
    QCOMPARE(edit.getCoordinate(), 90 * 600000);
  }

  void hemisphereSignPreselects()
  {
    FormatScope scope(1);
    LongEdit west(nullptr, -1);
    // A value of 0 has no sign to go by, so the -1 given to the constructor picks the hemisphere.
    QCOMPARE(hemisphere(west)->currentText(), QString(" W"));
    QCOMPARE(west.getCoordinate(), 0);
  }

  void keepsItsFormat()
  {
    WGSPoint::coordinateFormat = 2;
    LatEdit edit(nullptr, 1);
    // The global changes between construction and setCoordinate(), yet decimal degrees are
    // expected: the editor goes by the format it was built with.
    WGSPoint::coordinateFormat = 0;
    edit.setCoordinate(29125200);
    QCOMPARE(texts(edit), (QStringList{"48.54200", "N"}));
    fields(edit).at(0)->setText("48.00000");
    QCOMPARE(edit.getCoordinate(), 48 * 600000);
  }
};

TEVRA_TEST_MAIN(TestCoordEditShown)
#include "tst_coordeditshown.moc"
