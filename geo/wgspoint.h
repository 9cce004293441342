#pragma once

#include <QPoint>
#include <QString>

// How positionText writes a coordinate (held in WGSPoint::coordinateFormat).
enum CoordinateFormat {
  DegreesMinutesSeconds = 0,
  DegreesDecimalMinutes = 1,
  DecimalDegrees = 2
};

// A geographic position in 1/600000 degree (1/10000 arc-minute): x is the
// latitude, y the longitude; north and east are positive.
class WGSPoint : public QPoint
{
public:
  WGSPoint() = default;
  WGSPoint(int latitude, int longitude);
  WGSPoint(const WGSPoint &other) = default;
  WGSPoint &operator=(const WGSPoint &other) = default;

  void setPos(int latitude, int longitude);

  int lat() const { return x(); }
  int lon() const { return y(); }

  // One coordinate split into signed parts (truncating toward zero); the
  // seconds are rounded ties to even and kept within -59..59.
  static void splitDegMinSec(int value, int &degrees, int &minutes, int &seconds);
  static void splitDegDecimalMinutes(int value, int &degrees, double &minutes);
  static void toDecimalDegrees(int value, double &degrees);

  // One coordinate as text in the current coordinateFormat, the hemisphere
  // letter carrying the sign. Every text of formats 0 to 2 reads back with
  // degreeToNum.
  static QString positionText(int value, bool isLatitude);

  // Flat-earth offset of north and east metres from origin. Fails for an
  // origin or a result at a pole or outside the longitude range.
  static bool moveByOffset(const WGSPoint &origin, int north, int east, WGSPoint &position,
                           double &distance);

  // The position distance metres from start in the bearing (whole degrees
  // clockwise from north), on a flat earth; always true.
  static bool destination(int distance, int bearing, const WGSPoint &start, WGSPoint &position);

  // The process-wide CoordinateFormat; 0 at start.
  static int coordinateFormat;
};

// Parses a coordinate text of positionText (any of the three formats) or a
// plain integer in position units. Unknown text gives 0 with a warning; ok,
// when given, tells whether the text was read.
int degreeToNum(QString text, bool *ok = nullptr);
