#pragma once

#include <QColor>
#include <QString>

#include <array>

// The built-in looks of the map elements whose pens, fills and visibility the
// user may change, and the built-in terrain colours. MapConfig falls back to
// these when a setting is absent or out of range; the map-element look editor
// reads and restores them. Keep every default here and nowhere else.
//
// Settings layout: "/Map/" + key + "/" + item + level for the screen look
// (levels 1 to 4) and "/Map/" + key + "/Print" + item + level for the print
// look (the map draws with print levels 1 and 2).
class MapElementDefaults
{
public:
  enum Kind { Line, Area, Airspace };

  // Positions in elements(). The order is the look editor's element id order
  // (0 to 33 without 19): the table index is the element id below 19 and the
  // element id minus one above it.
  enum Group {
    Road,
    Highway,
    Rail,
    River,
    Canal,
    City,
    AirspaceA,
    AirspaceB,
    AirspaceC,
    AirspaceD,
    AirspaceELow,
    AirspaceE,
    AirspaceF,
    AirspaceFIR,
    AirspaceCtrC,
    AirspaceCtrD,
    AirspaceDanger,
    AirspaceLowFlight,
    AirspaceRestricted,
    AirspaceTMZ,
    AirspaceGliderSector,
    AirspaceWaveWindow,
    Forest,
    Trail,
    RailD,
    AerialCable,
    RiverT,
    Glacier,
    PackIce,
    FAIAreaLow500,
    FAIAreaHigh500,
    AirspaceRMZ,
    AirspaceG,
    GroupCount
  };

  // One look (screen or print) of one element, levels 1 to 4. Pen colour,
  // pen style, brush colour and brush style are the same at every level.
  struct Look
  {
    QRgb penColor;
    std::array<int, 4> penWidths;
    Qt::PenStyle penStyle;
    QRgb brushColor;           // area and airspace elements only
    Qt::BrushStyle brushStyle; // area and airspace elements only
  };

  struct Element
  {
    const char *key; // the group key after "/Map/"
    int elementId;   // the look editor's element id
    Kind kind;
    Look draw;
    Look print;
    int opacity; // fill opacity in percent at every level (airspaces only)
  };

  struct ElevationColor
  {
    const char *key; // the key after "/ElevationColors/"
    QRgb color;
  };

  static constexpr int ElevationLevels = 51;

  // Fill opacity of an airspace without a default of its own, and the answer
  // for a type without an opacity list.
  static constexpr int DefaultOpacity = 10;

  static const std::array<Element, GroupCount> &elements();
  static const Element &element(Group group);

  // The element with that key or editor element id; null when there is none.
  static const Element *findByKey(const QString &key);
  static const Element *findByElementId(int elementId);

  static bool hasBrush(Kind kind) { return kind != Line; }

  // The 51 terrain colours, index 0 below sea level, then the levels from 0 m
  // upwards (the index of MapConfig::getIsoColor).
  static const std::array<ElevationColor, ElevationLevels> &elevationColors();

  // The looks of a flight's route (MapConfig::getFlightPen; the same keys and
  // defaults on the configuration dialog's flight page): widths in pixels
  // under "/FlightPathLine/" + key, colours under "/FlightColor/" + key.
  enum FlightWidth { AltitudeWidth, CyclingWidth, SpeedWidth, VarioWidth, SolidWidth, EngineWidth,
                     FlightWidthCount };
  enum FlightColor { LeftTurnColor, RightTurnColor, MixedTurnColor, StraightColor, SolidColor,
                     EngineNoiseColor, FlightColorCount };

  struct FlightPathWidth
  {
    const char *key;
    int width;
  };

  struct FlightPathColor
  {
    const char *key;
    QRgb color;
  };

  static const std::array<FlightPathWidth, FlightWidthCount> &flightWidths();
  static const std::array<FlightPathColor, FlightColorCount> &flightColors();
};
