#include "waypoints/degreeminutetext.h"

#include <cstdlib>

QString DegreeMinuteText::format(int value, bool isLatitude, const QString &separator)
{
  // Thousandths of a minute, rounded half away from zero, in whole numbers
  // so that no 60.000 can come out.
  const long long units = std::llabs(static_cast<long long>(value));
  const long long thousandths = (units + 5) / 10;
  const long long degrees = thousandths / 60000;
  const long long minutes = thousandths % 60000;

  QString hemisphere;
  if (isLatitude)
    hemisphere = value < 0 ? QStringLiteral("S") : QStringLiteral("N");
  else
    hemisphere = value < 0 ? QStringLiteral("W") : QStringLiteral("E");

  return QStringLiteral("%1%2%3.%4%5")
    .arg(degrees, isLatitude ? 2 : 3, 10, QLatin1Char('0'))
    .arg(separator)
    .arg(minutes / 1000, 2, 10, QLatin1Char('0'))
    .arg(minutes % 1000, 3, 10, QLatin1Char('0'))
    .arg(hemisphere);
}
