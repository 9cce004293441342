// The flight cursor, the animation of the current flight or flight group and
// the centring on flights, tasks and task points.

#include "mapview/map.h"

#include "elements/basemapelement.h"
#include "elements/waypoint.h"
#include "flights/flight.h"
#include "flights/flightgroup.h"
#include "tasks/flighttask.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"

#include <QPainter>
#include <QRegion>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int AnimationInterval = 50; // ms
constexpr int GliderSize = 40;
// Closer than this to an edge, a step of the cursor centres the map on it.
constexpr int CursorEdge = 30;

BaseFlightElement *currentElement()
{
  return globalMapContents ? globalMapContents->getFlight() : nullptr;
}

bool isType(const BaseFlightElement *element, MapElementType type)
{
  return element != nullptr && element->getTypeID() == int(type);
}

FlightGroup *currentGroup()
{
  BaseFlightElement *element = currentElement();
  return isType(element, MapElementType::FlightGroup) ? dynamic_cast<FlightGroup *>(element) : nullptr;
}

// A rectangle a drawing left behind: the flight's is (0, 0, -1, -1) and the
// task's null until they were drawn.
bool isDrawnRect(const QRect &rect)
{
  return !rect.isNull() && rect != QRect(0, 0, -1, -1);
}

} // namespace

QList<Flight *> Map::flightsToAnimate()
{
  BaseFlightElement *element = currentElement();
  if (isType(element, MapElementType::Flight)) {
    if (auto *flight = dynamic_cast<Flight *>(element))
      return {flight};
  } else if (isType(element, MapElementType::FlightGroup)) {
    if (auto *group = dynamic_cast<FlightGroup *>(element))
      return group->getFlightList();
  }
  return {};
}

bool Map::showFlightPointNear(const QPoint &position)
{
  const QList<Flight *> flights = flightsToAnimate();
  for (Flight *flight : flights) {
    FlightPoint fix;
    if (flight->searchPoint(position, fix) != -1) {
      emit showFlightPoint(fix.position, fix);
      return true;
    }
  }
  return false;
}

bool Map::isAnimationRunning() const
{
  return animationTimer->isActive();
}

// ---------------------------------------------------------------------------
// The flight cursor

void Map::moveFlightCursor(CursorStep step)
{
  if (animationTimer->isActive())
    return;
  BaseFlightElement *element = currentElement();
  if (isType(element, MapElementType::FlightGroup)) {
    moveGroupCursor(step);
    return;
  }
  auto *flight = isType(element, MapElementType::Flight) ? dynamic_cast<Flight *>(element) : nullptr;
  if (flight == nullptr)
    return;
  const bool entry = step == CursorStep::Home || step == CursorStep::End;
  if (!entry && cursorFixIndex == -1)
    return;

  FlightPoint fix;
  int index = -1;
  switch (step) {
  case CursorStep::Next: index = flight->searchGetNextPoint(cursorFixIndex, fix); break;
  case CursorStep::Prev: index = flight->searchGetPrevPoint(cursorFixIndex, fix); break;
  case CursorStep::StepNext: index = flight->searchStepNext(cursorFixIndex, fix, 10); break;
  case CursorStep::StepPrev: index = flight->searchStepPrev(cursorFixIndex, fix, 10); break;
  case CursorStep::Home: index = flight->searchGetNextPoint(0, fix); break;
  case CursorStep::End: index = flight->searchGetNextPoint(flight->getRouteLength() - 1, fix); break;
  }
  if (index == -1)
    return;

  cursorFixIndex = index;
  crossPos = globalMapMatrix->map(fix.mapPosition);
  if (!entry && (crossPos.x() < CursorEdge || crossPos.x() > width() - CursorEdge || crossPos.y() < CursorEdge ||
                 crossPos.y() > height() - CursorEdge)) {
    globalMapMatrix->centerToPoint(crossPos);
    redrawMap();
    crossPos = globalMapMatrix->map(fix.mapPosition);
  }
  emit showFlightPoint(fix.position, fix);
  crossPending = true;
  repaint();
}

void Map::moveGroupCursor(CursorStep step)
{
  FlightGroup *group = currentGroup();
  const QList<Flight *> flights = flightsToAnimate();
  if (group == nullptr || flights.isEmpty())
    return;
  const bool entry = step == CursorStep::Home || step == CursorStep::End;
  if (!entry && cursorFixIndex == -1)
    return;

  // The group's clock moves by its step; every glider stands where it was
  // at that time of day.
  const qint64 clockStep = group->clockStep();
  qint64 clock = group->getClock();
  switch (step) {
  case CursorStep::Next: clock += clockStep; break;
  case CursorStep::Prev: clock -= clockStep; break;
  case CursorStep::StepNext: clock += 10 * clockStep; break;
  case CursorStep::StepPrev: clock -= 10 * clockStep; break;
  case CursorStep::Home: clock = group->firstClock(); break;
  case CursorStep::End: clock = group->lastClock(); break;
  }
  group->setClock(int(std::clamp<qint64>(clock, group->firstClock(), group->lastClock())));
  group->placeMembers();
  // Every glider is drawn up to its fix; Start goes on from here.
  for (Flight *flight : flights)
    flight->setAnimationActive(true);
  cursorFixIndex = flights.first()->getAnimationIndex();
  animatedFlights = flights;
  animationPaused = true;
  drawFlights();
  showLayers();
  for (Flight *flight : flights)
    drawGlider(flight);
  // The status bar and the evaluation follow the group's first flight.
  const FlightPoint fix = flights.first()->getPoint(flights.first()->getAnimationIndex());
  emit showFlightPoint(fix.position, fix);
  repaint();
}

void Map::slotFlightNext()
{
  moveFlightCursor(CursorStep::Next);
}

void Map::slotFlightPrev()
{
  moveFlightCursor(CursorStep::Prev);
}

void Map::slotFlightStepNext()
{
  moveFlightCursor(CursorStep::StepNext);
}

void Map::slotFlightStepPrev()
{
  moveFlightCursor(CursorStep::StepPrev);
}

void Map::slotFlightHome()
{
  moveFlightCursor(CursorStep::Home);
}

void Map::slotFlightEnd()
{
  moveFlightCursor(CursorStep::End);
}

// ---------------------------------------------------------------------------
// The animation

int Map::gliderCell(double bearing)
{
  // Degrees rounded half to even, moved by half a cell so that each cell
  // covers 7.5 degrees either side of its heading.
  const long c = std::lrint(bearing * 180.0 / std::numbers::pi) + 7;
  const long cell = (c / 15) % 24;
  return int(cell < 0 ? cell + 24 : cell);
}

QRect Map::gliderRect(const QPoint &pos)
{
  return QRect(pos.x() - GliderSize / 2, pos.y() - GliderSize / 2, GliderSize, GliderSize);
}

void Map::drawGlider(Flight *flight)
{
  const FlightPoint fix = flight->getPoint(flight->getAnimationIndex());
  const QPoint pos = globalMapMatrix->map(fix.mapPosition);
  flight->setLastAnimationPixel(pos);
  if (composedImage.isNull() || gliderIcons.isNull())
    return;
  QPainter painter(&composedImage);
  painter.drawPixmap(gliderRect(pos).topLeft(), gliderIcons,
                     QRect(gliderCell(fix.bearing) * GliderSize, 0, GliderSize, GliderSize));
}

void Map::slotAnimateFlightStart()
{
  const QList<Flight *> flights = flightsToAnimate();
  if (flights.isEmpty())
    return;

  if (animationPaused) {
    // Goes on where it stopped.
    animationPaused = false;
    animationTimer->start(AnimationInterval);
    return;
  }

  animationTimer->stop();
  for (Flight *flight : flights) {
    flight->setAnimationIndex(0);
    flight->setAnimationActive(true);
  }
  // A group starts at the first fix of any member; the others wait at
  // their first fix until their time comes.
  if (FlightGroup *group = currentGroup()) {
    group->setClock(group->firstClock());
    group->placeMembers();
  }
  animatedFlights = flights;
  drawFlights();
  showLayers();
  for (Flight *flight : flights)
    drawGlider(flight);
  repaint();
  animationTimer->start(AnimationInterval);
}

void Map::slotAnimateFlightTimeout()
{
  const QList<Flight *> flights = flightsToAnimate();
  if (flights.isEmpty()) {
    animationPaused = false;
    animationTimer->stop();
    return;
  }

  // Only what the tick changes is drawn: the segments the new fixes add, on
  // the flight layer, and the gliders. The area they and the old gliders
  // cover is composed again from the layers, so the picture is the one a
  // full composition gives, with the gliders on top.
  //
  // A flight moves one fix a tick. A group's clock moves by its step, and
  // each member to where it was at that time of day.
  QList<int> previous;
  for (const Flight *flight : flights)
    previous.append(flight->getAnimationIndex());
  if (FlightGroup *group = currentGroup()) {
    group->setClock(int(std::min<qint64>(qint64(group->getClock()) + group->clockStep(),
                                          qint64(group->lastClock()) + 1)));
    group->placeMembers();
  } else {
    for (Flight *flight : flights)
      flight->setAnimationNextIndex();
  }
  bool anyActive = false;
  // Apart, not their bounding box: the gliders of a group may be far apart.
  QRegion dirty;
  for (qsizetype k = 0; k < flights.size(); ++k) {
    Flight *flight = flights.at(k);
    anyActive = flight->isAnimationActive() || anyActive;
    // The status bar and the evaluation follow the first flight.
    if (k == 0) {
      const FlightPoint fix = flight->getPoint(flight->getAnimationIndex());
      emit showFlightPoint(fix.position, fix);
      emit elevation(fix.terrainElevation);
    }

    dirty += gliderRect(flight->getLastAnimationPixel());
    if (!flightLayer.isNull()) {
      QPainter painter(&flightLayer);
      dirty += flight->drawAnimationSegments(&painter, previous.at(k), flight->getAnimationIndex());
    }
  }
  showLayers(dirty);
  for (Flight *flight : flights) {
    drawGlider(flight);
    dirty += gliderRect(flight->getLastAnimationPixel());
  }

  if (anyActive) {
    repaint(dirty);
  } else {
    animationTimer->stop();
    update(dirty);
  }
}

void Map::slotAnimateFlightPause()
{
  // Only a running animation can pause: a pause without one would make the
  // next start resume a run that never began.
  if (!animationTimer->isActive())
    return;
  animationPaused = true;
  animationTimer->stop();
}

void Map::slotAnimateFlightStop()
{
  if (!animationTimer->isActive() && !animationPaused)
    return;
  animationTimer->stop();
  animationPaused = false;

  // The flights of the run too, when the current element changed since:
  // they would otherwise stay drawn up to their animated fix. Only those
  // still open are touched.
  QList<Flight *> flights = flightsToAnimate();
  const QList<BaseFlightElement *> open = globalMapContents->getFlightList();
  const QSet<BaseFlightElement *> isOpen(open.cbegin(), open.cend());
  for (Flight *flight : std::as_const(animatedFlights)) {
    if (!flights.contains(flight) && isOpen.contains(flight))
      flights.append(flight);
  }
  animatedFlights.clear();

  for (Flight *flight : flights) {
    flight->setAnimationIndex(0);
    flight->setAnimationActive(false);
  }
  if (!flights.isEmpty()) {
    drawFlights();
    showLayers();
  }
}

void Map::showLayers(const QRegion &area)
{
  const QRegion region = area & composedImage.rect();
  if (region.isEmpty() || mapImage.isNull())
    return;
  const std::vector<const QImage *> layers = layersOverMap();
  for (const QRect &rect : region)
    composeRows(composedImage, rect, mapImage, layers);
}

// ---------------------------------------------------------------------------
// The current flight element and centring

void Map::slotShowCurrentFlight()
{
  cursorFixIndex = -1;
  crossPending = false;
  slotAnimateFlightStop();
  planningState = PlanningOff;

  BaseFlightElement *element = currentElement();
  if (element == nullptr) {
    drawFlights();
    showLayers();
    return;
  }

  if (isType(element, MapElementType::Task)) {
    if (element->getWPList().isEmpty()) {
      slotActivatePlanning();
    } else {
      planningState = PlanningEnded;
      emit setStatusBarMsg(QString());
    }
  }

  drawFlights();
  showLayers();

  if (isType(element, MapElementType::Flight) || isType(element, MapElementType::FlightGroup))
    slotCenterToFlight();
  else if (isType(element, MapElementType::Task))
    slotCenterToTask();
}

void Map::centerToRect(const QRect &rect)
{
  if (!isDrawnRect(rect))
    return;
  globalMapMatrix->centerToRect(rect, QSize(0, 0), true);
  redrawMap();
}

// The rectangle a flight covered when last drawn; before its first drawing
// (a flight opened for a batch export) the extent of its route under the
// current matrix.
QRect Map::drawnOrRouteRect(const Flight &flight)
{
  const QRect drawn = flight.getFlightRect();
  return isDrawnRect(drawn) ? drawn : routeRect(flight);
}

// Centres on the route of the current flight or group measured under the
// current matrix. The image export uses it: the rectangle a flight covered
// when drawn is in the pixels of the view it was drawn in, not of the image.
void Map::centerToRoute()
{
  BaseFlightElement *element = currentElement();
  QRect rect;
  if (isType(element, MapElementType::Flight)) {
    if (auto *flight = dynamic_cast<Flight *>(element))
      rect = routeRect(*flight);
  } else if (isType(element, MapElementType::FlightGroup)) {
    if (auto *group = dynamic_cast<FlightGroup *>(element)) {
      for (const Flight *flight : group->getFlightList())
        rect |= routeRect(*flight);
    }
  } else {
    return;
  }
  centerToRect(rect);
  emit changed(size());
}

void Map::slotCenterToFlight()
{
  BaseFlightElement *element = currentElement();
  QRect rect;
  if (isType(element, MapElementType::Flight)) {
    if (auto *flight = dynamic_cast<Flight *>(element))
      rect = drawnOrRouteRect(*flight);
  } else if (isType(element, MapElementType::FlightGroup)) {
    if (auto *group = dynamic_cast<FlightGroup *>(element)) {
      for (const Flight *flight : group->getFlightList()) {
        const QRect covered = drawnOrRouteRect(*flight);
        if (isDrawnRect(covered))
          rect |= covered;
      }
    }
  } else {
    return;
  }
  centerToRect(rect);
  emit changed(size());
}

void Map::slotCenterToTask()
{
  BaseFlightElement *element = currentElement();
  QRect rect;
  if (isType(element, MapElementType::Task)) {
    if (auto *task = dynamic_cast<FlightTask *>(element))
      rect = task->getRect();
  } else if (isType(element, MapElementType::FlightGroup)) {
    if (auto *group = dynamic_cast<FlightGroup *>(element)) {
      for (Flight *flight : group->getFlightList()) {
        if (isDrawnRect(flight->getTaskRect()))
          rect |= flight->getTaskRect();
      }
    }
  } else if (isType(element, MapElementType::Flight)) {
    if (auto *flight = dynamic_cast<Flight *>(element))
      rect = flight->getTaskRect();
  } else {
    return;
  }
  centerToRect(rect);
  emit changed(size());
}

void Map::slotCenterToWaypoint(int index)
{
  BaseFlightElement *element = currentElement();
  if (element == nullptr)
    return;
  const QList<Waypoint *> points = element->getWPList();
  if (index < 0 || index >= points.size()) {
    qWarning("Tevra: Map::slotCenterToWaypoint: Waypoint index out of range!");
    return;
  }
  globalMapMatrix->centerToPoint(globalMapMatrix->map(points.at(index)->mapPosition));
  globalMapMatrix->slotSetScale(globalMapMatrix->getScale(0));
  emit changed(size());
}
