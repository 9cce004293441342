/*
 * Prints a flight task as a sheet of text. The constructor runs the whole job: it asks for the
 * printer set-up, opens a painter on the printer and hands it to printSheet, which does the
 * drawing alone and so works with any active painter. All positions are fixed pixel coordinates.
 */
#include "reports/taskdataprint.h"

#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "reports/reportprinter.h"
#include "geo/wgspoint.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

// The class is no QObject and has no tr of its own, so texts are looked up in the "QObject"
// translation context.
QString tr(const char *text)
{
  return QCoreApplication::translate("QObject", text);
}

} // namespace

TaskDataPrint::TaskDataPrint(FlightTask *task)
{
  // A null task, a cancelled dialog or a painter that cannot start each end the job with nothing
  // drawn.
  if (!task)
    return;
  QPrinter printer(QPrinter::ScreenResolution);
  if (!ReportPrinter::prepare(printer, QStringLiteral("tevra-task"), tr("Print Task")))
    return;
  QPainter painter;
  if (!painter.begin(&printer))
    return;
  printSheet(&painter, task);
  painter.end();
}

TaskDataPrint::~TaskDataPrint() = default;

void TaskDataPrint::printSheet(QPainter *painter, FlightTask *task)
{
  const QPen pen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);

  QFont credit;
  credit.setPixelSize(8);
  credit.setItalic(true);
  credit.setStyleHint(QFont::Helvetica);
  painter->setFont(credit);
  painter->drawText(25, 12, QStringLiteral("Tevra " TEVRA_VERSION));

  painter->setFont(QFont(QStringLiteral("helvetica"), 18, QFont::Bold));
  painter->drawText(50, 50, tr("Flight planning") + QLatin1Char(':'));
  painter->setPen(pen);
  painter->drawLine(50, 56, 545, 56);

  const QFont normal(QStringLiteral("helvetica"), 10, QFont::Normal);
  painter->setFont(normal);
  painter->drawText(50, 100, tr("Task Type") + QStringLiteral(": ") + task->getTaskTypeString());
  painter->drawText(50, 115, tr("Total Distance") + QStringLiteral(": ") + task->getTotalDistanceString());
  painter->drawText(50, 130, tr("Task Distance") + QStringLiteral(": ") + task->getTaskDistanceString());
  painter->setPen(pen);
  painter->drawLine(50, 175, 545, 175);

  painter->setFont(QFont(QStringLiteral("helvetica"), 12, QFont::Bold));
  painter->drawText(50, 170, tr("Task") + QLatin1Char(':'));

  painter->setFont(normal);
  const QList<Waypoint *> points = task->getWPList();
  for (int k = 0; k < points.size(); ++k) {
    const Waypoint *point = points.at(k);
    // Rows are 15 pixels apart: the first point stands at y = 210, the fourth (k = 3) at 255.
    const int y = 210 + 15 * k;
    painter->drawText(50, y, point->name);
    // The position after a long name, not over it.
    const QFontMetrics metrics = painter->fontMetrics();
    // Positions line up at x = 125 unless the name needs more room. A name 40 pixels wide with its
    // two spaces gives max(125, 90) = 125, one of 90 pixels gives 140.
    const int x = std::max(125, 50 + metrics.horizontalAdvance(point->name + QStringLiteral("  ")));
    painter->drawText(x, y, WGSPoint::positionText(point->position.lat(), true) + QStringLiteral(" / ")
                              + WGSPoint::positionText(point->position.lon(), false));
  }
}
