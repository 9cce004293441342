#include "app/startup.h"

#include "app/globalsettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace Startup {

QString compileDate()
{
  return QStringLiteral(__DATE__).simplified();
}

QString installRoot(const QString &argv0)
{
  QString program = argv0;
  // A bare name was found on the PATH: the running binary names its folder.
  if (!program.contains(QLatin1Char('/')) && !QCoreApplication::applicationFilePath().isEmpty())
    program = QCoreApplication::applicationFilePath();
  const QString folder = QFileInfo(program).canonicalPath();
  return QFileInfo(folder).canonicalFilePath();
}

void initialise(const QString &argv0)
{
  QCoreApplication::setOrganizationName(QStringLiteral("Tevra"));
  QCoreApplication::setOrganizationDomain(QStringLiteral("tevra.org"));
  QCoreApplication::setApplicationName(QStringLiteral("tevra"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TEVRA_VERSION));

  globalSettings->setValue(QStringLiteral("/Main/CompileDate"), compileDate());

  // Numbers are formatted and parsed with a decimal point whatever the
  // user's locale. Qt 6 reads and writes UTF-8 by default.
  QLocale::setDefault(QLocale::c());

  const QString root = installRoot(argv0);
  globalSettings->setValue(QStringLiteral("/Path/InstallRoot"), root);

  qDebug() << "Tevra Version:" << TEVRA_VERSION;
  qDebug() << "Tevra Built Date:" << compileDate();
  qDebug() << "Tevra Install Root:" << root;
}

} // namespace Startup
