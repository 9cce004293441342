// Fuzz target of the map tile readers: one tile file from memory. The type
// letter and the section are taken from the input's own header, so that the
// records behind a well-formed header are reached; contours that were read
// are then drawn and looked up.
#include "elements/basemapelement.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

MapContents *setUp()
{
  // The readers log every bad record; at fuzzing speed that is only noise.
  qInstallMessageHandler(dropMessages);
  // The terrain is drawn as the map draws it, which makes the spots' icons:
  // pixmaps, which need a GUI application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_tile";
  static char *argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  globalMapMatrix = new MapMatrix;
  globalMapConfig = new MapConfig;
  QObject::connect(globalMapMatrix, &MapMatrix::displayMatrixValues, globalMapConfig,
                   &MapConfig::slotSetMatrixValues);
  globalMapConfig->slotReadConfig();
  globalMapMatrix->slotInitMatrix();
  BaseMapElement::setMapGlobals(globalMapMatrix, globalMapConfig);
  globalMapContents = new MapContents;
  return globalMapContents;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static MapContents *const contents = setUp();

  const char letter = size > 4 ? char(data[4]) : 'G';
  const int section = size > 8 ? (data[7] << 8) | data[8] : 0;
  // Look at the tile the header names.
  const int tile = section % MapContents::TileCount;
  const int latitude = 54000000 - (tile / 180) * 1200000 - 600000;
  const int longitude = (tile % 180) * 1200000 - 108000000 + 600000;
  globalMapMatrix->setMapCenter(latitude, longitude);
  globalMapMatrix->createMatrix(QSize(64, 64));

  QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  if (letter == 'M')
    contents->readMapData(buffer, section, 'M', QStringLiteral("fuzz"));
  else
    contents->readTerrainData(buffer, section, letter == 'T' ? 'T' : 'G', QStringLiteral("fuzz"));

  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  contents->drawTerrain(&painter, QRect(0, 0, 64, 64));
  painter.end();
  contents->findElevation(globalMapMatrix->invertToMap(QPoint(32, 32)));

  contents->slotReloadMapData();
  return 0;
}
