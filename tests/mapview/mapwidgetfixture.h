#pragma once

// The process-wide map objects as the main window builds them, with a map
// folder in the temporary home, and a map widget of a fixed size on top.

#include "base/globalsettings.h"
#include "elements/basemapelement.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "mapview/map.h"
#include "looks/mapconfig.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <memory>

class MapWidgetFixture
{
public:
  // A view around 47 N 11 E at 200 m per pixel (scale index 0, large icons).
  static constexpr int CenterLatitude = 47 * 600000;
  static constexpr int CenterLongitude = 11 * 600000;

  explicit MapWidgetFixture(const QSize &size = QSize(400, 300), double scale = 200.0)
  {
    globalSettings->clear();
    globalSettings->setValue(QStringLiteral("/Path/DefaultMapDirectory"), mapRoot());

    matrix = std::make_unique<MapMatrix>();
    config = std::make_unique<MapConfig>();
    globalMapMatrix = matrix.get();
    globalMapConfig = config.get();
    QObject::connect(matrix.get(), &MapMatrix::displayMatrixValues, config.get(),
                     &MapConfig::slotSetMatrixValues);
    config->slotReadConfig();
    matrix->slotInitMatrix();
    BaseMapElement::setMapGlobals(matrix.get(), config.get());
    matrix->setMapCenter(CenterLatitude, CenterLongitude);
    matrix->slotSetScale(scale);
    matrix->createMatrix(size);

    contents = std::make_unique<MapContents>();
    globalMapContents = contents.get();
    // Missing tiles are not offered for download.
    globalSettings->setValue(QStringLiteral("/Internet/AutomaticMapDownload"), 2);

    map = std::make_unique<Map>();
    map->resize(size);
    globalMap = map.get();
  }

  ~MapWidgetFixture()
  {
    globalMap = nullptr;
    map.reset();
    globalMapContents = nullptr;
    contents.reset();
    BaseMapElement::setMapGlobals(nullptr, nullptr);
    globalMapConfig = nullptr;
    globalMapMatrix = nullptr;
    config.reset();
    matrix.reset();
    QDir(mapRoot()).removeRecursively();
  }

  MapWidgetFixture(const MapWidgetFixture &) = delete;
  MapWidgetFixture &operator=(const MapWidgetFixture &) = delete;

  static QString mapRoot() { return TestEnv::home() + QStringLiteral("/maps"); }

  static bool writeFile(const QString &relative, const QByteArray &content)
  {
    const QString path = mapRoot() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
  }

  // The map's single-shot timer of the given interval that runs; null if none.
  static QTimer *runningTimer(const Map &map, int interval)
  {
    for (QTimer *timer : map.findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
      if (timer->isActive() && timer->isSingleShot() && timer->interval() == interval)
        return timer;
    }
    return nullptr;
  }

  // Widget pixel of a position (1/600000 degree).
  QPoint pixelOf(int latitude, int longitude) const
  {
    return matrix->map(matrix->wgsToMap(latitude, longitude));
  }
  QPoint pixelOf(double latitude, double longitude) const
  {
    return pixelOf(int(latitude * 600000.0), int(longitude * 600000.0));
  }

  std::unique_ptr<MapMatrix> matrix;
  std::unique_ptr<MapConfig> config;
  std::unique_ptr<MapContents> contents;
  std::unique_ptr<Map> map;
};
