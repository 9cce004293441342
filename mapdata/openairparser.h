#pragma once

#include <QMap>
#include <QPoint>
#include <QPolygon>
#include <QString>

#include <vector>

class Airspace;
class QIODevice;
class SortableAirspaceList;

// Reader of OpenAir airspace files. Each record ("AC" to the next "AC")
// whose class the file's type mapping knows becomes an Airspace with a
// projected outline. Positions inside the reader are in 1/600000 degree, in a
// point whose x is the latitude and y the longitude.
//
// One reader may read several files in turn; the arc centre carries over
// from file to file until the next "V X=".
class OpenAirParser
{
public:
  OpenAirParser();
  virtual ~OpenAirParser();

  OpenAirParser(const OpenAirParser &) = delete;
  OpenAirParser &operator=(const OpenAirParser &) = delete;

  // Appends the airspaces of the file to the list. False only when the file
  // cannot be opened; the list is then untouched.
  bool parse(const QString &path, SortableAirspaceList &list);

  // The same over an open device; path names the file for the type mapping
  // (its folder and name) and for the log.
  bool parse(QIODevice &device, const QString &path, SortableAirspaceList &list);

  // One line as the file loop hands it over: simplified, comment cut off.
  void parseLine(const QString &line);
  // The class text of an "AC" line.
  void parseType(const QString &text);
  // An "AH"/"AL" text; reference (AirspaceLimitType) and value (feet, or the
  // flight level number) out. An altitude above FL 999 or 100 km is refused
  // with a warning and leaves both unchanged.
  void parseAltitude(const QString &text, int &reference, int &value);
  // The same, with the limit in metres as written for the references MSL,
  // GND and STD: not rounded to whole feet, so 1500 m stays 1500 m.
  void parseAltitude(const QString &text, int &reference, int &value, double &meters);
  // A coordinate such as "53:30:00 N 010:15:30 E"; true when both halves
  // parse. The point form holds latitude as x and longitude as y, also after
  // a failure (0 for what did not parse).
  bool parseCoordinate(const QString &text, int &latitude, int &longitude);
  bool parseCoordinate(const QString &text, QPoint &point);
  // One half of a coordinate, up to and including its letter.
  bool parseCoordinatePart(const QString &text, int &latitude, int &longitude);
  // The text after "V ".
  void parseVariable(const QString &text);

  void newAirspace();
  void finishAirspace();

  // Circle of 360 points around the arc centre, each at the radius measured
  // on the sphere of the distance calculations; radius in nautical miles of
  // 1852 m. False, with a warning, when the circle reaches a pole or leaves
  // the range of positions.
  bool makeCircle(double radius);
  // Arc around the centre from bearing a to bearing b (radians from north,
  // clockwise) in the current direction; radius in metres, on the sphere.
  // False, with a warning, for a span of more than a full turn, an arc that
  // reaches a pole or points out of range.
  bool makeArc(double radius, double startAngle, double endAngle);
  // "DA radius, start angle, end angle" (nautical miles, degrees).
  bool makeAngleArc(const QString &text);
  // "DB coordinate, coordinate".
  bool makeCoordinateArc(const QString &text);
  // Initial great-circle bearing from c to p in radians, [0, 2 pi), 0 north,
  // clockwise; 0 for equal points.
  double bearing(const QPoint &c, const QPoint &p) const;

  void resetState();
  void clearPolygon();

  // The outline of the record being read, in position units.
  const QPolygon &currentOutline() const { return outline; }
  const QPoint &getArcCentre() const { return arcCentre; }
  int getArcDirection() const { return arcDirection; }
  bool isRecordValid() const { return recordValid; }
  const QMap<QString, int> &getTypeMapping() const { return typeMapping; }
  // The records dropped because the type mapping does not know their class,
  // by class text, over every file this reader has read.
  const QMap<QString, int> &leftOutClasses() const { return leftOut; }

private:
  // Appends the point at bearing t and angular distance angularRadius
  // (radians) from the arc centre to polygon; false when it lies out of
  // range.
  bool appendArcPoint(QPolygon &polygon, double angularRadius, double t) const;
  void handleFileLine(const QString &rawLine);

  std::vector<Airspace> airspaces; // made from the current file
  int lineNumber = 0;
  int objectCount = 0;
  bool recordValid = true;
  QString name;
  int typeId = 0;
  QPolygon outline;
  int upperValue = 0;
  int upperReference = 0;
  int lowerValue = 0;
  int lowerReference = 0;
  double upperMeters = 0.0; // the upper limit in metres, not rounded to feet
  double lowerMeters = 0.0;
  QPoint arcCentre;
  int arcDirection = 1;
  QMap<QString, int> typeMapping;
  QMap<QString, int> leftOut;
};
