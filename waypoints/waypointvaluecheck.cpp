/*
 * Turns text into a double and tests values against fixed ranges, so that a caller such as
 * realAttribute can pair number with one of the range tests before it casts; no function keeps
 * state.
 */
#include "waypoints/waypointvaluecheck.h"

#include <QString>

#include <charconv>
#include <cmath>

namespace {

constexpr double unitsPerDegree = 600000.0;

} // namespace

bool WaypointValueCheck::number(QStringView text, double &value)
{
  text = text.trimmed();
  // from_chars accepts no leading plus, so one is dropped: "+5" reads as 5, while "+-5" keeps its
  // plus and fails.
  if (text.startsWith(QLatin1Char('+')) && !text.startsWith(QLatin1String("+-")))
    text = text.mid(1);
  // Numbers of the files are short; from_chars is the C form whatever the
  // locale and much faster than QLocale.
  char buffer[64];
  if (text.isEmpty() || text.size() >= qsizetype(sizeof buffer))
    return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c >= 0x80)
      return false;
    buffer[i] = char(c);
  }
  double parsed = 0.0;
  const char *end = buffer + text.size();
  const auto [last, error] = std::from_chars(buffer, end, parsed);
  // The text must be used up ("12m" stops at the m), and from_chars also reads "inf" and "nan". On
  // failure value stays untouched.
  if (error != std::errc() || last != end || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

bool WaypointValueCheck::latitude(double units)
{
  // At most 54000000 units either way.
  return std::isfinite(units) && std::fabs(units) <= 90.0 * unitsPerDegree;
}

bool WaypointValueCheck::longitude(double units)
{
  return std::isfinite(units) && std::fabs(units) <= 180.0 * unitsPerDegree;
}

bool WaypointValueCheck::elevation(double metres)
{
  return std::isfinite(metres) && metres >= -1000.0 && metres <= 9000.0;
}

double WaypointValueCheck::elevationOrZero(double metres)
{
  return elevation(metres) ? metres : 0.0;
}

bool WaypointValueCheck::frequency(double megahertz)
{
  return std::isfinite(megahertz) && megahertz >= 0.0 && megahertz <= 1000.0;
}

bool WaypointValueCheck::runwayLength(double metres)
{
  return std::isfinite(metres) && metres >= 0.0 && metres <= 20000.0;
}
