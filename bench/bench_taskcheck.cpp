// The check of a 36,000-fix flight (ten hours at one fix a second) against a
// closed 300 km FAI triangle, and the FAI areas of a 150 km first leg on
// both sides.
#include "elements/basemapelement.h"
#include "elements/waypoint.h"
#include "records/flightpoint.h"
#include "tasks/flighttask.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace {

// Times the check of a task against a whole synthetic flight, and the building of the FAI areas of
// a task in planning. Corners are placed by course and distance from a start point, then become
// waypoints and, for the check, fixes along the legs. Map positions of both come from the matrix
// that is also set as the map global, and both benchmarks clear that global before their local
// matrix ends.
constexpr int fixCount = 36000;

WGSPoint moved(const WGSPoint &from, double courseDegrees, double km)
{
  // Positions are whole numbers of 1/600,000 degree, so a latitude of 29100000 is 48.5 degrees;
  // the call gets radians, with the sign of the longitude turned.
  return destinationPoint(unitsToRadians(from.lat()), -unitsToRadians(from.lon()),
                          courseDegrees * std::numbers::pi / 180.0, km);
}

QList<Waypoint *> points(const QList<WGSPoint> &positions, const MapMatrix &matrix)
{
  QList<Waypoint *> list;
  for (const WGSPoint &p : positions) {
    auto *wp = new Waypoint(QStringLiteral("TP"), p);
    wp->mapPosition = matrix.wgsToMap(p);
    list.append(wp);
  }
  return list;
}

// Straight legs between the corners, with a wobble of a few hundred metres.
QList<FlightPoint> flight(const QList<WGSPoint> &corners, const MapMatrix &matrix)
{
  QList<FlightPoint> route;
  route.reserve(fixCount);
  // At least two corners are needed, or this divides by zero. Four corners give 12,000 fixes a
  // leg, so fix 18,000 lies on leg 1 at t = 0.5; the minimum below keeps the remainder of an
  // uneven division on the last leg.
  const int perLeg = fixCount / int(corners.size() - 1);
  for (int i = 0; i < fixCount; ++i) {
    const int leg = std::min(i / perLeg, int(corners.size() - 2));
    const double t = double(i - leg * perLeg) / perLeg;
    const WGSPoint &a = corners[leg];
    const WGSPoint &b = corners[leg + 1];
    FlightPoint fix;
    fix.position = WGSPoint(int(a.lat() + t * (b.lat() - a.lat()) + 2000 * std::sin(i * 0.05)),
                            int(a.lon() + t * (b.lon() - a.lon()) + 2000 * std::cos(i * 0.05)));
    fix.mapPosition = matrix.wgsToMap(fix.position);
    fix.time = 36000 + i;
    route.append(fix);
  }
  return route;
}

void BM_CheckWaypoints(benchmark::State &state)
{
  const MapMatrix matrix;
  BaseMapElement::setMapGlobals(const_cast<MapMatrix *>(&matrix), nullptr);
  const WGSPoint b(29100000, 5400000);
  // Two 100 km sides at 60 degrees to each other make the third side about 100 km as well.
  const WGSPoint c1 = moved(b, 30, 100);
  const WGSPoint c2 = moved(b, 90, 100);
  const QList<FlightPoint> route = flight({b, c1, c2, b}, matrix);
  for (auto _ : state) {
    state.PauseTiming();
    // A new task for each pass, built outside the timing, so that no pass starts from the results
    // of the one before.
    FlightTask task(points({b, b, c1, c2, b, b}, matrix), true);
    state.ResumeTiming();
    task.checkWaypoints(route, QString());
    benchmark::DoNotOptimize(task.getScoredPoints());
  }
  BaseMapElement::setMapGlobals(nullptr, nullptr);
}

void BM_FAIAreas(benchmark::State &state)
{
  const MapMatrix matrix;
  BaseMapElement::setMapGlobals(const_cast<MapMatrix *>(&matrix), nullptr);
  const WGSPoint b(29100000, 5400000);
  FlightTask task(points({b, b, moved(b, 20, 150), moved(b, 90, 100), b}, matrix), false);
  task.setPlanningDirection(FlightTask::LeftSide | FlightTask::RightSide);
  task.setPlanningType(FlightTask::FAIArea);
  for (auto _ : state) {
    task.calcFAIArea();
    benchmark::DoNotOptimize(task.getFAIAreaSectors().size());
  }
  BaseMapElement::setMapGlobals(nullptr, nullptr);
}

} // namespace

BENCHMARK(BM_CheckWaypoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FAIAreas)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Tevra"));
  QCoreApplication::setApplicationName(QStringLiteral("tevra-bench"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
