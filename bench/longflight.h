#pragma once

// What the flight benchmarks share: the map objects as the main window
// builds them, a map widget, and a flight of 36,000 fixes (ten hours at one fix a second,
// a triangle of about 650 km with its declared task).

#include "base/globalsettings.h"
#include "benchmapobjects.h"
#include "elements/basemapelement.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "records/flightpoint.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "mapview/map.h"
#include "looks/mapconfig.h"
#include "tests/flights/syntheticroute.h"

#include <QList>
#include <QObject>
#include <QSize>

#include <memory>
#include <vector>

namespace LongFlight {

constexpr int FixCount = 36000;

// Three legs of glides (five minutes) and thermals (three minutes of six
// whole circles, right and left in turn), with a turn of 120 degrees at each
// corner.
inline QList<FlightPoint> route(const MapMatrix &matrix)
{
  std::vector<SyntheticRoute::Leg> legs;
  int seconds = 0;
  for (int corner = 0; corner < 3; ++corner) {
    for (int i = 0; i < 25 && seconds < FixCount; ++i) {
      legs.push_back({300, 0.0, -1.0, 30.0});
      legs.push_back({180, i % 2 == 0 ? 12.0 : -12.0, 1.8, 22.0});
      seconds += 480;
    }
    legs.push_back({10, 12.0, -1.0, 30.0});
    seconds += 10;
  }
  QList<FlightPoint> fixes = SyntheticRoute::fly(legs, 1, 30.0);
  fixes.resize(FixCount);
  for (FlightPoint &fix : fixes)
    fix.mapPosition = matrix.wgsToMap(fix.position);
  return fixes;
}

// Take-off and begin at the first fix, the two corners, end and landing at
// the last fix.
inline FlightHeader header(const QList<FlightPoint> &fixes)
{
  FlightHeader h;
  h.pilot = QStringLiteral("Bench");
  h.gliderType = QStringLiteral("Discus");
  for (int index : {0, 0, 12000, 24010, FixCount - 1, FixCount - 1}) {
    auto point = std::make_unique<Waypoint>(QStringLiteral("P%1").arg(index), fixes[index].position);
    point->mapPosition = fixes[index].mapPosition;
    h.task.push_back(std::move(point));
  }
  return h;
}

// The process-wide map objects in a temporary home (map downloads off), the
// long flight as the current flight element with the view centred on its
// first fix, and a map widget of the given size.
struct Scene
{
  Scene(int &argc, char **argv, const QSize &mapSize)
    : objects(argc, argv)
  {
    const QList<FlightPoint> fixes = route(*objects.matrix);
    objects.matrix->setMapCenter(fixes.first().position);
    flight = objects.contents->appendFlight(Flight::create(QStringLiteral("bench.igc"), fixes, header(fixes)));
    map = std::make_unique<Map>();
    map->resize(mapSize);
  }

  ~Scene() { map.reset(); }

  Scene(const Scene &) = delete;
  Scene &operator=(const Scene &) = delete;

  // The temporary home could be made and the flight built.
  bool isValid() const { return objects.isValid() && flight != nullptr; }

  BenchMapObjects objects;
  Flight *flight = nullptr; // owned by the map contents; null when it could not be made
  std::unique_ptr<Map> map;
};

} // namespace LongFlight
