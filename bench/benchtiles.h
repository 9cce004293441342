/*
 * Writes the three files of a map tile, two of contours and one of mixed map elements, from
 * nothing but the tile number. The number gives the corner, from which shapes are laid out in
 * degrees and converted to integer points, and it seeds the random generator, so a tile comes out
 * the same in every run.
 */
#pragma once

// Map tiles for the benchmarks: contours of a few hills and a few hundred
// map elements a tile, written by the test tile writer.
#include "../tests/support/tilewriter.h"

#include "mapdata/mapcontents.h"

#include <QList>
#include <QPoint>
#include <QRandomGenerator>
#include <QString>
#include <QtMath>

#include <cmath>

namespace BenchTiles {

// In the resulting point x is the latitude and y the longitude, in units of 1/600,000 degree.
inline QPoint degrees(double latitude, double longitude)
{
  return TileWriter::degrees(latitude, longitude);
}

// A closed ring of n points around a centre (degrees), radius in degrees.
inline QList<QPoint> ring(double latitude, double longitude, double radius, int n)
{
  QList<QPoint> points;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    // Five bulges, the radius swinging between 0.85 and 1.15 of its value. The factor 1.4 on the
    // longitude makes up for the shorter degrees of longitude at about 44 degrees latitude.
    const double wobble = 1.0 + 0.15 * std::sin(5.0 * a);
    points << degrees(latitude + radius * wobble * std::cos(a), longitude + radius * wobble * std::sin(a) * 1.4);
  }
  // The first point again closes the ring, so n + 1 points are returned; n must be at least 1.
  points << points.first();
  return points;
}

inline QList<QPoint> polyline(QRandomGenerator &random, double latitude, double longitude, int n)
{
  QList<QPoint> points;
  double lat = latitude;
  double lon = longitude;
  for (int i = 0; i < n; ++i) {
    // Each step is -0.02 to 0.0198 degrees per axis. The start itself is not in the list, and
    // nothing holds the line inside the tile.
    lat += (random.bounded(200) - 100) / 5000.0;
    lon += (random.bounded(200) - 100) / 5000.0;
    points << degrees(lat, lon);
  }
  return points;
}

// South-west corner of a tile in degrees.
inline void tileCorner(int tile, double &south, double &west)
{
  // Rows of 180 tiles of two degrees, counted from the north: tile 3695 is row 20, column 95, so
  // its corner is 48 N 10 E. The row needs the integer division.
  south = 88.0 - 2.0 * (tile / 180);
  west = -180.0 + 2.0 * (tile % 180);
}

inline void writeTile(const QString &folder, int tile)
{
  double south = 0;
  double west = 0;
  tileCorner(tile, south, west);
  QRandomGenerator random{quint32(tile)};

  // Contours: three hills of six levels, 160 points a ring (2880 points),
  // and a 'T' tile of two hills of four levels (1280 points).
  static const qint16 levels[] = {250, 500, 750, 1000, 1500, 2000};
  TileWriter g('G', tile);
  // The rings of a hill share centre and shape and shrink from 0.35 to 0.10 degrees as the level
  // rises, so they nest without crossing.
  for (int hill = 0; hill < 3; ++hill) {
    const double lat = south + 0.4 + 0.6 * hill;
    const double lon = west + 0.5 + 0.5 * hill;
    for (int level = 0; level < 6; ++level)
      g.contour(levels[level], ring(lat, lon, 0.35 - 0.05 * level, 160));
  }
  g.save(folder + MapContents::tileFileName(tile, 'G'));
  // Takes the upper four levels, 750 to 2000; with level + 2 the index ends at 5, the last entry.
  TileWriter t('T', tile);
  for (int hill = 0; hill < 2; ++hill)
    for (int level = 0; level < 4; ++level)
      t.contour(levels[level + 2], ring(south + 0.6 + 0.8 * hill, west + 1.4 - 0.7 * hill, 0.25 - 0.05 * level, 160));
  t.save(folder + MapContents::tileFileName(tile, 'T'));

  // About 330 map elements.
  TileWriter m('M', tile);
  // Offsets run from 0 to 1.999 degrees, so the point is inside the tile. All elements draw from
  // the one generator: a loop added or changed here shifts every later element.
  auto somewhere = [&]() {
    return degrees(south + random.bounded(2000) / 1000.0, west + random.bounded(2000) / 1000.0);
  };
  for (int i = 0; i < 100; ++i)
    m.village(QStringLiteral("Village %1").arg(i), somewhere());
  for (int i = 0; i < 50; ++i)
    m.spot(somewhere());
  for (int i = 0; i < 20; ++i)
    m.landmark(QStringLiteral("Landmark %1").arg(i), somewhere());
  for (int i = 0; i < 60; ++i) {
    // Back to degrees by the 600,000, as polyline() and ring() take degrees. One line in six is of
    // type 45, ten in all.
    const QPoint p = somewhere();
    m.line(i % 6 == 0 ? 45 : 46, polyline(random, p.x() / 600000.0, p.y() / 600000.0, 20));
  }
  for (int i = 0; i < 20; ++i) {
    const QPoint p = somewhere();
    m.line(47, polyline(random, p.x() / 600000.0, p.y() / 600000.0, 20));
  }
  for (int i = 0; i < 30; ++i) {
    const QPoint p = somewhere();
    m.river(50, QStringLiteral("River %1").arg(i), polyline(random, p.x() / 600000.0, p.y() / 600000.0, 30));
  }
  for (int i = 0; i < 15; ++i) {
    const QPoint p = somewhere();
    m.area(49, QStringLiteral("Lake %1").arg(i), ring(p.x() / 600000.0, p.y() / 600000.0, 0.03, 20));
  }
  for (int i = 0; i < 10; ++i) {
    const QPoint p = somewhere();
    m.area(42, QStringLiteral("City %1").arg(i), ring(p.x() / 600000.0, p.y() / 600000.0, 0.02, 20));
  }
  // The largest of the areas, without names; near a border they can reach into the next tile.
  for (int i = 0; i < 25; ++i) {
    const QPoint p = somewhere();
    m.area(60, QString(), ring(p.x() / 600000.0, p.y() / 600000.0, 0.05, 30));
  }
  m.save(folder + MapContents::tileFileName(tile, 'M'));
}

} // namespace BenchTiles
