#pragma once

#include <QCoreApplication>
#include <QString>

#include <memory>

class Waypoint;

// A view of one waypoint record of a Filser DA4 image; it holds a pointer
// into the image, which the caller keeps alive. The recorders' files hold
// packed records of 31 bytes; Tevra wrote records of 36 bytes before, with
// the same fields at other places, which are still read. Floats are
// little-endian, the 16-bit numbers big-endian. The name is at most 8
// characters of ISO 8859-15 (the ninth byte is its end, whatever it holds),
// control characters dropped, written and read.
//
// Packed record: kind 0, name 1-9 (8 characters and 0x00), latitude 10,
// longitude 14, elevation 18, frequency 20, runway length 24, direction 26,
// surface 27, marker 28, two zero bytes 29-30. The old record: kind 0,
// name 1-9, latitude 12, longitude 16, elevation 20, frequency 24, runway
// length 28, direction 30, surface 31, marker 32, zero bytes 33-35.
class DA4WaypointRecord
{
  Q_DECLARE_TR_FUNCTIONS(DA4WaypointRecord)

public:
  enum class Layout { Packed, Old };

  static constexpr int Size = 31;
  static constexpr int OldSize = 36;
  static constexpr int sizeOf(Layout layout) { return layout == Layout::Packed ? Size : OldSize; }

  explicit DA4WaypointRecord(char *data, Layout layout = Layout::Packed) : data(data), layout(layout) {}

  // Kind byte from and to a MapElementType id: 1 landmark, 2 airfield,
  // 3 outlanding, 4 anything else (read as a landmark); 0 for another kind.
  int type() const;
  void setType(int type);

  // Up to the first 0x00 of the 8 bytes, without the blanks that fill it
  // and without control characters.
  QString name() const;
  // Upper case without control characters, cut or filled with blanks to 8
  // characters, then 0x00.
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
  // The marker byte "I" and the zero bytes after it.
  void setMarker();

  void clear();
  // A kind outside 1 to 4 or a blank name.
  bool isEmpty() const;

  // A new waypoint of the record; null when its position is impossible.
  std::unique_ptr<Waypoint> toWaypoint() const;
  // The record of a waypoint (its first runway only), on a cleared record.
  void fromWaypoint(const Waypoint &waypoint);
  // The record read before made the waypoint's: only the fields that do not
  // read as the waypoint's values are written (an empty or unreadable
  // record is written whole), so a waypoint unchanged since it was read
  // leaves every byte as it was. Whether a byte changed.
  bool update(const Waypoint &waypoint);

private:
  int offset(int field) const;

  char *data; // not owned
  Layout layout;
};
