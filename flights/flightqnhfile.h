#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The side file that keeps the QNH of a flight next to its flight file: the
// flight file's name + ".tvp", an INI file with "FileVersion" in "Overall"
// and "StaticValue" (hPa) in "QNH". Files of a version above 1 are neither
// read nor overwritten; other groups and keys are kept.
class FlightQnhFile
{
public:
  enum class SaveResult {
    Saved,
    Replaced,     // saved; the old file held lines that were no settings, they are gone
    NewerVersion, // not ours to overwrite
    NotAFile,     // no regular file, or larger than a side file can be: left alone
    Failed        // not written; the old file is whole
  };

  static QString pathOf(const QString &flightFile);

  // The stored QNH when the file holds one of 900 to 1100 hPa.
  static std::optional<int> load(const QString &path);

  // Writes the QNH and the version 1 in one step (a failed write leaves the
  // old file as it was).
  static SaveResult save(const QString &path, int qnh);

  // A side file holds two keys; other programs' groups may join them.
  static constexpr qint64 MaxBytes = 64 * 1024;

  static constexpr int DefaultQnh = 1013;
  static constexpr int LowestQnh = 900;
  static constexpr int HighestQnh = 1100;
};
