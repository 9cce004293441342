#pragma once

#include <QByteArray>
#include <QList>

class QIODevice;
class Waypoint;
class WaypointCatalog;

// The memory image of a Filser recorder (".da4"): 600 waypoint records of
// 36 bytes, 100 task records of 32 bytes, and on writing 100 blocks of 36
// blanks and a 0x00. The catalogue reads the waypoint records. When it
// writes over a DA4 file, the tasks of that file are kept with their points
// found again by name; a task whose points are not all in the catalogue
// is lost, which the caller asks the user about first.
//
// What it cannot hold: more than 600 waypoints; description, ICAO code,
// comment, country and importance; types other than landmark, airfield and
// outlanding (read back as landmarks); names beyond 8 characters, their
// lower case and characters outside ISO 8859-15; positions beyond single
// precision; fractions of a foot; the runway's second heading (made the
// reciprocal), its surface unless grass or concrete, its width, flags and
// further runways; task values.
class FilserDa4File
{
public:
  static constexpr int MaxWaypoints = 600;
  static constexpr int MaxTasks = 100;
  static constexpr int TaskOffset = 21600;
  static constexpr int ImageSize = 24800;
  static constexpr int FileSize = 28500;

  // The task records to write and how many of the old file's tasks they
  // lose.
  struct TaskPlan
  {
    QByteArray records; // MaxTasks records, the kept ones first
    int kept = 0;
    int lost = 0;
  };

  // Adds the waypoint records through insertWaypoint; a shorter file counts
  // as filled with zeros.
  static void read(QIODevice &device, WaypointCatalog &catalog);

  // The tasks of previous (the start of the file to be replaced, may be
  // empty) with their point indices moved to where waypoints puts them.
  static TaskPlan planTasks(const QByteArray &previous, const QList<Waypoint *> &waypoints);

  // At most MaxWaypoints waypoints; false when the device fails.
  static bool write(QIODevice &device, const QList<Waypoint *> &waypoints, const TaskPlan &tasks);
};
