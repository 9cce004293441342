// Fuzz target of the Garmin track reader: one track file from memory.
#include "flights/garmintrackreader.h"
#include "fuzzsetup.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool ready = FuzzSetup::prepare("garmin");
  (void)ready;
  QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  GarminTrackReader reader(QStringLiteral("fuzz.trk"));
  reader.read(buffer, nullptr);
  return 0;
}
