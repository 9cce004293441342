#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

class Waypoint;

// A view of one 36-byte waypoint record of a Filser DA4 image; it holds a
// pointer into the image, which the caller keeps alive. Floats are
// little-endian, the 16-bit numbers big-endian. The name is 8 characters of
// ISO 8859-15, written and read.
class DA4WaypointRecord
{
  Q_DECLARE_TR_FUNCTIONS(DA4WaypointRecord)

public:
  static constexpr int Size = 36;

  explicit DA4WaypointRecord(char *data) : data(data) {}

  // Kind byte from and to a MapElementType id: 1 landmark, 2 airfield,
  // 3 outlanding, 4 anything else (read as a landmark); 0 for another kind.
  int type() const;
  void setType(int type);

  // Without the blanks that fill it to 8 characters.
  QString name() const;
  // Upper case, cut or filled with blanks to 8 characters, then 0x00.
  void setName(const QString &name);

  float latitude() const;       // degrees
  void setLatitude(float degrees);
  float longitude() const;
  void setLongitude(float degrees);
  qint16 elevation() const;     // feet
  void setElevation(qint16 feet);
  float frequency() const;      // MHz
  void setFrequency(float megahertz);
  qint16 runwayLength() const;  // metres
  void setRunwayLength(int metres);     // -1 is written as 0
  int runwayDirection() const;  // tens of degrees
  void setRunwayDirection(int heading); // -1 is written as 0
  int surface() const;          // a RunwaySurface: "G" grass, "C" concrete, else none
  void setSurface(int surface);
  // The marker byte "I" and the two reserved bytes at the end.
  void setMarker();

  void clear();
  // A kind outside 1 to 4 or a blank name.
  bool isEmpty() const;

  // A new waypoint of the record; null when its position is impossible.
  std::unique_ptr<Waypoint> toWaypoint() const;
  // The record of a waypoint (its first runway only), on a cleared record.
  void fromWaypoint(const Waypoint &waypoint);

private:
  char *data; // not owned
};
