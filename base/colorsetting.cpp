/*
 * Converts colours to and from their text form in the settings.
 */
#include "base/colorsetting.h"

#include "base/globalsettings.h"

#include <QVariant>

QColor ColorSetting::read(const QString &key, const QColor &defaultColor)
{
  // The default passes through text() as well, so its alpha is lost.
  const QVariant value = globalSettings->value(key, text(defaultColor));
  if (value.typeId() == QMetaType::QColor)
    return value.value<QColor>();
  return QColor::fromString(value.toString());
}

void ColorSetting::write(const QString &key, const QColor &color)
{
  globalSettings->setValue(key, text(color));
}
