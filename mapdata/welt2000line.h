#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The columns of one record of the Welt2000 point file, shared by the map's
// reader and the import into a waypoint catalogue. Column numbers count
// from 0 in the prepared line.
class Welt2000Line
{
public:
  // Longer lines of the file are handled in pieces of this many characters.
  static constexpr qsizetype MaxLength = 128;
  // Shorter records lack their country code.
  static constexpr qsizetype MinRecordLength = 62;

  // A line that holds no record: empty, or beginning with "#", "$", a tab
  // or a blank.
  static bool isComment(const QString &line);

  // Prepares a line for its columns: false for a comment line and one
  // shorter than a record
  // once trimmed and with every run of "!" and "?" made one blank. The
  // prepared line is in upper case, one character for one.
  static bool prepare(QString &line);

  // Lower case, then the first letter and every letter after a blank upper.
  static QString titleCase(const QString &text);

  // The runway surface of the letter in column 28.
  static int surface(const QString &line);

  // The reciprocal runway direction (tens of degrees).
  static unsigned short oppositeHeading(unsigned short heading);

  // Which part of a coordinate could not be read.
  enum class CoordinateFault { None, Degree, Minute, Second };

  // Latitude (columns 45-51) or longitude (52-59) in 1/600000 degree. A
  // value beyond the pole or the date line is a wrong degree.
  static CoordinateFault coordinate(const QString &line, bool isLatitude, int &value);

  // Both coordinates; false, with the warning "W2000, Line ..." naming the
  // line, the point and its country, when one cannot be read.
  static bool position(const QString &line, int lineNo, const char *name, const char *country, int &latitude,
                       int &longitude);

  // Elevation in metres (columns 41-44); ok false when missing or wrong.
  static short elevation(const QString &line, bool &ok);

  // Frequency in MHz (columns 36-40, a last digit 2 or 7 adding 5 kHz); ok
  // false (and 0) when missing or outside 108 to 137 MHz.
  static float frequency(const QString &line, bool &ok);

  // The runway directions of columns 32-35: one pair for equal or opposite
  // directions, two pairs (each with its reciprocal) for crossing ones,
  // none when either is missing or outside 1 to 36.
  static QList<QPair<unsigned short, unsigned short>> headings(const QString &line);

  // Runway length in metres (columns 29-31, tens of metres); ok false when
  // missing or wrong.
  static unsigned short runwayLength(const QString &line, bool &ok);
};
