/*
 * Loads and saves the point source number in the global settings, unchecked in both directions.
 */
#include "mapdata/pointsource.h"

#include "base/globalsettings.h"

namespace {

const QString key = QStringLiteral("/Points/Source");

} // namespace

PointSource::Kind PointSource::stored()
{
  return Kind(globalSettings->value(key, int(OpenAip)).toInt());
}

void PointSource::store(int source)
{
  globalSettings->setValue(key, source);
}
