#pragma once

#include "elements/airspace.h"
#include "elements/airspacewarningdistance.h"
#include "elements/altitudecollection.h"
#include "elements/basemapelement.h"
#include "flights/airspaceintersection.h"
#include "records/flightpoint.h"

#include <QList>
#include <QPointF>

#include <vector>

// The airspace contacts in their plain form: every fix against every
// airspace, the outline path's own containment test, then the vertical test.
// The reference the fast form in the program is compared with. A pressure
// altitude is the standard altitude and the QNH makes it MSL; a GNSS
// altitude (gnss) is MSL and the QNH makes it the standard altitude.
namespace PlainContacts {

inline std::vector<AirspaceIntersection> check(QList<FlightPoint> &route,
                                               const std::vector<Airspace *> &airspaces, int qnh,
                                               bool gnss)
{
  std::vector<AirspaceIntersection> closed;
  if (route.isEmpty())
    return closed;
  QList<AirspaceIntersection> open;
  const AirspaceWarningDistance distances;
  for (int i = 0; i < int(route.size()); ++i) {
    FlightPoint &fix = route[i];
    fix.insideAirspace = false;
    AltitudeCollection altitudes;
    altitudes.gnssAltitude = Altitude(fix.gnssAltitude);
    if (gnss) {
      altitudes.standardAltitude.correctForQnh(Altitude(fix.pressureAltitude), qnh);
      altitudes.mslAltitude = Altitude(fix.pressureAltitude);
    } else {
      altitudes.standardAltitude = Altitude(fix.pressureAltitude);
      altitudes.mslAltitude.pressureToMsl(Altitude(fix.pressureAltitude), qnh);
    }
    altitudes.heightAboveGround =
        Altitude(altitudes.mslAltitude.getMeters() - fix.terrainElevation);
    altitudes.groundAllowance = Distance(0);

    for (Airspace *airspace : airspaces) {
      if (airspace->getTypeID() == int(MapElementType::AirFIR))
        continue;
      const bool inside = !airspace->outlinePath.isEmpty() &&
                          airspace->outlinePath.contains(QPointF(fix.mapPosition)) &&
                          airspace->checkConflict(altitudes, distances) == AirspaceConflict::Inside;
      if (inside) {
        fix.insideAirspace = true;
        qsizetype k = 0;
        while (k < open.size() && open[k].airspace != airspace)
          ++k;
        if (k < open.size())
          open[k].lastIndex = i;
        else
          open.append(AirspaceIntersection{airspace, int(AirspaceConflict::Inside), i, i});
      } else {
        for (qsizetype k = open.size() - 1; k >= 0; --k) {
          if (open[k].airspace == airspace) {
            closed.push_back(open.takeAt(k));
            break;
          }
        }
      }
    }
  }
  for (qsizetype k = open.size() - 1; k >= 0; --k) {
    open[k].lastIndex = int(route.size()) - 1;
    closed.push_back(open[k]);
  }
  return closed;
}

} // namespace PlainContacts
