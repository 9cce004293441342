// Fuzz target of the IGC reader: one file from memory.
#include "flights/igcreader.h"
#include "fuzzsetup.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Reads the input as an IGC file through a buffer in memory and aborts, which the fuzzer counts as
// a crash, when a fix has an earlier time than the one before it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool ready = FuzzSetup::prepare("igc");
  (void)ready;
  static const QHash<QString, QString> makers{{QStringLiteral("FIL"), QStringLiteral("Filser")}};
  QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  IgcReader reader(QStringLiteral("fuzz.igc"), makers);
  reader.read(buffer, nullptr);
  // Fix times only go forward.
  const QList<FlightPoint> &fixes = reader.fixes();
  // Equal times pass, and a list with no fix or one has no pair to compare.
  for (qsizetype i = 1; i < fixes.size(); ++i)
    if (fixes[i].time < fixes[i - 1].time)
      std::abort();
  return 0;
}
