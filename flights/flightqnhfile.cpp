#include "flights/flightqnhfile.h"

#include "platform/regularfile.h"

#include <QFile>
#include <QSettings>

namespace {

const QString VersionKey = QStringLiteral("Overall/FileVersion");
const QString QnhKey = QStringLiteral("QNH/StaticValue");

QByteArray contents(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.read(FlightQnhFile::MaxBytes + 1) : QByteArray();
}

// Lines the settings reader cannot take (no key and equals sign, no group,
// no comment): a rewrite drops them. The reader's own status misses those
// of groups it parsed before, for an earlier reading of the same file.
bool holdsLinesThatAreNoSettings(const QByteArray &bytes)
{
  for (const QByteArray &raw : bytes.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') || line.contains('='))
      continue;
    if (line.startsWith('[') && line.endsWith(']'))
      continue;
    return true;
  }
  return false;
}

} // namespace

QString FlightQnhFile::pathOf(const QString &flightFile)
{
  return flightFile + QStringLiteral(".tvp");
}

std::optional<int> FlightQnhFile::load(const QString &path)
{
  if (RegularFile::check(path, MaxBytes) != RegularFile::Problem::None)
    return std::nullopt;
  const QSettings file(path, QSettings::IniFormat);
  if (file.status() != QSettings::NoError || !file.contains(VersionKey) ||
      file.value(VersionKey).toInt() > 1 || !file.contains(QnhKey))
    return std::nullopt;
  const int qnh = file.value(QnhKey).toInt();
  if (qnh < LowestQnh || qnh > HighestQnh)
    return std::nullopt;
  return qnh;
}

FlightQnhFile::SaveResult FlightQnhFile::save(const QString &path, int qnh)
{
  // A FIFO would block the reading of the settings, a device never end it.
  const RegularFile::Problem problem = RegularFile::check(path, MaxBytes);
  if (problem == RegularFile::Problem::NotRegular || problem == RegularFile::Problem::TooLarge)
    return SaveResult::NotAFile;
  const QByteArray before = contents(path);

  QSettings file(path, QSettings::IniFormat);
  // Written through a temporary file that replaces the old one, or not at all.
  file.setAtomicSyncRequired(true);
  if (file.status() != QSettings::NoError)
    return SaveResult::Failed;
  // Every group is parsed now, so a line that is no setting shows here.
  file.allKeys();
  const bool formatError = file.status() == QSettings::FormatError;
  const bool dropsLines = formatError || holdsLinesThatAreNoSettings(before);
  if (file.contains(VersionKey) && file.value(VersionKey).toInt() > 1)
    return SaveResult::NewerVersion;
  file.setValue(VersionKey, 1);
  file.setValue(QnhKey, qnh);
  file.sync();
  // A format error hides the outcome of the write from the status: then the
  // file itself tells whether it was replaced.
  const bool written = formatError ? contents(path) != before : file.status() == QSettings::NoError;
  if (!written)
    return SaveResult::Failed;
  return dropsLines ? SaveResult::Replaced : SaveResult::Saved;
}
