/*
 * Supplies the map's drawing looks: pens, brushes, borders, opacities, elevation colours, icons
 * and flight track pens. slotReadConfig() fills one look per element group from globalSettings,
 * taking the MapElementDefaults values for what is not stored. A look-up then turns a numeric type
 * identifier into a group and picks the entry for the current scale: slotSetMatrixValues() selects
 * screen entries 0 to 3, slotSetPrintMatrixValues() print entries 4 and 5. Pen and brush lists are
 * empty until the first slotReadConfig(), so earlier look-ups return neutral fallbacks. Flight
 * pens depend on the fix and the draw type instead, with value-based colours taken from a red to
 * blue ramp.
 */
#include "looks/mapconfig.h"

#include "base/redrawguard.h"
#include "base/colorsetting.h"
#include "base/globalsettings.h"
#include "records/flightdrawtype.h"
#include "records/flightpoint.h"
#include "geo/mapmatrix.h"

#include <QMetaType>
#include <QPixmapCache>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// Null at start; neither the constructor nor the destructor of MapConfig touches it.
MapConfig *globalMapConfig = nullptr;

namespace {

using Defaults = MapElementDefaults;

// Valid stored codes: Qt::NoPen to Qt::DashDotDotLine (a custom dash needs a
// pattern the settings cannot hold) and Qt::NoBrush to Qt::DiagCrossPattern
// (gradient and texture styles need more than a colour).
constexpr int maxPenStyle = Qt::DashDotDotLine;
constexpr int maxBrushStyle = Qt::DiagCrossPattern;

// The number is glued to the item without a separator and counts from 1: group "X", item "PenSize"
// and number 3 give "/Map/X/PenSize3". Changing this layout would orphan the values users have
// already stored.
QString mapKey(const QString &group, const char *item, int number)
{
  return QStringLiteral("/Map/") + group + QLatin1Char('/') + QLatin1String(item) +
         QString::number(number);
}

// A colour is stored as a colour value or as a colour name text ("#rrggbb" or
// a named colour); anything else reads as an invalid colour.
QColor readColor(const QString &key, QRgb defaultColor)
{
  return ColorSetting::read(key, QColor(defaultColor));
}

// An integer setting; a value outside [min, max] falls back to the default.
int readInt(const QString &key, int defaultValue, int min, int max, const char *what)
{
  // Text that is not a number converts to 0, so it passes the check below wherever 0 is within the
  // range.
  const int value = globalSettings->value(key, defaultValue).toInt();
  if (value < min || value > max) {
    qWarning("MapConfig::slotReadConfig(): %s %d in %s out of range, using %d", what, value,
             qPrintable(key), defaultValue);
    // Only the returned value is replaced; the setting itself stays as stored, so the warning
    // comes back at each reading.
    return defaultValue;
  }
  return value;
}

// The cast expects a valid Qt::PenStyle number; readPen() ensures this by passing the style
// through readInt() with maxPenStyle as the limit.
QPen makePen(const QColor &color, int width, int style)
{
  QPen pen(color);
  pen.setWidth(width);
  pen.setStyle(static_cast<Qt::PenStyle>(style));
  return pen;
}

// Draws nothing. It is static because __getPen() returns references, which must outlive the call.
const QPen &neutralPen()
{
  static const QPen pen(Qt::NoPen);
  return pen;
}

// The fallback of every brush look-up.
const QBrush &emptyBrush()
{
  static const QBrush brush;
  return brush;
}

// value / range as a position on the colour ramp. A range of 0 (a flight that
// never climbed, never left 0 m or never flew faster than the ramp's floor)
// is not divided by: a value of 0 sits at the start of the ramp, any other
// lies beyond the end on its side. Kept within [-1, 2], where the ramp's
// colours no longer change, so the result fits a float.
float rampPosition(double value, double range)
{
  double x = 0.0;
  if (range != 0.0)
    x = value / range;
  else if (value != 0.0)
    x = value > 0.0 ? 2.0 : -1.0;
  // The limits are applied while the value is still a double; NaN fails both comparisons and gets
  // through to the last line. For example, 1500 of 3000 gives 0.5, and 9000 of 3000 is cut from 3
  // to 2.
  if (x < -1.0)
    return -1.0f;
  if (x > 2.0)
    return 2.0f;
  return float(x); // NaN stays NaN: the ramp's end colour
}

// Truncated toward zero; a value beyond the int range is cut to it (without
// INT_MIN, so that its absolute value exists), NaN is 0.
int truncatedToInt(float value)
{
  // The clamp works in double because a float cannot hold the largest int exactly: it would round
  // up to 2147483648, which no longer fits an int.
  constexpr double limit = std::numeric_limits<int>::max();
  if (std::isnan(value))
    return 0;
  return int(std::clamp(double(value), -limit, limit));
}

} // namespace

MapConfig::MapConfig(QObject *parent) : QObject(parent)
{
  // The built-in route looks until slotReadConfig() reads the settings.
  for (size_t i = 0; i < flightLook.widths.size(); ++i)
    flightLook.widths[i] = Defaults::flightWidths()[i].width;
  for (size_t i = 0; i < flightLook.colors.size(); ++i)
    flightLook.colors[i] = Defaults::flightColors()[i].color;
}

MapConfig::~MapConfig() = default;

// Turns a type identifier into the index of its entry in groups, or -1 for an unknown type. Some
// types share one look, such as 30 and 68 or 49 and 50. A group returned here must also be listed
// in slotReadConfig(), or its pen list stays empty and __getPen() hands out the neutral pen.
int MapConfig::penGroup(int typeId)
{
  switch (typeId) {
  case 21: return Defaults::AirspaceA;
  case 22: return Defaults::AirspaceB;
  case 23: return Defaults::AirspaceC;
  case 24: return Defaults::AirspaceD;
  case 25: return Defaults::AirspaceELow;
  case 26: return Defaults::AirspaceE;
  case 27: return Defaults::AirspaceF;
  case 70: return Defaults::AirspaceFIR;
  case 28: return Defaults::AirspaceCtrC;
  case 29: return Defaults::AirspaceCtrD;
  case 31: return Defaults::AirspaceLowFlight;
  case 30:
  case 68: return Defaults::AirspaceDanger;
  case 32: return Defaults::AirspaceRestricted;
  case 33: return Defaults::AirspaceTMZ;
  case 66: return Defaults::AirspaceGliderSector;
  case 69: return Defaults::AirspaceWaveWindow;
  case 73: return Defaults::AirspaceRMZ;
  case 74: return Defaults::AirspaceG;
  case 45: return Defaults::Highway;
  case 46: return Defaults::Road;
  case 58: return Defaults::Trail;
  case 47: return Defaults::Rail;
  case 57: return Defaults::RailD;
  case 48: return Defaults::AerialCable;
  case 51: return Defaults::Canal;
  case 49:
  case 50: return Defaults::River;
  case 54:
  case 55: return Defaults::RiverT;
  case 42: return Defaults::City;
  case 60: return Defaults::Forest;
  case 40: return Defaults::Glacier;
  case 56: return Defaults::PackIce;
  case 64: return Defaults::FAIAreaLow500;
  case 65: return Defaults::FAIAreaHigh500;
  default: return -1;
  }
}

// Same mapping as penGroup(), but -1 for types without a fill. Types 49 and 55 are not excluded
// here although 50 and 54 are, so the River and RiverT groups still need brushes and are read as
// areas in slotReadConfig().
int MapConfig::brushGroup(int typeId)
{
  switch (typeId) {
  case 45: // highway, road, trail, railways, aerial railway, canal: lines
  case 46:
  case 58:
  case 47:
  case 57:
  case 48:
  case 51:
  case 50: // river and temporary river are drawn as lines
  case 54: return -1;
  default: return penGroup(typeId);
  }
}

// Airspace types are left out and give -1, which makes isPrintBorder() warn and answer true for
// them.
int MapConfig::printBorderGroup(int typeId)
{
  switch (typeId) {
  case 40:
  case 42:
  case 45:
  case 46:
  case 47:
  case 48:
  case 49:
  case 50:
  case 51:
  case 54:
  case 55:
  case 56:
  case 57:
  case 58:
  case 60:
  case 64:
  case 65: return penGroup(typeId);
  default: return -1;
  }
}

// The identifiers accepted here are the airspace types of penGroup(), which knows every number
// from 21 to 33, so the result is a valid group whenever the condition holds.
int MapConfig::opacityGroup(int typeId)
{
  if ((typeId >= 21 && typeId <= 33) || typeId == 66 || typeId == 68 || typeId == 69 ||
      typeId == 70 || typeId == 73 || typeId == 74)
    return penGroup(typeId);
  return -1;
}

// Index 0 to 3 is a screen scale, 4 and 5 a print scale. The reference points into the group's pen
// list, which slotReadConfig() clears and refills, so copy the pen if it has to survive a
// rereading of the settings.
const QPen &MapConfig::__getPen(int typeId, int index) const
{
  int group = penGroup(typeId);
  if (group < 0) {
    qWarning("MapConfig::__getPen(): Cannot handle type identifier %d", typeId);
    // An unknown type is still drawn, with the road pen, rather than vanishing from the map.
    group = Defaults::Road;
  }
  const QList<QPen> &pens = groups[static_cast<size_t>(group)].pens;
  if (index < 0 || index >= pens.size()) {
    // Only before the first slotReadConfig().
    qWarning("MapConfig::__getPen(): no pen %d for type identifier %d", index, typeId);
    return neutralPen();
  }
  return pens[index];
}

const QPen &MapConfig::getDrawPen(int typeId) const
{
  return __getPen(typeId, scaleIndex);
}

const QPen &MapConfig::getPrintPen(int typeId) const
{
  return __getPen(typeId, printScaleIndex);
}

// Unlike __getPen(), an unknown type gets no substitute group: the empty brush fills nothing, so a
// wrong identifier cannot cover the map with a foreign colour. The returned reference is subject
// to the same lifetime as that of a pen.
const QBrush &MapConfig::__getBrush(int typeId, int index) const
{
  const int group = brushGroup(typeId);
  if (group < 0) {
    qWarning("MapConfig::__getBrush: Cannot handle type identifier %d", typeId);
    return emptyBrush();
  }
  const QList<QBrush> &brushes = groups[static_cast<size_t>(group)].brushes;
  if (index < 0 || index >= brushes.size()) {
    qWarning("MapConfig::__getBrush: no brush %d for type identifier %d", index, typeId);
    return emptyBrush();
  }
  return brushes[index];
}

const QBrush &MapConfig::getDrawBrush(int typeId) const
{
  return __getBrush(typeId, scaleIndex);
}

const QBrush &MapConfig::getPrintBrush(int typeId) const
{
  return __getBrush(typeId, printScaleIndex);
}

// Shared by isBorder() and isPrintBorder(); caller and typeId serve only the warning text. Both
// failures answer true, the same value readBorder() assumes for a setting that is not stored.
bool MapConfig::borderAt(int group, int index, const char *caller, int typeId) const
{
  if (group < 0) {
    qWarning("MapConfig::%s(): Cannot handle type identifier %d", caller, typeId);
    return true;
  }
  // 6 is the fixed size of the borders array: four screen scales followed by two print scales.
  if (index < 0 || index >= 6) {
    qWarning("MapConfig::%s(): no border %d for type identifier %d", caller, index, typeId);
    return true;
  }
  return groups[static_cast<size_t>(group)].borders[static_cast<size_t>(index)];
}

bool MapConfig::isBorder(int typeId) const
{
  return borderAt(penGroup(typeId), scaleIndex, "isBorder", typeId);
}

bool MapConfig::isPrintBorder(int typeId) const
{
  return borderAt(printBorderGroup(typeId), printScaleIndex, "isPrintBorder", typeId);
}

// Opacities exist for the four screen scales only, so there is no print counterpart. An unknown
// type and a list not yet read both fall back to defaultOpacity at the same scale.
int MapConfig::getAsOpacity(int typeId) const
{
  const int group = opacityGroup(typeId);
  if (group < 0) {
    qWarning("MapConfig::getAsOpacity(): unknow  Airspace Type %d", typeId);
    return defaultOpacity[static_cast<size_t>(scaleIndex)];
  }
  const QList<int> &opacities = groups[static_cast<size_t>(group)].opacities;
  // Only the upper bound needs a test, as slotSetMatrixValues() keeps scaleIndex from going below
  // 0.
  if (scaleIndex >= opacities.size()) {
    qWarning("MapConfig::getAsOpacity(): no opacity %d for type identifier %d", scaleIndex, typeId);
    return defaultOpacity[static_cast<size_t>(scaleIndex)];
  }
  return opacities[scaleIndex];
}

// Gives write access to the stored colour: a change made through the reference stays in effect
// until slotReadConfig() rebuilds the list, which also invalidates the reference.
QColor &MapConfig::getIsoColor(int level)
{
  if (level < 0 || level >= elevationColors.size()) {
    qWarning("MapConfig::getIsoColor(): no colour for level %d", level);
    // Handed out by reference: reset in case a caller changed it.
    static QColor neutral;
    neutral = QColor(Qt::transparent);
    return neutral;
  }
  return elevationColors[level];
}

// Read-only variant of getIsoColor(): returns a copy, and a level outside the list is transparent
// without a warning.
QColor MapConfig::isoColor(int level) const
{
  if (level < 0 || level >= elevationColors.size())
    return QColor(Qt::transparent);
  return elevationColors.at(level);
}

// Ranks an elevation by the roundest step that divides it, 1 being the roundest; 0 means no label
// level, which also applies without a map matrix or from a scale of 100 upwards.
int MapConfig::getIsoLabelLevel(int elevation) const
{
  if (!globalMapMatrix || globalMapMatrix->getScale() >= 100.0)
    return 0;
  // The tests must run from the coarsest step down, since 1000 is also a multiple of every later
  // one. Thus 2000 gives 1, 1500 gives 2, 750 gives 3, 300 gives 4, 150 gives 5 and 120 gives 0.
  // An elevation of 0 gives 1, and negative multiples rank like positive ones.
  if (elevation % 1000 == 0)
    return 1;
  if (elevation % 500 == 0)
    return 2;
  if (elevation % 250 == 0)
    return 3;
  if (elevation % 100 == 0)
    return 4;
  if (elevation % 50 == 0)
    return 5;
  return 0;
}

QString MapConfig::getIconPath()
{
  return QStringLiteral(":/mapicons");
}

// getPixmapName() does not consult this list: asked for a rotatable name, it builds one for
// whatever type it is given.
bool MapConfig::isRotatable(int typeId)
{
  switch (typeId) {
  case 1:
  case 2:
  case 4:
  case 5:
  case 10: return true;
  default: return false;
  }
}

// Builds a file name without a path. hasWinch matters only for type 10; rotatable selects the
// suffix and, for type 5, also the base name. Type 10 with a winch gives "glider_winch.xpm", or
// "glider_winch-18.png" when rotatable. An unknown type uses the "empty" icon and logs a warning.
QString MapConfig::getPixmapName(int typeId, bool hasWinch, bool rotatable)
{
  QString name;
  switch (typeId) {
  case 1:
  case 2: name = QStringLiteral("airport"); break;
  case 3: name = QStringLiteral("milairport"); break;
  case 4: name = QStringLiteral("civmilair"); break;
  case 5: name = rotatable ? QStringLiteral("airfield") : QStringLiteral("airfield_c"); break;
  case 6: name = QStringLiteral("closed"); break;
  case 7: name = QStringLiteral("civheliport"); break;
  case 8: name = QStringLiteral("milheliport"); break;
  case 9: name = QStringLiteral("ambheliport"); break;
  case 10: name = hasWinch ? QStringLiteral("glider_winch") : QStringLiteral("glider"); break;
  case 11: name = QStringLiteral("ul"); break;
  case 12: name = QStringLiteral("paraglider"); break;
  case 13: name = QStringLiteral("jump"); break;
  case 14: name = QStringLiteral("balloon"); break;
  case 15: name = QStringLiteral("outlanding"); break;
  case 16: name = QStringLiteral("vor"); break;
  case 17: name = QStringLiteral("vordme"); break;
  case 18:
  case 72: name = QStringLiteral("vortac"); break;
  case 19: name = QStringLiteral("ndb"); break;
  case 20: name = QStringLiteral("compoint"); break;
  case 34: name = QStringLiteral("obstacle"); break;
  case 35: name = QStringLiteral("obst_light"); break;
  case 36: name = QStringLiteral("obst_group"); break;
  case 37: name = QStringLiteral("obst_group_light"); break;
  case 42:
  case 48:
  case 61: name = QStringLiteral("waypoint"); break;
  case 43: name = QStringLiteral("village"); break;
  case 44: name = QStringLiteral("landmark"); break;
  case 47: name = QStringLiteral("railway"); break;
  case 62: name = QStringLiteral("thermal"); break;
  case 67: name = QStringLiteral("empty"); break;
  default:
    qWarning("MapConfig::getPixmapName: No pixmap mapping found for typeId %d", typeId);
    name = QStringLiteral("empty");
    break;
  }
  return name + (rotatable ? QStringLiteral("-18.png") : QStringLiteral(".xpm"));
}

// Looks in the pixmap cache first, then loads the file, and finally falls back to a transparent
// pixmap of 16 or 32 pixels, so the caller gets a usable pixmap of known size even when the icon
// is missing.
QPixmap MapConfig::loadPixmap(const QString &name, bool smallIcon)
{
  // Transparent stand-ins for a missing icon, made once.
  static const QPixmap smallFallback = [] {
    // Built on the first call rather than at program start, because a QPixmap needs the GUI
    // application object to exist.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    return pm;
  }();
  static const QPixmap largeFallback = [] {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    return pm;
  }();

  // The full path doubles as the cache key. The "/small" part therefore keeps both sizes of an
  // icon apart: ":/mapicons/small/vor.xpm" and ":/mapicons/vor.xpm" are separate entries.
  QString path = getIconPath();
  if (smallIcon)
    path += QStringLiteral("/small");
  path += QLatin1Char('/') + name;

  QPixmap pixmap;
  if (QPixmapCache::find(path, &pixmap))
    return pixmap;

  if (pixmap.load(path)) {
    // Only successful loads are cached, so a missing icon is looked for, and warned about, on each
    // call.
    QPixmapCache::insert(path, pixmap);
    return pixmap;
  }

  qWarning("Could not load Pixmap file '%s'. Maybe it was not installed?",
           path.toLatin1().constData());
  return smallIcon ? smallFallback : largeFallback;
}

QPixmap MapConfig::getPixmap(int typeId, bool hasWinch) const
{
  return loadPixmap(getPixmapName(typeId, hasWinch, false), useSmallIcons());
}

// The caller chooses the icon size here, independent of the current map scale.
QPixmap MapConfig::getPixmap(int typeId, bool hasWinch, bool smallIcon)
{
  return loadPixmap(getPixmapName(typeId, hasWinch, false), smallIcon);
}

QPixmap MapConfig::getPixmapRotatable(int typeId, bool hasWinch) const
{
  return loadPixmap(getPixmapName(typeId, hasWinch, true), useSmallIcons());
}

// isSwitch comes from slotSetMatrixValues(), so the icon size follows the map scale last announced
// there.
bool MapConfig::useSmallIcons() const
{
  return !isSwitch;
}

bool MapConfig::drawWpLabels() const
{
  return globalMapMatrix && globalMapMatrix->getScale() <= waypointLabelScale;
}

// Selects which of the four screen entries the look-ups use and whether icons are small. An index
// out of range is pulled to the nearest valid one, 7 becoming 3, which keeps scaleIndex usable as
// an array index everywhere else.
void MapConfig::slotSetMatrixValues(int index, bool switchScale)
{
  // The closure copies both arguments because they are gone once this call returns. When
  // RedrawGuard takes it, nothing below runs and the current looks stay untouched.
  if (RedrawGuard::deferred([=, this] { slotSetMatrixValues(index, switchScale); }))
    return;
  if (index < 0 || index > 3) {
    qWarning("MapConfig::slotSetMatrixValues(): scale index %d out of range", index);
    index = qBound(0, index, 3);
  }
  // Compared before the assignments below, since afterwards the difference could not be seen.
  // Repeating the same values leaves the change counter alone.
  if (index != scaleIndex || switchScale != isSwitch)
    ++changes;
  scaleIndex = index;
  isSwitch = switchScale;
}

void MapConfig::slotSetPrintMatrixValues(int value)
{
  if (value < 0 || value > 1) {
    qWarning("MapConfig::slotSetPrintMatrixValues(): print scale %d out of range", value);
    value = qBound(0, value, 1);
  }
  // Print entries follow the four screen entries in pens, brushes and borders: print scale 0 is
  // index 4 and print scale 1 is index 5.
  printScaleIndex = value + 4;
}

// Appends, so the order of calls decides which level a colour belongs to in getIsoColor(), and the
// list must be emptied before a new round.
void MapConfig::readElevationColor(const MapElementDefaults::ElevationColor &level)
{
  elevationColors.append(
      readColor(QStringLiteral("/ElevationColors/") + QLatin1String(level.key), level.color));
}

// Stored items count from 1 and array entries from 0: Border1 to Border4 go to entries 0 to 3,
// PrintBorder1 and PrintBorder2 to entries 4 and 5. A border that is not stored counts as switched
// on.
void MapConfig::readBorder(const QString &group, std::array<bool, 6> &borders)
{
  for (int k = 1; k <= 4; ++k)
    borders[static_cast<size_t>(k - 1)] =
        globalSettings->value(mapKey(group, "Border", k), true).toBool();
  borders[4] = globalSettings->value(mapKey(group, "PrintBorder", 1), true).toBool();
  borders[5] = globalSettings->value(mapKey(group, "PrintBorder", 2), true).toBool();
}

// Reads the borders and the six pens of a group. The list is emptied first, because appending to
// the old one would leave the previous pens in front and the look-ups would keep finding those.
void MapConfig::readPen(const MapElementDefaults::Element &element, GroupLook &look)
{
  const QString group = QLatin1String(element.key);
  readBorder(group, look.borders);

  // Entries 0 to 3 from the screen items, 4 and 5 from print items 1 and 2.
  look.pens.clear();
  for (int i = 0; i < 6; ++i) {
    // For i = 5 this gives print item 2, that is PrintColor2, PrintPenSize2 and PrintPenStyle2,
    // with the default width taken from level 1 of the print look. For i = 2 it gives screen item
    // 3 and level 2.
    const bool print = i >= 4;
    const int number = print ? i - 3 : i + 1;
    const MapElementDefaults::Look &defaults = print ? element.print : element.draw;
    const size_t level = static_cast<size_t>(number - 1);
    const QColor color =
        readColor(mapKey(group, print ? "PrintColor" : "Color", number), defaults.penColor);
    // A width of 0 is allowed; Qt draws it as a cosmetic pen, one pixel wide at any zoom.
    const int width =
        readInt(mapKey(group, print ? "PrintPenSize" : "PenSize", number),
                defaults.penWidths[level], 0, std::numeric_limits<int>::max(), "pen width");
    const int style = readInt(mapKey(group, print ? "PrintPenStyle" : "PenStyle", number),
                              defaults.penStyle, Qt::NoPen, maxPenStyle, "pen style");
    look.pens.append(makePen(color, width, style));
  }
}

// Reads all readPen() does, then six brushes in the same order, so that one scale index fits both
// lists.
void MapConfig::readArea(const MapElementDefaults::Element &element, GroupLook &look)
{
  readPen(element, look);

  const QString group = QLatin1String(element.key);
  look.brushes.clear();
  for (int i = 0; i < 6; ++i) {
    const bool print = i >= 4;
    const int number = print ? i - 3 : i + 1;
    const MapElementDefaults::Look &defaults = print ? element.print : element.draw;
    const QColor color = readColor(mapKey(group, print ? "PrintBrushColor" : "BrushColor", number),
                                   defaults.brushColor);
    const int style = readInt(mapKey(group, print ? "PrintBrushStyle" : "BrushStyle", number),
                              defaults.brushStyle, Qt::NoBrush, maxBrushStyle, "brush style");
    look.brushes.append(QBrush(color, static_cast<Qt::BrushStyle>(style)));
  }
}

void MapConfig::readOpacity(const QString &group, QList<int> &opacities, int defaultValue)
{
  readOpacity(group, opacities, {defaultValue, defaultValue, defaultValue, defaultValue});
}

// Stores one percentage per screen scale, from Opacity1 to Opacity4. There are no print items,
// hence four entries instead of six.
void MapConfig::readOpacity(const QString &group, QList<int> &opacities,
                            const std::array<int, 4> &defaults)
{
  opacities.clear();
  for (int k = 1; k <= 4; ++k)
    opacities.append(readInt(mapKey(group, "Opacity", k), defaults[static_cast<size_t>(k - 1)], 0,
                             100, "opacity"));
}

// Rebuilds every look from the settings and then announces it. It can be called repeatedly,
// because each list is emptied before it is refilled; references handed out earlier by the
// look-ups do not survive it.
void MapConfig::slotReadConfig()
{
  if (RedrawGuard::deferred([=, this] { slotReadConfig(); }))
    return;
  elevationColors.clear();
  for (const auto &level : MapElementDefaults::elevationColors())
    readElevationColor(level);

  // Groups drawn as lines: they get pens and borders only. A new group has to be entered either
  // here or in areaOrder below.
  static constexpr Defaults::Group lineOrder[] = {
      Defaults::Road,  Defaults::Trail,       Defaults::Canal,   Defaults::Rail,
      Defaults::RailD, Defaults::AerialCable, Defaults::Highway,
  };
  for (const Defaults::Group group : lineOrder) {
    GroupLook &look = groups[static_cast<size_t>(group)];
    readPen(Defaults::element(group), look);
    look.brushes.clear();
    look.opacities.clear();
  }

  // Groups with a fill: pens, borders and brushes. The airspaces among them receive opacities as
  // well.
  static constexpr Defaults::Group areaOrder[] = {
      Defaults::City,
      Defaults::Forest,
      Defaults::Glacier,
      Defaults::PackIce,
      Defaults::River,
      Defaults::RiverT,
      Defaults::AirspaceA,
      Defaults::AirspaceB,
      Defaults::AirspaceC,
      Defaults::AirspaceD,
      Defaults::AirspaceELow,
      Defaults::AirspaceE,
      Defaults::AirspaceF,
      Defaults::AirspaceFIR,
      Defaults::AirspaceCtrC,
      Defaults::AirspaceCtrD,
      Defaults::AirspaceDanger,
      Defaults::AirspaceLowFlight,
      Defaults::AirspaceRestricted,
      Defaults::AirspaceTMZ,
      Defaults::AirspaceGliderSector,
      Defaults::AirspaceWaveWindow,
      Defaults::AirspaceRMZ,
      Defaults::AirspaceG,
      Defaults::FAIAreaLow500,
      Defaults::FAIAreaHigh500,
  };
  for (const Defaults::Group group : areaOrder) {
    const Defaults::Element &element = Defaults::element(group);
    GroupLook &look = groups[static_cast<size_t>(group)];
    readArea(element, look);
    // Emptied for every area group, so a group that is not an airspace ends up with no opacities
    // at all.
    look.opacities.clear();
    if (element.kind == Defaults::Airspace)
      readOpacity(QLatin1String(element.key), look.opacities, element.opacity);
  }

  waypointLabelScale = globalSettings->value(QStringLiteral("/Scale/WaypointLabel"), 400).toInt();

  readFlightLook();

  // Counted without comparing old and new looks, and before the signal, so that a directly
  // connected receiver already sees the new count.
  ++changes;
  emit configChanged();
}

// Entry i of each array belongs to entry i of the matching defaults table, and getFlightPenLook()
// reads the arrays with the enumerators of MapElementDefaults; tables and enumerators must keep
// the same order.
void MapConfig::readFlightLook()
{
  for (size_t i = 0; i < flightLook.widths.size(); ++i) {
    const Defaults::FlightPathWidth &width = Defaults::flightWidths()[i];
    flightLook.widths[i] =
        readInt(QStringLiteral("/FlightPathLine/") + QLatin1String(width.key), width.width, 0,
                std::numeric_limits<int>::max(), "pen width");
  }
  for (size_t i = 0; i < flightLook.colors.size(); ++i) {
    const Defaults::FlightPathColor &color = Defaults::flightColors()[i];
    // An invalid colour (a stored text that names none) stays what QColor
    // makes of it: black.
    flightLook.colors[i] =
        readColor(QStringLiteral("/FlightColor/") + QLatin1String(color.key), color.color).rgba();
  }
}

QColor MapConfig::getRainbowColor(float x)
{
  return QColor::fromRgb(rainbowRgb(x));
}

// Six equal segments lead from dark red through red, yellow, green, cyan and blue to dark blue,
// each changing a single component so that neighbours meet without a jump. At 0.25, for example,
// green is 1530 * (0.25 - 1/6) = 127.5, giving (255, 127, 0). Below 0 the colour stays dark red,
// from 1 on dark blue.
QRgb MapConfig::rainbowRgb(float x)
{
  const double v = x;
  // Components truncated toward zero.
  const auto c = [](double component) { return int(component); };
  if (v < 0.0)
    return qRgb(100, 0, 0);
  if (v < 1.0 / 6.0)
    return qRgb(c(100.0 + 6.0 * 155.0 * v), 0, 0);
  if (v < 1.0 / 3.0)
    return qRgb(255, c(6.0 * 255.0 * (v - 1.0 / 6.0)), 0);
  if (v < 0.5)
    return qRgb(c(255.0 - 6.0 * 255.0 * (v - 1.0 / 3.0)), 255, 0);
  if (v < 2.0 / 3.0)
    return qRgb(0, 255, c(6.0 * 255.0 * (v - 0.5)));
  if (v < 5.0 / 6.0)
    return qRgb(0, c(255.0 - 6.0 * 255.0 * (v - 2.0 / 3.0)), 255);
  if (v < 1.0)
    return qRgb(0, 0, c(255.0 - 6.0 * 155.0 * (v - 5.0 / 6.0)));
  // NaN ends here too, since it fails every comparison above, and so is never converted to an int.
  return qRgb(0, 0, 100);
}

// fromRgba() keeps the alpha of a configured colour, which the plain QRgb constructor of QColor
// would drop.
QPen MapConfig::flightPen(const FlightPenLook &look)
{
  return QPen(QBrush(QColor::fromRgba(look.color), Qt::SolidPattern), look.width, Qt::SolidLine,
              Qt::SquareCap, Qt::BevelJoin);
}

QPen MapConfig::getFlightPen(const FlightPoint &fix, float minVario, float maxVario,
                             int maxAltitude, float maxSpeed, int drawType) const
{
  return flightPen(getFlightPenLook(fix, minVario, maxVario, maxAltitude, maxSpeed, drawType));
}

// Picks colour and width for the piece of track at one fix. The min and max arguments are the
// flight's extremes and scale the ramp; a draw type without a case of its own uses the plain solid
// look.
MapConfig::FlightPenLook MapConfig::getFlightPenLook(const FlightPoint &fix, float minVario,
                                                     float maxVario, int maxAltitude,
                                                     float maxSpeed, int drawType) const
{
  const auto &widths = flightLook.widths;
  const auto &colors = flightLook.colors;
  // Tested before the draw type, so engine use shows in every mode.
  if (fix.engineNoise > 350)
    return {colors[Defaults::EngineNoiseColor], widths[Defaults::EngineWidth]};

  // Steps over at least one second, worked out in 64 bits.
  const qint64 seconds = std::max(fix.timeStep, 1);
  // Low altitudes are at the red start of the ramp and maxAltitude at the dark blue end.
  switch (FlightDrawType(drawType)) {
  case FlightDrawType::Altitude:
    return {rainbowRgb(rampPosition(fix.pressureAltitude, maxAltitude)),
            widths[Defaults::AltitudeWidth]};
  case FlightDrawType::Cycling: {
    const int width = widths[Defaults::CyclingWidth];
    switch (fix.state) {
    case CirclingRight:
      return {colors[Defaults::RightTurnColor], width};
    case CirclingMixed:
      return {colors[Defaults::MixedTurnColor], width};
    case CirclingLeft:
      return {colors[Defaults::LeftTurnColor], width};
    default:
      return {colors[Defaults::StraightColor], width};
    }
  }
  case FlightDrawType::Speed: {
    // Metres per second, truncated; 15 m/s and less is the end of the ramp.
    const qint64 above = fix.distanceStep / seconds - 15;
    const float x = rampPosition(double(above), double(maxSpeed) - 15.0);
    // Turned round so that fast is red. With maxSpeed 55, a fix covering 140 m in 4 s has 35 - 15
    // = 20 of a range of 40, hence 0.5, which is green; 55 m/s gives 0, dark red.
    return {rainbowRgb(std::isnan(x) ? x : 1.0f - x), widths[Defaults::SpeedWidth]};
  }
  case FlightDrawType::Vario: {
    // The range spans the stronger of sink and climb both ways, at most
    // 10 m/s; climbing is on the red side.
    const int sink = std::abs(truncatedToInt(minVario));
    // With minVario -3.7 and maxVario 2.5, sink is 3 and the range 6. A climb of 6 m in 2 s is 3
    // m/s, so x is 0.5 and the ramp position 0, dark red; level flight is 0.5, green; sinking at 3
    // m/s is 1, dark blue. Because of the cap, 5 m/s either way reaches the ends at the latest.
    const double range = std::min(sink > maxVario ? 2.0 * sink : 2.0 * double(maxVario), 10.0);
    // Whole metres per second, truncated toward zero: losing 1 m in 2 s counts as level flight.
    const qint64 climb = fix.heightStep / seconds;
    const float x = rampPosition(double(climb), range);
    return {rainbowRgb(std::isnan(x) ? x : 0.5f - x), widths[Defaults::VarioWidth]};
  }
  case FlightDrawType::AirspaceViolations:
    return {fix.insideAirspace ? qRgb(255, 0, 255) : qRgb(0, 0, 0),
            widths[Defaults::SolidWidth]};
  default:
    return {colors[Defaults::SolidColor], widths[Defaults::SolidWidth]};
  }
}
