/*
 * Looks up folder paths in the settings at each call, so a changed setting counts from the next
 * call on.
 */
#include "base/applicationfolders.h"

#include "base/globalsettings.h"

#include <QCoreApplication>
#include <QDir>

QString ApplicationFolders::dataDirectory()
{
  return globalSettings->value(QStringLiteral("/Path/ApplicationDataDirectory"),
                               QDir::homePath() + QStringLiteral("/Tevra"))
    .toString();
}

QString ApplicationFolders::installRoot()
{
  const QString stored = globalSettings->value(QStringLiteral("/Path/InstallRoot")).toString();
  // An empty stored path is treated like a missing one.
  return stored.isEmpty() ? QCoreApplication::applicationDirPath() : stored;
}
