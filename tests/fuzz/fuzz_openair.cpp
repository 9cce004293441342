// Fuzz target of the OpenAir reader: one airspace file from memory.
#include "elements/sortableairspacelist.h"
#include "geo/mapmatrix.h"
#include "mapdata/openairparser.h"

#include <QBuffer>
#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

void dropMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

bool setUp()
{
  // The reader logs every bad line; at fuzzing speed that is only noise.
  qInstallMessageHandler(dropMessages);
  globalMapMatrix = new MapMatrix;
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool ready = setUp();
  (void)ready;

  QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  OpenAirParser parser;
  SortableAirspaceList list;
  // A folder that does not exist: the built-in class table, no mapping files.
  parser.parse(buffer, QStringLiteral("/nonexistent/fuzz/input.txt"), list);
  // The loader sorts every load by the limits.
  list.sort();
  return 0;
}
