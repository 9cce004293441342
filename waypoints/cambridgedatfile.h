#pragma once

#include <QList>
#include <QString>

class QIODevice;
class Waypoint;
class WaypointCatalog;

// The Cambridge/Winpilot turnpoint file (".dat"): comma-separated text with
// comment lines that begin with "*"; a record holds number, position,
// elevation, attribute letters, name and comment. Text in ISO 8859-15
// (UTF-8 read as well, and written for text ISO 8859-15 cannot hold); a
// field that holds a comma or a quote is quoted.
//
// What it cannot hold: the short name (the file has one name field: the
// description, or the name when there is none, cut to 12 characters; the
// name read back is its first 8 characters in upper case); types other
// than airfield and turnpoint (landable ones read back as outlandings, the
// rest as landmarks); country (read back
// as the home site's), ICAO code, frequency, runways and importance;
// positions beyond 1/1000 minute; fractions of the elevation unit; a
// comment's text from its first ";" on, and its commas (written as "/");
// task values. Names that clash within a file are made unique.
class CambridgeDatFile
{
public:
  // Adds the record lines through insertWaypoint; a bad line is reported
  // and skipped. The number of lines skipped for a fault.
  static int read(QIODevice &device, WaypointCatalog &catalog);

  // The header lines (creator, when not empty, named in the second) and
  // one record per waypoint; elevations in the user's altitude unit. False
  // when the device fails.
  static bool write(QIODevice &device, const QList<Waypoint *> &waypoints, const QString &creator);
};
