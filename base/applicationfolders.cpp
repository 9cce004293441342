#include "base/applicationfolders.h"

#include "base/globalsettings.h"

#include <QDir>

QString ApplicationFolders::dataDirectory()
{
  return globalSettings->value(QStringLiteral("/Path/ApplicationDataDirectory"),
                               QDir::homePath() + QStringLiteral("/Tevra"))
    .toString();
}
