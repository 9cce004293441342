#include "waypoints/waypointvaluecheck.h"

#include <QLocale>

#include <cmath>

namespace {

constexpr double unitsPerDegree = 600000.0;

} // namespace

bool WaypointValueCheck::number(QStringView text, double &value)
{
  static const QLocale locale = [] {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
  }();
  bool ok = false;
  const double parsed = locale.toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

bool WaypointValueCheck::latitude(double units)
{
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

bool WaypointValueCheck::frequency(double megahertz)
{
  return std::isfinite(megahertz) && megahertz >= 0.0 && megahertz <= 1000.0;
}

bool WaypointValueCheck::runwayLength(double metres)
{
  return std::isfinite(metres) && metres >= 0.0 && metres <= 20000.0;
}
