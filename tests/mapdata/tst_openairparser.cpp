/*
 * Feeds OpenAir text to the parser and compares the airspaces it returns with expected names,
 * types, limits and outlines. Most tests hand text to parseText(), which runs a whole parse from
 * memory; others call the parser's steps directly to look at the arc centre, the direction or the
 * outline in progress. Circles and arcs are checked against spherical distance and bearing
 * functions written here, so the parser's own geometry is not its own yardstick. A parser keeps
 * its arc centre between files, so tests use a new one unless they are about that state. The map
 * matrix must exist before airspaces are compared in map coordinates.
 */
#include "elements/airspace.h"
#include "elements/airspacelimittype.h"
#include "elements/airspacewarningdistance.h"
#include "elements/altitudecollection.h"
#include "elements/basemapelement.h"
#include "elements/sortableairspacelist.h"
#include "geo/mapmatrix.h"
#include "mapdata/openairparser.h"
#include "testenv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <clocale>
#include <cmath>
#include <numbers>

namespace {

// Positions are whole units, 600000 to a degree and 10000 to a minute. A second is therefore
// 166.67 units, and the rows use seconds that come out whole: 30 seconds are 5000 units.
constexpr int deg = 600000;
constexpr int minute = 10000;

// Parses content as the OpenAir file name (in a folder without mapping
// files).
SortableAirspaceList parseText(OpenAirParser &parser, const QByteArray &content,
                               const QString &name = QStringLiteral("test.txt"))
{
  // QBuffer works on the array it is given and does not copy it, so the bytes need a variable of
  // their own that lives as long as the buffer.
  QByteArray bytes = content;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  SortableAirspaceList list;
  // The content comes from the buffer; the path tells the parser which file it is supposed to be
  // reading. The parser is the caller's, so what it remembers can be carried into a further call.
  parser.parse(buffer, TestEnv::home() + QLatin1Char('/') + name, list);
  return list;
}

// Uses a new parser each time, for tests in which nothing may carry over.
SortableAirspaceList parseText(const QByteArray &content)
{
  OpenAirParser parser;
  return parseText(parser, content);
}

constexpr double earthRadius = 6371000.0;
// Half a turn is 180 * 600000 = 108000000 units, so this factor turns units straight into radians.
constexpr double toRadians = std::numbers::pi / 108000000.0;

// Great-circle distance (m) and initial bearing (radians, [0, 2 pi)) between
// two positions in units, x latitude and y longitude.
double metersBetween(const QPoint &a, const QPoint &b)
{
  const double lat1 = a.x() * toRadians;
  const double lat2 = b.x() * toRadians;
  const double dLon = (b.y() - a.y()) * toRadians;
  // Cosine and sine of the angle between the points are both computed and go into atan2. The
  // cosine alone would be too coarse for the few kilometres measured here, because it barely
  // differs from 1 for small angles.
  const double c =
      std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(dLon);
  const double s = std::hypot(std::cos(lat2) * std::sin(dLon),
                              std::cos(lat1) * std::sin(lat2) -
                                  std::sin(lat1) * std::cos(lat2) * std::cos(dLon));
  return earthRadius * std::atan2(s, c);
}

// The first argument of atan2 is the eastward part and the second the northward part, so 0 is
// north and angles grow clockwise. Results below 0 lie west of north and are moved up by a full
// turn.
double bearingBetween(const QPoint &a, const QPoint &b)
{
  const double lat1 = a.x() * toRadians;
  const double lat2 = b.x() * toRadians;
  const double dLon = (b.y() - a.y()) * toRadians;
  const double t = std::atan2(std::sin(dLon) * std::cos(lat2),
                              std::cos(lat1) * std::sin(lat2) -
                                  std::sin(lat1) * std::cos(lat2) * std::cos(dLon));
  return t < 0 ? t + 2 * std::numbers::pi : t;
}

// Angle between two bearings, radians.
double angleBetween(double a, double b)
{
  // The remainder brings the difference into the range from -pi to pi, so bearings of 359 and 1
  // degrees are 2 degrees apart and not 358.
  return std::fabs(std::remainder(a - b, 2 * std::numbers::pi));
}

// How far (m) a point may miss the circle: half a unit of latitude and of
// longitude.
constexpr double roundingMeters = 0.14;

// Converts an expected outline from units to map coordinates, the form in which an airspace holds
// its outline. The points carry latitude in x and longitude in y.
QPolygon projected(const QPolygon &wgs)
{
  QPolygon result;
  for (const QPoint &p : wgs)
    result << globalMapMatrix->wgsToMap(p.x(), p.y());
  return result;
}

} // namespace

class TestOpenAirParser : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    // The run under LC_ALL=de_DE.UTF-8 (tst_openairparser.env) shows here
    // that the process has the German decimal comma.
    qInfo("numeric locale: %s", std::setlocale(LC_NUMERIC, nullptr));
    globalMapMatrix = new MapMatrix;
  }

  void cleanupTestCase() { delete globalMapMatrix; }

  // Expected values are given for the failing rows too. The two halves are judged separately: the
  // one that cannot be read becomes 0 while the other keeps its value, so a caller has to look at
  // the result and not at the point.
  void coordinate_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("latitude");
    QTest::addColumn<int>("longitude");

    // 30 minutes are 300000 units; 15 minutes 30 seconds are 155000 units.
    const int lat = 53 * deg + 30 * minute;
    const int lon = 10 * deg + 155000;
    QTest::newRow("d:m:s") << "53:30:00 N 010:15:30 E" << true << lat << lon;
    QTest::newRow("decimal degrees") << "53.5N 10.25E" << true << lat << 6150000;
    QTest::newRow("longitude first") << "010:15:30 E 53:30:00 N" << true << lat << lon;
    QTest::newRow("lower case") << "53:30:00 n 010:15:30 e" << true << lat << lon;
    QTest::newRow("decimal minutes") << "53:30.5 N 010:15.5 E" << true << lat + 5000 << lon;
    QTest::newRow("south west") << "53:30:00 S 010:15:30 W" << true << -lat << -lon;
    QTest::newRow("blanks in fields") << "53 : 30 : 00 N 010 : 15 : 30 E" << true << lat << lon;
    QTest::newRow("no blank before letter") << "53:30:00N 010:15:30E" << true << lat << lon;
    // Fractions of a second count: 30.6 seconds are 5100 units and 2.4 seconds are 400.
    QTest::newRow("decimal seconds") << "47:12:30.6 N 008:01:02.4 E" << true
                                     << 47 * deg + 12 * minute + 5100 << 8 * deg + minute + 400;
    // The ends of the range are accepted; the rows further down go beyond them, one by a single
    // second.
    QTest::newRow("pole") << "90:00:00 N 180:00:00 W" << true << 90 * deg << -180 * deg;

    QTest::newRow("only one half") << "53:30:00 N" << false << lat << 0;
    QTest::newRow("no letter") << "53:30:00 010:15:30" << false << 0 << 0;
    QTest::newRow("four fields") << "53:30:00:00 N 010:15:30 E" << false << 0 << lon;
    QTest::newRow("letter in middle") << "53:30 X 10 N 010:15:30 E" << false << 0 << lon;
    QTest::newRow("not a number") << "5x:30:00 N 010:15:30 E" << false << 0 << lon;
    // A comma is not a decimal sign, whatever the locale of the process, and the next row shows
    // that it does not separate thousands either.
    QTest::newRow("decimal comma") << "53,5 N 010:15:30 E" << false << 0 << lon;
    QTest::newRow("group separator") << "1,000 N 010:15:30 E" << false << 0 << lon;
    QTest::newRow("latitude beyond 90") << "91:00:00 N 010:15:30 E" << false << 0 << lon;
    QTest::newRow("longitude beyond 180") << "53:30:00 N 180:00:01 E" << false << lat << 0;
    // These texts can pass as numbers in a floating-point conversion, so they have to be caught by
    // the range check or before it.
    QTest::newRow("exponent beyond range") << "53:30:00 N 1e10 E" << false << lat << 0;
    QTest::newRow("nan") << "53:30:00 N nan E" << false << lat << 0;
    QTest::newRow("infinity") << "53:30:00 N inf E" << false << lat << 0;
    QTest::newRow("letter only") << "N 010:15:30 E" << false << 0 << lon;
  }

  void coordinate()
  {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, latitude);
    QFETCH(int, longitude);
    OpenAirParser parser;
    // Starts at a value that no row expects, so a half the parser did not write would be noticed.
    QPoint point(-1, -1);
    QCOMPARE(parser.parseCoordinate(text, point), ok);
    QCOMPARE(point.x(), latitude);
    QCOMPARE(point.y(), longitude);
  }

  // Plain strings given to ignoreMessage() have to match the whole message. The line number is 0
  // because no file is being parsed. The third text shows how the coordinate is split: the first
  // half ends with its letter, and the second keeps the blank in front of it.
  void coordinateWarnings()
  {
    OpenAirParser parser;
    QPoint point;
    QTest::ignoreMessage(QtWarningMsg, "OAP: Tried to parse empty coordinate part! Line 0");
    QVERIFY(!parser.parseCoordinate(QStringLiteral("53:30:00 N"), point));
    QTest::ignoreMessage(QtWarningMsg, "OAP::parseCoordinate: line 0 missing sky directions!");
    QVERIFY(!parser.parseCoordinate(QStringLiteral("53:30:00"), point));
    QTest::ignoreMessage(QtWarningMsg,
                         "OAP::parseCoordinatePart: wrong coordinate value \" 200 E\" at line 0");
    QVERIFY(!parser.parseCoordinate(QStringLiteral("53 N 200 E"), point));
    QTest::ignoreMessage(QtWarningMsg,
                         "OAP::parseCoordinatePart: wrong sky direction \"X\" at line 0");
    QVERIFY(!parser.parseCoordinate(QStringLiteral("53:30:00 N 010:15:30 X"), point));
  }

  // Values are feet, or the level number for FL. Metres are converted and rounded: 1500 / 0.3048 =
  // 4921.26 gives 4921, and 300 m give 984. A bare number gets no reference, except 0, which means
  // ground. Capitals and blanks between number and unit do not matter.
  void altitude_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("value");

    using L = AirspaceLimitType;
    QTest::newRow("FL95") << "FL95" << int(L::FL) << 95;
    QTest::newRow("FL 95") << "FL 95" << int(L::FL) << 95;
    QTest::newRow("3500ft") << "3500ft" << int(L::MSL) << 3500;
    QTest::newRow("3500 ft MSL") << "3500 ft MSL" << int(L::MSL) << 3500;
    QTest::newRow("1000ft AMSL") << "1000ft AMSL" << int(L::MSL) << 1000;
    QTest::newRow("ALT") << "2000 ALT" << int(L::MSL) << 2000;
    QTest::newRow("AGL") << "2000 ft AGL" << int(L::GND) << 2000;
    QTest::newRow("ASFC") << "1500 ASFC" << int(L::GND) << 1500;
    QTest::newRow("GND") << "GND" << int(L::GND) << 0;
    QTest::newRow("SFC") << "SFC" << int(L::GND) << 0;
    QTest::newRow("ground") << "Ground" << int(L::GND) << 0;
    QTest::newRow("zero") << "0" << int(L::GND) << 0;
    QTest::newRow("UNL") << "UNL" << int(L::Unlimited) << 0;
    QTest::newRow("UNLTD") << "unltd" << int(L::Unlimited) << 0;
    QTest::newRow("STD") << "5000 ft STD" << int(L::STD) << 5000;
    QTest::newRow("metres MSL") << "1500 m MSL" << int(L::MSL) << 4921;
    QTest::newRow("metres AGL") << "300 m AGL" << int(L::GND) << 984;
    // A unit alone means MSL, in metres as in feet.
    QTest::newRow("metres alone") << "1500 m" << int(L::MSL) << 4921;
    QTest::newRow("metres glued") << "1500m" << int(L::MSL) << 4921;
    QTest::newRow("number alone") << "3000" << int(L::NotSet) << 3000;
    // Each further number replaces the one before, while for references it is the first that
    // counts, as the row with FL 95 MSL shows.
    QTest::newRow("last number wins") << "10 20" << int(L::NotSet) << 20;
    // A decimal altitude is one number (ties to even).
    QTest::newRow("decimal feet") << "4500.5 ft" << int(L::MSL) << 4500;
    QTest::newRow("decimal feet up") << "4500.7 ft" << int(L::MSL) << 4501;
    // 1066.8 / 0.3048 is 3500 feet, so a fraction lost before the conversion would show: 1066 m
    // would give 3497.
    QTest::newRow("decimal metres") << "1066.8 m" << int(L::MSL) << 3500;
    QTest::newRow("trailing point") << "4500. ft" << int(L::MSL) << 4500;
    QTest::newRow("first reference wins") << "FL 95 MSL" << int(L::FL) << 95;
    // The highest limits taken: FL 999 and 100 km.
    QTest::newRow("FL 999") << "FL999" << int(L::FL) << 999;
    QTest::newRow("100 km in feet") << "328084 ft" << int(L::MSL) << 328084;
    // 100000 / 0.3048 = 328083.99 rounds to the same 328084 feet as the row above, so the limit is
    // the same in both units.
    QTest::newRow("100 km in metres") << "100000 m" << int(L::MSL) << 328084;
    // The number is far beyond the limit but is not refused, because it has no meaning next to an
    // unlimited reference. It is still handed back.
    QTest::newRow("unlimited ignores the number") << "UNL 999999999" << int(L::Unlimited) << 999999999;
  }

  void altitude()
  {
    QFETCH(QString, text);
    QFETCH(int, reference);
    QFETCH(int, value);
    OpenAirParser parser;
    // No row expects -1, so an output left unwritten would fail the comparison.
    int r = -1;
    int v = -1;
    parser.parseAltitude(text, r, v);
    QCOMPARE(r, reference);
    QCOMPARE(v, value);
  }

  // Altitudes that no airspace has are refused with a warning; the limit
  // keeps what it had.
  void refusedAltitude_data()
  {
    QTest::addColumn<QString>("text");
    QTest::newRow("FL 1000") << "FL1000";
    QTest::newRow("FL999999999") << "FL999999999";
    // One foot above the highest value that altitude_data() accepts.
    QTest::newRow("beyond 100 km in feet") << "328085 ft";
    QTest::newRow("beyond the int range") << "99999999999 ft";
    // The number fits into an int but its value in feet, about 2952755905, does not. The range
    // must be checked before the result is narrowed.
    QTest::newRow("beyond 100 km in metres") << "900000000 m";
    QTest::newRow("above ground") << "400000 ft AGL";
    QTest::newRow("number alone") << "3000000";
    QTest::newRow("last number too large") << "10 9999999";
  }

  void refusedAltitude()
  {
    QFETCH(QString, text);
    OpenAirParser parser;
    int r = -1;
    int v = -1;
    // The warning quotes the whole text of the altitude. Both outputs must come back as they went
    // in, which is how an earlier limit of a record survives a line that is refused.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("OAP: Line=0 altitude '%1' is higher "
                                                                 "than any airspace. Line ignored.")
                                                    .arg(text)));
    parser.parseAltitude(text, r, v);
    QCOMPARE(r, -1);
    QCOMPARE(v, -1);
  }

  // An airspace with a refused upper limit keeps its outline and the other
  // limit.
  void recordWithRefusedAltitude()
  {
    const QByteArray file = "AC R\nAN high\nAL FL 100\nAH FL999999999\n"
                            "DP 1:00:00 N 1:00:00 E\nDP 1:10:00 N 1:00:00 E\nDP 1:10:00 N 1:10:00 E\n"
                            "AC R\nAN low\nAL GND\nAH 3000 ft\n"
                            "DP 1:00:00 N 1:00:00 E\nDP 1:10:00 N 1:00:00 E\nDP 1:10:00 N 1:10:00 E\n";
    QTest::ignoreMessage(QtWarningMsg, "OAP: Line=4 altitude 'FL999999999' is higher than any "
                                       "airspace. Line ignored.");
    const SortableAirspaceList list = parseText(file);
    QCOMPARE(list.size(), 2);
    const Airspace &high = list.at(0);
    // No other AH line set the upper limit, so it stays without a type and at 0.
    QCOMPARE(high.upperLimitType, int(AirspaceLimitType::NotSet));
    QCOMPARE(high.upperLimit.getMeters(), 0.0);
    QCOMPARE(high.lowerLimitType, int(AirspaceLimitType::FL));
    // FL 100 is 10000 feet, or 3048 m.
    QVERIFY(std::fabs(high.lowerLimit.getMeters() - 3048.0) < 1e-3);
    QCOMPARE(high.outline.size(), 3);
  }

  // The upper limit of a record as the airspace holds it, in metres: a
  // height in metres stays as written, feet and flight levels convert
  // exactly.
  void limitInMeters_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("reference");
    QTest::addColumn<double>("meters");
    using L = AirspaceLimitType;
    // Heights in metres must not make the detour over whole feet: 1500 m would become 4921 feet
    // and come back as 1499.92 m, far outside the tolerance of limitInMeters().
    QTest::newRow("metres") << QByteArray("1500 m") << int(L::MSL) << 1500.0;
    QTest::newRow("metres glued") << QByteArray("450m") << int(L::MSL) << 450.0;
    QTest::newRow("metres MSL") << QByteArray("2000 m MSL") << int(L::MSL) << 2000.0;
    QTest::newRow("metres AGL") << QByteArray("300 m AGL") << int(L::GND) << 300.0;
    QTest::newRow("feet AMSL") << QByteArray("1500 ft AMSL") << int(L::MSL) << 457.2;
    QTest::newRow("MSL") << QByteArray("1500 MSL") << int(L::MSL) << 457.2;
    QTest::newRow("feet AGL") << QByteArray("1000ft AGL") << int(L::GND) << 304.8;
    QTest::newRow("decimal feet") << QByteArray("4500.5 ft") << int(L::MSL) << 4500.5 * 0.3048;
    // A flight level counts hundreds of feet: 6500 * 0.3048 = 1981.2 m.
    QTest::newRow("FL65") << QByteArray("FL65") << int(L::FL) << 1981.2;
    QTest::newRow("fl 65") << QByteArray("fl 65") << int(L::FL) << 1981.2;
    // An unlimited top still needs a height to compare with, and 99999 m takes that place.
    QTest::newRow("UNLIM") << QByteArray("UNLIM") << int(L::Unlimited) << 99999.0;
    QTest::newRow("SFC") << QByteArray("SFC") << int(L::GND) << 0.0;
  }

  void limitInMeters()
  {
    QFETCH(QByteArray, text);
    QFETCH(int, reference);
    QFETCH(double, meters);
    const SortableAirspaceList list =
        parseText("AC D\nAL GND\nAH " + text + "\nDP 1:00:00 N 1:00:00 E\nDP 1:10:00 N 1:00:00 E\n");
    QCOMPARE(list.size(), 1);
    const Airspace &as = list.at(0);
    QCOMPARE(as.upperLimitType, reference);
    QVERIFY2(std::fabs(as.upperLimit.getMeters() - meters) < 1e-6,
             qPrintable(QString::number(as.upperLimit.getMeters(), 'f', 6)));
  }

  // A fix exactly on a limit given in metres is inside the airspace.
  void fixOnMetreLimit()
  {
    const SortableAirspaceList list =
        parseText("AC D\nAL 450m\nAH 1500 m\nDP 1:00:00 N 1:00:00 E\nDP 1:10:00 N 1:00:00 E\n");
    QCOMPARE(list.size(), 1);
    AltitudeCollection altitudes;
    AirspaceWarningDistance distances;
    // Both limits belong to the airspace. Had 1500 m been rounded to feet, the top would lie at
    // 1499.92 m and the upper value would be outside.
    for (const double msl : {450.0, 1500.0}) {
      altitudes.mslAltitude.setMeters(msl);
      QCOMPARE(list.at(0).checkConflict(altitudes, distances), AirspaceConflict::Inside);
    }
  }

  void altitudeTwoReferences()
  {
    OpenAirParser parser;
    int r = 0;
    int v = 0;
    // The text names three references and the first is taken, so the two others cause one warning
    // each. An announced message covers one occurrence, hence the same line twice.
    QTest::ignoreMessage(QtWarningMsg, "OpenAirParser: Line=0, 'FL 95 MSL STD' contains more than "
                                       "one elevation type. Only first one is taken");
    QTest::ignoreMessage(QtWarningMsg, "OpenAirParser: Line=0, 'FL 95 MSL STD' contains more than "
                                       "one elevation type. Only first one is taken");
    parser.parseAltitude(QStringLiteral("FL 95 MSL STD"), r, v);
    QCOMPARE(r, int(AirspaceLimitType::FL));
  }

  // The example record: the closing point is dropped, the limits are
  // converted by the airspace.
  void record()
  {
    // Walks one record through from text to airspace. The comment line in front must not start
    // anything, and the fourth point repeats the first.
    const QByteArray file = "* example\n"
                            "AC R\n"
                            "AN TEST\n"
                            "AL GND\n"
                            "AH FL65\n"
                            "DP 53:30:00 N 010:00:00 E\n"
                            "DP 53:40:00 N 010:00:00 E\n"
                            "DP 53:40:00 N 010:20:00 E\n"
                            "DP 53:30:00 N 010:00:00 E\n";
    const SortableAirspaceList list = parseText(file);
    QCOMPARE(list.size(), 1);
    const Airspace &as = list.at(0);
    QCOMPARE(as.getName(), QStringLiteral("TEST"));
    QCOMPARE(as.getTypeID(), int(MapElementType::Restricted));
    QCOMPARE(as.upperLimitType, int(AirspaceLimitType::FL));
    QVERIFY(std::fabs(as.upperLimit.getMeters() - 1981.2) < 1e-3);
    QCOMPARE(as.lowerLimitType, int(AirspaceLimitType::GND));
    QCOMPARE(as.lowerLimit.getMeters(), 0.0);
    // OpenAir text supplies neither an identifier nor a country, so both keep their unset values.
    QCOMPARE(as.airspaceId, -1);
    QCOMPARE(as.getCountry(), QString());
    const QPolygon wgs{QPoint(53 * deg + 30 * minute, 10 * deg),
                       QPoint(53 * deg + 40 * minute, 10 * deg),
                       QPoint(53 * deg + 40 * minute, 10 * deg + 20 * minute)};
    // The airspace holds map coordinates, so the expected positions go through the same projection
    // before they are compared.
    QCOMPARE(as.outline, projected(wgs));
  }

  // The classes as the built-in table reads them, with the type named in
  // the pop-up: G is class G (the German and Slovenian files hold RMZs and
  // ATZs under it), GS and GSEC glider sectors, UNC unclassified.
  void classes_data()
  {
    QTest::addColumn<QByteArray>("airspaceClass");
    QTest::addColumn<int>("typeID");
    QTest::addColumn<QString>("typeName");
    QTest::newRow("F") << QByteArray("F") << int(MapElementType::AirF) << "AS-F";
    QTest::newRow("G") << QByteArray("G") << int(MapElementType::AirG) << "AS-G";
    QTest::newRow("GS") << QByteArray("GS") << int(MapElementType::GliderSector) << "Glider Sector";
    QTest::newRow("GSEC") << QByteArray("GSEC") << int(MapElementType::GliderSector) << "Glider Sector";
    QTest::newRow("RMZ") << QByteArray("RMZ") << int(MapElementType::Rmz) << "RMZ";
    QTest::newRow("UNC") << QByteArray("UNC") << int(MapElementType::AirUkn) << "unknown AS";
    QTest::newRow("UKN") << QByteArray("UKN") << int(MapElementType::AirUkn) << "unknown AS";
  }

  void classes()
  {
    QFETCH(QByteArray, airspaceClass);
    QFETCH(int, typeID);
    QFETCH(QString, typeName);
    // The name says RMZ in all rows, which shows that the type comes from the class line and not
    // from words in the name.
    const SortableAirspaceList list =
      parseText("AC " + airspaceClass + "\nAN RMZ Sektor Saulgau\nAL GND\nAH 3500ft MSL\n"
                "DP 48:00:00 N 009:20:00 E\nDP 48:05:00 N 009:20:00 E\nDP 48:05:00 N 009:30:00 E\n");
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).getTypeID(), typeID);
    QCOMPARE(list.at(0).getName(), QStringLiteral("RMZ Sektor Saulgau"));
    QVERIFY2(Airspace::getTypeName(typeID).contains(typeName), qPrintable(Airspace::getTypeName(typeID)));
  }

  // What reaches the list from small files: count, and the name, type,
  // outline size and limits of the first airspace.
  void records_data()
  {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("lowerType");
    QTest::addColumn<double>("lowerMeters");

    // Four corners without a closing point, so rows that use the square alone expect an outline of
    // four.
    const QByteArray square = "DP 1:00:00 N 1:00:00 E\nDP 1:10:00 N 1:00:00 E\n"
                              "DP 1:10:00 N 1:10:00 E\nDP 1:00:00 N 1:10:00 E\n";
    // Lines before the first AC belong to no record: neither the stray name nor the stray point
    // may turn up in Q1.
    QTest::newRow("lines before first AC")
        << QByteArray("AN stray\nDP 1:00:00 N 1:00:00 E\nAC Q\nAN Q1\n" + square) << 1 << "Q1"
        << int(MapElementType::Danger) << 4 << 0 << 0.0;
    // A new AC ends the record before it. That record is kept even without name and points and
    // gets a substitute name.
    QTest::newRow("AC after AC") << QByteArray("AC D\nAC C\nAN second\n" + square) << 2
                                 << "(unnamed)" << int(MapElementType::AirD) << 0 << 0 << 0.0;
    // An unknown class costs its own record and nothing else; the lines up to the next AC must not
    // slip into a neighbour.
    QTest::newRow("unmapped class dropped")
        << QByteArray("AC XYZ\nAN dropped\n" + square + "AC CTR\nAN kept\n" + square) << 1 << "kept"
        << int(MapElementType::ControlD) << 4 << 0 << 0.0;
    // Class words are compared with their case, unlike the keywords at the start of a line, which
    // a later row writes in lower case.
    QTest::newRow("lower-case class not mapped")
        << QByteArray("AC r\nAN x\n" + square) << 0 << "" << 0 << 0 << 0 << 0.0;
    QTest::newRow("comment after class") << QByteArray("AC R * remark\nAN x\n" + square) << 1 << "x"
                                         << int(MapElementType::Restricted) << 4 << 0 << 0.0;
    // The class is cut away, not the record boundary.
    QTest::newRow("comment in place of class")
        << QByteArray("AC R\nAN first\n" + square + "AC * no class\nAN second\n" + square) << 1
        << "first" << int(MapElementType::Restricted) << 4 << 0 << 0.0;
    // Comments may start with a hash sign behind a value. The blank left in front of it must go as
    // well.
    QTest::newRow("hash comment after name")
        << QByteArray("AC P\nAN ED-P 1 # closed on Sundays\n" + square) << 1 << "ED-P 1"
        << int(MapElementType::Prohibited) << 4 << 0 << 0.0;
    QTest::newRow("lower-case keywords")
        << QByteArray("ac TMZ\nan low\nal 1500 m\nah fl 100\n"
                      "dp 1:00:00 N 1:00:00 E\ndp 1:10:00 N 1:00:00 E\ndp 1:10:00 N 1:10:00 E\n")
        << 1 << "low" << int(MapElementType::Tmz) << 3 << int(AirspaceLimitType::MSL)
        << 1500.0;
    // Tabs separate as blanks do, and runs of blanks inside a value shrink to one, so the name
    // becomes "wave one".
    QTest::newRow("tabs and trailing blanks")
        << QByteArray("AC\tGSEC   \nAN\t  wave  one \t\nAL  300   m   AGL \n" + square) << 1
        << "wave one" << int(MapElementType::GliderSector) << 4 << int(AirspaceLimitType::GND)
        << 300.0;
    // Lines with keywords the parser does not use are passed over. The AT line holds a valid
    // coordinate that must not be added to the outline.
    QTest::newRow("unknown keywords")
        << QByteArray("AC W\nAN w\nAY WAVE\nAF 123.500\nSP 0,1,0,0,0\n"
                      "AT 1:00:00 N 1:00:00 E\n" +
                      square)
        << 1 << "w" << int(MapElementType::WaveWindow) << 4 << 0 << 0.0;
    // One point lies beyond the pole and one lacks its longitude. Both are left out, so the four
    // corners of the square remain.
    QTest::newRow("bad point skipped")
        << QByteArray("AC A\nAN a\nDP 95:00:00 N 1:00:00 E\nDP 1:00:00 N\n" + square) << 1 << "a"
        << int(MapElementType::AirA) << 4 << 0 << 0.0;
    QTest::newRow("empty file") << QByteArray() << 0 << "" << 0 << 0 << 0 << 0.0;
    QTest::newRow("only comments")
        << QByteArray("* x\n# y\n\n   \n") << 0 << "" << 0 << 0 << 0 << 0.0;
  }

  void records()
  {
    QFETCH(QByteArray, file);
    QFETCH(int, count);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, points);
    QFETCH(int, lowerType);
    QFETCH(double, lowerMeters);
    const SortableAirspaceList list = parseText(file);
    QCOMPARE(list.size(), count);
    // Rows without an airspace end here, since at(0) needs an entry.
    if (count == 0)
      return;
    const Airspace &as = list.at(0);
    QCOMPARE(as.getName(), name);
    QCOMPARE(as.getTypeID(), type);
    QCOMPARE(as.outline.size(), points);
    QCOMPARE(as.lowerLimitType, lowerType);
    QVERIFY2(std::fabs(as.lowerLimit.getMeters() - lowerMeters) < 1e-3,
             qPrintable(QString::number(as.lowerLimit.getMeters())));
  }

  // A file as it comes from the internet: BOM, CR LF, comments after values,
  // blanks at line ends, lower-case keywords, UTF-8 names.
  void messyFile()
  {
    QFile f(TestEnv::dataPath(QStringLiteral("mapdata/openair/messy.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    OpenAirParser parser;
    // The raw bytes go to the parser, so byte order mark, encoding and line ends are dealt with by
    // the parser and not by this test.
    const SortableAirspaceList list = parseText(parser, f.readAll());
    QCOMPARE(list.size(), 3);

    QCOMPARE(list.at(0).getName(), QStringLiteral("Zürich CTR"));
    QCOMPARE(list.at(0).getTypeID(), int(MapElementType::ControlD));
    // A circle is drawn with one point per degree.
    QCOMPARE(list.at(0).outline.size(), 360);
    QCOMPARE(list.at(0).lowerLimitType, int(AirspaceLimitType::GND));
    QCOMPARE(list.at(0).upperLimitType, int(AirspaceLimitType::MSL));
    QVERIFY(std::fabs(list.at(0).upperLimit.getMeters() - 4500.5 * 0.3048) < 0.2);

    QCOMPARE(list.at(1).getName(), QStringLiteral("TMZ Šumava"));
    QCOMPARE(list.at(1).getTypeID(), int(MapElementType::Tmz));
    QCOMPARE(list.at(1).outline.size(), 4);
    QCOMPARE(list.at(1).lowerLimitType, int(AirspaceLimitType::MSL));
    QVERIFY(std::fabs(list.at(1).lowerLimit.getMeters() - 1500.0) < 0.2);

    QCOMPARE(list.at(2).getName(), QStringLiteral("R 12 arc"));
    QCOMPARE(list.at(2).getTypeID(), int(MapElementType::Restricted));
    // Two points, an arc of 90 degrees (91 stepped points and the end point).
    QCOMPARE(list.at(2).outline.size(), 2 + 92);
  }

  // The encoding is settled for the file as a whole: UTF-8 if all of its bytes are valid,
  // otherwise Latin-9. In Latin-9 the byte A6 is an S with caron and A4 the euro sign, which sets
  // it apart from Latin-1.
  void encodings_data()
  {
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("nameBytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("latin-9") << QByteArray() << QByteArray("\xA6umava \xA4")
                             << QStringLiteral("Šumava €");
    QTest::newRow("latin-9 umlaut")
        << QByteArray() << QByteArray("M\xFCnchen") << QStringLiteral("München");
    QTest::newRow("utf-8") << QByteArray() << QByteArray("M\xC3\xBCnchen \xE2\x82\xAC")
                           << QStringLiteral("München €");
    // The byte order mark must be removed. Left in place it would stand before AC, and the line
    // would not be recognised.
    QTest::newRow("utf-8 with BOM")
        << QByteArray("\xEF\xBB\xBF") << QByteArray("\xC5\xA0umava") << QStringLiteral("Šumava");
    QTest::newRow("ascii with BOM")
        << QByteArray("\xEF\xBB\xBF") << QByteArray("Alps") << QStringLiteral("Alps");
    // Not valid UTF-8 as a whole: Latin-9, also for the valid-looking part.
    QTest::newRow("mixed") << QByteArray() << QByteArray("\xC3\xA9 \xFC") << QStringLiteral("Ã© ü");
    // These bytes follow the pattern of UTF-8 but encode a character in a longer form than
    // allowed. A decoder that checks the pattern alone would take them.
    QTest::newRow("overlong form")
        << QByteArray() << QByteArray("\xC0\xAF") << QStringLiteral("À¯");
    // (The no-break space that Latin-9 reads here is white space to the reader.)
    QTest::newRow("surrogate") << QByteArray() << QByteArray("\xED\xA0\x80")
                               << QStringLiteral("í \u0080");
    QTest::newRow("cut at end") << QByteArray() << QByteArray("\xE2\x82")
                                << QStringLiteral("â\u0082");
  }

  void encodings()
  {
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, nameBytes);
    QFETCH(QString, name);
    // The name is the one part outside ASCII, so it alone decides which encoding is found.
    const QByteArray file = prefix + "AC A\r\nAN " + nameBytes + "\r\nDP 1:00:00 N 1:00:00 E\r\n";
    const SortableAirspaceList list = parseText(file);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).getName(), name);
  }

  void lineEnds_data()
  {
    QTest::addColumn<QByteArray>("separator");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR") << QByteArray("\r");
  }

  void lineEnds()
  {
    QFETCH(QByteArray, separator);
    // The second record ends with the file and not with another AC, so it shows that the last
    // record is delivered too.
    QList<QByteArray> lines{"AC C",
                            "AN x",
                            "DP 1:00:00 N 1:00:00 E",
                            "DP 1:10:00 N 1:00:00 E",
                            "DP 1:10:00 N 1:10:00 E",
                            "AC D",
                            "AN y"};
    const SortableAirspaceList list = parseText(lines.join(separator) + separator);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).outline.size(), 3);
    QCOMPARE(list.at(1).getName(), QStringLiteral("y"));
  }

  void lineNumbersInMessages()
  {
    QTest::ignoreMessage(QtWarningMsg,
                         "OAP: Line=3 AS Type, 'XX' not mapped to a basetype. Object ignored.");
    parseText("AC A\r\n\r\nAC XX\r\n");
  }

  // Every vertex of a circle lies at the radius (1 NM = 1852 m) measured on
  // the sphere, at the bearing of its index, north first and clockwise.
  void circle_data()
  {
    QTest::addColumn<QString>("centre");
    QTest::addColumn<double>("radius");
    QTest::newRow("equator 1 NM") << "00:00:00 N 000:00:00 E" << 1.0;
    QTest::newRow("equator west 10 NM") << "00:30:00 S 075:10:00 W" << 10.0;
    QTest::newRow("48 N 5 NM") << "48:00:00 N 011:10:00 E" << 5.0;
    QTest::newRow("48 N 20 NM west") << "48:12:30 N 004:30:00 W" << 20.0;
    QTest::newRow("65 N 10 NM") << "65:00:00 N 025:00:00 E" << 10.0;
    QTest::newRow("48 S 8.5 NM") << "48:00:00 S 070:00:00 W" << 8.5;
  }

  void circle()
  {
    QFETCH(QString, centre);
    QFETCH(double, radius);
    OpenAirParser parser;
    // A circle needs a record to draw into and a centre, so both steps come before makeCircle().
    // The outline is then read in units, before any projection.
    parser.newAirspace();
    parser.parseVariable(QStringLiteral("X=") + centre);
    QVERIFY(parser.makeCircle(radius));
    const QPolygon &c = parser.currentOutline();
    QCOMPARE(c.size(), 360);
    const QPoint middle = parser.getArcCentre();
    for (int i = 0; i < c.size(); ++i) {
      // The radius is in nautical miles, so 5 means 9260 m. The distance is taken from the centre
      // as the parser stored it, which keeps the rounding of the centre out of the result.
      const double miss = metersBetween(middle, c.at(i)) - radius * 1852.0;
      QVERIFY2(std::fabs(miss) < roundingMeters,
               qPrintable(QStringLiteral("vertex %1 misses by %2 m").arg(i).arg(miss)));
      // Vertex 90 has to lie due east and vertex 180 due south. Rounding by 0.13 m turns a bearing
      // by at most 7e-5 at 1 NM, the smallest radius used, so 2e-4 is wide enough for rounding and
      // much narrower than the step of one degree.
      QVERIFY2(angleBetween(bearingBetween(middle, c.at(i)), i * std::numbers::pi / 180) < 2e-4,
               qPrintable(QStringLiteral("vertex %1").arg(i)));
    }
  }

  void circleLines()
  {
    const QByteArray head = "AC A\nV X=47:00:00 N 008:00:00 E\n";
    const SortableAirspaceList a = parseText(head + "DC 5\n");
    const SortableAirspaceList b = parseText(head + "DC 5.0\n");
    // The radius has to be a plain number. A unit behind it or a decimal comma refuses the line,
    // and the record stays in the list with an empty outline.
    const SortableAirspaceList c = parseText(head + "DC 5 NM\n");
    const SortableAirspaceList d = parseText(head + "DC 5,0\n");
    QCOMPARE(a.at(0).outline.size(), 360);
    QCOMPARE(a.at(0).outline, b.at(0).outline);
    QCOMPARE(c.at(0).outline.size(), 0);
    QCOMPARE(d.at(0).outline.size(), 0);
  }

  // An arc has one point per whole degree from its start, including the start itself, and then its
  // end point. A quarter turn gives 91 + 1 = 92, and the same angles the other way round give 271
  // + 1 = 272.
  void angleArc_data()
  {
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("arc");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("points");
    QTest::newRow("counter-clockwise") << "-"
                                       << "5,90,0" << true << 92;
    QTest::newRow("clockwise the long way") << "+"
                                            << "5,90,0" << true << 272;
    QTest::newRow("clockwise") << "+"
                               << "5, 0, 90" << true << 92;
    // Equal angles mean a full circle and not an empty arc: 361 + 1 points.
    QTest::newRow("equal angles full turn") << "+"
                                            << "5,45,45" << true << 362;
    QTest::newRow("negative angle") << "+"
                                    << "5,-90,90" << true << 182;
    // The steps run from 0 to 10 degrees, which is 11 points, and the end at 10.5 is added.
    QTest::newRow("fraction of a degree") << "+"
                                          << "5,0,10.5" << true << 12;
    QTest::newRow("two fields") << "+"
                                << "5,90" << false << 0;
    QTest::newRow("not a number") << "+"
                                  << "5,ninety,0" << false << 0;
    // Angles of thousands of degrees: more than one turn, refused.
    QTest::newRow("span of thousands of degrees") << "+"
                                                  << "5,0,100000" << false << 0;
    // A single degree over the limit, counter-clockwise, so the span must be measured in both
    // directions of turning.
    QTest::newRow("span just above a turn") << "-"
                                            << "5,0,-361" << false << 0;
    QTest::newRow("nan angle") << "+"
                               << "5,nan,90" << false << 0;
    QTest::newRow("huge radius") << "+"
                                 << "1e9,0,90" << false << 0;
  }

  void angleArc()
  {
    QFETCH(QString, direction);
    QFETCH(QString, arc);
    QFETCH(bool, ok);
    QFETCH(int, points);
    OpenAirParser parser;
    parser.newAirspace();
    // Centre and direction are state of the parser and have to be set before the arc is drawn. A
    // refused arc must leave the outline empty, not half drawn.
    parser.parseVariable(QStringLiteral("X=47:00:00 N 008:00:00 E"));
    parser.parseVariable(QStringLiteral("D=") + direction);
    QCOMPARE(parser.makeAngleArc(arc), ok);
    QCOMPARE(parser.currentOutline().size(), points);
  }

  // Arcs run at the radius from the start bearing to the end bearing in the
  // direction of "V D"; a "DB" arc ends on its points.
  void arcGeometry_data()
  {
    QTest::addColumn<QString>("centre");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("radius"); // metres; 0 for DB (from its points)
    QTest::addColumn<double>("start");  // degrees
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("through"); // a bearing the arc passes

    const QString equator = QStringLiteral("00:00:00 N 000:00:00 E");
    const QString n48 = QStringLiteral("48:00:00 N 011:10:00 E");
    const QString n65 = QStringLiteral("65:00:00 N 025:00:00 E");
    QTest::newRow("DA counter-clockwise equator")
        << equator << "-" << "DA 1,90,0" << 1852.0 << 90.0 << 0.0 << 45.0;
    // The direction decides which way round the arc runs. Clockwise from 270 to 180 goes through
    // north and passes 45; the next row has the same angles counter-clockwise and passes 225. Ten
    // nautical miles are 18520 m.
    QTest::newRow("DA clockwise 48 N")
        << n48 << "+" << "DA 10,270,180" << 18520.0 << 270.0 << 180.0 << 45.0;
    QTest::newRow("DA counter-clockwise 48 N")
        << n48 << "-" << "DA 10,270,180" << 18520.0 << 270.0 << 180.0 << 225.0;
    QTest::newRow("DA fraction of a degree 65 N")
        << n65 << "+" << "DA 7.5,10.5,100.25" << 13890.0 << 10.5 << 100.25 << 55.0;
    // Two points mirrored about the centre's meridian are equally far from
    // it, so the arc ends on both.
    QTest::newRow("DB clockwise 48 N")
        << n48 << "+" << "DB 48:10:00 N 011:00:00 E, 48:10:00 N 011:20:00 E" << 0.0 << 0.0
        << 0.0 << 0.0;
    // Both points lie north of the centre, the first to the west. Counter-clockwise the arc takes
    // the long way through south, so 180 is on it.
    QTest::newRow("DB counter-clockwise 65 N")
        << n65 << "-" << "DB 65:08:00 N 024:40:00 E, 65:08:00 N 025:20:00 E" << 0.0 << 0.0
        << 0.0 << 180.0;
  }

  void arcGeometry()
  {
    QFETCH(QString, centre);
    QFETCH(QString, direction);
    QFETCH(QString, line);
    QFETCH(double, radius);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, through);
    const double pi = std::numbers::pi;
    OpenAirParser parser;
    parser.newAirspace();
    parser.parseVariable(QStringLiteral("X=") + centre);
    parser.parseVariable(QStringLiteral("D=") + direction);
    // The line goes through the same dispatch as a line of a file, so the keyword is tested
    // together with the arc.
    parser.parseLine(line);
    const QPolygon &a = parser.currentOutline();
    QVERIFY(a.size() > 2);
    const QPoint middle = parser.getArcCentre();

    if (line.startsWith(QLatin1String("DB"))) {
      QPoint first;
      QPoint second;
      // Cuts off the keyword and its blank; what remains are two coordinates with a comma between
      // them.
      const QStringList points = line.mid(3).split(QLatin1Char(','));
      QVERIFY(parser.parseCoordinate(points.at(0), first));
      QVERIFY(parser.parseCoordinate(points.at(1), second));
      // The row has no radius for this kind of arc, so it is measured. Both points must be equally
      // far from the centre, because the parser works with the mean of the two distances and would
      // otherwise miss both.
      radius = metersBetween(middle, first);
      QVERIFY(std::fabs(metersBetween(middle, second) - radius) < 0.01);
      QVERIFY2(metersBetween(a.first(), first) < roundingMeters,
               qPrintable(QString::number(metersBetween(a.first(), first))));
      QVERIFY2(metersBetween(a.last(), second) < roundingMeters,
               qPrintable(QString::number(metersBetween(a.last(), second))));
    } else {
      QVERIFY(angleBetween(bearingBetween(middle, a.first()), start * pi / 180) < 2e-4);
      QVERIFY(angleBetween(bearingBetween(middle, a.last()), end * pi / 180) < 2e-4);
    }
    bool passes = false;
    for (const QPoint &p : a) {
      const double miss = metersBetween(middle, p) - radius;
      QVERIFY2(std::fabs(miss) < roundingMeters, qPrintable(QString::number(miss)));
      // Points are one degree apart, so the nearest one can be half a degree, or 0.0087 radians,
      // away from the bearing asked for. The limit of 0.01 is just above that.
      passes = passes || angleBetween(bearingBetween(middle, p), through * pi / 180) < 0.01;
    }
    QVERIFY2(passes, "the arc runs the wrong way round");
  }

  void coordinateArc()
  {
    OpenAirParser parser;
    parser.newAirspace();
    parser.parseVariable(QStringLiteral("X=00:00:00 N 000:00:00 E"));
    // The first point is 10 minutes north of the centre and the second 10 minutes east, a quarter
    // turn clockwise and so 92 points. In units that is 100000 in latitude and then 100000 in
    // longitude.
    QVERIFY(
        parser.makeCoordinateArc(QStringLiteral("00:10:00 N 000:00:00 E, 00:00:00 N 000:10:00 E")));
    const QPolygon &a = parser.currentOutline();
    QCOMPARE(a.size(), 92);
    QCOMPARE(a.first(), QPoint(100000, 0));
    // The end point is computed from bearing and radius and rounded, so it may be off by a unit or
    // two.
    QVERIFY((a.last() - QPoint(0, 100000)).manhattanLength() <= 2);

    // The radius is the mean of the two distances.
    parser.clearPolygon();
    parser.parseVariable(QStringLiteral("D=-"));
    QVERIFY(
        parser.makeCoordinateArc(QStringLiteral("00:00:00 N 000:20:00 E, 00:10:00 N 000:00:00 E")));
    // The distances are 200000 and 100000 units, so the arc runs at 150000 and starts and ends on
    // neither of the given points.
    QVERIFY((parser.currentOutline().first() - QPoint(0, 150000)).manhattanLength() <= 2);
    QVERIFY((parser.currentOutline().last() - QPoint(150000, 0)).manhattanLength() <= 2);
    QCOMPARE(parser.currentOutline().size(), 92);
  }

  void refusedGeometry_data()
  {
    QTest::addColumn<QString>("centre");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("warning");
    QTest::newRow("arc point on centre")
        << "47:00:00 N 008:00:00 E"
        << "DB 47:00:00 N 008:00:00 E, 47:10:00 N 008:00:00 E"
        << "OAP: Line=3 arc point lies on the arc centre. Line ignored.";
    QTest::newRow("both arc points on centre")
        << "47:00:00 N 008:00:00 E"
        << "DB 47:00:00 N 008:00:00 E,47:00:00 N 008:00:00 E"
        << "OAP: Line=3 arc point lies on the arc centre. Line ignored.";
    QTest::newRow("huge circle")
        << "47:00:00 N 008:00:00 E"
        << "DC 1e12"
        << "OAP: Line=3 circle out of the range of positions. Line ignored.";
    // The centre is 10 minutes of latitude, about 10 NM, from the pole, so a radius of 20 NM
    // reaches across it.
    QTest::newRow("circle over the pole")
        << "89:50:00 N 008:00:00 E"
        << "DC 20"
        << "OAP: Line=3 circle out of the range of positions. Line ignored.";
    QTest::newRow("circle on the pole")
        << "90:00:00 N 008:00:00 E"
        << "DC 1"
        << "OAP: Line=3 circle out of the range of positions. Line ignored.";
    QTest::newRow("infinite circle")
        << "47:00:00 N 008:00:00 E"
        << "DC inf"
        << "OAP: Line=3 circle out of the range of positions. Line ignored.";
    // 7200 degrees are 20 turns, which would add thousands of points on the same circle.
    QTest::newRow("arc of thousands of degrees")
        << "47:00:00 N 008:00:00 E"
        << "DA 5,0,7200"
        << "OAP: Line=3 arc spans more than a full turn. Line ignored.";
    QTest::newRow("huge arc") << "47:00:00 N 008:00:00 E"
                              << "DA 1e300,0,90"
                              << "OAP: Line=3 arc out of the range of positions. Line ignored.";
  }

  // Circles and arcs that would leave the range of positions are refused
  // with a warning; the record keeps its other points.
  void refusedGeometry()
  {
    QFETCH(QString, centre);
    QFETCH(QString, line);
    QFETCH(QString, warning);
    const QByteArray file = "AC A\nV X=" + centre.toLatin1() + "\n" + line.toLatin1() +
                            "\nDP 1:00:00 N 1:00:00 E\nDP 1:10:00 N 1:00:00 E\n";
    QTest::ignoreMessage(QtWarningMsg, warning.toLatin1().constData());
    const SortableAirspaceList list = parseText(file);
    QCOMPARE(list.size(), 1);
    // The two DP lines behind the refused one make up the outline; nothing of the circle or arc
    // may be in it.
    QCOMPARE(list.at(0).outline.size(), 2);
  }

  void circleAtDateLine()
  {
    // The centre is one minute from 180 degrees, so a radius of 5 NM reaches beyond it. Unlike a
    // circle over the pole, this one is kept with its full number of points.
    const SortableAirspaceList list = parseText("AC D\nV X=17:45:00 S 179:59:00 E\nDC 5\n");
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).outline.size(), 360);
  }

  // Latitude is in x and longitude in y, so a positive x points north and a positive y points
  // east. Results run from 0 up to a full turn: west is 3 pi / 2 and not negative. Two equal
  // points have no direction and give 0.
  void bearing_data()
  {
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<double>("expected");
    const double pi = std::numbers::pi;
    QTest::newRow("north") << QPoint(1000, 0) << 0.0;
    QTest::newRow("east") << QPoint(0, 1000) << pi / 2;
    QTest::newRow("south") << QPoint(-1000, 0) << pi;
    QTest::newRow("west") << QPoint(0, -1000) << 3 * pi / 2;
    QTest::newRow("north-east") << QPoint(1000, 1000) << pi / 4;
    QTest::newRow("south-east") << QPoint(-1000, 1000) << 3 * pi / 4;
    QTest::newRow("south-west") << QPoint(-1000, -1000) << 5 * pi / 4;
    QTest::newRow("north-west") << QPoint(1000, -1000) << 7 * pi / 4;
    QTest::newRow("same point") << QPoint(0, 0) << 0.0;
  }

  void bearing()
  {
    QFETCH(QPoint, p);
    QFETCH(double, expected);
    OpenAirParser parser;
    QVERIFY(std::fabs(parser.bearing(QPoint(0, 0), p) - expected) < 1e-9);
  }

  void variables()
  {
    OpenAirParser parser;
    // The name of a variable may be in lower case and have blanks around the equals sign.
    parser.parseVariable(QStringLiteral("x = 47:00:00 N 008:00:00 E"));
    QCOMPARE(parser.getArcCentre(), QPoint(47 * deg, 8 * deg));
    parser.parseVariable(QStringLiteral("D = -"));
    QCOMPARE(parser.getArcDirection(), -1);
    // A value that is neither sign, a line without a value and an unknown variable leave the
    // direction alone. It was set to -1 first, because the starting value of 1 would hide a reset.
    parser.parseVariable(QStringLiteral("D=x"));
    QCOMPARE(parser.getArcDirection(), -1);
    parser.parseVariable(QStringLiteral("D"));
    QCOMPARE(parser.getArcDirection(), -1);
    parser.parseVariable(QStringLiteral("W=2.5"));
    QCOMPARE(parser.getArcDirection(), -1);
    // A centre that does not parse still replaces the old one.
    parser.parseVariable(QStringLiteral("X=47:00:00 N"));
    QCOMPARE(parser.getArcCentre(), QPoint(47 * deg, 0));
    // "AC" brings the direction back to clockwise.
    parser.parseLine(QStringLiteral("AC A"));
    QCOMPARE(parser.getArcDirection(), 1);
  }

  // The centre carries over from file to file of one reader; the direction
  // starts clockwise in every file.
  void stateAcrossFiles()
  {
    OpenAirParser parser;
    parseText(parser, "AC A\nV X=47:00:00 N 008:00:00 E\nV D=-\n");
    // The direction is set before AC, and AC takes it back. From 90 to 0 clockwise is 270 degrees,
    // so 272 points are expected; had the minus survived, there would be 92. The file sets no
    // centre, so the arc has to use the one from the first file.
    const SortableAirspaceList second =
        parseText(parser, "DP 1:00:00 N 1:00:00 E\nV D=-\nAC A\nDA 5,90,0\n");
    QCOMPARE(parser.getArcCentre(), QPoint(47 * deg, 8 * deg));
    QCOMPARE(second.size(), 1);
    QCOMPARE(second.at(0).outline.size(), 272);
  }

  void fileCannotBeOpened()
  {
    OpenAirParser parser;
    SortableAirspaceList list;
    // An entry is put in beforehand, so a list cleared or extended by a failed read would be
    // noticed.
    list.append(Airspace());
    const QString missing = TestEnv::home() + QStringLiteral("/missing.txt");
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression("^OpenAirParser: Cannot open Airspace file \".*missing.txt\" !$"));
    QVERIFY(!parser.parse(missing, list));
    QCOMPARE(list.size(), 1);

    // A folder whose name looks like a file.
    QVERIFY(QDir(TestEnv::home()).mkpath(QStringLiteral("folder.txt")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot open Airspace file"));
    QVERIFY(!parser.parse(TestEnv::home() + QStringLiteral("/folder.txt"), list));
    QCOMPARE(list.size(), 1);
  }

  void appendsToList()
  {
    const QString path = TestEnv::home() + QStringLiteral("/append.txt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("AC A\nAN one\nAC B\nAN two\n");
    // Closing writes the buffered text to disk; before that the parser could find the file empty.
    f.close();
    OpenAirParser parser;
    SortableAirspaceList list;
    list.append(Airspace());
    QVERIFY(parser.parse(path, list));
    QCOMPARE(list.size(), 3);
    // The new airspaces follow the entry already there, in the order of the file. Appending does
    // not sort them.
    QCOMPARE(list.at(1).getName(), QStringLiteral("one"));
    QCOMPARE(list.at(2).getName(), QStringLiteral("two"));
  }

  // The reader takes the class words from the file's own mapping files.
  void usesTypeMapping()
  {
    QTemporaryDir dir(TestEnv::home() + QStringLiteral("/mapXXXXXX"));
    // The mapping file lies in the same folder as the airspace file, which is where the parser
    // looks for it. A temporary folder keeps it away from the other tests, which expect the
    // built-in table, and is removed when the test ends.
    QFile conf(dir.filePath(QStringLiteral("airspace_mappings.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("R = Danger\nRMZ = Tmz\n");
    conf.close();
    const QString path = dir.filePath(QStringLiteral("alps.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("AC R\nAN r\nAC RMZ\nAN rmz\n");
    f.close();
    OpenAirParser parser;
    SortableAirspaceList list;
    QVERIFY(parser.parse(path, list));
    QCOMPARE(list.size(), 2);
    // The built-in table reads R as Restricted, so Danger can come from nowhere but the mapping
    // file.
    QCOMPARE(list.at(0).getTypeID(), int(MapElementType::Danger));
    QCOMPARE(list.at(1).getTypeID(), int(MapElementType::Tmz));
  }

  void constructorSetsCLocale()
  {
    // Sets a locale with a decimal comma first, so the point seen afterwards is the work of the
    // constructor. The default locale applies to the whole process, so creating a parser also
    // changes how other code formats numbers through QLocale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OpenAirParser parser;
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral("."));
  }
};

TEVRA_TEST_GUILESS_MAIN(TestOpenAirParser)
#include "tst_openairparser.moc"
