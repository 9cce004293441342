#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class Airfield;
class QIODevice;

// Reader of the Welt2000 point file "WELT2000.TXT" in the folder "points"
// below the map root: a fixed-column text file (ISO 8859-15, or UTF-8 when it
// starts with a byte-order mark) with one airfield, gliding site, ultralight
// site or outlanding per line. The points go into the three airfield lists
// of the map contents.
//
// One object serves one loading pass. The country filter and the home radius
// are read from the settings at the start of each parse; short names and
// positions are unique within one file.
class Welt2000
{
  Q_DECLARE_TR_FUNCTIONS(Welt2000)

public:
  Welt2000();
  virtual ~Welt2000();

  // Reads the Welt2000 file of the map root, appending to the lists. False
  // when there is no such file or it cannot be opened.
  bool load(QList<Airfield> &airfieldList, QList<Airfield> &gliderfieldList,
            QList<Airfield> &outlandingList);

  // Reads the file at path; false only when it cannot be opened.
  bool parse(const QString &path, QList<Airfield> &airfieldList,
             QList<Airfield> &gliderfieldList, QList<Airfield> &outlandingList);

  // The same over an open device; path names it in the log.
  bool parse(QIODevice &device, const QString &path, QList<Airfield> &airfieldList,
             QList<Airfield> &gliderfieldList, QList<Airfield> &outlandingList);

  // Whether the file is old enough (days) for a new download to be offered;
  // false when updates are switched off or there is no file.
  bool check4update(int days);

  // Map root + "/points/WELT2000.TXT".
  static QString filePath();

  // The filters of the last parse: sorted upper-case country codes (empty:
  // none) and the radius around the home position in km (0: none).
  const QStringList &countryFilter() const { return c_countryList; }
  double homeRadius() const { return c_homeRadius; }

private:
  // Reads the filter settings into c_countryList and c_homeRadius.
  void readFilterSettings();

  QStringList c_countryList;
  double c_homeRadius = 0.0;
};
