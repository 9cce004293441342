#pragma once

// Writes map tile files for the tests, the fuzz seeds and the benchmarks.
// The program itself only reads tiles; this is the record layout it reads:
// a big-endian data stream with a 17-byte header (magic, type letter, format
// id, section, date, time) and then records up to the end of the file.
//
// Positions are given as QPoint(latitude, longitude) in 1/600000 degree, the
// order of WGSPoint.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QPoint>
#include <QString>

class TileWriter
{
public:
  static constexpr qint32 Magic = 0x40545652;

  // A header for the tile; a format id of -1 takes the right one for the
  // letter (102 for contours, 101 for map elements).
  TileWriter(char letter, int section, int formatId = -1, qint32 magic = Magic)
  {
    if (formatId < 0)
      formatId = letter == 'M' ? 101 : 102;
    put(quint32(magic), 4);
    put(quint8(letter), 1);
    put(quint16(formatId), 2);
    put(quint16(section), 2);
    put(quint32(QDate(2020, 1, 1).toJulianDay()), 4);
    put(0, 4);
  }

  // A contour record of a 'G' or 'T' file.
  TileWriter &contour(qint16 elevation, const QList<QPoint> &outline)
  {
    put(quint16(elevation), 2);
    return points(outline);
  }

  // Map element records of an 'M' file, by the layout of their type.
  // 38 spot height.
  TileWriter &spot(const QPoint &position, quint8 value = 0)
  {
    return u8(38).u8(value).position(position);
  }
  // 40, 42, 49, 55, 56, 60: flag, name, outline.
  TileWriter &area(quint8 type, const QString &name, const QList<QPoint> &outline, quint8 flag = 1)
  {
    return u8(type).u8(flag).text(name).points(outline);
  }
  // 43 village.
  TileWriter &village(const QString &name, const QPoint &position)
  {
    return u8(43).text(name).position(position);
  }
  // 44 landmark.
  TileWriter &landmark(const QString &name, const QPoint &position, quint8 value = 0)
  {
    return u8(44).u8(value).text(name).position(position);
  }
  // 45, 46, 47, 48, 57, 58: outline only.
  TileWriter &line(quint8 type, const QList<QPoint> &outline)
  {
    return u8(type).points(outline);
  }
  // 50, 51, 54: name, outline.
  TileWriter &river(quint8 type, const QString &name, const QList<QPoint> &outline)
  {
    return u8(type).text(name).points(outline);
  }

  // The fields, for records of any shape (damaged ones too).
  TileWriter &u8(quint8 value)
  {
    put(value, 1);
    return *this;
  }
  TileWriter &i32(qint32 value)
  {
    put(quint32(value), 4);
    return *this;
  }
  TileWriter &position(const QPoint &position)
  {
    return i32(position.x()).i32(position.y());
  }
  TileWriter &points(const QList<QPoint> &outline)
  {
    i32(qint32(outline.size()));
    for (const QPoint &p : outline)
      position(p);
    return *this;
  }
  // 32-bit byte length and UTF-16 big-endian.
  TileWriter &text(const QString &value)
  {
    put(quint32(value.size() * 2), 4);
    for (const QChar c : value)
      put(c.unicode(), 2);
    return *this;
  }

  QByteArray bytes() const { return data; }

  bool save(const QString &path) const
  {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
  }

  // A closed square of side degrees around a centre, as the tiles give
  // closed outlines: the first point repeated at the end.
  static QList<QPoint> square(const QPoint &centre, double sideDegrees)
  {
    const int h = int(sideDegrees * 300000.0);
    const QPoint nw(centre.x() + h, centre.y() - h);
    return {nw, QPoint(centre.x() + h, centre.y() + h), QPoint(centre.x() - h, centre.y() + h),
            QPoint(centre.x() - h, centre.y() - h), nw};
  }

  // A position in degrees.
  static QPoint degrees(double latitude, double longitude)
  {
    return QPoint(int(latitude * 600000.0), int(longitude * 600000.0));
  }

private:
  // Big-endian, the byte order of the tiles.
  void put(quint32 value, int bytes)
  {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
      data.append(char((value >> shift) & 0xFFu));
  }

  QByteArray data;
};
