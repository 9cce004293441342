// Fuzz target of the download's content decoding: the first byte picks the
// encoding and the slice length, the rest is the body as it arrives.
#include "network/contentdecoder.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
  ContentDecoder decoder;
  decoder.start((data[0] & 1) ? QByteArrayLiteral("gzip") : QByteArrayLiteral("deflate"));
  const qsizetype slice = 1 + (data[0] >> 1) * 37;
  QByteArray out;
  for (qsizetype offset = 0; offset < body.size(); offset += slice) {
    if (!decoder.feed(body.mid(offset, slice), out))
      return 0;
    out.clear();
  }
  decoder.finish();
  return 0;
}
