#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;
class Waypoint;
class WaypointCatalog;

// The SeeYou waypoint file (".cup"): comma-separated text, a header line,
// one waypoint a line, and the line "-----Related Tasks-----" before an
// optional task section that is not read. The reader takes the columns by
// the names of the header when it names them (so the newer layout with
// rwwidth, userdata and pics reads right), else by their old positions.
// Text in UTF-8, Windows-1252 or ISO 8859-15 (our files until now); written
// in UTF-8. Quoted fields may hold commas and doubled quotes. Values without
// a unit are in metres; units are read in either case.
//
// What it cannot hold (the writer keeps the old eleven columns): the ICAO
// code, the importance (set by the style), names beyond 8 characters and
// their lower case, types that share a style (airports and ultralight
// sites come back as airfields, VOR-DME and VORTAC as VOR, every obstacle
// as an obstacle, turnpoints, thermals and other types as landmarks; a
// waypoint read from a CUP file keeps its own style through a save while
// its type is unchanged), positions beyond 1/1000 minute, the runway
// surface unless concrete (grass for airfields), the second heading (made
// the reciprocal), the width and further runways, line breaks in texts
// (written as blanks), and task values. Names that clash within a file
// are made unique. The task section behind the end marker is not read;
// writing over a file keeps that file's task section as it stands.
class CupFile
{
public:
  // Adds the waypoint lines through insertWaypoint up to the end marker or
  // the first refused insertion; a bad line (also one of too few fields) is
  // reported and skipped. The number of lines skipped for a fault.
  static int read(QIODevice &device, WaypointCatalog &catalog);

  // The lines behind the end marker of a file's bytes, each ended by a line
  // feed; empty without a marker.
  static QString taskSection(const QByteArray &bytes);

  // The whole catalogue, the end marker and then tasks (from taskSection);
  // elevations in the user's altitude unit. False when the device fails.
  static bool write(QIODevice &device, const QList<Waypoint *> &waypoints, const QString &tasks = QString());
};
