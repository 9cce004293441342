#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class MapConfig;
class MapMatrix;
class QPainter;

// Type id of every map element. Scoped so that the enumerators do not collide
// with the element class names; stored as a plain int in the elements.
enum class MapElementType : int {
  NotSelected = 0,

  // Airports, airfields and special landing sites.
  IntAirport = 1,
  Airport = 2,
  MilAirport = 3,
  CivMilAirport = 4,
  Airfield = 5,
  ClosedAirfield = 6,
  CivHeliport = 7,
  MilHeliport = 8,
  AmbHeliport = 9,
  Gliderfield = 10,
  UltraLight = 11,
  HangGlider = 12,
  Parachute = 13,
  Balloon = 14,
  Outlanding = 15,

  // Radio navigation aids and reporting points.
  Vor = 16,
  VorDme = 17,
  Vortac = 18,
  Ndb = 19,
  CompPoint = 20,

  // Airspace classes (more below: 66, 68 to 71, 73, 74).
  AirA = 21,
  AirB = 22,
  AirC = 23,
  AirD = 24,
  AirELow = 25,
  AirE = 26,
  AirF = 27,
  ControlC = 28,
  ControlD = 29,
  Danger = 30,
  LowFlight = 31,
  Restricted = 32,
  Tmz = 33,

  // Obstacles.
  Obstacle = 34,
  ObstacleLighted = 35,
  ObstacleGroup = 36,
  ObstacleGroupLighted = 37,

  // Terrain and topography.
  Spot = 38,
  Isoline = 39,
  Glacier = 40,
  // 41 is not used.
  City = 42,
  Village = 43,
  Landmark = 44,
  Highway = 45,
  Road = 46,
  Railway = 47,
  AerialRailway = 48,
  Lake = 49,
  River = 50,
  Canal = 51,

  // Flight elements.
  Flight = 52,
  Task = 53,

  RiverTemporary = 54,
  LakeTemporary = 55,
  PackIce = 56,
  RailwayDouble = 57,
  Trail = 58,
  // 59 is not used.
  Forest = 60,

  Turnpoint = 61,
  Thermal = 62,
  FlightGroup = 63,
  FAIAreaLow500 = 64,
  FAIAreaHigh500 = 65,
  GliderSector = 66,
  EmptyPoint = 67,
  Prohibited = 68,
  WaveWindow = 69,
  AirFIR = 70,
  AirUkn = 71,
  Tacan = 72,
  Rmz = 73, // radio mandatory zone
  AirG = 74  // uncontrolled airspace of class G
};

// The root of every drawable map element: name, type id, two-letter country
// and the map section it was read from. Elements project and style
// themselves through the process-wide MapMatrix and MapConfig reached by the
// two static pointers, which setMapGlobals() sets once at start-up.
class BaseMapElement
{
public:
  BaseMapElement();
  // The country is stored in upper case, cut to its first 2 characters.
  BaseMapElement(const QString &name, int typeID, unsigned short sectionID,
                 const QString &country);
  BaseMapElement(const BaseMapElement &) = default;
  BaseMapElement &operator=(const BaseMapElement &) = default;
  virtual ~BaseMapElement();

  // Draws the element on the map layer; true when drawn. This class draws
  // nothing and answers true.
  virtual bool drawMapElement(QPainter *painter);
  // Draws the element on a page. This class only warns.
  virtual void printMapElement(QPainter *painter, bool flag);

  virtual QString getName() const;
  virtual void setName(const QString &newName);
  virtual int getTypeID() const;
  virtual void setTypeID(int newTypeID);

  // Rich text of the map's info pop-up; empty here.
  virtual QString getInfoString();

  virtual void setSectionID(unsigned short newSectionID);
  virtual unsigned short getSectionID() const;
  virtual QString getCountry() const;
  // Stores the text in upper case, cut to its first 2 characters.
  virtual void setCountry(const QString &newCountry);
  virtual bool isDrawable() const;

  // Stores the process-wide matrix and configuration; neither is owned.
  static void setMapGlobals(MapMatrix *matrix, MapConfig *config);

  // Translated display name of a type id, or defaultText when it has none.
  static QString typeIdToText(int typeId, const QString &defaultText = QString());
  // The type id whose display name equals text exactly, or 0.
  static int textToTypeId(const QString &text);
  // All display names, sorted by the plain QString order.
  static const QStringList &sortedTypeNames();

  // Not owned; null until setMapGlobals().
  static MapMatrix *mapMatrix;
  static MapConfig *mapConfig;

protected:
  QString name;
  int typeID;
  QString country;
  unsigned short sectionID;

private:
  // Fills the name table with the translations loaded at the first look-up.
  static void buildTypeNameTable();

  static QHash<int, QString> typeNameHash;
  static QStringList sortedTypeNameList;
};
