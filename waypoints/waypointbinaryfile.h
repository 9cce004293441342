#pragma once

#include "waypoints/waypointcatalog.h"

#include <QList>

class QIODevice;
class Waypoint;

// The compact binary point file (".pmw" and every name no other format
// claims): the magic "@TVR", the file type "P", a format version and the
// records in the byte order of a Qt data stream. Versions 101 to 105 are
// read (a higher one with the layout of 105), version 105 is written.
// Reading never writes: a file of an older version stays as it is until the
// catalogue is saved.
//
// What it cannot hold: names beyond 8 characters and their lower case, a
// type outside -128..127, an importance outside 0..255, runways beyond the
// 255th, the bidirectional flag (written from the headings), and the task
// values (role, leg, sector angle, times). Versions 101 to 103 hold no
// runways.
class WaypointBinaryFile
{
public:
  static constexpr quint32 Magic = 0x40545652;
  static constexpr char FileType = 'P';
  static constexpr quint16 Version = 105;

  // Adds the records through insertWaypoint, up to the first one cut short
  // or refused. report counts the records of an impossible position and
  // those from one cut short or damaged to the end (as many as the header
  // promised, at least one). False (with a debug line) for a file of
  // another kind or an unknown old version.
  static bool read(QIODevice &device, WaypointCatalog &catalog, WaypointCatalog::ReadReport &report);

  // Header and records of version 105; false when the device fails.
  static bool write(QIODevice &device, const QList<Waypoint *> &waypoints);
};
