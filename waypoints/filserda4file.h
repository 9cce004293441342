#pragma once

#include <QByteArray>
#include <QList>

#include "waypoints/waypointcatalog.h"

#include <optional>

class QIODevice;
class Waypoint;

// The memory image of a Filser recorder (".da4"), 25500 bytes: 600 packed
// waypoint records of 31 bytes, 100 task records of 32 bytes and 100 blocks
// of 37 bytes (one for each task). Files of 28500 bytes are read as Tevra
// wrote them before: the same sections with waypoint records of 36 bytes. A
// file of any other size is no DA4 file. The catalogue reads the waypoint
// records and always writes the packed layout.
//
// Written over a DA4 file, the file stays what it was where the catalogue
// did not change it: each waypoint goes back to the slot of the record it
// was read from (found again by name, else by position), a field of it
// that reads as the waypoint's keeps its bytes, empty slots and the tasks
// and blocks keep theirs and their places; new waypoints take free slots.
// A task whose points are no longer all where they were is lost, which
// the caller asks the user about first.
//
// What it cannot hold: more than 600 waypoints; description, ICAO code,
// comment, country and importance; types other than landmark, airfield and
// outlanding (read back as landmarks); names beyond 8 characters, their
// lower case, control characters and characters outside ISO 8859-15;
// positions beyond single precision; fractions of a foot; the runway's
// second heading (made the reciprocal), its surface unless grass or
// concrete, its width, flags and further runways; task values.
class FilserDa4File
{
public:
  static constexpr int MaxWaypoints = 600;
  static constexpr int MaxTasks = 100;
  static constexpr int TaskSize = 3200;   // the task records
  static constexpr int BlockSize = 37;    // one block behind the tasks
  static constexpr int FileSize = 25500;
  static constexpr int OldFileSize = 28500;

  // Where the sections of a file lie.
  struct Layout
  {
    int recordSize;  // of a waypoint record
    int taskOffset;  // the task records
    int blockOffset; // the blocks behind them
    int fileSize;
  };
  static constexpr Layout Packed{31, 18600, 21800, FileSize};
  static constexpr Layout Old{36, 21600, 24800, OldFileSize};
  // The layout of a file of that many bytes; none for another size.
  static std::optional<Layout> layoutOfSize(qint64 size);

  // The file to write and how many of the old file's tasks it loses.
  struct Plan
  {
    QByteArray bytes; // a packed file
    int lost = 0;
  };

  // Adds the waypoint records through insertWaypoint; report counts the
  // records of an impossible position. False, reading nothing, when the
  // size is not that of a DA4 file.
  static bool read(QIODevice &device, WaypointCatalog &catalog, WaypointCatalog::ReadReport &report);

  // The file of the first MaxWaypoints waypoints written over previous (the
  // file to be replaced; may be empty or of another kind).
  static Plan plan(const QByteArray &previous, const QList<Waypoint *> &waypoints);

  // The planned file; false when the device fails.
  static bool write(QIODevice &device, const Plan &plan);
};
