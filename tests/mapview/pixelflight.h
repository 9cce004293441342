#pragma once

// Flights laid out in widget pixels of the current view, for the flight
// cursor and animation tests.

#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "records/flightpoint.h"
#include "geo/mapmatrix.h"

#include <QList>
#include <QPoint>

#include <memory>

namespace PixelFlight {

// A flight whose fixes lie at the given positions, one a second, climbing
// 2 m a fix from 1000 m; each fix's terrain elevation is 300 + its index.
inline std::unique_ptr<Flight> at(const MapMatrix &matrix, const QList<WGSPoint> &positions,
                                 const QString &name = QStringLiteral("positions.igc"))
{
  QList<FlightPoint> route;
  int i = 0;
  for (const WGSPoint &position : positions) {
    FlightPoint fix;
    fix.position = position;
    fix.mapPosition = matrix.wgsToMap(fix.position);
    fix.pressureAltitude = 1000 + 2 * i;
    fix.gnssAltitude = fix.pressureAltitude;
    fix.terrainElevation = 300 + i;
    fix.time = 36000 + i;
    route.append(fix);
    ++i;
  }
  FlightHeader header;
  header.date = QStringLiteral("26.12.2026");
  header.pilot = QStringLiteral("Test Pilot");
  return Flight::create(name, route, header);
}

// The same on the given pixels of the current view.
inline std::unique_ptr<Flight> through(const MapMatrix &matrix, const QList<QPoint> &pixels,
                                      const QString &name = QStringLiteral("pixels.igc"))
{
  QList<WGSPoint> positions;
  for (const QPoint &pixel : pixels) {
    const QPoint lonLat = matrix.invertToWgs(pixel);
    positions << WGSPoint(lonLat.y(), lonLat.x());
  }
  return at(matrix, positions, name);
}

// A flight of n fixes on a line from one pixel to another.
inline std::unique_ptr<Flight> line(const MapMatrix &matrix, const QPoint &from, const QPoint &to, int n,
                                   const QString &name = QStringLiteral("line.igc"))
{
  QList<QPoint> pixels;
  for (int i = 0; i < n; ++i)
    pixels << from + (to - from) * i / (n - 1);
  return through(matrix, pixels, name);
}

} // namespace PixelFlight
