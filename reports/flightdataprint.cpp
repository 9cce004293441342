/*
 * Prints a summary sheet of a flight, the whole job running inside the constructor. The sheet is
 * drawn from top to bottom at fixed pixel positions: header, track figures, the original task and,
 * for an optimized flight, the optimized one. Fixes and waypoints have a row method each, and both
 * use the same position columns. Waypoint rows depend on one another: lastTime and currentTime
 * carry the time from row to row, so the rows must be printed in route order for the leg speeds.
 */
#include "reports/flightdataprint.h"

#include "elements/waypoint.h"
#include "flights/flight.h"
#include "reports/reportprinter.h"
#include "tasks/flightheadertexts.h"
#include "geo/mapcalc.h"
#include "geo/wgspoint.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace {

// These helpers belong to no QObject class, so their texts are looked up in the QObject context;
// translations must be filed under that name.
QString tr(const char *text)
{
  return QCoreApplication::translate("QObject", text);
}

QString label(const char *text)
{
  return tr(text) + QLatin1Char(':');
}

QPen sheetPen()
{
  return QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// A box from x1 to x2 around the base line y, text right and bottom.
void boxText(QPainter *painter, int x1, int x2, int y, const QString &text)
{
  painter->drawText(QRect(QPoint(x1, y - 18), QPoint(x2, y + 1)), Qt::AlignRight | Qt::AlignBottom, text);
}

void positionColumns(QPainter *painter, const WGSPoint &position, int y)
{
  painter->drawText(145, y, WGSPoint::positionText(position.lat(), true));
  painter->drawText(220, y, QStringLiteral("/"));
  painter->drawText(230, y, WGSPoint::positionText(position.lon(), false));
}

QString taskSummary(Flight *flight, bool original)
{
  // One arg() call with three texts fills the places in a single pass, so a percent sign and digit
  // inside an inserted text is not taken for a place.
  return tr("%1  Track: %2  Points: %3")
    .arg(flight->getTaskTypeString(original), flight->getTotalDistanceString(original),
         flight->getPointsString(original));
}

} // namespace

// A null flight, a refused prepare or a painter that cannot start ends the job with nothing drawn,
// and the caller is not told.
FlightDataPrint::FlightDataPrint(Flight *flight)
{
  if (!flight)
    return;
  // The sheet's coordinates, such as the right edge at 545, are pixels of this resolution; at a
  // finer one the same numbers would cover less of the page.
  QPrinter printer(QPrinter::ScreenResolution);
  if (!ReportPrinter::prepare(printer, QStringLiteral("tevra-flight"), tr("Print Flight")))
    return;
  QPainter painter;
  if (!painter.begin(&printer))
    return;
  printSheet(&painter, flight);
  painter.end();
}

FlightDataPrint::~FlightDataPrint() = default;

void FlightDataPrint::printSheet(QPainter *painter, Flight *flight)
{
  // 0 stands for no time yet, which keeps the first waypoint row from showing a speed.
  lastTime = 0;
  currentTime = 0;

  QFont font;
  font.setPixelSize(8);
  font.setItalic(true);
  font.setStyleHint(QFont::SansSerif);

  font.setPixelSize(18);
  font.setWeight(QFont::Bold);
  painter->setFont(font);
  painter->setPen(sheetPen());
  painter->drawText(50, 50, label("Flight Analysis"));
  painter->setPen(sheetPen());
  painter->drawLine(50, 56, 545, 56);

  font.setPixelSize(9);
  font.setWeight(QFont::Normal);
  painter->setFont(font);
  painter->drawText(QRect(QPoint(50, 58), QPoint(544, 77)), Qt::AlignRight | Qt::AlignTop,
                    tr("File") + QStringLiteral(": ") + flight->getFileName());

  const FlightHeaderTexts &texts = flight->getHeaderTexts();
  font.setItalic(false);
  painter->setFont(font);
  painter->drawText(50, 100, label("Date"));
  painter->drawText(125, 100, texts.date);
  painter->drawText(50, 115, label("Pilot"));
  painter->drawText(125, 115, texts.pilot);
  painter->drawText(50, 130, label("Glider"));
  painter->drawText(125, 130, FlightHeaderTexts::joined({texts.gliderType, texts.gliderId}, QStringLiteral(" / ")));

  painter->setPen(sheetPen());
  painter->drawLine(50, 175, 545, 175);
  font.setPixelSize(12);
  font.setWeight(QFont::Bold);
  painter->setFont(font);
  painter->drawText(50, 170, label("Flight track"));

  font.setPixelSize(9);
  font.setWeight(QFont::Normal);
  painter->setFont(font);
  painter->drawText(50, 190, label("Duration"));
  painter->drawText(125, 190, formatTime(flight->getEndTime() - flight->getStartTime(), true, true));
  // The altitudes of the rows are above sea level: a GNSS file's as recorded.
  if (flight->hasGnssAltitude())
    painter->drawText(250, 190, label("Altitude") + QLatin1Char(' ') + tr("GNSS (the file has no pressure altitude)"));

  printFlightPoint(painter, flight->getPoint(flight->getStartIndex()), 210, label("Takeoff"), false, false);
  printFlightPoint(painter, flight->getPoint(flight->getEndIndex()), 223, label("Landing"), false, false);
  // Negative indexes ask for a fix by its figure instead of its place: -2, -3, -4 and -1 go with
  // the four labels here.
  printFlightPoint(painter, flight->getPoint(-2), 248, label("max. Altitude"), true, true);
  printFlightPoint(painter, flight->getPoint(-3), 261, label("max. Vario"), true, true);
  printFlightPoint(painter, flight->getPoint(-4), 274, label("min. Vario"), true, true);
  printFlightPoint(painter, flight->getPoint(-1), 287, label("max. Speed"), true, true);

  painter->setPen(sheetPen());
  painter->drawLine(50, 340, 545, 340);
  font.setPixelSize(12);
  font.setWeight(QFont::Bold);
  painter->setFont(font);
  painter->drawText(50, 335, label("Task"));

  font.setPixelSize(9);
  font.setWeight(QFont::Normal);
  painter->setFont(font);
  painter->drawText(50, 355, label("Type"));
  painter->drawText(125, 355, taskSummary(flight, true));

  const QList<Waypoint *> original = flight->getOriginalWPList();
  for (int i = 0; i < original.size(); ++i)
    printWaypoint(painter, original.at(i), 375 + 13 * i);

  if (!flight->isOptimized())
    return;
  // The second block hangs below the first, 13 pixels per waypoint: five original waypoints give y
  // 440, so the heading stands at 460 and the first row at 500.
  const int y = 375 + 13 * int(original.size());
  font.setPixelSize(12);
  font.setWeight(QFont::Bold);
  painter->setFont(font);
  painter->drawText(50, y + 20, label("Optimized Task"));
  painter->setPen(sheetPen());
  painter->drawLine(50, y + 25, 545, y + 25);

  font.setPixelSize(9);
  font.setWeight(QFont::Normal);
  painter->setFont(font);
  painter->drawText(50, y + 40, label("Type"));
  painter->drawText(125, y + 40, taskSummary(flight, false));

  const QList<Waypoint *> optimized = flight->getWPList();
  for (int j = 0; j < optimized.size(); ++j)
    printWaypoint(painter, optimized.at(j), y + 60 + 13 * j);
}

void FlightDataPrint::printFlightPoint(QPainter *painter, const FlightPoint &fix, int y, const QString &text,
                                       bool withVario, bool withSpeed)
{
  painter->drawText(50, y, text);
  positionColumns(painter, fix.position, y);
  boxText(painter, 300, 354, y, formatTime(fix.time, true, true));
  boxText(painter, 360, 404, y, QString::asprintf("%d m", fix.mslAltitude()));
  if (withVario)
    boxText(painter, 405, 464, y, QString::asprintf("%.1f m/s", computeVario(fix)));
  if (withSpeed)
    boxText(painter, 470, 534, y, QString::asprintf("%.1f km/h", double(computeSpeed(fix))));
}

// Shows the first time that is set, in the order fixTime, sector1Time, sector2Time, where 0 means
// unset; currentTime follows that choice. A speed also needs a time from an earlier row and a set
// faiSectorTime.
void FlightDataPrint::printWaypoint(QPainter *painter, const Waypoint *point, int y)
{
  // A long name is cut short of the position column, not printed over it.
  painter->drawText(50, y, painter->fontMetrics().elidedText(point->name, Qt::ElideRight, 145 - 50 - 6));
  positionColumns(painter, point->position, y);

  if (point->fixTime != 0) {
    currentTime = std::uint32_t(point->fixTime);
    boxText(painter, 300, 354, y, formatTime(point->fixTime, true, true));
  } else if (point->sector1Time != 0) {
    currentTime = std::uint32_t(point->sector1Time);
    boxText(painter, 290, 344, y, formatTime(point->sector1Time, true, true));
  } else if (point->sector2Time != 0) {
    currentTime = std::uint32_t(point->sector2Time);
    // Italics mark a time from sector2Time. The columns that follow share the painter's font, so
    // it is set upright again afterwards.
    QFont italic = painter->font();
    italic.setItalic(true);
    painter->setFont(italic);
    boxText(painter, 290, 344, y, formatTime(point->sector2Time, true, true));
    italic.setItalic(false);
    painter->setFont(italic);
  } else {
    // currentTime keeps the value of the row before and so equals lastTime, which rules out a
    // speed in this row.
    boxText(painter, 290, 344, y, QStringLiteral("-"));
  }

  const bool faiTime = point->faiSectorTime != 0;
  boxText(painter, 360, 414, y, faiTime ? formatTime(point->faiSectorTime, true, true) : QStringLiteral("-"));

  if (point->legDistance != 0.0) {
    boxText(painter, 410, 464, y, QString::asprintf("%.1f km", point->legDistance));
    // Only a later time gives a speed: an unsigned difference of an earlier
    // one would wrap to a huge span and a speed of almost nothing.
    if (currentTime != 0 && lastTime != 0 && faiTime && currentTime > lastTime) {
      // Kilometres per second times 3600: 50 km between 36000 s and 37800 s take 1800 s and give
      // 100 km/h.
      const float speed = float(point->legDistance / double(currentTime - lastTime) * 3600.0);
      if (speed > 0.0f && speed < 500.0f)
        boxText(painter, 470, 524, y, QString::asprintf("%.1f km/h", double(speed)));
    }
  }
  // Must come after the speed, which needs the old value, and runs for rows without a speed too.
  lastTime = currentTime;
}
