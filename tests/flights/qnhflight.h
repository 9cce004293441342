#pragma once

#include "flights/flight.h"
#include "flights/flightqnhfile.h"
#include "tasks/flightheader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTest>

#include <memory>

// A flight as the loader hands it over from a file with a pressure sensor
// or from a GNSS-only file (its altitude is the GNSS one, and the header
// says so, as the IGC reader does), with a QNH in its side file, or none
// when qnh is 0. The side file is kept by file name: each case wants a file
// of its own.
namespace QnhFlight {

inline std::unique_ptr<Flight> open(const QString &file, QList<FlightPoint> route, FlightHeader header, bool gnss,
                                    int qnh)
{
  if (gnss) {
    for (FlightPoint &fix : route)
      fix.gnssAltitude = fix.pressureAltitude;
    header.altitudeSource = QStringLiteral("GNSS altitude (the file has no pressure altitude)");
  }
  const QString side = FlightQnhFile::pathOf(file);
  QDir().mkpath(QFileInfo(side).path());
  QFile::remove(side);
  if (qnh != 0 && FlightQnhFile::save(side, qnh) != FlightQnhFile::SaveResult::Saved)
    return nullptr;
  return Flight::create(file, std::move(route), header);
}

// The rows of a table over both kinds of file, with a QNH set and without:
// columns gnss, qnh (0: none set) and correction, the metres the MSL
// altitude shown lies above the recorded one. A pressure altitude is made
// MSL by the QNH, 247 m up at 1040 hPa; a GNSS altitude is MSL as it
// stands; without a QNH nothing changes.
inline void addCases()
{
  QTest::addColumn<bool>("gnss");
  QTest::addColumn<int>("qnh");
  QTest::addColumn<int>("correction");
  QTest::newRow("pressure, no QNH") << false << 0 << 0;
  QTest::newRow("pressure, QNH 1040") << false << 1040 << 247;
  QTest::newRow("GNSS, no QNH") << true << 0 << 0;
  QTest::newRow("GNSS, QNH 1040") << true << 1040 << 0;
}

} // namespace QnhFlight
