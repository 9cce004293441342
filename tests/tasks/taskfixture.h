#pragma once

#include "elements/waypoint.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "geo/wgspoint.h"

#include <QList>
#include <QString>

#include <numbers>

// Small builders for task tests: positions by course and distance, and
// waypoint lists made of one record per position.
namespace TaskFixture {

// A position near Stuttgart.
inline WGSPoint home()
{
  return WGSPoint(29100000, 5400000); // 48.5 N 9.0 E
}

// The position km away from the start on the course (degrees from north).
inline WGSPoint moved(const WGSPoint &from, double courseDegrees, double km)
{
  return destinationPoint(unitsToRadians(from.lat()), -unitsToRadians(from.lon()),
                          courseDegrees * std::numbers::pi / 180.0, km);
}

// One new record per position; map positions from the matrix when given.
// The caller hands the records to a task, which owns them.
inline QList<Waypoint *> makePoints(const QList<WGSPoint> &positions,
                                    const MapMatrix *matrix = nullptr)
{
  QList<Waypoint *> points;
  for (qsizetype i = 0; i < positions.size(); ++i) {
    auto *wp = new Waypoint(QStringLiteral("P%1").arg(i), positions[i]);
    if (matrix)
      wp->mapPosition = matrix->wgsToMap(wp->position);
    points.append(wp);
  }
  return points;
}

} // namespace TaskFixture
