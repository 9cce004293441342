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

  struct Counts
  {
    int skipped = 0; // records of the countries with a bad position, lines too short or without a country
    int records = 0; // lines that are point records (a country and a position that reads), of any country
  };

  // Adds the records of the countries through insertWaypoint, up to the
  // first refused insertion; a bad record is reported and skipped. Lines
  // other than comments that are too short for a record or have no country
  // code are counted as skipped too.
  static Counts read(QIODevice &device, const QSet<QString> &countries, WaypointCatalog &catalog);
};
