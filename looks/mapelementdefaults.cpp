/*
 * Keeps the built-in looks in constant tables filled at compile time and hands out references or
 * pointers into them, never copies. Small builder functions fill the element rows, so that
 * elements of one family share widths and colours. A row is reached by its position, by its
 * settings key or by the look editor's id; ids skip 19, so positions and ids part there, and a
 * compile-time check holds the two together. The terrain and route tables are handed out whole and
 * are read by index. No settings are read here and nothing changes at run time, so results stay
 * valid as long as the program runs.
 */
#include "looks/mapelementdefaults.h"

namespace {

using Look = MapElementDefaults::Look;
using Element = MapElementDefaults::Element;

// For elements without a fill. The black brush colour only completes the structure: with
// Qt::NoBrush nothing is filled. The four widths stand for levels 1 to 4, in that order, in every
// look below.
constexpr Look line(QRgb pen, std::array<int, 4> widths, Qt::PenStyle style)
{
  return Look{pen, widths, style, qRgb(0, 0, 0), Qt::NoBrush};
}

constexpr Look area(QRgb pen, std::array<int, 4> widths, Qt::PenStyle style, QRgb brush,
                    Qt::BrushStyle brushStyle)
{
  return Look{pen, widths, style, brush, brushStyle};
}

// Each of these colours serves several rows, in both their screen and print looks, so a change
// here reaches all of them: roadRed, for instance, colours roads, highways and trails. To change
// one element alone, write its colour into its own row.
constexpr QRgb roadRed = qRgb(255, 100, 100);
constexpr QRgb railGrey = qRgb(80, 80, 80);
constexpr QRgb airspaceBlue = qRgb(0, 0, 128);
constexpr QRgb airspaceFill = qRgb(138, 169, 235);
constexpr QRgb airspaceLightFill = qRgb(203, 217, 246);
constexpr QRgb controlFill = qRgb(255, 160, 162);
constexpr QRgb dangerFill = qRgb(255, 51, 51);
constexpr QRgb radioTeal = qRgb(0, 128, 128);
constexpr QRgb radioFill = qRgb(150, 215, 215);
constexpr QRgb classGBlue = qRgb(70, 110, 170);

// Entry 0 is level 1: thin lines have width 2 at levels 1 and 2 and width 1 at levels 3 and 4. Of
// the print widths the map uses only the first two, so an airspace outline prints with width 4 or
// 3; the last two still have to be given, as a look holds four levels.
constexpr std::array<int, 4> lineWidths{2, 2, 1, 1};
constexpr std::array<int, 4> printLineWidths{2, 2, 2, 2};
constexpr std::array<int, 4> airspaceWidths{4, 3, 3, 2};
constexpr std::array<int, 4> airspaceNarrowWidths{4, 3, 2, 1};
constexpr std::array<int, 4> printAirspaceWidths{4, 3, 3, 3};

// Builds both looks from one set of arguments. The print look takes over the colours and the fill,
// but has its own pen style and always the common print widths, whatever widths are passed:
// Airspace-CTR-D has 3, 2, 1, 1 on the screen and 4, 3, 3, 3 in print. The default opacity equals
// DefaultOpacity in the header but is written out as a number, so change the two together.
constexpr Element airspace(const char *key, int id, QRgb pen, std::array<int, 4> widths,
                           Qt::PenStyle style, Qt::PenStyle printStyle, QRgb brush,
                           Qt::BrushStyle brushStyle, int opacity = 10)
{
  return Element{key,
                 id,
                 MapElementDefaults::Airspace,
                 area(pen, widths, style, brush, brushStyle),
                 area(pen, printAirspaceWidths, printStyle, brush, brushStyle),
                 opacity};
}

// For airspaces with a solid outline and a solid fill on both screen and print. It passes no
// opacity, so these rows all get 10 percent; a row that needs another value has to call airspace()
// itself.
constexpr Element simpleAirspace(const char *key, int id, QRgb pen, std::array<int, 4> widths,
                                 QRgb brush)
{
  return airspace(key, id, pen, widths, Qt::SolidLine, Qt::SolidLine, brush, Qt::SolidPattern);
}

// Indexed by MapElementDefaults::Group.
constexpr std::array<Element, MapElementDefaults::GroupCount> elementTable{{
    {"Road", 0, MapElementDefaults::Line, line(roadRed, lineWidths, Qt::SolidLine),
     line(roadRed, printLineWidths, Qt::SolidLine), 0},
    {"Highway", 1, MapElementDefaults::Line, line(roadRed, {5, 3, 2, 1}, Qt::SolidLine),
     line(roadRed, {5, 3, 3, 3}, Qt::SolidLine), 0},
    {"Rail", 2, MapElementDefaults::Line, line(railGrey, lineWidths, Qt::DashLine),
     line(railGrey, printLineWidths, Qt::DashLine), 0},
    {"River", 3, MapElementDefaults::Area,
     area(qRgb(70, 70, 195), lineWidths, Qt::SolidLine, qRgb(70, 70, 195), Qt::SolidPattern),
     area(qRgb(70, 70, 195), printLineWidths, Qt::SolidLine, qRgb(70, 70, 195), Qt::SolidPattern),
     0},
    {"Canal", 4, MapElementDefaults::Line, line(qRgb(70, 195, 70), lineWidths, Qt::SolidLine),
     line(qRgb(70, 195, 70), printLineWidths, Qt::SolidLine), 0},
    {"City", 5, MapElementDefaults::Area,
     area(qRgb(0, 0, 0), {1, 1, 1, 1}, Qt::SolidLine, qRgb(255, 250, 100), Qt::SolidPattern),
     area(qRgb(0, 0, 0), {1, 1, 1, 1}, Qt::SolidLine, qRgb(255, 250, 100), Qt::SolidPattern), 0},
    simpleAirspace("Airspace-A", 6, airspaceBlue, airspaceWidths, airspaceFill),
    simpleAirspace("Airspace-B", 7, airspaceBlue, airspaceWidths, airspaceFill),
    simpleAirspace("Airspace-C", 8, airspaceBlue, airspaceWidths, airspaceFill),
    simpleAirspace("Airspace-D", 9, airspaceBlue, airspaceWidths, airspaceFill),
    simpleAirspace("Airspace-E-Low", 10, airspaceBlue, airspaceWidths, airspaceLightFill),
    simpleAirspace("Airspace-E", 11, airspaceBlue, airspaceWidths, airspaceLightFill),
    simpleAirspace("Airspace-F", 12, airspaceBlue, airspaceWidths, airspaceLightFill),
    airspace("Airspace-FIR", 13, qRgb(50, 205, 50), airspaceWidths, Qt::DotLine, Qt::DotLine,
             qRgb(50, 205, 50), Qt::NoBrush),
    airspace("Airspace-CTR-C", 14, airspaceBlue, airspaceWidths, Qt::DotLine, Qt::SolidLine,
             controlFill, Qt::SolidPattern),
    airspace("Airspace-CTR-D", 15, airspaceBlue, {3, 2, 1, 1}, Qt::DashLine, Qt::DashLine,
             controlFill, Qt::SolidPattern, 50),
    simpleAirspace("Airspace-Danger", 16, qRgb(255, 0, 0), airspaceNarrowWidths, dangerFill),
    simpleAirspace("Airspace-Low-Flight", 17, qRgb(180, 0, 0), airspaceWidths, qRgb(180, 0, 0)),
    simpleAirspace("Airspace-Restricted", 18, qRgb(255, 0, 0), airspaceNarrowWidths, dangerFill),
    simpleAirspace("Airspace-TMZ", 20, airspaceBlue, airspaceWidths, airspaceFill),
    simpleAirspace("Airspace-Glider-Sector", 21, qRgb(255, 51, 0), airspaceWidths,
                   qRgb(255, 100, 0)),
    simpleAirspace("Airspace-Wave-Window", 22, qRgb(0, 0, 200), airspaceWidths, qRgb(0, 0, 200)),
    {"Forest", 23, MapElementDefaults::Area,
     area(qRgb(0, 170, 127), {1, 1, 1, 1}, Qt::SolidLine, qRgb(130, 233, 147), Qt::Dense6Pattern),
     area(qRgb(12, 86, 35), printLineWidths, Qt::SolidLine, qRgb(12, 86, 35), Qt::Dense5Pattern),
     0},
    {"Trail", 24, MapElementDefaults::Line, line(roadRed, lineWidths, Qt::SolidLine),
     line(roadRed, printLineWidths, Qt::SolidLine), 0},
    {"Rail_D", 25, MapElementDefaults::Line, line(railGrey, lineWidths, Qt::DashLine),
     line(railGrey, printLineWidths, Qt::DashLine), 0},
    // The map and the look editor share this key, blank included.
    {"Aerial Cable", 26, MapElementDefaults::Line, line(railGrey, lineWidths, Qt::DashLine),
     line(railGrey, printLineWidths, Qt::DashLine), 0},
    {"River_T", 27, MapElementDefaults::Area,
     area(qRgb(255, 250, 100), {2, 2, 2, 2}, Qt::SolidLine, qRgb(255, 250, 100), Qt::SolidPattern),
     area(qRgb(255, 250, 100), printLineWidths, Qt::SolidLine, qRgb(255, 250, 100),
          Qt::SolidPattern),
     0},
    {"Glacier", 28, MapElementDefaults::Area,
     area(qRgb(255, 250, 250), {2, 1, 1, 1}, Qt::SolidLine, qRgb(255, 250, 250), Qt::CrossPattern),
     area(qRgb(0, 0, 0), printLineWidths, Qt::SolidLine, qRgb(0, 0, 0), Qt::CrossPattern), 0},
    {"Pack Ice", 29, MapElementDefaults::Area,
     area(qRgb(127, 212, 255), {2, 1, 1, 1}, Qt::SolidLine, qRgb(127, 212, 255), Qt::CrossPattern),
     area(qRgb(127, 212, 255), printLineWidths, Qt::SolidLine, qRgb(127, 212, 255),
          Qt::CrossPattern),
     0},
    {"FAIAreaLow500", 30, MapElementDefaults::Area,
     area(qRgb(255, 0, 0), airspaceWidths, Qt::SolidLine, qRgb(255, 0, 0), Qt::SolidPattern),
     area(qRgb(255, 0, 0), printAirspaceWidths, Qt::SolidLine, qRgb(255, 0, 0), Qt::SolidPattern),
     0},
    {"FAIAreaHigh500", 31, MapElementDefaults::Area,
     area(qRgb(0, 255, 0), airspaceWidths, Qt::SolidLine, qRgb(0, 255, 0), Qt::SolidPattern),
     area(qRgb(0, 255, 0), printAirspaceWidths, Qt::SolidLine, qRgb(0, 255, 0), Qt::SolidPattern),
     0},
    // Radio mandatory zones: dashed, unlike the solid transponder zones.
    airspace("Airspace-RMZ", 32, radioTeal, airspaceWidths, Qt::DashLine, Qt::DashLine, radioFill,
             Qt::SolidPattern),
    // Class G, uncontrolled (airfield zones mostly): dash-dotted, lightly filled.
    airspace("Airspace-G", 33, classGBlue, airspaceNarrowWidths, Qt::DashDotLine, Qt::DashDotLine,
             airspaceLightFill, Qt::SolidPattern),
}};

// The position is the elevation level, so rows must stay in rising order. The steps widen with
// height: 50 m from 100 to 500 m, 100 m up to 1000 m, then 250 m. Index 19 is 1000 m, index 20 is
// 1250 m and index 50 is 8750 m, from 19 + (8750 - 1000) / 250. A row too many does not compile,
// but a row too few does and leaves a null key at the end, so keep ElevationLevels in step.
constexpr std::array<MapElementDefaults::ElevationColor, MapElementDefaults::ElevationLevels>
    elevationTable{{
        {"SubTerrain", qRgb(230, 255, 255)}, {"0M", qRgb(165, 214, 126)},
        {"10M", qRgb(185, 220, 131)},        {"25M", qRgb(193, 225, 138)},
        {"50M", qRgb(208, 234, 151)},        {"75M", qRgb(222, 243, 164)},
        {"100M", qRgb(237, 252, 178)},       {"150M", qRgb(237, 248, 175)},
        {"200M", qRgb(236, 241, 169)},       {"250M", qRgb(236, 235, 165)},
        {"300M", qRgb(236, 230, 160)},       {"350M", qRgb(236, 225, 156)},
        {"400M", qRgb(236, 219, 151)},       {"450M", qRgb(236, 214, 147)},
        {"500M", qRgb(236, 208, 142)},       {"600M", qRgb(235, 198, 133)},
        {"700M", qRgb(235, 187, 124)},       {"800M", qRgb(235, 176, 115)},
        {"900M", qRgb(235, 165, 106)},       {"1000M", qRgb(235, 155, 98)},
        {"1250M", qRgb(226, 155, 91)},       {"1500M", qRgb(217, 155, 98)},
        {"1750M", qRgb(207, 149, 112)},      {"2000M", qRgb(202, 143, 113)},
        {"2250M", qRgb(211, 167, 150)},      {"2500M", qRgb(221, 198, 187)},
        {"2750M", qRgb(228, 220, 217)},      {"3000M", qRgb(228, 228, 234)},
        {"3250M", qRgb(221, 221, 237)},      {"3500M", qRgb(217, 217, 239)},
        {"3750M", qRgb(211, 211, 242)},      {"4000M", qRgb(206, 206, 245)},
        {"4250M", qRgb(199, 199, 248)},      {"4500M", qRgb(192, 194, 250)},
        {"4750M", qRgb(184, 184, 255)},      {"5000M", qRgb(187, 187, 255)},
        {"5250M", qRgb(185, 185, 255)},      {"5500M", qRgb(182, 182, 255)},
        {"5750M", qRgb(179, 179, 255)},      {"6000M", qRgb(175, 175, 255)},
        {"6250M", qRgb(172, 172, 255)},      {"6500M", qRgb(169, 169, 255)},
        {"6750M", qRgb(166, 166, 255)},      {"7000M", qRgb(163, 163, 255)},
        {"7250M", qRgb(160, 160, 255)},      {"7500M", qRgb(157, 157, 255)},
        {"7750M", qRgb(154, 154, 255)},      {"8000M", qRgb(151, 151, 255)},
        {"8250M", qRgb(148, 148, 255)},      {"8500M", qRgb(145, 145, 255)},
        {"8750M", qRgb(142, 142, 255)},
    }};

// The table index must match the Group enumeration and the editor's ids.
constexpr bool tableMatchesGroups()
{
  for (int i = 0; i < MapElementDefaults::GroupCount; ++i) {
    const int id = elementTable[static_cast<size_t>(i)].elementId;
    // Row 18 must carry id 18, row 19 id 20 and the last row, 32, id 33. A row left out is found
    // too, because the unfilled one at the end has id 0. Only ids are compared: that key and look
    // belong to the Group name at that position is up to whoever edits the table.
    if (id != (i < 19 ? i : i + 1))
      return false;
  }
  return true;
}
// Stops the build when a row is out of place. The look-ups by group and by id rely on this, since
// they compute the position and never look at the id stored in the row.
static_assert(tableMatchesGroups(), "element table out of order");

} // namespace

const std::array<MapElementDefaults::Element, MapElementDefaults::GroupCount> &
MapElementDefaults::elements()
{
  return elementTable;
}

const MapElementDefaults::Element &MapElementDefaults::element(Group group)
{
  // The index is not checked, so the group must be a real one: GroupCount itself lies one past the
  // end.
  return elementTable[static_cast<size_t>(group)];
}

const MapElementDefaults::Element *MapElementDefaults::findByKey(const QString &key)
{
  // Goes through the rows in order and compares the whole key, case included and without the
  // "/Map/" in front. "Aerial Cable" and "Pack Ice" need their blank. An empty or unknown key ends
  // in null, which the caller has to test for.
  for (const Element &e : elementTable) {
    if (key == QLatin1String(e.key))
      return &e;
  }
  return nullptr;
}

const MapElementDefaults::Element *MapElementDefaults::findByElementId(int elementId)
{
  // The upper limit is GroupCount itself, not one less: the gap at 19 pushes the highest id to 33,
  // which is also the number of rows. Id 19 has no row and must be refused here, or the next step
  // would turn it into 18 and answer with the restricted airspace.
  if (elementId < 0 || elementId == 19 || elementId > MapElementDefaults::GroupCount)
    return nullptr;
  // Closes the gap: id 18 stays row 18, id 20 becomes row 19 and id 33 becomes row 32.
  return &elementTable[static_cast<size_t>(elementId < 19 ? elementId : elementId - 1)];
}

const std::array<MapElementDefaults::ElevationColor, MapElementDefaults::ElevationLevels> &
MapElementDefaults::elevationColors()
{
  return elevationTable;
}

const std::array<MapElementDefaults::FlightPathWidth, MapElementDefaults::FlightWidthCount> &
MapElementDefaults::flightWidths()
{
  // Rows follow the FlightWidth enumeration, whose values index this table, so a new width needs
  // its name and its row at the same place; no compile-time check compares them. Being static, the
  // table outlives the call and the returned reference stays good.
  static constexpr std::array<FlightPathWidth, FlightWidthCount> widths{{
      {"Altitude", 4},
      {"Cycling", 4},
      {"Speed", 4},
      {"Vario", 4},
      {"Solid", 4},
      {"Engine", 4},
  }};
  return widths;
}

const std::array<MapElementDefaults::FlightPathColor, MapElementDefaults::FlightColorCount> &
MapElementDefaults::flightColors()
{
  // In the order of the FlightColor enumeration, under the same rule as the widths. The key
  // "Solid" occurs in both tables without a clash, because widths and colours are stored under
  // different prefixes.
  static constexpr std::array<FlightPathColor, FlightColorCount> colors{{
      {"LeftTurn", qRgb(255, 50, 0)},
      {"RightTurn", qRgb(50, 255, 0)},
      {"MixedTurn", qRgb(200, 0, 200)},
      {"Straight", qRgb(0, 50, 255)},
      {"Solid", qRgb(0, 100, 200)},
      {"EngineNoise", qRgb(255, 255, 255)},
  }};
  return colors;
}
