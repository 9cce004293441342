/*
 * Checks how positions are written as text, read back and moved. Coordinates are integers of
 * 1/600000 degree, so a minute is 10000 units and a second 166.67. positionText() writes one of
 * three formats, chosen by the static coordinateFormat, and degreeToNum() recognises the format
 * from the text alone; roundTrip() ties the two together. The seconds format is also compared with
 * a plain QString::arg version, and the rest covers offsets and destinations on the sphere.
 */
#include "geo/wgspoint.h"
#include "testenv.h"

#include <QRandomGenerator>

#include <cstdlib>

namespace {
const QString deg(QChar(0x00B0));

// The degrees, minutes and seconds text as QString::arg writes it.
QString plainSecondsText(int value, bool isLatitude)
{
  int degrees, minutes, seconds;
  // Both texts rest on this split, so comparing them checks just the writing; splitDegMinSec()
  // below checks the numbers. The fields carry the sign, hence std::abs, and the hemisphere is
  // taken from value because all three fields can be 0 for a negative one.
  WGSPoint::splitDegMinSec(value, degrees, minutes, seconds);
  return QStringLiteral("%1%2 ").arg(std::abs(degrees), isLatitude ? 2 : 3, 10, QLatin1Char('0')).arg(deg) +
         QStringLiteral("%1'").arg(std::abs(minutes), 2, 10, QLatin1Char('0')) +
         QStringLiteral(" %1\"").arg(std::abs(seconds), 2, 10, QLatin1Char('0')) +
         (isLatitude ? (value < 0 ? QStringLiteral(" S") : QStringLiteral(" N"))
                     : (value < 0 ? QStringLiteral(" W") : QStringLiteral(" E")));
}
}

class TestWGSPoint : public QObject
{
  Q_OBJECT

private slots:
  void cleanup() { WGSPoint::coordinateFormat = DegreesMinutesSeconds; }

  void positionText_data()
  {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("isLatitude");
    QTest::addColumn<QString>("expected");

    // 29125200 / 600000 = 48.542 degrees; 0.542 * 60 = 32.52 minutes; 0.52 * 60 = 31.2 seconds,
    // shown as 31.
    QTest::newRow("dms lat") << 0 << 29125200 << true << "48" + deg + " 32' 31\" N";
    QTest::newRow("dms lon") << 0 << 5364500 << false << "008" + deg + " 56' 27\" E";
    QTest::newRow("ddm lat") << 1 << 29125200 << true << "48" + deg + " 32.520' N";
    QTest::newRow("ddm lon") << 1 << 5364500 << false << "008" + deg + " 56.450' E";
    QTest::newRow("dd lat") << 2 << 29125200 << true << "48.54200" + deg + " N";
    QTest::newRow("dd lon") << 2 << 5364500 << false << "008.94083" + deg + " E";

    QTest::newRow("dms zero lat") << 0 << 0 << true << "00" + deg + " 00' 00\" N";
    QTest::newRow("dms zero lon") << 0 << 0 << false << "000" + deg + " 00' 00\" E";
    // The sign survives even if each field is 0: -1 is S, while 0 counts as N or E.
    QTest::newRow("dms minus one unit") << 0 << -1 << true << "00" + deg + " 00' 00\" S";
    // 599999 is 59' 59.994". Rounding would show 60 seconds, so they stop at 59 and nothing is
    // carried.
    QTest::newRow("dms seconds clamped") << 0 << 599999 << true << "00" + deg + " 59' 59\" N";
    // Unlike the seconds format this one carries: 59.9999 minutes round to 60.000, which becomes
    // the next full degree.
    QTest::newRow("ddm 60 minutes carry") << 1 << 599999 << true << "01" + deg + " 00.000' N";
    QTest::newRow("ddm 60 minutes carry west") << 1 << -107999999 << false
                                               << "180" + deg + " 00.000' W";
    // 9.9999 minutes round to 10.000. The leading zero has to follow from the rounded number, or
    // the text would be 010.000.
    QTest::newRow("ddm minutes round to 10") << 1 << 99999 << true << "00" + deg + " 10.000' N";
    QTest::newRow("dd 120.5 W") << 2 << -72300000 << false << "120.50000" + deg + " W";
    QTest::newRow("dd 7.5 W") << 2 << -4500000 << false << "007.50000" + deg + " W";
    QTest::newRow("dd 45 S") << 2 << -27000000 << true << "45.00000" + deg + " S";
    // 9.9999983 degrees round to 10.00000, so here too the padding depends on the rounded value:
    // none for a latitude, one zero for a longitude.
    QTest::newRow("dd rounds to 10 lat") << 2 << 5999999 << true << "10.00000" + deg + " N";
    QTest::newRow("dd rounds to 100 lon") << 2 << 59999999 << false << "100.00000" + deg + " E";
    QTest::newRow("dd rounds to 10 lon") << 2 << 5999999 << false << "010.00000" + deg + " E";
    // An unknown format writes no number, just the hemisphere.
    QTest::newRow("unknown format") << 7 << -29125200 << true << " S";
  }

  void positionText()
  {
    QFETCH(int, format);
    QFETCH(int, value);
    QFETCH(bool, isLatitude);
    QFETCH(QString, expected);
    WGSPoint::coordinateFormat = format;
    QCOMPARE(WGSPoint::positionText(value, isLatitude), expected);
  }

  void splitDegMinSec_data()
  {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::newRow("worked example") << 29125200 << 48 << 32 << 31;
    // A second is 10000 / 60 units, so 750 units are exactly 4.5 s. Halves go to the even
    // neighbour: 4.5 to 4 and 1.5 to 2.
    QTest::newRow("4.5 s to even") << 750 << 0 << 0 << 4;
    QTest::newRow("1.5 s to even") << 250 << 0 << 0 << 2;
    QTest::newRow("-4.5 s to even") << -750 << 0 << 0 << -4;
    QTest::newRow("59.994 s clamped") << 9999 << 0 << 0 << 59;
    // Each field has the sign of the value, and the clamp works on both sides of 0.
    QTest::newRow("negative clamped") << -599999 << 0 << -59 << -59;
  }

  void splitDegMinSec()
  {
    QFETCH(int, value);
    QFETCH(int, degrees);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    int d, m, s;
    WGSPoint::splitDegMinSec(value, d, m, s);
    QCOMPARE(d, degrees);
    QCOMPARE(m, minutes);
    QCOMPARE(s, seconds);
  }

  void degreeToNum_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("ok");

    // A bare integer is taken as units, not as degrees.
    QTest::newRow("negative integer") << "-123" << -123 << true;
    QTest::newRow("integer") << "123" << 123 << true;
    // 48 * 600000 + 32 * 10000 + 31 * 166.67 = 29125166.7, rounded to 29125167. The 0.2 s lost in
    // writing make the 33 units to 29125200.
    QTest::newRow("dms") << "48" + deg + " 32' 31\" N" << 29125167 << true;
    QTest::newRow("dms blanks before seconds") << "48" + deg + " 32'  31\" N" << 29125167 << true;
    QTest::newRow("ddm") << "48" + deg + " 32.520' N" << 29125200 << true;
    QTest::newRow("ddm lower-case s") << "48" + deg + " 32.520' s" << -29125200 << true;
    QTest::newRow("dd south") << "48.54200" + deg + " S" << -29125200 << true;
    QTest::newRow("dd one digit") << "8.94083" + deg + " E" << 5364498 << true;
    // 150 degrees are read even with N, 200 are not.
    QTest::newRow("dms 150 degrees") << "150" + deg + " 00' 00\" N" << 90000000 << true;
    QTest::newRow("dms 200 degrees") << "200" + deg + " 00' 00\" N" << 0 << false;
    QTest::newRow("ddm 60 minutes") << "00" + deg + " 60.000' N" << 0 << false;
    QTest::newRow("no hemisphere") << "48" + deg + " 32.520'" << 0 << false;
    QTest::newRow("empty") << QString() << 0 << false;
    QTest::newRow("garbage") << "north" << 0 << false;
    // The wildcard lets a comma through, but the number cannot be read.
    QTest::newRow("comma") << "48,54200" + deg + " N" << 0 << false;
    // A comma before three digits is no group separator either: the minutes
    // count 0, the degrees stay.
    QTest::newRow("ddm comma") << "48" + deg + " 32,520' N" << 28800000 << false;
    QTest::newRow("dd comma three decimals") << "8,940" + deg + " E" << 0 << false;
  }

  void degreeToNum()
  {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(bool, ok);
    // Texts with a comma get past the pattern and fail later at the number, without this warning.
    // Expecting it there would fail the test. In the ddm row the degrees are even returned, so a
    // caller has to go by the flag and not by a result of 0.
    const bool patternFails = !ok && !text.contains(QLatin1Char(','));
    if (patternFails)
      QTest::ignoreMessage(QtWarningMsg,
                           QRegularExpression(QStringLiteral("degreeToNum\\(\\): Wrong input format")));
    // Starting from the opposite value shows that the function sets the flag in either case.
    bool read = !ok;
    // The leading :: is needed because this slot has the same name and hides the free function.
    QCOMPARE(::degreeToNum(text, &read), expected);
    QCOMPARE(read, ok);
    if (ok)
      QCOMPARE(::degreeToNum(text), expected);
  }

  // The seconds format written digit by digit is the text of QString::arg,
  // for generated values and the edges of every field.
  void secondsTextIsThePlainText()
  {
    WGSPoint::coordinateFormat = DegreesMinutesSeconds;
    // The last two values give 3579 degrees, more digits than the padded width, and must not be
    // cut off.
    QList<int> values{0, 1, -1, 9999, -9999, 599999, -599999, 5999999, 6000000, -6000000, 59999999, 60000000,
                      107999999, -107999999, 108000000, -108000000, 2147483647, -2147483647};
    // The fixed seed repeats the same values in each run, so a failure can be reproduced.
    QRandomGenerator random(11);
    // bounded() excludes its limit, so 216000001 gives 0 to 216000000 and, after the shift, -180
    // to 180 degrees inclusive.
    for (int i = 0; i < 20000; ++i)
      values << int(random.bounded(216000001)) - 108000000;
    for (int value : std::as_const(values))
      for (bool isLatitude : {true, false})
        QCOMPARE(WGSPoint::positionText(value, isLatitude), plainSecondsText(value, isLatitude));
  }

  // Every text positionText writes reads back within the rounding of its format.
  void roundTrip_data()
  {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("value");
    // Half of the last decimal is the limit: 0.001 minute is 10 units, so 5; 0.00001 degree is 6
    // units, so 3. The seconds format may lose almost a whole second through the clamp, 166 units
    // for 599999, and is allowed two.
    const int formats[3][2] = {{0, 334}, {1, 5}, {2, 3}};
    const int values[] = {0, 1, -1, 29125200, 5364500, -29125200, 599999, -599999, 99999,
                          5999999, -5999999, 59999999, 53999999, -53999999, 54000000,
                          107999999, -107999999, 108000000, 4500750, 12345678};
    for (const auto &f : formats)
      for (int v : values)
        QTest::addRow("format %d value %d", f[0], v) << f[0] << f[1] << v;
  }

  void roundTrip()
  {
    QFETCH(int, format);
    QFETCH(int, tolerance);
    QFETCH(int, value);
    WGSPoint::coordinateFormat = format;
    for (bool isLatitude : {true, false}) {
      // Latitudes end at 90 degrees, so larger values are tried as longitudes only.
      if (isLatitude && std::abs(value) > 54000000)
        continue;
      const QString text = WGSPoint::positionText(value, isLatitude);
      bool ok = false;
      const int back = ::degreeToNum(text, &ok);
      QVERIFY2(ok, qPrintable(text));
      QVERIFY2(std::abs(back - value) <= tolerance,
               qPrintable(QStringLiteral("%1 -> %2").arg(text).arg(back)));
    }
  }

  void moveByOffset_data()
  {
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");
    QTest::addColumn<int>("north");
    QTest::addColumn<int>("east");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("newLat");
    QTest::addColumn<int>("newLon");
    QTest::addColumn<double>("distance");
    // 1000 m = 1000 / 6371000 rad = 5396.2 units.
    QTest::newRow("north") << 0 << 0 << 1000 << 0 << true << 5396 << 0 << 1000.0;
    // The offsets form a 3-4-5 triangle, hence 5000 m. At the equator a metre east is as many
    // units as a metre north.
    QTest::newRow("south-east") << 0 << 0 << -3000 << 4000 << true << -16188 << 21584 << 5000.0;
    // 10000 m are 53959 units: 107990000 + 53959 = 108043959 is past 180 degrees, and less
    // 216000000 it is -107956041.
    QTest::newRow("wraps east to west") << 0 << 107990000 << 0 << 10000 << true << 0 << -107956041
                                        << 10000.0;
    // At a pole an eastward offset has no defined longitude, so the origin is refused although 90
    // degrees is a valid latitude. A failure sets the position to 0, 0 and the distance to -1.
    QTest::newRow("origin at pole") << 54000000 << 0 << 10 << 10 << false << 0 << 0 << -1.0;
    QTest::newRow("origin beyond 180") << 0 << 108000001 << 10 << 10 << false << 0 << 0 << -1.0;
    QTest::newRow("result beyond pole") << 53999000 << 0 << 100000 << 0 << false << 0 << 0 << -1.0;
  }

  void moveByOffset()
  {
    QFETCH(int, lat);
    QFETCH(int, lon);
    QFETCH(int, north);
    QFETCH(int, east);
    QFETCH(bool, result);
    QFETCH(int, newLat);
    QFETCH(int, newLon);
    QFETCH(double, distance);
    // 7, 7 is the result of no row, so outputs left unwritten would show, also on failure.
    WGSPoint position(7, 7);
    double dist = 0.0;
    QCOMPARE(WGSPoint::moveByOffset(WGSPoint(lat, lon), north, east, position, dist), result);
    QCOMPARE(position.lat(), newLat);
    QCOMPARE(position.lon(), newLon);
    QCOMPARE(dist, distance);
  }

  void destination()
  {
    WGSPoint position;
    // 111195 m is one degree on the 6371 km sphere.
    QVERIFY(WGSPoint::destination(111195, 90, WGSPoint(0, 0), position));
    QCOMPARE(position.lat(), 0);
    QVERIFY(std::abs(position.lon() - 600000) < 5);
    // The second argument is the course in degrees: 90 above went east, 180 goes south. Along a
    // meridian the longitude has to stay the same while the latitude falls by one degree, 600000
    // units.
    QVERIFY(WGSPoint::destination(111195, 180, WGSPoint(29125200, 5364500), position));
    QVERIFY(std::abs(position.lat() - (29125200 - 600000)) < 5);
    QCOMPARE(position.lon(), 5364500);
  }
};

TEVRA_TEST_GUILESS_MAIN(TestWGSPoint)
#include "tst_wgspoint.moc"
