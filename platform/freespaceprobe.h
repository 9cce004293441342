#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The free disk space available to the calling user on the volume that holds
// a path. Tests replace the probe to play a full or an almost full disk.
class FreeSpaceProbe
{
public:
  using Probe = std::function<std::optional<qint64>(const QString &path)>;

  // Bytes available to the user; nothing when the volume cannot be found.
  static std::optional<qint64> availableBytes(const QString &path);

  // Replaces the probe until reset(); an empty probe means reset().
  static void replace(Probe probe);
  static void reset();
};
