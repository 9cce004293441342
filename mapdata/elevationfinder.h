#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class QDataStream;
class QFile;
class QTimer;
class WGSPoint;

// Terrain elevation (metres) at a position: from the elevation grid named by
// the settings file of the outside 3-D viewer ("~/.Ventrixrc", keys DEM_*)
// when that file names all of it, otherwise from the map's terrain contours
// (MapContents::findElevation). -1 means no value.
//
// The grid file holds big-endian signed 16-bit samples, row by row from the
// northern edge, each row from west to east; -9999 is no data. It is opened
// by the first look-up and closed after a while without look-ups.
class ElevationFinder : public QObject
{
  Q_OBJECT

public:
  // Reads the viewer's settings file once. The program uses instance().
  explicit ElevationFinder(QObject *parent = nullptr);
  ~ElevationFinder() override;

  // The one finder of the process, created on first use.
  static ElevationFinder *instance();

  // The form of the flight readers: the grid at the position, or the
  // contours at the map position.
  int elevation(const WGSPoint &position, const QPoint &mapPosition);
  // The grid, or the contours at the projected position.
  int elevation(const WGSPoint &position);
  // From a map position (projected coordinates).
  int elevation(const QPoint &mapPosition);

  // Whether the settings file named a complete grid.
  bool isDemAvailable() const { return demAvailable; }

  // Milliseconds without a look-up after which the grid file is closed.
  static constexpr int IdleCloseInterval = 30000;

private slots:
  // Closes the grid file; the next look-up opens it again.
  void timeout();

private:
  int elevationFromDem(const WGSPoint &position);
  int readSample(const WGSPoint &position);
  // Opens the grid file when it is a regular file of rows x columns samples.
  bool openGrid();
  bool readDemConfig();

  bool demAvailable = false;
  QString demFile;
  int latMax = 0;
  int lonMin = 0;
  int latMin = 0;
  int lonMax = 0;
  int rows = 0;
  int columns = 0;
  int latStep = 0;
  int lonStep = 0;

  QTimer *idleTimer = nullptr; // child
  std::unique_ptr<QFile> gridFile;
  std::unique_ptr<QDataStream> gridStream;
  bool gridRefused = false; // the unusable grid has been reported
};
