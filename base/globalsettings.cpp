#include "base/globalsettings.h"

#include <QFile>

#include <memory>

namespace {
std::unique_ptr<QSettings> &holder()
{
  static std::unique_ptr<QSettings> settings;
  return settings;
}
} // namespace

QSettings &GlobalSettings::get()
{
  auto &settings = holder();
  if (!settings)
    settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Tevra"), QStringLiteral("tevra"));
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
  if (QFile::exists(path) && !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
    qWarning("GlobalSettings::syncPrivate(): cannot restrict the permissions of %s", qPrintable(path));
}
