#pragma once

#include "waypoints/waypointcatalog.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class QIODevice;
class Waypoint;

// The comma-separated waypoint file of Filser recorders (".txt"): a header
// line and one line per waypoint with the position in degrees, the
// altitude in feet, the frequency in kHz and one runway. Text in
// ISO 8859-15 (UTF-8 read as well, and written for text ISO 8859-15 cannot
// hold); a field that holds a comma or a quote is quoted.
//
// What it cannot hold: description, ICAO code, comment, country and
// importance; types other than airfield, outlanding and turn point (every
// other type comes back as a landmark); fractions of a foot (written to
// the nearest foot) and of a kHz; the surface unless grass or concrete;
// the second heading (made the reciprocal), further runways and the width;
// task values.
class FilserTxtFile
{
  Q_DECLARE_TR_FUNCTIONS(FilserTxtFile)

public:
  // Adds the waypoint lines through insertWaypoint; fileName goes into the
  // comment of each. A line of too few fields or without a readable
  // position is skipped and counted in report.
  static void read(QIODevice &device, const QString &fileName, WaypointCatalog &catalog,
                   WaypointCatalog::ReadReport &report);

  // False when the device fails.
  static bool write(QIODevice &device, const QList<Waypoint *> &waypoints);
};
