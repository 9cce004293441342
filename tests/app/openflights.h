#pragma once

#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "tasks/flighttask.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "testenv.h"

#include <QFile>
#include <QList>

#include <memory>

// Flights and tasks opened into the map contents of a main window, and the
// airspace file for them. The route runs from 47:15 N to 46:45 N along
// 11:05 E at 1000 m, one fix every 10 s from 12:00:05 UTC of 2026-07-01:
// through the airspaces NORTH (47:00 to 47:10 N) and SOUTH (46:50 to 47:00 N).
namespace OpenFlights {

constexpr int minute = 10000; // 1/600000 degree

inline QList<FlightPoint> route(int firstTime = 1782907205)
{
  QList<FlightPoint> fixes;
  const int lon = 11 * 600000 + 5 * minute;
  int time = firstTime;
  for (int lat = 47 * 600000 + 15 * minute; lat >= 46 * 600000 + 45 * minute; lat -= minute / 4, time += 10) {
    FlightPoint fix;
    fix.position.setPos(lat, lon);
    fix.pressureAltitude = 1000;
    fix.gnssAltitude = 1020;
    fix.time = time;
    // Readers hand the fixes over projected.
    if (globalMapMatrix)
      fix.mapPosition = globalMapMatrix->wgsToMap(fix.position);
    fixes.append(fix);
  }
  return fixes;
}

inline Flight *open(const QString &name, const QString &pilot, const QString &copilot = QString())
{
  FlightHeader header;
  header.date = QStringLiteral("01.07.2026");
  header.pilot = pilot;
  header.copilot = copilot;
  header.gliderType = QStringLiteral("ASK 21");
  header.gliderId = QStringLiteral("D-1234");
  header.manufacturer = QStringLiteral("Acme");
  std::unique_ptr<Flight> flight = Flight::create(TestEnv::home() + QLatin1Char('/') + name, route(), header);
  return globalMapContents->appendFlight(std::move(flight));
}

inline FlightTask *openTask(const QString &name, const QList<Waypoint *> &points)
{
  auto task = std::make_unique<FlightTask>(points, false, name);
  return globalMapContents->appendFlight(std::move(task));
}

inline Waypoint *point(const QString &name, int lat, int lon)
{
  auto *wp = new Waypoint(name, WGSPoint(lat, lon));
  if (globalMapMatrix)
    wp->mapPosition = globalMapMatrix->wgsToMap(wp->position);
  return wp;
}

// Writes the two airspaces below the map root; the next map section loads them.
inline void writeAirspaces()
{
  QFile file(MapContents::getMapRootDirectory() + QStringLiteral("/airspaces/two.txt"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("AC D\nAN NORTH\nAL GND\nAH FL100\n"
             "DP 47:00:00 N 011:00:00 E\nDP 47:10:00 N 011:00:00 E\nDP 47:10:00 N 011:10:00 E\n"
             "DP 47:00:00 N 011:10:00 E\n"
             "AC D\nAN SOUTH\nAL GND\nAH FL100\n"
             "DP 46:50:00 N 011:00:00 E\nDP 47:00:00 N 011:00:00 E\nDP 47:00:00 N 011:10:00 E\n"
             "DP 46:50:00 N 011:10:00 E\n");
}

} // namespace OpenFlights
