#pragma once

// The process-wide map objects of a benchmark run, as the main window makes
// them, in a temporary home of its own (the map folders and settings are
// created there), with the toolkit's messages dropped.
#include "base/globalsettings.h"
#include "elements/basemapelement.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"

#include <QApplication>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QTemporaryDir>

#include <memory>

class BenchMapObjects
{
public:
  BenchMapObjects(int &argc, char **argv)
  {
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(dropMessages);

    matrix = std::make_unique<MapMatrix>();
    config = std::make_unique<MapConfig>();
    globalMapMatrix = matrix.get();
    globalMapConfig = config.get();
    QObject::connect(matrix.get(), &MapMatrix::displayMatrixValues, config.get(),
                     &MapConfig::slotSetMatrixValues);
    config->slotReadConfig();
    // The search for the section scales may pass the default upper limit.
    globalSettings->setValue("/Scale/UpperLimit", 3000);
    matrix->slotInitMatrix();
    BaseMapElement::setMapGlobals(matrix.get(), config.get());
    contents = std::make_unique<MapContents>();
    globalMapContents = contents.get();
    // No questions: the benchmarks write every tile they show.
    globalSettings->setValue("/Internet/AutomaticMapDownload", 2);
  }

  ~BenchMapObjects()
  {
    contents.reset();
    globalMapContents = nullptr;
    BaseMapElement::setMapGlobals(nullptr, nullptr);
    globalMapConfig = nullptr;
    globalMapMatrix = nullptr;
    config.reset();
    matrix.reset();
  }

  BenchMapObjects(const BenchMapObjects &) = delete;
  BenchMapObjects &operator=(const BenchMapObjects &) = delete;

  bool isValid() const { return home.isValid(); }

  // Centres the view and sets the largest scale whose view of that size
  // touches at most the number of tiles; the matrix is built for it.
  double showTiles(const QPoint &centre, const QSize &size, int tiles)
  {
    matrix->setMapCenter(centre.x(), centre.y());
    double scale = 20.0;
    for (double next = scale; next < 3000.0; next += 1.0) {
      matrix->slotSetScale(next);
      matrix->createMatrix(size);
      if (MapContents::tilesOfBorder(matrix->getViewBorder()).size() > tiles)
        break;
      scale = next;
    }
    matrix->slotSetScale(scale);
    matrix->createMatrix(size);
    return scale;
  }

  QTemporaryDir home;
  std::unique_ptr<QApplication> app;
  std::unique_ptr<MapMatrix> matrix;
  std::unique_ptr<MapConfig> config;
  std::unique_ptr<MapContents> contents;

private:
  static void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}
};
