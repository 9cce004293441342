#include "flights/garmintrackreader.h"

#include "flights/flightfilelines.h"
#include "flights/readpacer.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/elevationfinder.h"

#include <QIODevice>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// The characters start .. start + count - 1 of the line, as far as it goes,
// without the blanks around them.
std::string_view field(const char *line, qsizetype length, qsizetype start, qsizetype count)
{
  if (start >= length)
    return {};
  std::string_view text(line + start, size_t(qMin(count, length - start)));
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// A whole field as a decimal integer; nothing when it is not one.
std::optional<int> integer(std::string_view text)
{
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// Minutes with decimals, read with a decimal point whatever the locale.
std::optional<double> decimal(std::string_view text)
{
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      std::abs(value) > 1.0e6)
    return std::nullopt;
  return value;
}

template <class T>
void keep(T &target, const std::optional<T> &value)
{
  if (value)
    target = *value;
}

} // namespace

GarminTrackReader::GarminTrackReader(const QString &fileName)
  : fileName(fileName)
{
}

GarminTrackReader::Outcome GarminTrackReader::read(QIODevice &device, ProgressForm *progress)
{
  FlightFileLines lines(device);
  ReadPacer pacer(progress, lines, 200);
  const char *line = nullptr;
  qsizetype length = 0;
  while (pacer.keepGoing() && lines.next(line, length)) {
    if (length >= 2 && line[0] == 'T' && line[1] == ' ')
      readTrackLine(line, length);
  }
  if (pacer.wasCancelled())
    return Outcome::Cancelled;
  pacer.finish();
  return Outcome::Read;
}

void GarminTrackReader::readTrackLine(const char *line, qsizetype length)
{
  if (length > 3)
    latitudeLetter = line[3];
  keep(latitudeDegrees, integer(field(line, length, 4, 2)));
  const double latitudeMinutes = decimal(field(line, length, 7, 7)).value_or(0.0);
  if (length > 15)
    longitudeLetter = line[15];
  keep(longitudeDegrees, integer(field(line, length, 16, 3)));
  const double longitudeMinutes = decimal(field(line, length, 20, 7)).value_or(0.0);

  keep(day, integer(field(line, length, 28, 2)));
  if (const std::optional<int> shortYear = integer(field(line, length, 35, 2)))
    year = (*shortYear > 70 ? 1900 : 2000) + *shortYear;
  if (const std::string_view name = field(line, length, 31, 3); name.size() == 3)
    month = QByteArray(name.data(), 3);
  keep(hours, integer(field(line, length, 38, 2)));
  keep(minutes, integer(field(line, length, 41, 2)));
  keep(seconds, integer(field(line, length, 44, 2)));
  keep(altitude, integer(field(line, length, 47, 5)));

  if (altitude < 0)
    altitude = 0;
  if (latitudeDegrees == 0 && longitudeDegrees == 0)
    return;

  const qint64 dayStart = qint64(dateToTime(year, 0, day, month.constData()));
  const std::optional<int> time =
    FlightPoint::fixTime(dayStart, qint64(hours) * 3600 + qint64(minutes) * 60 + seconds, 0);
  const double latitudeValue = latitudeDegrees * 600000.0 + std::trunc(latitudeMinutes * 10000.0);
  const double longitudeValue = longitudeDegrees * 600000.0 + std::trunc(longitudeMinutes * 10000.0);
  if (!time || std::abs(latitudeValue) > 90 * 600000.0 || std::abs(longitudeValue) > 180 * 600000.0) {
    qWarning("Tevra: Track point out of range in track file %s; passed over", fileName.toLatin1().constData());
    return;
  }

  FlightPoint fix;
  fix.position.setPos(int(latitudeLetter == 'S' ? -latitudeValue : latitudeValue),
                      int(longitudeLetter == 'W' ? -longitudeValue : longitudeValue));
  if (globalMapMatrix)
    fix.mapPosition = globalMapMatrix->wgsToMap(fix.position);
  fix.pressureAltitude = altitude;
  fix.gnssAltitude = altitude;
  fix.engineNoise = -1;
  fix.terrainElevation = ElevationFinder::instance()->elevation(fix.position, fix.mapPosition);
  fix.time = *time;
  fixList.append(fix);
}
