#pragma once

#include "../elements/mapfixture.h"
#include "../flights/syntheticroute.h"
#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "tasks/flightheader.h"
#include "mapdata/mapcontents.h"

#include <memory>
#include <vector>

// The process-wide map matrix, configuration and map contents of the
// evaluation tests, and the flights they open.
class EvaluationFixture
{
public:
  EvaluationFixture() : map(QSize(400, 300))
  {
    globalSettings->clear();
    ScriptedUserInteraction::installNew();
    contents = std::make_unique<MapContents>();
    globalMapContents = contents.get();
  }
  ~EvaluationFixture()
  {
    contents.reset();
    globalMapContents = nullptr;
  }
  EvaluationFixture(const EvaluationFixture &) = delete;
  EvaluationFixture &operator=(const EvaluationFixture &) = delete;

  // Straight out with sink, a left thermal, straight on, a right thermal,
  // straight home: 1 s fixes from 10:00:00, terrain at 400 m.
  static QList<FlightPoint> mixedRoute()
  {
    QList<FlightPoint> route = SyntheticRoute::fly({{300, 0.0, -1.0},
                                                    {360, -8.0, 2.0},
                                                    {300, 0.0, -1.0},
                                                    {360, 8.0, 1.5},
                                                    {300, 0.0, -1.0}});
    for (FlightPoint &fix : route)
      fix.terrainElevation = 400;
    return route;
  }

  // A straight route of n fixes, 1 s apart, climbing 1 m a second.
  static QList<FlightPoint> straightRoute(int fixes, double climb = 1.0)
  {
    QList<FlightPoint> route = SyntheticRoute::fly({{fixes - 1, 0.0, climb}});
    for (FlightPoint &fix : route)
      fix.terrainElevation = 400;
    return route;
  }

  static FlightHeader header(const QString &pilot = QStringLiteral("Erika Muster"))
  {
    FlightHeader h;
    h.date = QStringLiteral("26.12.2026");
    h.pilot = pilot;
    h.gliderType = QStringLiteral("ASK 21");
    h.gliderId = QStringLiteral("D-1234");
    return h;
  }

  Flight *open(QList<FlightPoint> route, FlightHeader h = header(),
               const QString &file = QStringLiteral("/flights/test.igc"))
  {
    return contents->appendFlight(Flight::create(file, std::move(route), h));
  }

  MapFixture map;
  std::unique_ptr<MapContents> contents;
};
