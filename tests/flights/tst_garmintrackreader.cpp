/*
 * Feeds short track texts from memory to GarminTrackReader and compares the resulting fixes with
 * positions, altitudes and UTC times worked out by hand. The helper read() makes a new reader for
 * each text, so no state passes from one test to the next. Both line layouts are covered, with and
 * without a blank between degrees and minutes, as are lines that must not give a fix. A map
 * fixture exists from before the first test until after the last, and lines() also checks the
 * projected position through globalMapMatrix.
 */
#include "flights/garmintrackreader.h"

#include "../elements/mapfixture.h"
#include "testenv.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>

namespace {

// QBuffer works on the array it is given and needs a modifiable one, so the text is copied into a
// local that outlives the buffer. The warning count is fetched after reading and just for callers
// that ask for it.
QList<FlightPoint> read(const QByteArray &text, int *warnings = nullptr)
{
  QByteArray bytes = text;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  GarminTrackReader reader(QStringLiteral("track.trk"));
  reader.read(buffer, nullptr);
  if (warnings != nullptr)
    *warnings = reader.warningCount();
  return reader.fixes();
}

// Latitude or longitude in 1/600000 degree from degrees and minutes.
int units(int degrees, double minutes)
{
  // A degree has 600000 units and a minute 10000, so 30 degrees 3.731 minutes become 18037310.
  // Rounding matters because a decimal such as 3.731 has no exact binary form and cutting could
  // lose a unit. Degrees must not be negative; callers negate the result for south and west.
  return degrees * 600000 + int(std::lround(minutes * 10000.0));
}

constexpr int Jan12th2005 = 1105488000; // 00:00:00 UTC

} // namespace

class TestGarminTrackReader : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase() { map = std::make_unique<MapFixture>(QSize(400, 300)); }
  void cleanupTestCase() { map.reset(); }

  void lines_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("latitude");
    QTest::addColumn<int>("longitude");
    QTest::addColumn<int>("altitude");
    QTest::addColumn<int>("time");
    QTest::newRow("north east") << QByteArray("T  N47 30.5000 E011 22.1234 12-JAN-05 10:00:01   512")
                                << 47 * 600000 + 305000 << 11 * 600000 + 221234 << 512 << Jan12th2005 + 36001;
    // The line feed is added by lines(), so the reader meets a carriage return right after the
    // altitude. The month is in small letters here and must still be recognised.
    QTest::newRow("south west, CR LF") << QByteArray("T  S47 30.0000 W011 22.0000 12-jan-05 10:00:01   512\r")
                                       << -(47 * 600000 + 300000) << -(11 * 600000 + 220000) << 512
                                       << Jan12th2005 + 36001;
    // Zero degrees of longitude alone do not make a position invalid: the 30 minutes give 300000
    // units.
    QTest::newRow("only degrees count") << QByteArray("T  N47 00.0000 E000 30.0000 12-Jan-05 00:00:00     1")
                                        << 47 * 600000 << 300000 << 1 << Jan12th2005;
    // An altitude below zero is expected to load as 0, not as -12.
    QTest::newRow("altitude below 0") << QByteArray("T  N47 00.0000 E010 00.0000 12-JAN-05 00:00:00   -12")
                                      << 47 * 600000 << 10 * 600000 << 0 << Jan12th2005;
    // Two-digit years fall into two centuries: 99 is 1999, whereas 05 in the other rows is 2005.
    QTest::newRow("year 99") << QByteArray("T  N47 00.0000 E010 00.0000 01-JAN-99 00:00:00     0")
                             << 47 * 600000 << 10 * 600000 << 0 << 915148800;
    // Without a blank between degrees and minutes (PCX5), five decimals.
    QTest::newRow("PCX5 north west") << QByteArray("T  N3003.73100 W09136.62100 12-JAN-05 10:00:01 1")
                                     << units(30, 3.731) << -units(91, 36.621) << 1 << Jan12th2005 + 36001;
    QTest::newRow("PCX5 south east") << QByteArray("T  S4730.50000 E01122.12340 12-JAN-05 10:00:01   512")
                                     << -units(47, 30.5) << units(11, 22.1234) << 512 << Jan12th2005 + 36001;
    // The values cover the ends of the minute range and the change from a leading zero to two full
    // digits. 09 must read as nine, which fails if a leading zero is taken to mean octal.
    const struct
    {
      const char *minutes;
      double value;
    } minutes[] = {{"00", 0.0}, {"09", 9.0}, {"10", 10.0}, {"59", 59.0}};
    // Each value is tried in both layouts and in opposite hemispheres, so digits split wrongly
    // between degrees and minutes show up in either.
    for (const auto &m : minutes) {
      const QByteArray mm(m.minutes);
      QTest::newRow(qPrintable("PCX5 minutes " + mm))
        << "T  N47" + mm + ".25000 W008" + mm + ".75000 12-JAN-05 10:00:01   512" << units(47, m.value + 0.25)
        << -units(8, m.value + 0.75) << 512 << Jan12th2005 + 36001;
      QTest::newRow(qPrintable("blank-separated minutes " + mm))
        << "T  S47 " + mm + ".2500 E008 " + mm + ".7500 12-JAN-05 10:00:01   512" << -units(47, m.value + 0.25)
        << units(8, m.value + 0.75) << 512 << Jan12th2005 + 36001;
    }
  }

  void lines()
  {
    QFETCH(QByteArray, text);
    QFETCH(int, latitude);
    QFETCH(int, longitude);
    QFETCH(int, altitude);
    QFETCH(int, time);
    // The header line in front must be passed over without giving a fix.
    const QList<FlightPoint> fixes = read("H  header\n" + text + "\n");
    QCOMPARE(fixes.size(), 1);
    const FlightPoint &p = fixes.at(0);
    QCOMPARE(p.position.lat(), latitude);
    QCOMPARE(p.position.lon(), longitude);
    QCOMPARE(p.mapPosition, globalMapMatrix->wgsToMap(p.position));
    QCOMPARE(p.pressureAltitude, altitude);
    // The line has one altitude, and it is expected in both altitude fields. The noise has no
    // column at all and reads -1.
    QCOMPARE(p.gnssAltitude, altitude);
    QCOMPARE(p.engineNoise, -1);
    QCOMPARE(p.time, time);
  }

  void linesWithoutAFix()
  {
    // In the first line the degrees of both coordinates are zero, and it gives no fix although the
    // minutes are not zero. The second does not start with T, and the third has nothing after it.
    QCOMPARE(read("T  N00 12.0000 W000 30.0000 12-JAN-05 10:00:01   512\n"
                  "W  N47 30.5000 E011 22.1234 12-JAN-05 10:00:01   512\n"
                  "T\n")
               .size(),
             0);
  }

  void eachLineKeepsItsDate()
  {
    // The clock jumps back over midnight, so the difference of 2 s comes out right just if the
    // second line uses its own date.
    const QList<FlightPoint> fixes = read("T  N47 30.0000 E011 22.0000 12-JAN-05 23:59:59   512\n"
                                          "T  N47 30.0000 E011 22.0000 13-JAN-05 00:00:01   512\n");
    QCOMPARE(fixes.size(), 2);
    QCOMPARE(fixes.at(1).time - fixes.at(0).time, 2);
  }

  // The same points written in both layouts load to the same positions.
  void bothLayoutsGiveTheSamePositions()
  {
    // The last point has zero degrees south, where the sign cannot be carried by the number of
    // degrees and has to come from the letter.
    const QByteArray gardown = "T  N30 03.7310 W091 36.6210 25-MAY-02 17:06:21     1\n"
                               "T  N30 09.0010 W091 10.9990 25-MAY-02 17:06:25    12\n"
                               "T  S47 30.5000 E000 59.5000 25-MAY-02 17:06:29   512\n"
                               "T  S00 00.1000 E179 00.0000 25-MAY-02 17:06:33   512\n";
    const QByteArray pcx5 = "T  N3003.73100 W09136.62100 25-MAY-02 17:06:21 1\n"
                            "T  N3009.00100 W09110.99900 25-MAY-02 17:06:25 12\n"
                            "T  S4730.50000 E00059.50000 25-MAY-02 17:06:29 512\n"
                            "T  S0000.10000 E17900.00000 25-MAY-02 17:06:33 512\n";
    const QList<FlightPoint> a = read(gardown);
    const QList<FlightPoint> b = read(pcx5);
    QCOMPARE(a.size(), 4);
    QCOMPARE(b.size(), a.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
      QCOMPARE(b.at(i).position, a.at(i).position);
      QCOMPARE(b.at(i).time, a.at(i).time);
      QCOMPARE(b.at(i).pressureAltitude, a.at(i).pressureAltitude);
    }
    // Comparing the layouts with each other would miss an error common to both, so one point is
    // also held against a known position.
    QCOMPARE(a.at(0).position, WGSPoint(units(30, 3.731), -units(91, 36.621)));
  }

  // A track line whose position, date or time does not read gives no fix
  // and a warning, not a fix with values of the line before.
  void cutLinesGiveNoFix_data()
  {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("cut after the latitude degrees") << QByteArray("T  N47");
    QTest::newRow("cut in the longitude") << QByteArray("T  N47 30.0000 E01");
    QTest::newRow("cut before the date") << QByteArray("T  N47 00.0000 E010 00.0000");
    QTest::newRow("cut in the time") << QByteArray("T  N47 30.0000 E011 22.0000 13-JAN-05 10:0");
    QTest::newRow("time broken") << QByteArray("T  N47 30.0000 E011 22.0000 13-JAN-05 xx:yy:zz   515");
    QTest::newRow("month broken") << QByteArray("T  N47 30.0000 E011 22.0000 13-XYZ-05 10:00:00   515");
    QTest::newRow("hemisphere broken") << QByteArray("T  X47 30.0000 E011 22.0000 13-JAN-05 10:00:00   515");
    // Minutes run up to just below 60, so 4760 is rejected and not carried over to 48 degrees.
    QTest::newRow("minutes 60") << QByteArray("T  N4760.00000 E01122.00000 13-JAN-05 10:00:00   515");
    QTest::newRow("PCX5 cut in the minutes") << QByteArray("T  N4730");
  }

  void cutLinesGiveNoFix()
  {
    QFETCH(QByteArray, line);
    int warnings = 0;
    // The complete line in front provides values that a reader could wrongly reuse for the broken
    // one. One fix and one warning mean that the good line survived and the broken one was
    // reported once.
    const QList<FlightPoint> fixes =
      read("T  N30 03.7310 W091 36.6210 12-JAN-05 10:00:00   100\n" + line + "\n", &warnings);
    QCOMPARE(fixes.size(), 1);
    QCOMPARE(warnings, 1);
  }

private:
  // Set by initTestCase() and released by cleanupTestCase(), so it is null outside the run of the
  // tests.
  std::unique_ptr<MapFixture> map;
};

TEVRA_TEST_GUILESS_MAIN(TestGarminTrackReader)
#include "tst_garmintrackreader.moc"
