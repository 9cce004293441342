/*
 * Turns the fixed-column lines of a text track into flight fixes. The read loop hands lines that
 * begin with "T " to the track line parser, which cuts them into columns, parses each column
 * strictly into an optional and adds a fix only when position, date and time all came out. The
 * altitude and the line number live in the reader: the first carries over to later lines, the
 * second names the line in warnings. A cancelled read returns early and leaves the fixes gathered
 * so far in the list.
 */
#include "flights/garmintrackreader.h"

#include "flights/flightfilelines.h"
#include "flights/readpacer.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "mapdata/elevationfinder.h"

#include <QDate>
#include <QIODevice>
#include <QTime>

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// The characters start .. start + count - 1 of the line, as far as it goes,
// without the blanks around them.
std::string_view field(const char *line, qsizetype length, qsizetype start, qsizetype count)
{
  // A line that ends before the column gives an empty text, which the number and coordinate
  // parsers turn into nothing, so short lines need no check of their own.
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
  // The text must be used up completely: "12x" is refused although from_chars reads its first
  // digits, and so is a number too large for int. A leading minus reads, a leading plus does not.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// Minutes with decimals, read with a decimal point whatever the locale.
std::optional<double> decimal(std::string_view text)
{
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan". A nan would slip through the caller's limit of 60
  // minutes, because no comparison with it is true.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      std::abs(value) > 1.0e6)
    return std::nullopt;
  return value;
}

// A coordinate field: the hemisphere letter, the degrees (up to maxDigits
// digits), blanks or none, then the minutes with decimals. Both the
// blank-separated layout (N47 30.5000) and the one without a blank
// (N4730.50000) read.
struct Coordinate
{
  int degrees = 0;
  int value = 0; // 1/600000 degree, negative to the south and west
};

std::optional<Coordinate> coordinate(std::string_view text, char positive, char negative, size_t maxDigits,
                                     int maxDegrees)
{
  if (text.empty() || (text.front() != positive && text.front() != negative))
    return std::nullopt;
  const bool negated = text.front() == negative;
  text.remove_prefix(1);
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  // The digit limit splits the layout without a blank: of N4730.50000 two digits are taken as 47
  // and 30.50000 is left for the minutes; a longitude takes three.
  size_t digits = 0;
  while (digits < text.size() && digits < maxDigits && text[digits] >= '0' && text[digits] <= '9')
    ++digits;
  const std::optional<int> degrees = integer(text.substr(0, digits));
  text.remove_prefix(digits);
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  // Minutes must begin with a digit, because decimal() would also accept a minus sign.
  if (!degrees || text.empty() || text.front() < '0' || text.front() > '9')
    return std::nullopt;
  const std::optional<double> minutes = decimal(text);
  if (!minutes || *minutes >= 60.0)
    return std::nullopt;
  // Cut toward zero, but not below what the decimals say: 3.731 is not
  // 37309.99... units.
  const double value = *degrees * 600000.0 + std::trunc(*minutes * 10000.0 + 1.0e-6);
  // The degrees alone would let N90 30.0 through; the second test admits the limit itself and
  // nothing beyond it.
  if (*degrees > maxDegrees || value > maxDegrees * 600000.0)
    return std::nullopt;
  Coordinate c;
  c.degrees = *degrees;
  // N47 30.5000 gives 47 * 600000 + 305000 = 28505000, and S47 30.5000 the same with a minus.
  c.value = int(negated ? -value : value);
  return c;
}

// 1 to 12 for the English month abbreviation in any case; 0 for none.
int monthOf(std::string_view name)
{
  static const char *const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
  // Compares three characters straight from the view, so the name must hold at least three;
  // readTrackLine() checks that before the call.
  for (int m = 0; m < 12; ++m)
    if (qstrnicmp(name.data(), months[m], 3) == 0)
      return m + 1;
  return 0;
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
    lineNumber = lines.lineNumber();
    if (length >= 2 && line[0] == 'T' && line[1] == ' ')
      readTrackLine(line, length);
  }
  if (pacer.wasCancelled())
    return Outcome::Cancelled;
  pacer.finish();
  return Outcome::Read;
}

void GarminTrackReader::warn(const char *what)
{
  ++warnings;
  qWarning("Tevra: %s in line %d of track file %s", what, lineNumber, fileName.toLatin1().constData());
}

void GarminTrackReader::readTrackLine(const char *line, qsizetype length)
{
  // Columns count from 0. Both layouts fill the same widths, 11 characters for the latitude and 12
  // for the longitude, so one set of columns serves both.
  const std::optional<Coordinate> latitude = coordinate(field(line, length, 3, 11), 'N', 'S', 2, 90);
  const std::optional<Coordinate> longitude = coordinate(field(line, length, 15, 12), 'E', 'W', 3, 180);
  const std::optional<int> day = integer(field(line, length, 28, 2));
  const std::optional<int> shortYear = integer(field(line, length, 35, 2));
  const std::string_view month = field(line, length, 31, 3);
  const std::optional<int> hours = integer(field(line, length, 38, 2));
  const std::optional<int> minutes = integer(field(line, length, 41, 2));
  const std::optional<int> seconds = integer(field(line, length, 44, 2));
  // Taken before position and time are checked, so a line that gives no fix still hands its
  // altitude on to the lines after it.
  keep(altitude, integer(field(line, length, 47, 5)));
  if (altitude < 0)
    altitude = 0;

  if (!latitude || !longitude) {
    warn("Track point without a position; no fix");
    return;
  }
  // Two-digit years 71 to 99 belong to the 1900s and 0 to 70 to the 2000s, so "05" is 2005.
  const int fullYear = shortYear ? (*shortYear > 70 ? 1900 : 2000) + *shortYear : 0;
  const int monthNumber = month.size() == 3 ? monthOf(month) : 0;
  if (!day || !shortYear || monthNumber == 0 || !hours || !minutes || !seconds ||
      !QDate::isValid(fullYear, monthNumber, *day) || !QTime::isValid(*hours, *minutes, *seconds)) {
    warn("Track point without a date and time; no fix");
    return;
  }
  // Only the degrees tell an unset position.
  if (latitude->degrees == 0 && longitude->degrees == 0)
    return;

  const qint64 dayStart = qint64(dateToTime(fullYear, monthNumber, *day));
  const std::optional<int> time =
    FlightPoint::fixTime(dayStart, qint64(*hours) * 3600 + qint64(*minutes) * 60 + *seconds, 0);
  if (!time) {
    warn("Track point out of range; no fix");
    return;
  }

  FlightPoint fix;
  fix.position.setPos(latitude->value, longitude->value);
  // The map position has to be set before the elevation look-up below, which takes both positions.
  if (globalMapMatrix)
    fix.mapPosition = globalMapMatrix->wgsToMap(fix.position);
  fix.pressureAltitude = altitude;
  fix.gnssAltitude = altitude;
  fix.engineNoise = -1;
  fix.terrainElevation = ElevationFinder::instance()->elevation(fix.position, fix.mapPosition);
  fix.time = *time;
  fixList.append(fix);
}
