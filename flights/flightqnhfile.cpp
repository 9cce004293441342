#include "flights/flightqnhfile.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString VersionKey = QStringLiteral("Overall/FileVersion");
const QString QnhKey = QStringLiteral("QNH/StaticValue");

} // namespace

QString FlightQnhFile::pathOf(const QString &flightFile)
{
  return flightFile + QStringLiteral(".tvp");
}

std::optional<int> FlightQnhFile::load(const QString &path)
{
  if (!QFileInfo(path).isFile())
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
  QSettings file(path, QSettings::IniFormat);
  // Written through a temporary file that replaces the old one, or not at all.
  file.setAtomicSyncRequired(true);
  if (file.status() != QSettings::NoError)
    return SaveResult::Failed;
  if (file.contains(VersionKey) && file.value(VersionKey).toInt() > 1)
    return SaveResult::NewerVersion;
  file.setValue(VersionKey, 1);
  file.setValue(QnhKey, qnh);
  file.sync();
  return file.status() == QSettings::NoError ? SaveResult::Saved : SaveResult::Failed;
}
