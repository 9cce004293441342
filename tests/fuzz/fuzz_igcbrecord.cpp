// Differential fuzz target: the hand-written B record check must accept
// exactly the lines that the B record pattern accepts. Each input is one
// line (it stops at the first line feed, as the reader's lines do).
#include "flights/flightfilelines.h"
#include "flights/igcbrecord.h"
#include "tests/support/igcpattern.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const char *line = reinterpret_cast<const char *>(data);
  const void *end = std::memchr(line, '\n', size);
  const auto length = qsizetype(end ? static_cast<const char *>(end) - line : qsizetype(size));
  const bool fast = IgcBRecord::matches(line, length);
  const bool plain = igcBRecordPattern().match(FlightFileLines::decode(line, length)).hasMatch();
  if (fast != plain)
    std::abort();
  if (fast) {
    // A matching line reads within its fixed part, with every value in range.
    const IgcBRecord record = IgcBRecord::read(line);
    if (record.hour > 29 || record.minute > 69 || record.latitudeMinutes > 69999 || record.pressureAltitude > 99999 ||
        record.pressureAltitude < -9999)
      std::abort();
  }
  return 0;
}
