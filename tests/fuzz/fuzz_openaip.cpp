// Feeds one buffer to every openAIP reader: airspaces, hotspots, navigation
// aids and airfields (the file's DATAFORMAT picks the runway layout).
#include "elements/airfield.h"
#include "elements/radiopoint.h"
#include "elements/singlepoint.h"
#include "elements/sortableairspacelist.h"
#include "geo/mapmatrix.h"
#include "mapdata/airspacehelper.h"
#include "mapdata/openaip.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

// The readers log every bad record; keep the run quiet and fast.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &)
{
  if (type == QtFatalMsg)
    std::abort();
}

void setUp()
{
  qInstallMessageHandler(quietHandler);
  globalMapMatrix = new MapMatrix;
}

// A folder that does not exist: no mapping files beside the "file".
const QString path = QStringLiteral("/nonexistent-tevra-fuzz/fuzz_asp.aip");

template <class Read>
void run(const QByteArray &bytes, Read read)
{
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  OpenAip reader;
  QString errorInfo;
  read(reader, buffer, errorInfo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool ready = (setUp(), true);
  Q_UNUSED(ready);

  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

  run(bytes, [](OpenAip &reader, QBuffer &buffer, QString &errorInfo) {
    ASH::knownAirspaceIds.clear();
    SortableAirspaceList list;
    reader.readAirspaces(buffer, path, list, errorInfo);
    for (const Airspace &airspace : list)
      (void)airspace.getInfoText(true);
  });
  run(bytes, [](OpenAip &reader, QBuffer &buffer, QString &errorInfo) {
    QList<SinglePoint> list;
    reader.readHotspots(buffer, path, list, errorInfo, false);
  });
  run(bytes, [](OpenAip &reader, QBuffer &buffer, QString &errorInfo) {
    QList<RadioPoint> list;
    reader.readNavAids(buffer, path, list, errorInfo, false);
  });
  run(bytes, [](OpenAip &reader, QBuffer &buffer, QString &errorInfo) {
    QList<Airfield> list;
    reader.readAirfields(buffer, path, list, errorInfo, false);
  });
  return 0;
}
