#include "waypoints/cupfile.h"

#include "elements/runway.h"
#include "elements/waypoint.h"
#include "geo/altitude.h"
#include "geo/rounding.h"
#include "waypoints/degreeminutetext.h"
#include "waypoints/uniquewaypointname.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointtextcodec.h"
#include "waypoints/waypointvaluecheck.h"

#include <QDebug>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const QLatin1String endMarker("-----Related Tasks-----");
constexpr double FeetToMetres = 0.3048;

enum Column { Name, Code, Country, Lat, Lon, Elev, Style, RwDir, RwLen, RwWidth, Freq, Desc, ColumnCount };

// Where each column stands in a line; -1 for a column the file lacks.
struct Layout
{
  int index[ColumnCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9, 10};
  bool named = false; // taken from the header

  int minimumFields() const
  {
    if (!named)
      return 10;
    int last = 0;
    for (const Column column : {Name, Code, Lat, Lon, Style})
      last = std::max(last, index[column]);
    return last + 1;
  }

  // The layout a header names, or false when it names no position.
  static bool fromHeader(const QStringList &fields, Layout &layout)
  {
    static const QHash<QString, Column> names = {
      {QStringLiteral("name"), Name},       {QStringLiteral("title"), Name},
      {QStringLiteral("code"), Code},       {QStringLiteral("country"), Country},
      {QStringLiteral("lat"), Lat},         {QStringLiteral("latitude"), Lat},
      {QStringLiteral("lon"), Lon},         {QStringLiteral("long"), Lon},
      {QStringLiteral("longitude"), Lon},   {QStringLiteral("elev"), Elev},
      {QStringLiteral("elevation"), Elev},  {QStringLiteral("style"), Style},
      {QStringLiteral("rwdir"), RwDir},     {QStringLiteral("direction"), RwDir},
      {QStringLiteral("rwlen"), RwLen},     {QStringLiteral("length"), RwLen},
      {QStringLiteral("rwwidth"), RwWidth}, {QStringLiteral("width"), RwWidth},
      {QStringLiteral("freq"), Freq},       {QStringLiteral("frequency"), Freq},
      {QStringLiteral("desc"), Desc},       {QStringLiteral("description"), Desc},
    };
    Layout named;
    named.named = true;
    std::fill(std::begin(named.index), std::end(named.index), -1);
    for (int i = 0; i < fields.size(); ++i) {
      const auto found = names.constFind(WaypointCatalog::unquoteCsvField(fields.at(i)).toLower());
      if (found != names.constEnd() && named.index[found.value()] < 0)
        named.index[found.value()] = i;
    }
    if (named.index[Lat] < 0 || named.index[Lon] < 0 || named.index[Style] < 0 ||
        (named.index[Name] < 0 && named.index[Code] < 0))
      return false;
    if (named.index[Name] < 0)
      named.index[Name] = named.index[Code];
    if (named.index[Code] < 0)
      named.index[Code] = named.index[Name];
    layout = named;
    return true;
  }
};

// A field of the line by column; empty when the line or the file lacks it.
QString field(const QStringList &fields, const Layout &layout, Column column)
{
  const int i = layout.index[column];
  return i >= 0 && i < fields.size() ? fields.at(i) : QString();
}

struct StyleEntry
{
  int type;
  short importance;
  int surface;
};

// The styles of the SeeYou list: 0 unknown, 1 waypoint, 2 grass airfield,
// 3 outlanding, 4 gliding airfield, 5 solid airfield, 6 mountain pass,
// 7 mountain top, 8 transmitter mast, 9 VOR, 10 NDB, 11 cooling tower,
// 12 dam, 13 tunnel, 14 bridge, 15 power plant, 16 castle, 17 intersection,
// 18 marker, 19 control point, 20 paraglider take-off, 21 paraglider
// landing. Each is read as the nearest type; the writer gives a waypoint
// the style it was read with while its type is unchanged, else the style
// read back as its type where there is one. A mountain top is
// read as a landmark, not a spot height, so that it follows the landmark
// filter; a spot height is written as a mountain top.
StyleEntry styleEntry(uint style)
{
  switch (style) {
  case 2:
    return {5, 1, RunwaySurface::Grass};
  case 3:
    return {15, 1, RunwaySurface::Unknown};
  case 4:
    return {10, 1, RunwaySurface::Unknown};
  case 5:
    return {5, 1, RunwaySurface::Concrete};
  case 8:
  case 11:
    return {34, 0, RunwaySurface::Unknown}; // obstacle
  case 9:
    return {16, 0, RunwaySurface::Unknown};
  case 10:
    return {19, 0, RunwaySurface::Unknown};
  case 20:
  case 21:
    return {12, 0, RunwaySurface::Unknown}; // hang-glider site
  default:
    return {44, 0, RunwaySurface::Unknown}; // landmark
  }
}

// The style of a waypoint's type.
int typeStyle(const Waypoint &waypoint)
{
  const int type = waypoint.type;
  if ((type >= 1 && type <= 5) || type == 11) {
    const bool concrete =
      !waypoint.runways.isEmpty() && waypoint.runways.first().surface == RunwaySurface::Concrete;
    return concrete ? 5 : 2;
  }
  switch (type) {
  case 10:
    return 4;
  case 12:
    return 20;
  case 15:
    return 3;
  case 16:
  case 17:
  case 18:
    return 9;
  case 19:
    return 10;
  case 34:
  case 35:
  case 36:
  case 37:
    return 8;
  case 38:
    return 7;
  default:
    return 1; // turnpoints too: a plain waypoint, which every reader knows
  }
}

// The style a waypoint is written with: the one it was read with while its
// type is still the one that style reads as (an airfield's style follows
// its runway surface), else that of its type.
int styleOf(const Waypoint &waypoint)
{
  const int own = typeStyle(waypoint);
  if (waypoint.cupStyle < 0 || own == 2 || own == 5 || styleEntry(uint(waypoint.cupStyle)).type != waypoint.type)
    return own;
  return waypoint.cupStyle;
}

enum class CoordinateFault { None, Degrees, Minutes };

// DDMM.mmmH or DDDMM.mmmH in 1/600000 degree; the minutes take every
// decimal there is, three at least.
CoordinateFault readCoordinate(const QString &text, bool isLatitude, int &value)
{
  const int degreeDigits = isLatitude ? 2 : 3;
  double degrees = 0.0;
  if (!WaypointValueCheck::number(QStringView(text).left(degreeDigits), degrees) || degrees < 0.0 ||
      degrees != std::floor(degrees))
    return CoordinateFault::Degrees;
  QStringView minutesText = QStringView(text).mid(degreeDigits);
  if (!minutesText.isEmpty() && minutesText.back().isLetter())
    minutesText.chop(1);
  minutesText = minutesText.trimmed();
  double minutes = 0.0;
  if (minutesText.size() < 6 || !WaypointValueCheck::number(minutesText, minutes) || minutes < 0.0 ||
      minutes >= 60.0)
    return CoordinateFault::Minutes;

  double units = degrees * 600000.0 + minutes * 10000.0;
  const QChar hemisphere = text.isEmpty() ? QChar() : text.back().toUpper();
  if (hemisphere == (isLatitude ? QLatin1Char('S') : QLatin1Char('W')))
    units = -units;
  if (isLatitude ? !WaypointValueCheck::latitude(units) : !WaypointValueCheck::longitude(units))
    return CoordinateFault::Degrees;
  value = roundToInt(units);
  return CoordinateFault::None;
}

// The number before the first of the unit letters (in either case) and
// the unit from there on, in lower case; without a unit letter the whole
// text and the unit "m": a value without a unit is in metres.
void splitUnit(const QString &text, QLatin1String letters, QString &number, QString &unit)
{
  for (qsizetype at = 0; at < text.size(); ++at) {
    const char16_t c = text.at(at).toLower().unicode();
    if (c < 0x80 && letters.contains(QLatin1Char(char(c)))) {
      number = text.left(at);
      unit = text.mid(at).toLower();
      return;
    }
  }
  number = text;
  unit = QStringLiteral("m");
}

// The runway designator of a heading in degrees, to the nearest ten:
// 1 to 9 degrees are 01 and 355 and above 36, never 0 (closed); 0 stays 0,
// no direction.
int designatorOf(double degrees)
{
  if (degrees <= 0.0)
    return 0;
  return std::clamp(int(std::lround(degrees / 10.0)), 1, 36);
}

// One waypoint line; null (with the warning) when it is dropped.
std::unique_ptr<Waypoint> readWaypoint(const QStringList &fields, const Layout &layout, int lineNo)
{
  auto waypoint = std::make_unique<Waypoint>();
  waypoint->importance = 0;
  Runway runway(0.0f, 0, 0, RunwaySurface::Unknown, false, true, 0.0f);

  const QString title = WaypointCatalog::unquoteCsvField(field(fields, layout, Name));
  waypoint->description = title;
  QString code = WaypointCatalog::unquoteCsvField(field(fields, layout, Code));
  if (code.isEmpty())
    code = title;
  waypoint->name = WaypointCatalog::shortName(code);
  waypoint->country = WaypointCatalog::unquoteCsvField(field(fields, layout, Country)).left(2).toUpper();

  const QString styleText = WaypointCatalog::unquoteCsvField(field(fields, layout, Style));
  bool ok = false;
  const uint style = styleText.toUInt(&ok, 10);
  if (!ok) {
    qWarning("CUP Read (%d): Invalid waypoint type '%s'. Ignoring it.", lineNo, qPrintable(styleText));
    return nullptr;
  }
  const StyleEntry entry = styleEntry(style);
  waypoint->type = entry.type;
  waypoint->cupStyle = style <= uint(std::numeric_limits<short>::max()) ? short(style) : short(-1);
  waypoint->importance = entry.importance;
  runway.surface = entry.surface;

  int latitude = 0;
  switch (readCoordinate(WaypointCatalog::unquoteCsvField(field(fields, layout, Lat)), true, latitude)) {
  case CoordinateFault::Degrees:
    qWarning("CUP Read (%d): Error reading coordinate (N/S) (1)", lineNo);
    return nullptr;
  case CoordinateFault::Minutes:
    qWarning("CUP Read (%d): Error reading coordinate (N/S) (2)", lineNo);
    return nullptr;
  case CoordinateFault::None:
    break;
  }
  int longitude = 0;
  switch (readCoordinate(WaypointCatalog::unquoteCsvField(field(fields, layout, Lon)), false, longitude)) {
  case CoordinateFault::Degrees:
    qWarning("CUP Read (%d): Error reading coordinate (E/W) (1)", lineNo);
    return nullptr;
  case CoordinateFault::Minutes:
    qWarning("CUP Read (%d): Error reading coordinate (E/W) (2)", lineNo);
    return nullptr;
  case CoordinateFault::None:
    break;
  }
  waypoint->position.setPos(latitude, longitude);

  const QString elevationText = WaypointCatalog::unquoteCsvField(field(fields, layout, Elev));
  if (!elevationText.isEmpty()) {
    QString number;
    QString unit;
    splitUnit(elevationText, QLatin1String("mf"), number, unit);
    double value = 0.0;
    if (!WaypointValueCheck::number(number, value)) {
      qWarning("CUP Read (%d): Error reading elevation value '%s'.", lineNo, qPrintable(number));
      return nullptr;
    }
    if (unit == QLatin1String("ft")) {
      value *= FeetToMetres;
    } else if (unit != QLatin1String("m")) {
      qWarning("CUP Read (%d): Unknown elevation value '%s'.", lineNo, qPrintable(unit));
      return nullptr;
    }
    if (!WaypointValueCheck::elevation(value)) {
      qWarning("CUP Read (%d): Error reading elevation value '%s'.", lineNo, qPrintable(number));
      return nullptr;
    }
    waypoint->elevation = float(value);
  }

  const QString frequencyText = WaypointCatalog::unquoteCsvField(field(fields, layout, Freq));
  double frequency = 0.0;
  if (!frequencyText.isEmpty() && WaypointValueCheck::number(frequencyText, frequency) &&
      WaypointValueCheck::frequency(frequency))
    waypoint->frequency = float(frequency);

  const QString directionText = WaypointCatalog::unquoteCsvField(field(fields, layout, RwDir));
  double direction = 0.0;
  if (!directionText.isEmpty() && WaypointValueCheck::number(directionText, direction) && direction >= 0.0 &&
      direction <= 360.0) {
    const int heading = designatorOf(direction);
    runway.heading.first = static_cast<unsigned short>(heading);
    runway.heading.second = static_cast<unsigned short>(heading > 18 ? heading - 18 : heading + 18);
    runway.isOpen = heading != 0;
  }

  const auto metresOf = [](const QString &text) {
    QString number;
    QString unit;
    double value = 0.0;
    if (text.isEmpty())
      return 0.0;
    splitUnit(text, QLatin1String("fmn"), number, unit);
    if (!WaypointValueCheck::number(number, value))
      return 0.0;
    if (unit == QLatin1String("nm"))
      value *= 1852.0;
    else if (unit == QLatin1String("ml"))
      value *= 1609.34;
    else if (unit == QLatin1String("ft"))
      value *= FeetToMetres;
    return WaypointValueCheck::runwayLength(value) ? value : 0.0;
  };
  runway.length = float(metresOf(WaypointCatalog::unquoteCsvField(field(fields, layout, RwLen))));
  runway.width = float(metresOf(WaypointCatalog::unquoteCsvField(field(fields, layout, RwWidth))));

  // Without a header only a line of exactly eleven fields has its comment
  // in the last one.
  if (layout.named || fields.size() == 11) {
    const QString comment = WaypointCatalog::unquoteCsvField(field(fields, layout, Desc));
    if (!comment.isEmpty())
      waypoint->comment += comment;
  }

  waypoint->runways.append(runway);
  return waypoint;
}

bool isHeader(const QStringList &fields)
{
  const auto is = [&fields](int i, QLatin1String text) {
    // Room for quotes and blanks around the name; longer fields are data.
    return fields.size() > i && fields.at(i).size() <= text.size() + 4 &&
           WaypointCatalog::unquoteCsvField(fields.at(i)).compare(text, Qt::CaseInsensitive) == 0;
  };
  return is(0, QLatin1String("name")) || is(0, QLatin1String("title")) || is(1, QLatin1String("code")) ||
         is(2, QLatin1String("country"));
}

// Whether the line holds a readable latitude and longitude where the layout
// has them.
bool holdsPosition(const QStringList &fields, const Layout &layout)
{
  int value = 0;
  return readCoordinate(WaypointCatalog::unquoteCsvField(field(fields, layout, Lat)), true, value) ==
           CoordinateFault::None &&
         readCoordinate(WaypointCatalog::unquoteCsvField(field(fields, layout, Lon)), false, value) ==
           CoordinateFault::None;
}

} // namespace

int CupFile::read(QIODevice &device, WaypointCatalog &catalog)
{
  int skipped = 0;
  UniqueWaypointName names(catalog);

  Layout layout;
  int lineNo = 0;
  QStringList lines = WaypointTextCodec::readLines(device);
  catalog.reserve(int(catalog.count() + lines.size()));
  for (QString &line : lines) {
    ++lineNo;
    if (line.isEmpty())
      continue;
    bool ok = false;
    const QStringList fields = WaypointCatalog::splitCsvLine(line, ok);
    if (fields.isEmpty() || line.isEmpty()) // blanks only: the line is trimmed
      continue;
    if (fields.first() == endMarker)
      break;
    // A waypoint named "Name" or coded "Code" is no header: it has a position.
    if (isHeader(fields) && !holdsPosition(fields, layout)) {
      Layout::fromHeader(fields, layout);
      continue;
    }
    if (fields.size() < layout.minimumFields()) {
      qWarning("CUP Read (%d): Line has too few fields (%d)", lineNo, int(fields.size()));
      ++skipped;
      continue;
    }

    std::unique_ptr<Waypoint> waypoint = readWaypoint(fields, layout, lineNo);
    if (!waypoint) {
      ++skipped;
      continue;
    }
    if (!names.insertRenamed(std::move(waypoint), catalog)) {
      qWarning("CUP Read (%d): Error inserting waypoint in catalog", lineNo);
      break;
    }
  }
  return skipped;
}

QString CupFile::taskSection(const QByteArray &bytes)
{
  const QStringList lines = WaypointTextCodec::lines(WaypointTextCodec::decode(bytes));
  QString tasks;
  bool behindMarker = false;
  for (const QString &line : lines) {
    if (behindMarker) {
      tasks += line + QLatin1Char('\n');
      continue;
    }
    QString trimmed = line;
    bool ok = false;
    const QStringList fields = WaypointCatalog::splitCsvLine(trimmed, ok);
    behindMarker = !fields.isEmpty() && fields.first() == endMarker;
  }
  return tasks;
}

bool CupFile::write(QIODevice &device, const QList<Waypoint *> &waypoints, const QString &tasks)
{
  const bool feet = Altitude::altitudeUnit == Altitude::Feet;
  QString text = QStringLiteral("name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n");
  for (const Waypoint *waypoint : waypoints) {
    const double elevation = WaypointValueCheck::elevationOrZero(waypoint->elevation);
    QString direction;
    QString length;
    if (!waypoint->runways.isEmpty()) {
      const Runway &runway = waypoint->runways.first();
      if (runway.heading.first != 0)
        direction = QString::number(int(runway.heading.first) * 10);
      if (runway.length > 0.0f && std::isfinite(runway.length))
        length = QString::number(runway.length, 'g', 6) + QLatin1Char('m');
    }
    const QString frequency = waypoint->frequency > 0.0f && std::isfinite(waypoint->frequency)
                                ? QLatin1Char('"') + QString::number(waypoint->frequency, 'f', 3) + QLatin1Char('"')
                                : QString();
    const QString comment =
      waypoint->comment.isEmpty() ? QString() : WaypointCatalog::quoteCsvField(waypoint->comment, true);

    text += WaypointCatalog::quoteCsvField(waypoint->description, true) + QLatin1Char(',') +
            WaypointCatalog::quoteCsvField(waypoint->name, true) + QLatin1Char(',') +
            WaypointCatalog::quoteCsvField(waypoint->country) + QLatin1Char(',') +
            DegreeMinuteText::format(waypoint->position.lat(), true) + QLatin1Char(',') +
            DegreeMinuteText::format(waypoint->position.lon(), false) + QLatin1Char(',') +
            (feet ? QString::number(elevation / FeetToMetres, 'f', 1) + QStringLiteral("ft")
                  : QString::number(elevation, 'f', 1) + QLatin1Char('m')) +
            QLatin1Char(',') + QString::number(styleOf(*waypoint)) + QLatin1Char(',') + direction +
            QLatin1Char(',') + length + QLatin1Char(',') + frequency + QLatin1Char(',') + comment +
            QLatin1Char('\n');
  }
  text += endMarker + QLatin1Char('\n') + tasks;
  // UTF-8 holds every name; ISO 8859-15, which the format does not name,
  // would read wrong in other programs.
  const QByteArray bytes = text.toUtf8();
  return device.write(bytes) == bytes.size();
}
