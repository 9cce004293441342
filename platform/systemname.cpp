/*
 * Maps Qt's kernel and product names to a familiar system name, then filters it down to characters
 * that fit a header token.
 */
#include "platform/systemname.h"

#include <QSysInfo>

namespace Platform {

QString systemName()
{
  // Android reports the kernel "linux" and iOS reports "darwin", so the product type has to tell
  // them from Linux and macOS.
  const QString kernel = QSysInfo::kernelType();
  const QString product = QSysInfo::productType();
  QString name;
  if (kernel == QLatin1String("winnt"))
    name = QStringLiteral("Windows");
  else if (kernel == QLatin1String("darwin"))
    name = product == QLatin1String("ios") ? QStringLiteral("iOS") : QStringLiteral("macOS");
  else if (kernel == QLatin1String("linux"))
    name = product == QLatin1String("android") ? QStringLiteral("Android") : QStringLiteral("Linux");
  else if (kernel == QLatin1String("freebsd"))
    name = QStringLiteral("FreeBSD");
  else
    name = kernel;

  // Only what a header token may hold.
  QString token;
  // Other characters are dropped, not replaced: a kernel name "my os/2" would become "myos2". A
  // name with nothing left ends as "unknown", so the result is not empty.
  for (const QChar c : name)
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-') ||
        c == QLatin1Char('_'))
      token.append(c);
  return token.isEmpty() ? QStringLiteral("unknown") : token;
}

} // namespace Platform
