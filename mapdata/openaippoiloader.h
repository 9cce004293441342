#pragma once

#include <QList>
#include <QMutex>

class Airfield;
class RadioPoint;
class SinglePoint;

// Loads the openAIP point files of the folder "points" below the map root
// that the user chose ("/Points/FileList") into the caller's lists: hotspots
// ("*_hot.aip"), airfields ("*_wpt.aip") and navigation aids ("*_nav.aip").
// The lists are not cleared; the readers append. Each loader returns the
// number of files read successfully, not the number of points.
//
// Each kind has its own process-wide lock, held for the whole run, so two
// runs of one loader never overlap. The locks are not recursive.
class OpenAipPoiLoader
{
public:
  OpenAipPoiLoader();
  virtual ~OpenAipPoiLoader();

  int loadHotspots(QList<SinglePoint> &list);
  int loadAirfields(QList<Airfield> &list);
  int loadNavaids(QList<RadioPoint> &list);

private:
  static QMutex airfieldMutex;
  static QMutex navaidMutex;
  static QMutex hotspotMutex;
};
