#pragma once

#include "elements/airspace.h"
#include "elements/airspacelimittype.h"
#include "elements/basemapelement.h"
#include "records/flightpoint.h"

#include <QList>
#include <QPolygon>
#include <QString>

#include <cmath>
#include <deque>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

// Airspaces and routes in map coordinates for the airspace contact tests and
// the benchmark. The small generators put outlines and fixes on one coarse
// lattice, so fixes fall on edges and vertices often; the large ones build a
// country of airspaces and a long flight across it.
namespace ContactFixture {

// Airspaces at stable addresses, and the list of them in order.
class Airspaces
{
public:
  Airspace &add(const QString &name, int type, const QPolygon &outline, float lowerFeet,
                int lowerType, float upperFeet, int upperType)
  {
    items.emplace_back(name, type, outline, upperFeet, upperType, lowerFeet, lowerType,
                       int(items.size()), QStringLiteral("DE"));
    return items.back();
  }

  std::vector<Airspace *> list()
  {
    std::vector<Airspace *> pointers;
    for (Airspace &airspace : items)
      pointers.push_back(&airspace);
    return pointers;
  }

  std::deque<Airspace> items;
};

inline QPolygon rectangle(int left, int top, int right, int bottom)
{
  return QPolygon({QPoint(left, top), QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom)});
}

// A fix at a map position with the given barometric altitude, terrain
// elevation and time.
inline FlightPoint fixAt(const QPoint &map, int pressure = 1000, int terrain = 200, int time = 0)
{
  FlightPoint fix;
  fix.mapPosition = map;
  fix.pressureAltitude = pressure;
  fix.gnssAltitude = pressure + 30;
  fix.terrainElevation = terrain;
  fix.time = time;
  return fix;
}

inline int pick(std::mt19937 &rng, int low, int high)
{
  return std::uniform_int_distribution<int>(low, high)(rng);
}

// Airspaces of every shape on a lattice of `step` in 0 .. extent: rectangles,
// random (also self-crossing) polygons with repeated and collinear vertices,
// flat and single-point outlines, FIRs; limits of every reference type.
inline void addLatticeAirspaces(Airspaces &airspaces, std::mt19937 &rng, int count, int extent, int step)
{
  static const int types[] = {int(MapElementType::AirC), int(MapElementType::AirD),
                              int(MapElementType::ControlC), int(MapElementType::Danger),
                              int(MapElementType::Restricted), int(MapElementType::AirFIR)};
  static const int lowerTypes[] = {AirspaceLimitType::NotSet, AirspaceLimitType::MSL,
                                   AirspaceLimitType::GND, AirspaceLimitType::FL,
                                   AirspaceLimitType::STD};
  static const int upperTypes[] = {AirspaceLimitType::NotSet, AirspaceLimitType::MSL,
                                   AirspaceLimitType::GND, AirspaceLimitType::FL,
                                   AirspaceLimitType::STD, AirspaceLimitType::Unlimited};
  const int cells = extent / step;
  auto lattice = [&](int low, int high) { return pick(rng, low, high) * step; };
  for (int a = 0; a < count; ++a) {
    QPolygon outline;
    switch (pick(rng, 0, 5)) {
    case 0: { // rectangle
      const int x = pick(rng, 0, cells - 2);
      const int y = pick(rng, 0, cells - 2);
      outline = rectangle(x * step, y * step, lattice(x + 1, cells), lattice(y + 1, cells));
      break;
    }
    case 1: { // a single point or a flat outline
      const QPoint p(lattice(0, cells), lattice(0, cells));
      outline << p;
      if (pick(rng, 0, 1) == 1)
        outline << QPoint(p.x() + step * pick(rng, 0, 3), p.y()) << QPoint(p.x() + 2 * step, p.y());
      break;
    }
    default: { // random vertices, some repeated, some on a line
      const int n = pick(rng, 3, 12);
      const int x0 = pick(rng, 0, cells / 2);
      const int y0 = pick(rng, 0, cells / 2);
      const int span = pick(rng, 2, cells / 2);
      for (int v = 0; v < n; ++v) {
        QPoint p((x0 + pick(rng, 0, span)) * step, (y0 + pick(rng, 0, span)) * step);
        outline << p;
        if (pick(rng, 0, 5) == 0)
          outline << p;
        if (pick(rng, 0, 6) == 0 && outline.size() >= 2) // continue the last edge
          outline << p + (p - outline[outline.size() - 2]);
      }
      break;
    }
    }
    const int lowerType = lowerTypes[pick(rng, 0, 4)];
    const int upperType = upperTypes[pick(rng, 0, 5)];
    const float lower = float(pick(rng, 0, 60) * 100);
    const float upper = lower + float(pick(rng, 0, 100) * 100);
    const bool fl = lowerType == AirspaceLimitType::FL;
    airspaces.add(QStringLiteral("A%1").arg(a), types[pick(rng, 0, 5)], outline,
                  fl ? lower / 100.0f : lower, lowerType,
                  upperType == AirspaceLimitType::FL ? upper / 100.0f : upper, upperType);
  }
}

// Altitudes that cross every limit of the lattice airspaces.
inline FlightPoint latticeFix(std::mt19937 &rng, const QPoint &map, int time)
{
  return fixAt(map, pick(rng, -100, 4000), pick(rng, 0, 3) == 0 ? -1 : pick(rng, 0, 1500), time);
}

// A random walk on the half lattice.
inline QList<FlightPoint> latticeWalk(std::mt19937 &rng, int fixes, int extent, int step)
{
  QList<FlightPoint> route;
  const int half = step / 2;
  QPoint p(pick(rng, 0, extent / half) * half, pick(rng, 0, extent / half) * half);
  for (int i = 0; i < fixes; ++i) {
    route.append(latticeFix(rng, p, i));
    p += QPoint(pick(rng, -2, 2) * half, pick(rng, -2, 2) * half);
    p.setX(std::clamp(p.x(), -step, extent + step));
    p.setY(std::clamp(p.y(), -step, extent + step));
  }
  return route;
}

// Fixes on every lattice point of the edges of the outline (borders flown
// along, vertices hit), in order.
inline QList<FlightPoint> alongOutline(std::mt19937 &rng, const QPolygon &outline)
{
  QList<FlightPoint> route;
  for (qsizetype v = 0; v < outline.size(); ++v) {
    const QPoint a = outline[v];
    const QPoint b = outline[(v + 1) % outline.size()];
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    const int g = std::max(std::gcd(std::abs(dx), std::abs(dy)), 1);
    for (int t = 0; t < g; ++t)
      route.append(latticeFix(rng, a + QPoint(dx / g * t, dy / g * t), int(route.size())));
  }
  return route;
}

// A country of airspaces: `count` outlines of 12 to 60 vertices, radii of 2
// to 30 km (a tenth of them up to 60 km), on a square of `sideKm`, in map
// units of 5 m; limits from the ground to FL 100.
inline void addCountry(Airspaces &airspaces, int count, int sideKm, unsigned seed = 7)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double side = sideKm * 200.0;
  for (int a = 0; a < count; ++a) {
    const double cx = unit(rng) * side;
    const double cy = unit(rng) * side;
    const double radius = (a % 10 == 0 ? 60.0 : 2.0 + 28.0 * unit(rng)) * 200.0 * unit(rng) + 400.0;
    const int n = pick(rng, 12, 60);
    QPolygon outline;
    for (int v = 0; v < n; ++v) {
      const double angle = 2.0 * std::numbers::pi * v / n;
      const double r = radius * (0.7 + 0.3 * unit(rng));
      outline << QPoint(int(std::lround(cx + r * std::cos(angle))), int(std::lround(cy + r * std::sin(angle))));
    }
    const int lowerType = a % 3 == 0 ? AirspaceLimitType::GND : AirspaceLimitType::MSL;
    airspaces.add(QStringLiteral("C%1").arg(a), a % 50 == 0 ? int(MapElementType::AirFIR) : int(MapElementType::AirD),
                  outline, float(pick(rng, 0, 40) * 100), lowerType, float(pick(rng, 20, 100)),
                  AirspaceLimitType::FL);
  }
}

// A flight of `fixes` fixes, one a second at 30 m/s, across the country:
// long glides with gentle turns and thermals between them, climbing and
// sinking between 500 and 3000 m.
inline QList<FlightPoint> countryFlight(int fixes, int sideKm, unsigned seed = 11)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double side = sideKm * 200.0;
  double x = side * 0.1;
  double y = side * 0.1;
  double heading = 0.8;
  double altitude = 1500.0;
  QList<FlightPoint> route;
  route.reserve(fixes);
  int phase = 0;
  for (int i = 0; i < fixes; ++i) {
    if (phase <= 0)
      phase = pick(rng, 60, 900);
    const bool circling = phase < 60 && phase % 2 == 0;
    heading += circling ? 0.2 : (unit(rng) - 0.5) * 0.02;
    const double speed = circling ? 4.0 : 6.0; // map units a second
    x = std::clamp(x + speed * std::cos(heading), 0.0, side);
    y = std::clamp(y + speed * std::sin(heading), 0.0, side);
    if (x <= 0.0 || x >= side || y <= 0.0 || y >= side)
      heading += std::numbers::pi / 2;
    altitude = std::clamp(altitude + (circling ? 2.0 : -0.8), 500.0, 3000.0);
    route.append(fixAt(QPoint(int(std::lround(x)), int(std::lround(y))), int(altitude), 300, i));
    --phase;
  }
  return route;
}

} // namespace ContactFixture
