#pragma once

#include "waypoints/waypointcatalog.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class QDate;
class QIODevice;
class QTime;
class Waypoint;

// The catalogue's own file (".tevrawp"): an XML document of the type
// "TevraWaypoint" in UTF-8, one empty "Waypoint" element with attributes per
// waypoint.
//
// What it cannot hold: names beyond 8 characters and their lower case, any
// runway but the first, the first runway's width and its bidirectional
// flag (read as true), the fractions of the runway length, characters that
// XML 1.0 forbids (control characters; dropped), and the task values
// (role, leg, sector angle, times).
class WaypointXmlFile
{
  Q_DECLARE_TR_FUNCTIONS(WaypointXmlFile)

public:
  // Adds the waypoints of the document through insertWaypoint; report
  // counts the elements of an impossible position. False with a message
  // for a document that is no well-formed XML or of another type.
  // The document is read whole; one in the layout written goes through
  // WaypointXmlScanner, any other through readAnyLayout.
  static bool read(QIODevice &device, const QString &fileName, WaypointCatalog &catalog,
                   WaypointCatalog::ReadReport &report);
  // The same through a full XML reader alone.
  static bool readAnyLayout(QIODevice &device, const QString &fileName, WaypointCatalog &catalog,
                            WaypointCatalog::ReadReport &report);

  // The whole document; creator goes into the root element. False when the
  // device fails.
  static bool write(QIODevice &device, const QList<Waypoint *> &waypoints, const QString &creator);

  // The document written at that date and time, in UTF-8, its attributes in
  // a fixed order.
  static QByteArray document(const QList<Waypoint *> &waypoints, const QString &creator, const QDate &date,
                             const QTime &time);
};
