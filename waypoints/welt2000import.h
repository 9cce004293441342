#pragma once

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QStringList>

class QIODevice;
class WaypointCatalog;

// The import of the Welt2000 point file into a waypoint catalogue: one
// waypoint for every record of the chosen countries (airfields, gliding
// and ultralight sites, outlandings and other points). Read only; text in
// UTF-8 when the bytes are valid UTF-8, else ISO 8859-15.
class Welt2000Import
{
  Q_DECLARE_TR_FUNCTIONS(Welt2000Import)

public:
  // The sorted two-letter codes of an entry separated by commas,
  // semicolons or blanks; anything that is not two letters long is left
  // out.
  static QStringList countryCodes(const QString &entry);

  // Adds the records of the countries through insertWaypoint, up to the
  // first refused insertion; a bad record is reported and skipped. The
  // number of records of the countries skipped for a bad position.
  static int read(QIODevice &device, const QSet<QString> &countries, WaypointCatalog &catalog);
};
