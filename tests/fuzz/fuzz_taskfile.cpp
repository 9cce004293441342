// Fuzz target of the task file reader: one task file from memory.
#include "fuzzsetup.h"
#include "tasks/taskfilereader.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool ready = FuzzSetup::prepare("taskfile");
  (void)ready;
  QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  TaskFileReader reader;
  reader.read(buffer);
  return 0;
}
