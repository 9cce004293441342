/*
 * Asks Qt for the free bytes of a volume unless a replacement function is set.
 */
#include "platform/freespaceprobe.h"

#include <QStorageInfo>

namespace {

FreeSpaceProbe::Probe &replacement()
{
  static FreeSpaceProbe::Probe probe;
  return probe;
}

} // namespace

std::optional<qint64> FreeSpaceProbe::availableBytes(const QString &path)
{
  // The replacement's answer is returned unchanged, skipping the checks below.
  if (const Probe &probe = replacement())
    return probe(path);
  const QStorageInfo storage(path);
  if (!storage.isValid() || !storage.isReady())
    return std::nullopt;
  const qint64 bytes = storage.bytesAvailable();
  // A negative count is an unknown size, not a full disk.
  if (bytes < 0)
    return std::nullopt;
  return bytes;
}

void FreeSpaceProbe::replace(Probe probe)
{
  replacement() = std::move(probe);
}

void FreeSpaceProbe::reset()
{
  replacement() = nullptr;
}
