#pragma once

#include <QColor>
#include <QString>

// Colours in the settings: written as text, "#" and two lower-case hex digits
// each for red, green and blue (no alpha); read from such a text, any colour
// name Qt knows, or a stored colour value. Anything else reads as an invalid
// colour.
class ColorSetting
{
public:
  static QColor read(const QString &key, const QColor &defaultColor);
  static void write(const QString &key, const QColor &color);
  static QString text(const QColor &color) { return color.name(QColor::HexRgb); }
};
