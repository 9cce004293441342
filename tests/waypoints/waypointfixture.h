#pragma once

#include "elements/runway.h"
#include "elements/waypoint.h"
#include "waypoints/waypointcatalog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

#include <cmath>
#include <memory>

// Small helpers of the waypoint catalogue tests.
namespace WaypointFixture {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A waypoint with the fields most formats hold.
inline Waypoint *make(const QString &name, int lat, int lon, int type = 5, float elevation = 0.0f,
                      const QString &description = QString())
{
  auto *wp = new Waypoint(name, WGSPoint(lat, lon), type);
  wp->elevation = elevation;
  wp->description = description;
  return wp;
}

// Degrees and decimal minutes in position units.
constexpr int dm(int degrees, double minutes)
{
  return degrees * 600000 + int(minutes * 10000 + (minutes >= 0 ? 0.5 : -0.5));
}

// Decimal degrees in position units.
inline int units(double degrees)
{
  return int(std::lround(degrees * 600000.0));
}

// The names of the catalogue's waypoints in list order.
inline QStringList names(const WaypointCatalog &catalog)
{
  QStringList result;
  for (const Waypoint *wp : catalog.getWaypointList())
    result << wp->name;
  return result;
}

// A catalogue read from bytes written to dir/fileName.
inline std::unique_ptr<WaypointCatalog> readBytes(const QString &dir, const QString &fileName,
                                                  const QByteArray &bytes)
{
  const QString path = dir + QLatin1Char('/') + fileName;
  if (!writeFile(path, bytes))
    return nullptr;
  auto catalog = std::make_unique<WaypointCatalog>(dir + QStringLiteral("/read.tevrawp"));
  if (!catalog->load(path))
    return nullptr;
  return catalog;
}

// The record fields but the description and the runways, compared; the
// caller returns when QTest::currentTestFailed().
inline void compareRecordFields(const Waypoint &back, const Waypoint &wp)
{
  QCOMPARE(back.name, wp.name);
  QCOMPARE(back.icao, wp.icao);
  QCOMPARE(back.comment, wp.comment);
  QCOMPARE(back.country, wp.country);
  QCOMPARE(back.type, wp.type);
  QCOMPARE(back.position, wp.position);
  QCOMPARE(back.elevation, wp.elevation);
  QCOMPARE(back.frequency, wp.frequency);
  QCOMPARE(back.importance, wp.importance);
}

// A Welt2000 record of 62 columns: HILLT1, HILLTOP MEADOW, airfield ZZZZ,
// grass, 800 m, 07/25, 122.50 MHz, 452 m, N 05 05 30, E 011 23 45, DE;
// patches replace columns (0-based column, text).
inline QByteArray welt2000Record(const QList<QPair<int, QByteArray>> &patches = {})
{
  QByteArray line = QByteArray("HILLT1 ") + QByteArray("HILLTOP MEADOW").leftJustified(16) + "#ZZZZ" + "G" +
                    "080" + "07" + "25" + "12250" + " 452" + "N050530" + "E0112345" + "DE";
  for (const auto &[column, text] : patches)
    line.replace(column, text.size(), text);
  return line;
}

} // namespace WaypointFixture
