#include "tasks/taskdrawing.h"

#include "elements/lineelement.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"
#include "geo/mapmatrix.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

QPen taskPen(const QColor &color, int width, Qt::PenStyle style = Qt::SolidLine)
{
  return QPen(QBrush(color, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
}

// The pens of one output: the map or the page.
struct Looks
{
  bool onPage;
  QPen outline;
  QPen routeLeg;
  // Into the first turn point, and into the end point, of a triangle entered
  // on a leg.
  QPen onLegLeg;
  QPen beginLeg;
  QPen otherLeg;
  QPen otherOnLegLeg;
  QPen closingSide;
};

const Looks &screenLooks()
{
  static const Looks looks{false,
                           taskPen(QColor(50, 50, 50), 2),
                           taskPen(QColor(150, 0, 200), 3),
                           taskPen(QColor(50, 50, 50), 3),
                           taskPen(QColor(255, 0, 0), 4),
                           taskPen(QColor(0, 0, 255), 2),
                           taskPen(QColor(150, 0, 200), 3),
                           taskPen(QColor(150, 0, 200), 3)};
  return looks;
}

const Looks &pageLooks()
{
  static const Looks looks{true,
                           taskPen(QColor(50, 50, 50), 1),
                           taskPen(Qt::black, 2),
                           taskPen(Qt::black, 2, Qt::DashLine),
                           taskPen(Qt::black, 2),
                           taskPen(Qt::black, 2),
                           taskPen(Qt::black, 2, Qt::DashLine),
                           taskPen(Qt::black, 2)};
  return looks;
}

const QBrush &halfDiscBrush()
{
  static const QBrush brush(QColor(255, 110, 110), Qt::SolidPattern);
  return brush;
}

const QBrush &routeZoneBrush()
{
  static const QBrush brush(QColor(110, 255, 110), Qt::SolidPattern);
  return brush;
}

const QBrush &beginZoneBrush()
{
  static const QBrush brush(QColor(255, 0, 0), Qt::BDiagPattern);
  return brush;
}

const QBrush &endZoneBrush()
{
  static const QBrush brush(QColor(0, 0, 255), Qt::FDiagPattern);
  return brush;
}

bool isStartOnLeg(int taskType)
{
  return taskType == FlightTask::FAITriangleStartOnLeg ||
         taskType == FlightTask::TriangleStartOnLeg;
}

// A rectangle of top the greatest y and bottom the smallest, widened.
void widen(QRect &bounds, const QRect &by)
{
  bounds.setLeft(std::min(bounds.left(), by.left()));
  bounds.setTop(std::max(bounds.top(), by.bottom()));
  bounds.setRight(std::max(bounds.right(), by.right()));
  bounds.setBottom(std::min(bounds.bottom(), by.top()));
}

QRect squareAround(const QPoint &centre, double radius)
{
  return QRect(int(std::lround(centre.x() - radius)), int(std::lround(centre.y() - radius)),
               int(std::lround(2.0 * radius)), int(std::lround(2.0 * radius)));
}

class Painting
{
public:
  Painting(QPainter *painter, const FlightTask &task, const MapMatrix &matrix, const Looks &looks)
    : painter(painter), task(task), matrix(matrix), looks(looks),
      // Zone radii in pixels of the map, or of the page.
      sectorRadius(3000.0 / metresPerPixel()), cylinderRadius(500.0 / metresPerPixel()),
      startOnLeg(isStartOnLeg(task.getTaskType()))
  {
  }

  // The points, legs and zones; the rectangle of the points (top the
  // greatest y), nothing when they are not drawn.
  std::optional<QRect> drawPoints();
  // The FAI areas and their labelled iso lines; on the map the areas widen
  // bounds, or make it when it holds nothing yet.
  void drawAreas(std::optional<QRect> *bounds);

private:
  // The scale of the map, or of the page: its matrix takes map units of 5 m
  // to pixels, turned and moved.
  double metresPerPixel() const
  {
    if (!looks.onPage)
      return matrix.getScale();
    const double pixelsPerUnit = std::sqrt(std::abs(matrix.getPrintMatrix().determinant()));
    return pixelsPerUnit > 0.0 ? 5.0 / pixelsPerUnit : matrix.getScale();
  }

  QPoint device(const QPoint &mapPoint) const
  {
    return looks.onPage ? matrix.print(mapPoint) : matrix.map(mapPoint);
  }

  // Qt start angle (1/16 degree, counter-clockwise) of the zone centred
  // opposite the sector angle.
  int zoneAngle(const Waypoint &point) const
  {
    const double angle =
      looks.onPage ? matrix.addPrintRotation(point.bisector) : matrix.addRotation(point.bisector);
    return int(std::lround(-((angle + pi) / pi * 180.0 * 16.0)));
  }

  // The pen of the leg that ends at point i, by the point's role.
  const QPen &legPen(int i, int role) const
  {
    switch (role) {
    case TaskPointType::RoutePoint:
      return startOnLeg && i == 2 ? looks.onLegLeg : looks.routeLeg;
    case TaskPointType::EndPoint:
      return startOnLeg ? looks.onLegLeg : looks.routeLeg;
    case TaskPointType::BeginPoint:
      return looks.beginLeg;
    default:
      return startOnLeg ? looks.otherOnLegLeg : looks.otherLeg;
    }
  }

  void drawPoint(int i, const Waypoint &point, const QPoint &at, const QPoint &before);

  QPainter *painter;
  const FlightTask &task;
  const MapMatrix &matrix;
  const Looks &looks;
  double sectorRadius;
  double cylinderRadius;
  bool startOnLeg;
};

void Painting::drawPoint(int i, const Waypoint &point, const QPoint &at, const QPoint &before)
{
  const QRect sector = squareAround(at, sectorRadius);
  const QRect cylinder = squareAround(at, cylinderRadius);
  const int angle = zoneAngle(point);
  const int role = point.taskPointType;

  switch (role) {
  case TaskPointType::RoutePoint:
    painter->setPen(looks.outline);
    painter->setBrush(halfDiscBrush());
    painter->drawPie(sector, angle - 1440, 2880);
    painter->setBrush(routeZoneBrush());
    painter->drawEllipse(cylinder);
    painter->drawPie(sector, angle - 720, 1440);
    // Hides the pie edges inside the cylinder.
    painter->setPen(Qt::NoPen);
    painter->drawEllipse(cylinder.adjusted(2, 2, -2, -2));
    if (i > 0) {
      painter->setPen(legPen(i, role));
      painter->drawLine(before, at);
    }
    break;
  case TaskPointType::EndPoint:
    painter->setPen(looks.outline);
    painter->setBrush(endZoneBrush());
    painter->drawEllipse(cylinder);
    painter->drawPie(sector, angle - 720, 1440);
    if (!looks.onPage) {
      painter->setPen(screenLooks().onLegLeg);
      painter->drawLine(before, at);
    }
    painter->setPen(legPen(i, role));
    painter->drawLine(before, at);
    break;
  case TaskPointType::BeginPoint:
    painter->setPen(looks.outline);
    painter->setBrush(beginZoneBrush());
    painter->drawEllipse(cylinder);
    painter->drawPie(sector, angle - 720, 1440);
    if (i > 0) {
      painter->setPen(legPen(i, role));
      painter->drawLine(before, at);
    }
    break;
  default:
    if (i > 0) {
      painter->setPen(legPen(i, role));
      painter->drawLine(before, at);
    }
    painter->setPen(taskPen(Qt::black, 2));
    painter->setBrush(Qt::NoBrush);
    break;
  }
}

std::optional<QRect> Painting::drawPoints()
{
  const QList<Waypoint *> &points = task.waypoints();
  if (points.isEmpty() || task.getTaskType() == FlightTask::NotSet)
    return std::nullopt;

  std::vector<QPoint> at;
  at.reserve(size_t(points.size()));
  for (const Waypoint *point : points)
    at.push_back(device(point->mapPosition));

  QRect bounds(at.front(), at.front());
  for (size_t i = 0; i < at.size(); ++i) {
    widen(bounds, QRect(at[i], at[i]));
    drawPoint(int(i), *points[qsizetype(i)], at[i], i > 0 ? at[i - 1] : at[i]);
  }

  if (startOnLeg && at.size() >= 5) {
    painter->setPen(looks.closingSide);
    painter->drawLine(at[2], at[at.size() - 3]);
  }
  return bounds;
}

void Painting::drawAreas(std::optional<QRect> *bounds)
{
  if (task.getPlanningType() != FlightTask::FAIArea || task.waypoints().size() <= 3)
    return;

  for (const FaiAreaSector &area : task.getFAIAreaSectors()) {
    LineElement *element = area.lineElement.get();
    if (element == nullptr)
      continue;
    const QPolygon &outline = element->getProjectedPolygon();
    if (looks.onPage)
      element->printMapElement(painter, false);
    else
      element->drawMapElement(painter);
    if (outline.isEmpty())
      continue;

    const QString name = element->getName();
    if (name == QLatin1String("FAILow500Sector") || name == QLatin1String("FAIHigh500Sector")) {
      const QColor labelGround(0, 255, 128);
      painter->setPen(taskPen(Qt::black, 2));
      painter->setBrush(QBrush(labelGround, Qt::SolidPattern));
      // An opaque text fills its box with the background brush.
      painter->setBackground(QBrush(labelGround, Qt::SolidPattern));
      painter->setBackgroundMode(Qt::OpaqueMode);
      painter->drawText(device(outline.first()), QString::asprintf("%.0f km", area.distance));
      painter->setBackgroundMode(Qt::TransparentMode);
    } else if (bounds != nullptr) {
      const QRect area = matrix.map(outline).boundingRect();
      if (*bounds)
        widen(**bounds, area);
      else
        *bounds = QRect(QPoint(area.left(), area.bottom()), QPoint(area.right(), area.top()));
    }
  }
}

} // namespace

void TaskDrawing::draw(QPainter *painter, const FlightTask &task, const MapMatrix &matrix,
                       QRect &bounds)
{
  Painting painting(painter, task, matrix, screenLooks());
  std::optional<QRect> drawn = painting.drawPoints();
  // Points not drawn: the areas widen the rectangle as it was, or make it
  // when the task was never drawn.
  if (!drawn && !bounds.isNull())
    drawn = bounds;
  painting.drawAreas(&drawn);
  if (drawn)
    bounds = *drawn;
}

void TaskDrawing::print(QPainter *painter, const FlightTask &task, const MapMatrix &matrix)
{
  Painting painting(painter, task, matrix, pageLooks());
  painting.drawPoints();
  painting.drawAreas(nullptr);
}
