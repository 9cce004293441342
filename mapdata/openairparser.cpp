#include "mapdata/openairparser.h"

#include "base/logcategories.h"
#include "elements/airspace.h"
#include "elements/airspacelimittype.h"
#include "elements/sortableairspacelist.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "geo/wgspoint.h"
#include "mapdata/airspacehelper.h"
#include "mapdata/latin9codec.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double unitsPerDegree = 600000.0;
constexpr double unitsPerMinute = 10000.0;
constexpr double metersPerNauticalMile = 1852.0;
constexpr double metersPerFoot = 0.3048;
constexpr double unitToRadians = 2.908882086657216e-8;
// The sphere of the distance calculations (haversineDistance).
constexpr double earthRadius = 6371000.0;
constexpr double pi = std::numbers::pi;
constexpr double arcStep = pi / 180.0;
constexpr int circlePoints = 360;

// Position ranges. Points that a circle or an arc makes may pass the date
// line (a circle around a centre at 179.9 degrees east), so their longitude
// may reach a full turn either way.
constexpr double maxLatitude = 90.0 * unitsPerDegree;
constexpr double maxLongitude = 180.0 * unitsPerDegree;
constexpr double maxArcLongitude = 360.0 * unitsPerDegree;

// Whether a circle of that angular radius (radians) around a centre at that
// latitude (radians) stays off both poles; NaN and infinite radii do not.
bool clearOfPoles(double centreLatitude, double angularRadius)
{
  return std::fabs(angularRadius) + std::fabs(centreLatitude) < pi / 2.0;
}

// Numbers in the files use a decimal point and no group separators, whatever
// the user's locale: "5", "+5", "4500.5", "1e3", blanks around it allowed.
bool toNumber(QStringView text, double &value)
{
  text = text.trimmed();
  if (text.startsWith(QLatin1Char('+')))
    text = text.sliced(1);
  char buffer[64];
  if (text.isEmpty() || text.size() >= qsizetype(sizeof buffer))
    return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c >= 0x80)
      return false;
    buffer[i] = char(c);
  }
  const char *end = buffer + text.size();
  const std::from_chars_result r = std::from_chars(buffer, end, value);
  return r.ec == std::errc() && r.ptr == end;
}

// The highest limits any airspace has: FL 999, and 100 km (in whole feet)
// for the other references.
constexpr double maxFlightLevel = 999.0;
constexpr double maxFeet = 328084.0;

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points beyond U+10FFFF) and hold at least one character beyond ASCII.
bool isUtf8BeyondAscii(QByteArrayView bytes)
{
  bool beyondAscii = false;
  const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
  const auto *end = p + bytes.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    beyondAscii = true;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0)
        low = 0xA0;
      else if (c == 0xED)
        high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0)
        low = 0x90;
      else if (c == 0xF4)
        high = 0x8F;
    } else {
      return false;
    }
    if (end - p < length || p[1] < low || p[1] > high)
      return false;
    for (int k = 2; k < length; ++k) {
      if (p[k] < 0x80 || p[k] > 0xBF)
        return false;
    }
    p += length;
  }
  return beyondAscii;
}

enum class Encoding { Latin9, Utf8 };

// The text of the file is UTF-8 when it says so by a byte-order mark or when
// it is valid UTF-8 with characters beyond ASCII (a Latin-9 text with such
// characters practically never is); else ISO 8859-15, the format's own.
Encoding detectEncoding(QByteArrayView &bytes)
{
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    bytes = bytes.sliced(3);
    return Encoding::Utf8;
  }
  return isUtf8BeyondAscii(bytes) ? Encoding::Utf8 : Encoding::Latin9;
}

bool hasKeyword(const QString &line, QLatin1StringView keyword)
{
  return line.size() > keyword.size() && line.at(keyword.size()) == QLatin1Char(' ') &&
         QStringView(line).left(keyword.size()).compare(keyword, Qt::CaseInsensitive) == 0;
}

} // namespace

OpenAirParser::OpenAirParser()
{
  // Every later number conversion of the program uses the decimal point.
  QLocale::setDefault(QLocale::c());
}

OpenAirParser::~OpenAirParser() = default;

bool OpenAirParser::parse(const QString &path, SortableAirspaceList &list)
{
  QFile file(path);
  if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
    qWarning() << "OpenAirParser: Cannot open Airspace file" << path << "!";
    return false;
  }
  return parse(file, path, list);
}

bool OpenAirParser::parse(QIODevice &device, const QString &path, SortableAirspaceList &list)
{
  QElapsedTimer timer;
  timer.start();

  if (!device.isOpen() && !device.open(QIODevice::ReadOnly)) {
    qWarning() << "OpenAirParser: Cannot open Airspace file" << path << "!";
    return false;
  }

  // The arc centre is kept: it carries over from an earlier file.
  resetState();

  typeMapping = ASH::initializeAirspaceTypeMapping(path);

  const QByteArray content = device.readAll();
  QByteArrayView bytes(content);
  const Encoding encoding = detectEncoding(bytes);

  // Lines end with LF, CR LF or a lone CR; each is decoded on its own.
  const qsizetype size = bytes.size();
  qsizetype start = 0;
  while (start < size) {
    qsizetype end = start;
    while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
      ++end;
    ++lineNumber;
    const QByteArrayView raw = bytes.sliced(start, end - start);
    handleFileLine(encoding == Encoding::Utf8 ? QString::fromUtf8(raw)
                                              : Latin9Codec::toUnicode(raw));
    if (end + 1 < size && bytes[end] == '\r' && bytes[end + 1] == '\n')
      ++end;
    start = end + 1;
  }

  if (recordValid)
    finishAirspace();

  for (Airspace &airspace : airspaces)
    list.append(std::move(airspace));
  airspaces.clear();

  qCDebug(lcMapData, "OpenAirParser: %d airspace objects read from file %s in %dms", objectCount,
         QFileInfo(path).fileName().toLatin1().constData(), int(timer.elapsed()));
  return true;
}

void OpenAirParser::handleFileLine(const QString &rawLine)
{
  QString line = rawLine.simplified();
  if (line.isEmpty() || line.startsWith(QLatin1Char('*')) || line.startsWith(QLatin1Char('#')))
    return;

  // A comment after the values; the blank before it goes too, so that
  // "AC R * remark" still has the class R. The blank after a bare keyword
  // stays: "AC * remark" still starts a record (with an empty class).
  qsizetype cut = line.indexOf(QLatin1Char('*'));
  if (cut >= 0)
    line.truncate(cut);
  cut = line.indexOf(QLatin1Char('#'));
  if (cut >= 0)
    line.truncate(cut);
  if (line.endsWith(QLatin1Char(' ')) && line.indexOf(QLatin1Char(' ')) < line.size() - 1)
    line.chop(1);

  parseLine(line);
}

void OpenAirParser::parseLine(const QString &line)
{
  // Keywords are taken in any case ("ac", "dp", "v").
  if (hasKeyword(line, QLatin1StringView("AC"))) {
    if (recordValid)
      finishAirspace();
    newAirspace();
    parseType(line.mid(3));
    return;
  }

  if (!recordValid)
    return;

  const QString rest = line.mid(3);

  if (hasKeyword(line, QLatin1StringView("AN"))) {
    name = rest;
  } else if (hasKeyword(line, QLatin1StringView("AH"))) {
    parseAltitude(rest, upperReference, upperValue, upperMeters);
  } else if (hasKeyword(line, QLatin1StringView("AL"))) {
    parseAltitude(rest, lowerReference, lowerValue, lowerMeters);
  } else if (hasKeyword(line, QLatin1StringView("DP"))) {
    QPoint point;
    if (parseCoordinate(rest, point))
      outline.append(point);
  } else if (hasKeyword(line, QLatin1StringView("DC"))) {
    double radius = 0.0;
    if (toNumber(rest, radius))
      makeCircle(radius);
  } else if (hasKeyword(line, QLatin1StringView("DA"))) {
    makeAngleArc(rest);
  } else if (hasKeyword(line, QLatin1StringView("DB"))) {
    makeCoordinateArc(rest);
  } else if (hasKeyword(line, QLatin1StringView("DY"))) {
    // airway segments are not drawn
  } else if (hasKeyword(line, QLatin1StringView("V"))) {
    parseVariable(line.mid(2));
  } else if (hasKeyword(line, QLatin1StringView("AT")) ||
             hasKeyword(line, QLatin1StringView("TO")) ||
             hasKeyword(line, QLatin1StringView("TC")) ||
             hasKeyword(line, QLatin1StringView("SP")) ||
             hasKeyword(line, QLatin1StringView("SB"))) {
    // labels and styles of other programs
  } else {
    qCDebug(lcMapData, "OAP::parseLine: unknown type at line (%d): %s", lineNumber,
           line.toLatin1().constData());
  }
}

void OpenAirParser::parseType(const QString &text)
{
  const auto it = typeMapping.constFind(text);
  if (it != typeMapping.constEnd()) {
    typeId = it.value();
    return;
  }
  qWarning("OAP: Line=%d AS Type, '%s' not mapped to a basetype. Object ignored.", lineNumber,
           text.toLatin1().constData());
  ++leftOut[text];
  recordValid = false;
}

void OpenAirParser::parseAltitude(const QString &text, int &referenceOut, int &valueOut)
{
  double meters = 0.0;
  parseAltitude(text, referenceOut, valueOut, meters);
}

void OpenAirParser::parseAltitude(const QString &text, int &referenceOut, int &valueOut,
                                  double &metersOut)
{
  int reference = AirspaceLimitType::NotSet;
  bool feet = false;
  bool meters = false;

  // Words (runs of letters) first, then numbers (runs of digits with an
  // optional decimal part: "4500.5 ft" is one number).
  QList<QStringView> words;
  QList<QStringView> numbers;
  const QStringView view(text);
  const auto isLetter = [](QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
  };
  const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  for (qsizetype i = 0; i < view.size();) {
    const qsizetype begin = i;
    if (isLetter(view[i])) {
      while (i < view.size() && isLetter(view[i]))
        ++i;
      words.append(view.mid(begin, i - begin));
    } else if (isDigit(view[i])) {
      while (i < view.size() && isDigit(view[i]))
        ++i;
      if (i + 1 < view.size() && view[i] == QLatin1Char('.') && isDigit(view[i + 1])) {
        ++i;
        while (i < view.size() && isDigit(view[i]))
          ++i;
      }
      numbers.append(view.mid(begin, i - begin));
    } else {
      ++i;
    }
  }

  const auto setReference = [&](int newReference) {
    if (reference == AirspaceLimitType::NotSet) {
      reference = newReference;
      return;
    }
    qWarning("OpenAirParser: Line=%d, '%s' contains more than one elevation type. Only first "
             "one is taken",
             lineNumber, text.toLatin1().constData());
  };

  for (const QStringView word : std::as_const(words)) {
    const QString w = word.toString().toUpper();
    if (w == QLatin1String("AMSL") || w == QLatin1String("MSL") || w == QLatin1String("ALT"))
      setReference(AirspaceLimitType::MSL);
    else if (w == QLatin1String("GND") || w == QLatin1String("SFC") || w == QLatin1String("ASFC") ||
             w == QLatin1String("AGL") || w == QLatin1String("GROUND"))
      setReference(AirspaceLimitType::GND);
    else if (w.startsWith(QLatin1String("UNL")))
      setReference(AirspaceLimitType::Unlimited);
    else if (w == QLatin1String("FL"))
      setReference(AirspaceLimitType::FL);
    else if (w == QLatin1String("STD"))
      setReference(AirspaceLimitType::STD);
    else if (w == QLatin1String("FT"))
      feet = true;
    else if (w == QLatin1String("M"))
      meters = true;
  }

  // The last number that converts wins; values in metres become feet.
  double number = 0.0;
  double exactMeters = 0.0;
  for (const QStringView digits : std::as_const(numbers)) {
    double v = 0.0;
    if (toNumber(digits, v)) {
      number = meters ? v / metersPerFoot : v;
      exactMeters = meters ? v : v * metersPerFoot;
    }
  }
  number = std::nearbyint(number);

  // An altitude that no airspace has (a typing error or a damaged file) is
  // refused, so the limit keeps what it had.
  const bool unlimited = reference == AirspaceLimitType::Unlimited;
  const double highest = reference == AirspaceLimitType::FL ? maxFlightLevel : maxFeet;
  if (!unlimited && !(number <= highest)) {
    qWarning("OAP: Line=%d altitude '%s' is higher than any airspace. Line ignored.", lineNumber,
             text.toLatin1().constData());
    return;
  }
  // The value of an unlimited limit is not used; it is kept when it fits.
  const int value = number <= double(std::numeric_limits<int>::max()) ? int(number) : 0;

  // A unit without a reference means above mean sea level, in metres as in
  // feet.
  if ((feet || meters) && reference == AirspaceLimitType::NotSet)
    reference = AirspaceLimitType::MSL;
  if (value == 0 && reference == AirspaceLimitType::NotSet)
    reference = AirspaceLimitType::GND;
  referenceOut = reference;
  valueOut = value;
  metersOut = exactMeters;
}

bool OpenAirParser::parseCoordinate(const QString &text, int &latitude, int &longitude)
{
  const QString upper = text.toUpper();
  latitude = 0;
  longitude = 0;

  qsizetype split = -1;
  for (qsizetype i = 0; i < upper.size(); ++i) {
    const QChar c = upper[i];
    if (c == QLatin1Char('N') || c == QLatin1Char('S') || c == QLatin1Char('E') ||
        c == QLatin1Char('W')) {
      split = i;
      break;
    }
  }
  if (split < 0) {
    qWarning() << "OAP::parseCoordinate: line" << lineNumber << "missing sky directions!";
    return false;
  }

  const bool first = parseCoordinatePart(upper.left(split + 1), latitude, longitude);
  const bool second = parseCoordinatePart(upper.mid(split + 1), latitude, longitude);
  return first && second;
}

bool OpenAirParser::parseCoordinate(const QString &text, QPoint &point)
{
  int latitude = 0;
  int longitude = 0;
  const bool ok = parseCoordinate(text, latitude, longitude);
  point = QPoint(latitude, longitude);
  return ok;
}

bool OpenAirParser::parseCoordinatePart(const QString &text, int &latitude, int &longitude)
{
  if (text.isEmpty()) {
    qWarning("OAP: Tried to parse empty coordinate part! Line %d", lineNumber);
    return false;
  }

  QList<QStringView> fields = QStringView(text).split(QLatin1Char(':'), Qt::KeepEmptyParts);
  for (QStringView &field : fields)
    field = field.trimmed();
  if (fields.size() > 3) {
    qWarning("OAP::parseCoordinatePart: unknown format! Line %d", lineNumber);
    return false;
  }

  QStringView &last = fields.last();
  const QChar letter = last.isEmpty() ? QChar() : last.back().toUpper();
  if (letter != QLatin1Char('N') && letter != QLatin1Char('S') && letter != QLatin1Char('E') &&
      letter != QLatin1Char('W')) {
    if (fields.size() < 3)
      qWarning() << "OAP::parseCoordinatePart: wrong sky direction at line" << lineNumber;
    else
      qWarning() << "OAP::parseCoordinatePart: wrong sky direction" << QString(letter) << "at line"
                 << lineNumber;
    return false;
  }
  last.chop(1);

  double numbers[3] = {0.0, 0.0, 0.0};
  bool ok = true;
  for (qsizetype i = 0; i < fields.size(); ++i)
    ok = ok && toNumber(fields[i], numbers[i]);

  double value = 0.0;
  if (ok) {
    if (fields.size() == 1)
      value = numbers[0] * unitsPerDegree;
    else if (fields.size() == 2)
      value = numbers[0] * unitsPerDegree + numbers[1] * unitsPerMinute;
    else
      value = numbers[0] * unitsPerDegree + (numbers[2] / 60.0 + numbers[1]) * unitsPerMinute;

    // Beyond the poles or the date line a position makes no sense, and the
    // conversions below would have no defined result.
    const bool isLatitude = letter == QLatin1Char('N') || letter == QLatin1Char('S');
    ok = std::fabs(value) <= (isLatitude ? maxLatitude : maxLongitude);
  }
  if (!ok) {
    qWarning() << "OAP::parseCoordinatePart: wrong coordinate value" << text << "at line"
               << lineNumber;
    return false;
  }

  const int units = int(std::nearbyint(value));
  if (letter == QLatin1Char('N'))
    latitude = units;
  else if (letter == QLatin1Char('S'))
    latitude = -units;
  else if (letter == QLatin1Char('E'))
    longitude = units;
  else
    longitude = -units;
  return true;
}

void OpenAirParser::parseVariable(const QString &text)
{
  const QStringList parts = text.split(QLatin1Char('='), Qt::KeepEmptyParts);
  if (parts.size() < 2)
    return;
  const QString key = parts[0].simplified().toUpper();
  const QString value = parts[1].simplified();

  if (key == QLatin1String("X")) {
    QPoint centre;
    parseCoordinate(value, centre);
    arcCentre = centre;
  } else if (key == QLatin1String("D")) {
    if (value == QLatin1String("+"))
      arcDirection = 1;
    else if (value == QLatin1String("-"))
      arcDirection = -1;
  }
  // "W" (airway width) and "Z" (zoom) change nothing here.
}

void OpenAirParser::newAirspace()
{
  name = QStringLiteral("(unnamed)");
  typeId = 0;
  outline.clear();
  upperValue = 0;
  upperReference = AirspaceLimitType::NotSet;
  lowerValue = 0;
  lowerReference = AirspaceLimitType::NotSet;
  upperMeters = 0.0;
  lowerMeters = 0.0;
  recordValid = true;
  arcDirection = 1;
}

void OpenAirParser::finishAirspace()
{
  if (outline.size() > 2 && outline.last() == outline.first())
    outline.removeLast();

  if (!globalMapMatrix)
    qFatal("OpenAirParser::finishAirspace(): no map matrix!");

  QPolygon projected(outline.size());
  for (qsizetype i = 0; i < outline.size(); ++i)
    projected[i] = globalMapMatrix->wgsToMap(outline[i].x(), outline[i].y());

  Airspace &airspace = airspaces.emplace_back(name, typeId, projected, float(upperValue),
                                              upperReference, float(lowerValue), lowerReference,
                                              -1, QString());
  // A limit written in metres (or in feet with a fraction) keeps its exact
  // height: the whole feet above would put 1500 m at 1499.92 m.
  const auto isHeight = [](int reference) {
    return reference == AirspaceLimitType::MSL || reference == AirspaceLimitType::GND ||
           reference == AirspaceLimitType::STD;
  };
  if (isHeight(upperReference))
    airspace.upperLimit.setMeters(upperMeters);
  if (isHeight(lowerReference))
    airspace.lowerLimit.setMeters(lowerMeters);
  ++objectCount;
  recordValid = false;
}

bool OpenAirParser::appendArcPoint(QPolygon &polygon, double angularRadius, double t) const
{
  // The point at that bearing and great-circle distance from the centre, so
  // that every vertex lies at the radius measured on the sphere.
  const double lat1 = arcCentre.x() * unitToRadians;
  const double sinLat = std::sin(lat1) * std::cos(angularRadius) +
                        std::cos(lat1) * std::sin(angularRadius) * std::cos(t);
  const double lat2 = std::asin(std::clamp(sinLat, -1.0, 1.0));
  const double dLon = std::atan2(std::sin(t) * std::sin(angularRadius) * std::cos(lat1),
                                 std::cos(angularRadius) - std::sin(lat1) * sinLat);
  const double lat = lat2 / unitToRadians;
  const double lon = arcCentre.y() + dLon / unitToRadians;
  // The negated test also refuses NaN.
  if (!(std::fabs(lat) <= maxLatitude && std::fabs(lon) <= maxArcLongitude))
    return false;
  polygon.append(QPoint(int(std::nearbyint(lat)), int(std::nearbyint(lon))));
  return true;
}

bool OpenAirParser::makeCircle(double radius)
{
  const double angularRadius = radius * metersPerNauticalMile / earthRadius;
  QPolygon circle;
  bool ok = clearOfPoles(arcCentre.x() * unitToRadians, angularRadius);
  if (ok) {
    circle.reserve(circlePoints);
    for (int i = 0; i < circlePoints && ok; ++i)
      ok = appendArcPoint(circle, angularRadius, i * pi / 180.0);
  }
  if (!ok) {
    qWarning("OAP: Line=%d circle out of the range of positions. Line ignored.", lineNumber);
    return false;
  }
  outline << circle;
  return true;
}

bool OpenAirParser::makeArc(double radius, double startAngle, double endAngle)
{
  double a = startAngle;
  double b = endAngle;
  if (arcDirection == 1 && a >= b)
    b += 2.0 * pi;
  else if (arcDirection != 1 && a <= b)
    a += 2.0 * pi;

  // A span of more than one full turn would only draw the same circle again
  // (and angles of thousands of degrees would make thousands of points).
  const double span = b - a;
  if (!(std::fabs(span) <= 2.0 * pi + 1e-9)) {
    qWarning("OAP: Line=%d arc spans more than a full turn. Line ignored.", lineNumber);
    return false;
  }

  const int n = std::abs(int(std::trunc(span * 180.0 / pi)));
  const double step = arcDirection == 1 ? arcStep : -arcStep;
  const double angularRadius = radius / earthRadius;

  QPolygon arc;
  bool ok = clearOfPoles(arcCentre.x() * unitToRadians, angularRadius);
  if (ok) {
    arc.reserve(n + 2);
    double t = a;
    for (int i = 0; i <= n && ok; ++i) {
      ok = appendArcPoint(arc, angularRadius, t);
      t += step;
    }
    ok = ok && appendArcPoint(arc, angularRadius, b);
  }
  if (!ok) {
    qWarning("OAP: Line=%d arc out of the range of positions. Line ignored.", lineNumber);
    return false;
  }
  outline << arc;
  return true;
}

bool OpenAirParser::makeAngleArc(const QString &text)
{
  const QStringList fields = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
  if (fields.size() < 3)
    return false;
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
  if (!toNumber(fields[0], radius) || !toNumber(fields[1], start) || !toNumber(fields[2], end))
    return false;

  return makeArc(radius * metersPerNauticalMile, start * pi / 180.0, end * pi / 180.0);
}

bool OpenAirParser::makeCoordinateArc(const QString &text)
{
  const QStringList fields = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
  if (fields.size() < 2)
    return false;
  QPoint first;
  QPoint second;
  const bool firstOk = parseCoordinate(fields[0], first);
  const bool secondOk = parseCoordinate(fields[1], second);
  if (!firstOk || !secondOk)
    return false;

  // A point on the centre has no bearing from it.
  if (first == arcCentre || second == arcCentre) {
    qWarning("OAP: Line=%d arc point lies on the arc centre. Line ignored.", lineNumber);
    return false;
  }

  const WGSPoint centre(arcCentre.x(), arcCentre.y());
  const WGSPoint p1(first.x(), first.y());
  const WGSPoint p2(second.x(), second.y());
  const double radiusKm = (distance(&centre, &p1) + distance(&centre, &p2)) / 2.0;

  return makeArc(radiusKm * 1000.0, bearing(arcCentre, first), bearing(arcCentre, second));
}

double OpenAirParser::bearing(const QPoint &c, const QPoint &p) const
{
  if (c == p)
    return 0.0;

  // The initial great-circle course, the bearing along which makeArc walks
  // from the centre.
  const double lat1 = c.x() * unitToRadians;
  const double lat2 = p.x() * unitToRadians;
  const double dLon = (double(p.y()) - c.y()) * unitToRadians;
  const double north =
      std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
  const double a = std::atan2(std::sin(dLon) * std::cos(lat2), north);
  const double turned = a < 0.0 ? a + 2.0 * pi : a;
  return turned < 2.0 * pi ? turned : 0.0;
}

void OpenAirParser::resetState()
{
  airspaces.clear();
  arcDirection = 1;
  lineNumber = 0;
  objectCount = 0;
  recordValid = false;
}

void OpenAirParser::clearPolygon()
{
  outline.clear();
}
