#include "mapdata/openaipxml.h"

#include <QLocale>
#include <QXmlStreamReader>

#include <cmath>

namespace OpenAipXml {

constexpr double unitsPerDegree = 600000.0;

// Numbers in the files use a decimal point and no group separators, whatever
// the user's locale. Infinities and NaN count as no number.
const QLocale &fileLocale()
{
  static const QLocale locale = [] {
    QLocale l = QLocale::c();
    l.setNumberOptions(QLocale::RejectGroupSeparator);
    return l;
  }();
  return locale;
}

bool toDouble(QStringView text, double &value)
{
  bool ok = false;
  const double v = fileLocale().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

bool toFloat(QStringView text, float &value)
{
  bool ok = false;
  const float v = fileLocale().toFloat(text.trimmed(), &ok);
  if (!ok || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

// Element text without the blanks and line ends around it; child elements
// (which the format does not have) are passed over.
QString elementText(QXmlStreamReader &xml)
{
  return xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

QString attribute(const QXmlStreamReader &xml, QLatin1StringView name)
{
  return xml.attributes().value(name).toString().trimmed();
}

bool hasAttribute(const QXmlStreamReader &xml, QLatin1StringView name)
{
  return xml.attributes().hasAttribute(name);
}

bool isEndOf(const QXmlStreamReader &xml, QLatin1StringView name)
{
  return xml.isEndElement() && xml.name() == name;
}

// A coordinate in decimal degrees as position units; false outside the
// range (both ends allowed) or for a value that is no number.
bool toUnits(double degrees, double limit, int &units)
{
  if (!(degrees >= -limit && degrees <= limit))
    return false;
  units = static_cast<int>(std::nearbyint(degrees * unitsPerDegree));
  return true;
}

} // namespace OpenAipXml
