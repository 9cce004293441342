#pragma once

#include "looks/mapelementdefaults.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPen>
#include <QPixmap>
#include <QString>

#include <array>

class FlightPoint;

// How every map element looks: pens, brushes, "border" flags (drawn or not)
// and airspace opacities per element group, for the four screen scale ranges
// (list entries 0 to 3, the scale index of MapMatrix) and the two print scale
// ranges (entries 4 and 5); the terrain colours; the point icons.
//
// Look-ups by element type id never fail: a type without an entry writes a
// warning and answers a fixed fallback, so drawing goes on. Returned
// references stay valid until the next slotReadConfig().
class MapConfig : public QObject
{
  Q_OBJECT

public:
  explicit MapConfig(QObject *parent = nullptr);
  ~MapConfig() override;

  // Pens, brushes, borders and opacities by element type id, at the current
  // screen scale index or, for the print forms, at the print scale index.
  const QPen &getDrawPen(int typeId) const;
  const QPen &getPrintPen(int typeId) const;
  const QBrush &getDrawBrush(int typeId) const;
  const QBrush &getPrintBrush(int typeId) const;
  bool isBorder(int typeId) const;
  bool isPrintBorder(int typeId) const;
  int getAsOpacity(int typeId) const;

  // Terrain colour of elevation level 0 to 50 (0 below sea level).
  QColor &getIsoColor(int level);
  // The same colour, only read: for the threads that draw the terrain.
  QColor isoColor(int level) const;
  int getIsoLabelLevel(int elevation) const;

  // Icons.
  static QString getIconPath();
  static bool isRotatable(int typeId);
  static QString getPixmapName(int typeId, bool hasWinch = false, bool rotatable = false);
  static QPixmap loadPixmap(const QString &name, bool smallIcon);
  QPixmap getPixmap(int typeId, bool hasWinch) const;
  static QPixmap getPixmap(int typeId, bool hasWinch, bool smallIcon);
  QPixmap getPixmapRotatable(int typeId, bool hasWinch) const;

  // The pen of the route segment that ends at the fix, by the draw type (a
  // FlightDrawType: altitude, circling state, speed, climb rate, airspace
  // contact or one colour; any other value draws like the solid type); a fix
  // with engine noise above 350 gets the engine look whatever the type. The
  // extremes are the flight's: lowest and highest climb (m/s), highest
  // pressure altitude (m) and highest speed (m/s); a flight whose range is
  // 0 (no altitude, no climb or sink, never above 15 m/s) is not divided
  // by it: its fixes take the end of the ramp on their side. The widths and
  // colours are those read by the last slotReadConfig() (the built-in ones
  // before).
  QPen getFlightPen(const FlightPoint &fix, float minVario, float maxVario, int maxAltitude,
                    float maxSpeed, int drawType) const;
  // Colour and width of that pen, the rest of which is always the same: a
  // solid line with a square cap and a bevel join. Cheap to compare, so a
  // route's drawing makes a pen only where the look changes.
  struct FlightPenLook
  {
    QRgb color;
    int width;
    bool operator==(const FlightPenLook &) const = default;
  };
  FlightPenLook getFlightPenLook(const FlightPoint &fix, float minVario, float maxVario,
                                 int maxAltitude, float maxSpeed, int drawType) const;
  static QPen flightPen(const FlightPenLook &look);
  // The colour ramp of the route: dark red below 0, through red, yellow,
  // green, cyan and blue to dark blue at 1 and above (and for NaN).
  static QColor getRainbowColor(float x);

  // True while the map is zoomed out beyond the switch scale.
  bool useSmallIcons() const;
  // True while the current map scale is at most "/Scale/WaypointLabel".
  bool drawWpLabels() const;

  // Counted up whenever what the getters give may have changed: a picture
  // drawn at one count is drawn again at another.
  quint64 generation() const { return changes; }

public slots:
  // Rebuilds every list from the settings with the built-in defaults, then
  // emits configChanged().
  void slotReadConfig();
  // Receives MapMatrix::displayMatrixValues: scale index 0 to 3.
  void slotSetMatrixValues(int scaleIndex, bool isSwitch);
  // Receives MapMatrix::printMatrixValues: 0 or 1.
  void slotSetPrintMatrixValues(int value);

signals:
  void configChanged();
  void flightDataChanged();

private:
  // The look of one element group, indexed 0 to 3 screen, 4 and 5 print.
  struct GroupLook
  {
    QList<QPen> pens;
    QList<QBrush> brushes;         // area groups only
    std::array<bool, 6> borders{}; // true: drawn in that range
    QList<int> opacities;          // airspace groups only, screen ranges
  };

  // Group of a type id, or -1. Brush groups are the area groups without the
  // river and temporary river lines; print borders omit the airspaces.
  static int penGroup(int typeId);
  static int brushGroup(int typeId);
  static int printBorderGroup(int typeId);
  static int opacityGroup(int typeId);

  static QRgb rainbowRgb(float x);

  const QPen &__getPen(int typeId, int index) const;
  const QBrush &__getBrush(int typeId, int index) const;
  bool borderAt(int group, int index, const char *caller, int typeId) const;

  void readElevationColor(const MapElementDefaults::ElevationColor &level);
  void readBorder(const QString &group, std::array<bool, 6> &borders);
  void readPen(const MapElementDefaults::Element &element, GroupLook &look);
  void readArea(const MapElementDefaults::Element &element, GroupLook &look);
  void readOpacity(const QString &group, QList<int> &opacities, int defaultValue = 10);
  void readOpacity(const QString &group, QList<int> &opacities, const std::array<int, 4> &defaults);
  // The route widths and colours; run by slotReadConfig(), so a change made in
  // the configuration dialog shows at the next drawing.
  void readFlightLook();

  quint64 changes = 0;
  int scaleIndex = 0;
  int printScaleIndex = 0;
  bool isSwitch = false;
  int waypointLabelScale = 400;
  std::array<int, 4> defaultOpacity{10, 10, 10, 10};
  QList<QColor> elevationColors;
  std::array<GroupLook, MapElementDefaults::GroupCount> groups;

  // Indexed by MapElementDefaults::FlightWidth and FlightColor.
  struct FlightLook
  {
    std::array<int, MapElementDefaults::FlightWidthCount> widths{};
    std::array<QRgb, MapElementDefaults::FlightColorCount> colors{};
  };
  FlightLook flightLook;
};

// The one map configuration, created by the main window.
extern MapConfig *globalMapConfig;
