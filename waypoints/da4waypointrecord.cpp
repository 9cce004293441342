/*
 * Translates between the bytes of a waypoint record and a Waypoint, working directly in the image
 * it points to. Small accessors convert one field each, finding its place through the layout, and
 * toWaypoint() and fromWaypoint() are built from them. update() joins both directions: it encodes
 * the waypoint into a scratch record and, where the old record is readable, copies over only the
 * fields that read differently. Numbers that do not fit are clamped or set to zero, while an
 * impossible position makes the whole record unreadable.
 */
#include "waypoints/da4waypointrecord.h"

#include "elements/runway.h"
#include "elements/waypoint.h"
#include "geo/rounding.h"
#include "mapdata/latin9codec.h"
#include "waypoints/waypointvaluecheck.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr int KindOffset = 0;
constexpr int NameOffset = 1;
constexpr int NameLength = 8;
constexpr double FeetToMetres = 0.3048;

// The fields behind the name, in record order; their offsets in the packed
// and in the old record.
enum Field { Latitude, Longitude, Elevation, Frequency, Length, Direction, Surface, Marker };
// Indexed by Field, so both tables must keep the order of the enum. The old record has gaps at
// 10-11 and 22-23 that belong to no field.
constexpr int PackedOffsets[] = {10, 14, 18, 20, 24, 26, 27, 28};
constexpr int OldOffsets[] = {12, 16, 20, 24, 28, 30, 31, 32};

float floatAt(const char *data, int offset)
{
  return std::bit_cast<float>(qFromLittleEndian<quint32>(data + offset));
}

void setFloatAt(char *data, int offset, float value)
{
  qToLittleEndian<quint32>(std::bit_cast<quint32>(value), data + offset);
}

qint16 shortAt(const char *data, int offset)
{
  return qFromBigEndian<qint16>(data + offset);
}

void setShortAt(char *data, int offset, qint16 value)
{
  qToBigEndian<qint16>(value, data + offset);
}

// Infinity and NaN become 0 and larger values stop at the limits, so 40000 gives 32767; a fraction
// is cut off, which is why elevations are rounded beforehand.
qint16 toShort(double value)
{
  if (!std::isfinite(value))
    return 0;
  return qint16(std::clamp(value, -32768.0, 32767.0));
}

QString withoutControls(QString text)
{
  text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  return text;
}

int units(float degrees)
{
  return roundToInt(double(degrees) * 600000.0);
}

} // namespace

int DA4WaypointRecord::offset(int field) const
{
  return layout == Layout::Packed ? PackedOffsets[field] : OldOffsets[field];
}

int DA4WaypointRecord::type() const
{
  switch (static_cast<unsigned char>(data[KindOffset])) {
  case 1:
  case 4:
    return 44;
  case 2:
    return 5;
  case 3:
    return 15;
  default:
    return 0;
  }
}

// Types other than these three are written as 4 and come back from type() as 44, so their own type
// is lost.
void DA4WaypointRecord::setType(int type)
{
  char kind = 4;
  if (type == 44)
    kind = 1;
  else if (type == 5)
    kind = 2;
  else if (type == 15)
    kind = 3;
  data[KindOffset] = kind;
}

QString DA4WaypointRecord::name() const
{
  const char *start = data + NameOffset;
  const char *end = static_cast<const char *>(std::memchr(start, 0, NameLength));
  const qsizetype length = end ? end - start : NameLength;
  QString text = withoutControls(Latin9Codec::toUnicode(QByteArrayView(start, length)));
  while (text.endsWith(QLatin1Char(' ')))
    text.chop(1);
  return text;
}

void DA4WaypointRecord::setName(const QString &name)
{
  // The cut comes after upper-casing and encoding because upper-casing can lengthen a text: "ß"
  // becomes "SS".
  QByteArray bytes = Latin9Codec::fromUnicode(withoutControls(name.toUpper())).left(NameLength);
  bytes = bytes.leftJustified(NameLength, ' ');
  std::memcpy(data + NameOffset, bytes.constData(), NameLength);
  data[NameOffset + NameLength] = 0;
}

float DA4WaypointRecord::latitude() const
{
  return floatAt(data, offset(Latitude));
}

void DA4WaypointRecord::setLatitude(float degrees)
{
  setFloatAt(data, offset(Latitude), degrees);
}

float DA4WaypointRecord::longitude() const
{
  return floatAt(data, offset(Longitude));
}

void DA4WaypointRecord::setLongitude(float degrees)
{
  setFloatAt(data, offset(Longitude), degrees);
}

qint16 DA4WaypointRecord::elevation() const
{
  return shortAt(data, offset(Elevation));
}

void DA4WaypointRecord::setElevation(qint16 feet)
{
  setShortAt(data, offset(Elevation), feet);
}

float DA4WaypointRecord::frequency() const
{
  return floatAt(data, offset(Frequency));
}

void DA4WaypointRecord::setFrequency(float megahertz)
{
  setFloatAt(data, offset(Frequency), megahertz);
}

qint16 DA4WaypointRecord::runwayLength() const
{
  return shortAt(data, offset(Length));
}

void DA4WaypointRecord::setRunwayLength(int metres)
{
  setShortAt(data, offset(Length), metres == -1 ? qint16(0) : toShort(metres));
}

int DA4WaypointRecord::runwayDirection() const
{
  return static_cast<unsigned char>(data[offset(Direction)]);
}

void DA4WaypointRecord::setRunwayDirection(int heading)
{
  data[offset(Direction)] = char(heading == -1 || heading == 0xFFFF ? 0 : heading & 0xFF);
}

int DA4WaypointRecord::surface() const
{
  switch (data[offset(Surface)]) {
  case 'C':
    return RunwaySurface::Concrete;
  case 'G':
    return RunwaySurface::Grass;
  default:
    return RunwaySurface::Unknown;
  }
}

void DA4WaypointRecord::setSurface(int surface)
{
  char letter = 'U';
  if (surface == RunwaySurface::Grass)
    letter = 'G';
  else if (surface == RunwaySurface::Concrete)
    letter = 'C';
  data[offset(Surface)] = letter;
}

void DA4WaypointRecord::setMarker()
{
  const int marker = offset(Marker);
  data[marker] = 'I';
  // From the byte after the marker to the end of the record: 31 - 28 - 1 = 2 bytes packed, 36 - 32
  // - 1 = 3 old.
  std::memset(data + marker + 1, 0, std::size_t(sizeOf(layout) - marker - 1));
}

void DA4WaypointRecord::clear()
{
  std::memset(data, 0, std::size_t(sizeOf(layout)));
}

bool DA4WaypointRecord::isEmpty() const
{
  return type() == 0 || name().trimmed().isEmpty();
}

std::unique_ptr<Waypoint> DA4WaypointRecord::toWaypoint() const
{
  const double latitudeUnits = double(latitude()) * 600000.0;
  const double longitudeUnits = double(longitude()) * 600000.0;
  // Checked before rounding, so an impossible float is never converted to an int.
  if (!WaypointValueCheck::latitude(latitudeUnits) || !WaypointValueCheck::longitude(longitudeUnits))
    return nullptr;

  auto waypoint = std::make_unique<Waypoint>();
  waypoint->type = type();
  waypoint->name = name();
  waypoint->position.setPos(roundToInt(latitudeUnits), roundToInt(longitudeUnits));
  waypoint->elevation = float(WaypointValueCheck::elevationOrZero(elevation() * FeetToMetres));
  const float megahertz = frequency();
  waypoint->frequency = WaypointValueCheck::frequency(megahertz) ? megahertz : 0.0f;
  waypoint->comment = tr("Imported from Filser");
  waypoint->importance = 3;
  waypoint->taskPointType = 0;

  const int heading = runwayDirection();
  // The other end of the runway, in tens of degrees: 9 gives 27 and 27 gives 9, while 18 gives 36,
  // not 0.
  const int opposite = heading < 19 ? heading + 18 : heading - 18;
  waypoint->runways.append(Runway(float(std::max<qint16>(runwayLength(), 0)), static_cast<unsigned short>(heading),
                                  static_cast<unsigned short>(opposite), surface(), heading != 0, false, 0.0f));
  return waypoint;
}

bool DA4WaypointRecord::update(const Waypoint &waypoint)
{
  // Sized for the larger layout, so it serves both.
  char bytes[OldSize];
  DA4WaypointRecord fresh(bytes, layout);
  fresh.clear();
  fresh.fromWaypoint(waypoint);
  const int size = sizeOf(layout);
  if (isEmpty() || !toWaypoint()) {
    const bool changed = std::memcmp(data, bytes, std::size_t(size)) != 0;
    std::memcpy(data, bytes, std::size_t(size));
    return changed;
  }

  // A field keeps its bytes when they read as the waypoint's value or are
  // the bytes the waypoint gives.
  bool changed = false;
  const auto keep = [&](int at, int length, bool readsAlike) {
    if (readsAlike || std::memcmp(data + at, bytes + at, std::size_t(length)) == 0)
      return;
    std::memcpy(data + at, bytes + at, std::size_t(length));
    changed = true;
  };
  keep(KindOffset, 1, type() == fresh.type());
  // A lower-case name in the record survives: "Abc" still equals the waypoint's name although the
  // fresh record holds "ABC".
  keep(NameOffset, NameLength + 1, name() == fresh.name() || name() == waypoint.name);
  // Compared in units because close to zero degrees several float patterns round to the same unit,
  // so differing bytes need not mean a moved waypoint.
  keep(offset(Latitude), 4, units(latitude()) == waypoint.position.lat());
  keep(offset(Longitude), 4, units(longitude()) == waypoint.position.lon());
  // Elevation and frequency have not been touched yet, so this gives the values the old bytes read
  // as.
  const std::unique_ptr<Waypoint> read = toWaypoint();
  // The second test works in whole feet: a record of 1000 ft reads as 304.8 m, and 304.9 m still
  // rounds to 1000 ft, so the bytes stay.
  keep(offset(Elevation), 2, read->elevation == waypoint.elevation || elevation() == fresh.elevation());
  // A frequency that fails the check reads as 0, so its bytes stay while the waypoint has 0.
  keep(offset(Frequency), 4, read->frequency == waypoint.frequency);
  keep(offset(Length), 2, std::max<qint16>(runwayLength(), 0) == std::max<qint16>(fresh.runwayLength(), 0));
  keep(offset(Direction), 1, runwayDirection() == fresh.runwayDirection());
  keep(offset(Surface), 1, surface() == fresh.surface());
  // The marker and the bytes after it take no part in the comparison, so they stay as they were.
  return changed;
}

// Bytes between the fields are not written here, so they keep whatever they held unless clear()
// ran first.
void DA4WaypointRecord::fromWaypoint(const Waypoint &waypoint)
{
  setType(waypoint.type);
  setName(waypoint.name);
  setLatitude(float(waypoint.position.lat() / 600000.0));
  setLongitude(float(waypoint.position.lon() / 600000.0));
  // Half away from zero.
  setElevation(toShort(std::round(WaypointValueCheck::elevationOrZero(waypoint.elevation) / FeetToMetres)));
  setFrequency(std::isfinite(waypoint.frequency) ? waypoint.frequency : 0.0f);
  if (!waypoint.runways.isEmpty()) {
    const Runway &runway = waypoint.runways.first();
    // Clamped before the cast to int, since an out-of-range float has no defined int value; -1
    // passes through and setRunwayLength() turns it into 0.
    setRunwayLength(std::isfinite(runway.length) ? int(std::clamp(double(runway.length), -1.0, 32767.0)) : 0);
    setRunwayDirection(runway.heading.first);
    setSurface(runway.surface);
  } else {
    setRunwayLength(0);
    setRunwayDirection(0);
    setSurface(RunwaySurface::Unknown);
  }
  setMarker();
}
