/*
 * Checks the distance, angle, tile, time and text functions for the map against expected values.
 * Where a slot has a partner ending in _data, the partner fills a table and the slot runs once for
 * each row. Integer coordinates have 600000 units to a degree, positive north and east, while
 * trueCourse() and destinationPoint() take radians with west positive. A slot named like the
 * function it tests hides it inside the class, hence the leading :: in many calls. Just the last
 * test needs shared state: it points globalMapMatrix at a matrix it owns and destroys that matrix
 * again.
 */
#include "elements/waypoint.h"
#include "records/flightpoint.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "testenv.h"

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {
constexpr double pi = std::numbers::pi;

FlightPoint fixAt(int lat, int lon)
{
  FlightPoint fix;
  fix.position.setPos(lat, lon);
  return fix;
}
} // namespace

class TestMapCalc : public QObject
{
  Q_OBJECT

private slots:
  void greatCircle_data()
  {
    QTest::addColumn<int>("lat1");
    QTest::addColumn<int>("lon1");
    QTest::addColumn<int>("lat2");
    QTest::addColumn<int>("lon2");
    QTest::addColumn<double>("km");
    QTest::newRow("same point") << 29125200 << 5364500 << 29125200 << 5364500 << 0.0;
    QTest::newRow("one degree on the equator") << 0 << 0 << 0 << 600000 << 6371.0 * pi / 180.0;
    QTest::newRow("one degree of latitude") << 29125200 << 5364500 << 29725200 << 5364500
                                            << 6371.0 * pi / 180.0;
    QTest::newRow("pole to pole") << 54000000 << 0 << -54000000 << 0 << 6371.0 * pi;
    QTest::newRow("antipodes") << 0 << -108000000 << 0 << 0 << 6371.0 * pi;
    // 60 degrees of longitude at 60 N: cos(c) = sin^2(60) + cos^2(60) cos(60).
    QTest::newRow("60 N") << 36000000 << 0 << 36000000 << 36000000
                          << 6371.0 * std::acos(0.75 + 0.25 * 0.5);
  }

  void greatCircle()
  {
    QFETCH(int, lat1);
    QFETCH(int, lon1);
    QFETCH(int, lat2);
    QFETCH(int, lon2);
    QFETCH(double, km);
    // 1e-6 km is a millimetre. The swapped call shows that the order of the points does not
    // matter.
    QVERIFY(std::fabs(haversineDistance(lat1, lon1, lat2, lon2) - km) < 1e-6);
    QVERIFY(std::fabs(haversineDistance(lat2, lon2, lat1, lon1) - km) < 1e-6);

    const WGSPoint p1(lat1, lon1), p2(lat2, lon2);
    Waypoint wp1, wp2;
    wp1.position = p1;
    wp2.position = p2;
    const FlightPoint f1 = fixAt(lat1, lon1), f2 = fixAt(lat2, lon2);
    const double expected = haversineDistance(lat1, lon1, lat2, lon2);
    QCOMPARE(distance(&p1, &p2), expected);
    QCOMPARE(distance(&wp1, &wp2), expected);
    QCOMPARE(distance(&wp1, &f2), expected);
    QCOMPARE(distance(&f1, &f2), expected);
  }

  void approximations()
  {
    // Over 20 km the three formulas agree to metres.
    const double h = haversineDistance(29125200, 5364500, 29200000, 5500000);
    QVERIFY(std::fabs(cosineLawDistance(29125200, 5364500, 29200000, 5500000) - h) < 0.001);
    QVERIFY(std::fabs(flatDistance(29125200, 5364500, 29200000, 5500000) - h) < 0.005);
    QCOMPARE(flatDistance(0, 0, 0, 600000), 6371.0 * pi / 180.0);
  }

  void bearing_data()
  {
    QTest::addColumn<int>("lat2");
    QTest::addColumn<int>("lon2");
    QTest::addColumn<double>("expected");
    QTest::newRow("itself") << 29125200 << 5364500 << 0.0;
    QTest::newRow("north") << 29225200 << 5364500 << 0.0;
    QTest::newRow("east") << 29125200 << 5464500 << pi / 2;
    QTest::newRow("south") << 29025200 << 5364500 << pi;
    QTest::newRow("west") << 29125200 << 5264500 << 3 * pi / 2;
    // 0.1 degree north, 0.1 / cos(48.542) degree east.
    QTest::newRow("north-east") << 29185200 << 5455263 << pi / 4;
    QTest::newRow("south-west") << 29065200 << 5273737 << 5 * pi / 4;
  }

  void bearing()
  {
    QFETCH(int, lat2);
    QFETCH(int, lon2);
    QFETCH(double, expected);
    const float b = computeBearing(fixAt(29125200, 5364500), fixAt(lat2, lon2));
    QVERIFY2(std::fabs(b - expected) < 3e-3, qPrintable(QString::number(b)));
  }

  void speedAndVario_data()
  {
    QTest::addColumn<int>("distanceStep");
    QTest::addColumn<int>("heightStep");
    QTest::addColumn<int>("timeStep");
    QTest::addColumn<float>("speed");
    QTest::addColumn<double>("vario");
    // 100 m in 4 s are 25 m/s, times 3.6 that is 90 km/h; 6 m of climb in 4 s are 1.5 m/s.
    QTest::newRow("4 s") << 100 << 6 << 4 << 90.0f << 1.5;
    QTest::newRow("sinking") << 50 << -3 << 2 << 90.0f << -1.5;
    // A time step of 0 would divide by zero and a negative one would turn the speed negative; both
    // functions return 0 for either.
    QTest::newRow("no time step") << 100 << 6 << 0 << 0.0f << 0.0;
    QTest::newRow("negative time step") << 100 << 6 << -1 << 0.0f << 0.0;
  }

  void speedAndVario()
  {
    QFETCH(int, distanceStep);
    QFETCH(int, heightStep);
    QFETCH(int, timeStep);
    QFETCH(float, speed);
    QFETCH(double, vario);
    FlightPoint fix;
    fix.distanceStep = distanceStep;
    fix.heightStep = heightStep;
    fix.timeStep = timeStep;
    QCOMPARE(computeSpeed(fix), speed);
    QCOMPARE(computeVario(fix), vario);
  }

  void angles()
  {
    // The arguments are x, then y. An x as small as 0.0005 counts as 0: the exact angle would be 3
    // pi / 2 + 0.00017, which QCOMPARE would tell apart.
    QCOMPARE(polarAngle(0.0005, -3.0), 3 * pi / 2);
    QCOMPARE(polarAngle(0.0, 2.0), pi / 2);
    QCOMPARE(polarAngle(-1.0, 0.0), pi);
    QCOMPARE(polarAngle(1.0, 1.0), pi / 4);
    QCOMPARE(polarAngle(1.0, -1.0), 7 * pi / 4);

    // The first pair is the target and the second the origin. In the third call the origin lies
    // one degree east of the target, hence 270; equal points give 0.
    QCOMPARE(courseDegrees(600000, 0, 0, 0), 0.0);
    QCOMPARE(courseDegrees(0, 600000, 0, 0), 90.0);
    QCOMPARE(courseDegrees(0, 0, 0, 600000), 270.0);
    QCOMPARE(courseDegrees(5, 5, 5, 5), 0.0);

    // The bisector lies on the shorter arc: 6.2 is the same direction as 6.2 - 2 pi = -0.0831853,
    // and its mean with 0.1 is 0.0084073. The plain mean, 3.15, would point the opposite way.
    QVERIFY(std::fabs(bisectorOfAngles(0.1, 6.2) - 0.0084073) < 1e-6);
    QCOMPARE(bisectorOfAngles(0.1, 1.1), 0.6);
    QCOMPARE(bisectorOfAngles(1.1, 0.1), 0.6);

    QCOMPARE(normalizeRadians(-pi / 2), 3 * pi / 2);
    QCOMPARE(normalizeRadians(5 * pi), pi);
    QCOMPARE(normalizeRadians(2 * pi), 0.0);
    QCOMPARE(normalizeDegrees(-90), 270);
    QCOMPARE(normalizeDegrees(720), 0);
    // The signed turn from the first angle to the second by the shorter way. An exact half turn
    // comes out as +180.
    QCOMPARE(degreesDifference(350, 10), 20);
    QCOMPARE(degreesDifference(10, 350), -20);
    QCOMPARE(degreesDifference(0, 180), 180);
    QVERIFY(std::fabs(radiansDifference(6.0, 0.2) - (0.2 + 2 * pi - 6.0)) < 1e-12);
    QVERIFY(std::fabs(radiansDifference(0.2, 6.0) + (0.2 + 2 * pi - 6.0)) < 1e-12);
  }

  void angleFromSides_data()
  {
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("small equilateral") << 10.0 << 10.0 << 10.0 << pi / 3 << 1e-5;
    QTest::newRow("right angle 3-4-5") << 3.0 << 4.0 << 5.0 << pi / 2 << 1e-5;
    // Near a straight angle the cosine hardly changes: an error of 5e-7 in it already moves the
    // angle by 1e-3, hence the wider tolerance.
    QTest::newRow("straight line") << 3.0 << 4.0 << 7.0 << pi << 1e-3;
    // A side of 0 or of half the circumference has a sine of (nearly) 0, by which the spherical
    // law of cosines divides. These rows expect exactly 0 instead of a NaN.
    QTest::newRow("first side 0") << 0.0 << 4.0 << 4.0 << 0.0 << 0.0;
    QTest::newRow("second side 0") << 4.0 << 0.0 << 4.0 << 0.0 << 0.0;
    QTest::newRow("all 0") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("half circumference") << 6371.0 * pi << 5.0 << 5.0 << 0.0 << 0.0;
  }

  void angleFromSides()
  {
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    const double angle = ::angleFromSides(a, b, c);
    QVERIFY(std::isfinite(angle));
    QVERIFY2(std::fabs(angle - expected) <= tolerance, qPrintable(QString::number(angle)));
  }

  void courseAndDestination()
  {
    // Longitudes positive west: -0.01 rad lies east of 0.
    QCOMPARE(trueCourse(0.0, 0.0, 0.0, -0.01), 3 * pi / 2);
    // The second point lies north of the first and the course is south, so it runs from the second
    // point to the first. The call above agrees: seen from the east, the course is west.
    QCOMPARE(trueCourse(0.0, 0.0, 0.01, 0.0), pi);

    const double oneDegree = 6371.0 * pi / 180.0;
    WGSPoint p = destinationPoint(0.0, 0.0, 0.0, oneDegree);
    QVERIFY(std::abs(p.lat() - 600000) <= 1);
    QCOMPARE(p.lon(), 0);
    // From 1 degree east (west-positive -1 degree) one degree further east.
    p = destinationPoint(0.0, -unitsToRadians(600000), pi / 2, oneDegree);
    QCOMPARE(p.lat(), 0);
    // The argument is west positive but the returned point is east positive, so the result reads
    // +2 degrees, 1200000 units.
    QVERIFY(std::abs(p.lon() - 1200000) <= 1);

    QCOMPARE(unitsToRadians(108000000), pi);
    QCOMPARE(radiansToUnits(pi / 2), 54000000.0);
    QCOMPARE(radiansToUnits(-1e-7), -3.0);
  }

  void tileRect_data()
  {
    QTest::addColumn<int>("tile");
    QTest::addColumn<QRect>("expected");
    // Tiles are 2 by 2 degrees, 180 to a row, numbered eastwards from 180 W and row by row
    // southwards from 90 N. Tile 3694 is 20 * 180 + 94, so its top is at 90 - 40 = 50 degrees and
    // its left edge at -180 + 188 = 8.
    QTest::newRow("first") << 0 << QRect(QPoint(-108000000, 54000000), QPoint(-106800001, 52799999));
    QTest::newRow("last") << 16199 << QRect(QPoint(106800000, -52800000), QPoint(107999999, -54000001));
    QTest::newRow("48N 8E") << 3694 << QRect(QPoint(4800000, 30000000), QPoint(5999999, 28799999));
  }

  void tileRect()
  {
    QFETCH(int, tile);
    QFETCH(QRect, expected);
    const QRect rect = ::tileRect(static_cast<unsigned short>(tile));
    QCOMPARE(rect, expected);
    QCOMPARE(rect.width(), 1200000);
    // The top holds the northern and so the larger latitude, which makes the height negative. Code
    // that needs an ordinary rectangle has to call normalized(), as tileNumber() below does.
    QCOMPARE(rect.height(), -1200000);
  }

  void tileRectOutOfRange_data()
  {
    QTest::addColumn<int>("tile");
    QTest::newRow("16200") << 16200;
    QTest::newRow("16201") << 16201;
    QTest::newRow("65535") << 65535;
  }

  void tileRectOutOfRange()
  {
    QFETCH(int, tile);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Tile %1 is out of range").arg(tile)));
    QCOMPARE(::tileRect(static_cast<unsigned short>(tile)), QRect(QPoint(0, 0), QPoint(-1, -1)));
  }

  void tileNumber()
  {
    const double positions[][2] = {{48.542, 8.9408}, {-33.9, 18.4}, {89.9, -179.9},
                                   {-89.9, 179.9}, {0.0, 0.0}, {-0.5, -0.5}, {2.0, 2.0},
                                   {-2.0, -2.0}, {89.99999, 0.0}};
    for (const auto &pos : positions) {
      const int tile = ::tileNumber(pos[0], pos[1]);
      QVERIFY(tile >= 0 && tile < 16200);
      const QRect rect = ::tileRect(static_cast<unsigned short>(tile)).normalized();
      QVERIFY2(rect.contains(int(pos[1] * 600000), int(pos[0] * 600000)),
               qPrintable(QStringLiteral("%1 %2 -> %3").arg(pos[0]).arg(pos[1]).arg(tile)));
    }
    // The south pole belongs to the last row, which starts at 89 * 180 = 16020, not to a row 90.
    // The column is (10 + 180) / 2 = 95.
    QCOMPARE(::tileNumber(-90.0, 10.0), 16020 + 95);
    // 10 N is the south edge of the band from 10 to 12 degrees.
    QCOMPARE(::tileNumber(10.0, 180.0), 39 * 180 + 179);
    // Just south of that edge the next row begins: (90 - 9.9) / 2 = 40.05. Longitude 180 falls
    // into the last column, 179, in both calls.
    QCOMPARE(::tileNumber(9.9, 180.0), 40 * 180 + 179);
  }

  void areaAroundPoint()
  {
    // 1 km at the equator: 1000 / 1852 * 10000 units each way.
    const QRect area = ::areaAroundPoint(0, 0, 1.0);
    QCOMPARE(area, QRect(QPoint(-8476, -8476), QPoint(8475, 8475)));

    // At a pole the width has no bound: the corners stop at the int range.
    const QRect pole = ::areaAroundPoint(54000000, -5364500, 10.0);
    // Here x is latitude and y longitude, the other way round from tileRect(). Left and right are
    // therefore the latitude limits, and the unbounded width shows in top and bottom. The 1 is
    // taken off because right() of a QRect is left plus width less one.
    QCOMPARE(pole.left(), 54000000 - 84759);
    QCOMPARE(pole.right(), 54000000 + 84759 - 1);
    QCOMPARE(pole.top(), std::numeric_limits<int>::min());
    QCOMPARE(pole.bottom(), std::numeric_limits<int>::max());
    // With this radius the latitude limits leave the int range as well; they have to stop at its
    // ends, as a plain conversion would be undefined.
    const QRect south = ::areaAroundPoint(-54000000, 108000000, 1e12);
    QCOMPARE(south.left(), std::numeric_limits<int>::min());
    QCOMPARE(south.bottom(), std::numeric_limits<int>::max());
  }

  void formatTime_data()
  {
    QTest::addColumn<qint64>("time");
    QTest::addColumn<bool>("zeroPad");
    QTest::addColumn<bool>("withSeconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero padded with seconds") << qint64(3725) << true << true << "01:02:05";
    QTest::newRow("blank padded with seconds") << qint64(3725) << false << true << " 1: 2: 5";
    QTest::newRow("zero padded") << qint64(3725) << true << false << "01:02";
    QTest::newRow("blank padded") << qint64(3725) << false << false << " 1: 2";
    QTest::newRow("next day") << qint64(86400 + 13 * 3600 + 59 * 60 + 59) << true << true << "13:59:59";
    // One minute before the epoch is 23:59 of the day before. A plain remainder of the negative
    // time would give negative fields.
    QTest::newRow("before 1970") << qint64(-60) << true << true << "23:59:00";
  }

  void formatTime()
  {
    QFETCH(qint64, time);
    QFETCH(bool, zeroPad);
    QFETCH(bool, withSeconds);
    QFETCH(QString, expected);
    QCOMPARE(::formatTime(std::time_t(time), zeroPad, withSeconds), expected);
  }

  void formatDuration()
  {
    // The flags are: pad the hours with zeros, show seconds, and pad minutes and seconds with
    // zeros even after blank-padded hours. 3725 s are 1 h 2 min 5 s.
    QCOMPARE(::formatDuration(3725, false, true, true), QStringLiteral(" 1:02:05"));
    QCOMPARE(::formatDuration(3725, false, false, true), QStringLiteral(" 1:02"));
    QCOMPARE(::formatDuration(3725, true, true, false), QStringLiteral("01:02:05"));
    QCOMPARE(::formatDuration(3725, false, true, false), QStringLiteral(" 1: 2: 5"));
    // Unlike formatTime(), hours do not wrap at 24 and may take more than two digits.
    QCOMPARE(::formatDuration(360000 + 61, false, true, true), QStringLiteral("100:01:01"));
  }

  void dateToTime_data()
  {
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expectedMonth");
    QTest::newRow("number") << 5 << QString() << 5;
    QTest::newRow("may") << 1 << "may" << 5;
    QTest::newRow("MAY") << 1 << "MAY" << 5;
    QTest::newRow("May") << 12 << "May" << 5;
    QTest::newRow("Dec") << 1 << "dec" << 12;
    // A name takes precedence over the number, so an unknown one gives January and not month 7.
    QTest::newRow("not a month") << 7 << "Mai" << 1;
  }

  void dateToTime()
  {
    QFETCH(int, month);
    QFETCH(QString, name);
    QFETCH(int, expectedMonth);
    const QByteArray latin = name.toLatin1();
    // The byte array is a named variable because the pointer into it must stay valid during the
    // call. The null pointer is passed explicitly to select the month number.
    const std::time_t t = ::dateToTime(2014, month, 30, name.isNull() ? nullptr : latin.constData());
    const QDateTime expected(QDate(2014, expectedMonth, 30), QTime(0, 0), Qt::UTC);
    QCOMPARE(qint64(t), expected.toSecsSinceEpoch());
  }

  // A fix's time (midnight of the date plus the recorded time of day) reads
  // back as recorded, whatever the local zone; 30 March 2014 is a day of a
  // daylight-saving change in Europe.
  void timeOfDayRoundTrip()
  {
    QCOMPARE(qint64(::dateToTime(1970, 1, 1, nullptr)), qint64(0));
    for (int day : {1, 29, 30, 31}) {
      const std::time_t midnight = ::dateToTime(2014, 3, day, "MAR");
      QCOMPARE(::formatTime(midnight + 10 * 3600 + 5 * 60 + 7, true, true), QStringLiteral("10:05:07"));
      // Clocks in central Europe skip 02:30 on 30 March 2014, so a conversion through local time
      // would shift this value.
      QCOMPARE(::formatTime(midnight + 2 * 3600 + 30 * 60, true, false), QStringLiteral("02:30"));
    }
    // Out-of-range days and months carry over.
    QCOMPARE(qint64(::dateToTime(2014, 13, 1, nullptr)), qint64(::dateToTime(2015, 1, 1, nullptr)));
    QCOMPARE(qint64(::dateToTime(2014, 3, 0, nullptr)), qint64(::dateToTime(2014, 2, 28, nullptr)));
  }

  void formatPosition()
  {
    const QString deg(QChar(0x00B0));
    QCOMPARE(::formatPosition(29125200, true), "48" + deg + " 32' 31\" N");
    QCOMPARE(::formatPosition(-5364500, false), "008" + deg + " 56' 27\" W");
    // The sign alone picks the letter, so one unit south of the equator reads S although the
    // digits are zero.
    QCOMPARE(::formatPosition(-1, true), "00" + deg + " 00' 00\" S");
    // Seconds are truncated: 59.994 s gives 59.
    QCOMPARE(::formatPosition(9999, false), "000" + deg + " 00' 59\" E");
  }

  void screenBearing()
  {
    auto matrix = std::make_unique<MapMatrix>();
    globalMapMatrix = matrix.get();
    matrix->slotInitMatrix();
    matrix->createMatrix(QSize(800, 600));
    const int lat = 29125200, lon = 5364500;
    // At 200 m per pixel the targets lie about 55 pixels away, where one pixel of rounding turns
    // the bearing by about 0.018 rad.
    QVERIFY(std::fabs(mapBearing(lat, lon, lat + 60000, lon) - 0.0f) < 0.02);
    QVERIFY(std::fabs(mapBearing(lat, lon, lat, lon + 90000) - pi / 2) < 0.02);
    QVERIFY(std::fabs(mapBearing(lat, lon, lat - 60000, lon) - pi) < 0.02);
    QVERIFY(std::fabs(mapBearing(lat, lon, lat, lon - 90000) - 3 * pi / 2) < 0.02);
    QVERIFY(std::fabs(bisectorOfBearings(lat, lon, lat + 60000, lon, lat, lon + 90000) - pi / 4) < 0.03);
    // Destroying the matrix has to clear the global pointer; mapBearing() then warns and returns 0
    // instead of following a dangling pointer.
    matrix.reset();
    QVERIFY(globalMapMatrix == nullptr);
    QTest::ignoreMessage(QtWarningMsg, "mapBearing(): no map matrix");
    QCOMPARE(mapBearing(lat, lon, lat + 60000, lon), 0.0f);
  }
};

TEVRA_TEST_GUILESS_MAIN(TestMapCalc)
#include "tst_mapcalc.moc"
