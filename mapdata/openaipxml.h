#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

class QLocale;
class QXmlStreamReader;

// What the openAIP readers of airspaces and of points read alike: numbers,
// element texts and attributes, coordinates in position units.
namespace OpenAipXml {

const QLocale &fileLocale();
bool toDouble(QStringView text, double &value);
bool toFloat(QStringView text, float &value);
QString elementText(QXmlStreamReader &xml);
QString attribute(const QXmlStreamReader &xml, QLatin1StringView name);
bool hasAttribute(const QXmlStreamReader &xml, QLatin1StringView name);
bool isEndOf(const QXmlStreamReader &xml, QLatin1StringView name);
bool toUnits(double degrees, double limit, int &units);

} // namespace OpenAipXml
