#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

namespace RunwaySurfaces {

// Surface of a runway. Unscoped in its own namespace: RunwaySurface::Grass
// works and converts to int without putting Grass into the global scope.
enum RunwaySurface : int {
  Unknown = 0,
  Grass = 1,
  Asphalt = 2,
  Concrete = 3,
  Sand = 4
};

} // namespace RunwaySurfaces

using RunwaySurfaces::RunwaySurface;

// One runway of an airfield or a landable waypoint: a plain value.
class Runway
{
public:
  // heading: the two directions as designators in tens of degrees (9 and 27).
  Runway(float length = 0.0f, const QPair<unsigned short, unsigned short> &heading = {0, 0},
         int surface = RunwaySurface::Unknown, bool isOpen = false,
         bool isBidirectional = false, float width = 0.0f);
  Runway(float length, unsigned short heading1, unsigned short heading2, int surface,
         bool isOpen, bool isBidirectional, float width);
  Runway(const Runway &) = default;
  Runway &operator=(const Runway &) = default;
  virtual ~Runway();

  // Translated surface name, or defaultText for an id without a name.
  static QString surfaceIdToText(int id, const QString &defaultText = QString());
  // The surface id whose name equals text exactly, or 0.
  static int textToSurfaceId(const QString &text);
  // All surface names, sorted by the plain QString order.
  static const QStringList &sortedSurfaceNames();

  // One debug line describing the runway.
  void printData() const;

  float length;                                     // metres
  QPair<unsigned short, unsigned short> heading;    // designators 1 to 36
  int surface;                                      // a RunwaySurface value
  bool isOpen;
  bool isBidirectional;
  float width;                                      // metres

private:
  // Fills the name table with the translations loaded at the first look-up.
  static void buildSurfaceNameTable();

  static QHash<int, QString> surfaceNameHash;
  static QStringList sortedSurfaceNameList;
};
