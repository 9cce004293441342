#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Files of the download tests: a folder the test server serves and a folder
// that downloads go to, both below the test home.
namespace NetworkFixture {

inline QString servedFolder()
{
  return QDir::homePath() + QStringLiteral("/served");
}

inline QString targetFolder()
{
  return QDir::homePath() + QStringLiteral("/target");
}

inline void write(const QString &path, const QByteArray &data)
{
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(data);
}

inline QByteArray read(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Fresh, empty folders.
inline void reset()
{
  for (const QString &folder : {servedFolder(), targetFolder()}) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
  }
}

// Names in the target folder.
inline QStringList targetFiles()
{
  return QDir(targetFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace NetworkFixture
