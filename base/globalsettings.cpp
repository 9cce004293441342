#include "base/globalsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {
std::unique_ptr<QSettings> &holder()
{
  static std::unique_ptr<QSettings> settings;
  return settings;
}

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

// QSettings writes through a new file that takes over the permissions of the
// one it replaces, and a file it creates itself is readable by everyone
// (with the usual umask). So the file is made owner-only before the first
// write: created empty with mode 0600, or restricted when it exists.
void makeOwnerOnly(const QString &path)
{
  if (path.isEmpty())
    return;
  QFile file(path);
  if (!QFileInfo::exists(path)) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
      return;
  } else if ((file.permissions() & ~(ownerOnly | QFile::ReadUser | QFile::WriteUser)) == 0 ||
             file.setPermissions(ownerOnly)) {
    return;
  }
  qWarning("GlobalSettings: cannot make %s readable by its owner only", qPrintable(path));
}
} // namespace

QSettings &GlobalSettings::get()
{
  auto &settings = holder();
  if (!settings) {
    settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Tevra"), QStringLiteral("tevra"));
#ifndef Q_OS_WIN // there the settings are in the registry
    makeOwnerOnly(settings->fileName());
#endif
  }
  return *settings;
}

void GlobalSettings::reset()
{
  auto &settings = holder();
  if (settings)
    settings->sync();
  settings.reset();
}

void GlobalSettings::syncPrivate()
{
  QSettings &settings = get();
  settings.sync();
  const QString path = settings.fileName();
  if (QFile::exists(path) && !QFile::setPermissions(path, ownerOnly))
    qWarning("GlobalSettings::syncPrivate(): cannot restrict the permissions of %s", qPrintable(path));
}
