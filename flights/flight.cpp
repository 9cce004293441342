/*
 * Builds a flight from its fixes and header texts, then serves it to the map, the printed page,
 * the cursor searches and the animation. Construction analyses the route first, then loads the
 * QNH, then finds the airspace contacts, which depend on that QNH. The route is the shared state:
 * later methods read it by index and change only its map positions, altitude corrections and
 * airspace results. Map, page and animation all draw through drawRoute, so they share the same
 * pens. Two tasks are kept, and the optimized flag decides which one getTask hands out; it is set
 * only after the optimized task has been filled.
 */
#include "flights/flight.h"

#include "base/globalsettings.h"
#include "base/userinteraction.h"
#include "elements/airspace.h"
#include "elements/waypoint.h"
#include "flights/airspacecontacts.h"
#include "flights/fixanalysis.h"
#include "tasks/flightheader.h"
#include "flights/flightqnhfile.h"
#include "records/flightsection.h"
#include "flights/flightstatistics.h"
#include "flights/routepainter.h"
#include "flights/trianglesearch.h"
#include "geo/mapcalc.h"
#include "geo/mapmatrix.h"
#include "geo/wgspoint.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"
#include "platform/regularfile.h"

#include <QInputDialog>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The header keeps its own records. The task receives separate heap copies as raw pointers, so
// whoever takes the list must also take ownership of its elements.
QList<Waypoint *> copiesOf(const std::vector<std::unique_ptr<Waypoint>> &points)
{
  QList<Waypoint *> copies;
  copies.reserve(qsizetype(points.size()));
  for (const std::unique_ptr<Waypoint> &point : points)
    copies.append(new Waypoint(*point));
  return copies;
}

// A step of a fix per second of its time step, truncated.
int perSecond(int step, int timeStep)
{
  // The floor of 1 keeps a zero time step from dividing by zero. Integer division truncates toward
  // zero, so a sink of -25 over 10 s gives -2, not -3.
  return int(qint64(step) / std::max(timeStep, 1));
}

} // namespace

std::unique_ptr<Flight> Flight::create(const QString &fileName, QList<FlightPoint> route,
                                       const FlightHeader &header, QString *whyNot)
{
  // The constructor reads the first and the last fix without checking, and drawing and the cursor
  // searches count on a route that is not empty. This test is what guarantees both.
  if (route.size() < 2) {
    if (whyNot != nullptr)
      *whyNot = QObject::tr("A flight needs at least two fixes; the file holds %n.", nullptr,
                            int(route.size()));
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not reach it; the pointer is wrapped by
  // hand.
  return std::unique_ptr<Flight>(new Flight(fileName, std::move(route), header));
}

// Members are initialised in the order of their declaration, and route is declared before the
// times and the end index. These must read route, not the parameter fixes, which has been moved
// from by then.
Flight::Flight(const QString &fileName, QList<FlightPoint> fixes, const FlightHeader &header)
  : BaseFlightElement(QStringLiteral("flight"), int(MapElementType::Flight), fileName)
  , texts(header)
  , qnh(header.qnh)
  , route(std::move(fixes))
  , startTime(route.first().time)
  , endTime(route.last().time)
  , startIndex(0)
  , endIndex(int(route.size()) - 1)
  , drawType(globalSettings->value(QStringLiteral("/Flight/DrawType"), 0).toInt())
  , originalTask(copiesOf(header.task), true, QObject::tr("Original task"))
  , optimizedTask(QObject::tr("Optimized task"))
{
  originalTask.checkWaypoints(route, texts.gliderType);

  // The derived values must come first: the search for the extremes and the circling detection
  // both work on the steps and directions computed here.
  FixAnalysis::computeDerivedValues(route);
  const FixAnalysis::Extremes extremes = FixAnalysis::findExtremes(route);
  // The indices start at 0 and stay there when no fix beats the start value, so they are valid
  // positions in the route in every case and getPoint can use them unchecked.
  maxSpeedIndex = extremes.maxSpeedIndex;
  maxHeightIndex = extremes.maxHeightIndex;
  minVarioIndex = extremes.minVarioIndex;
  maxVarioIndex = extremes.maxVarioIndex;
  FixAnalysis::detectCircling(route);

  // The QNH must be settled before the contacts are searched, because the check takes its altitude
  // reference from it. A missing side file is no error here: the default QNH is used and the
  // answer is ignored.
  loadQnh();
  checkAirspaceIntersections();

  // These texts are fixed at construction. No optimisation has run yet, so getTask(false) still
  // means the declared task, and a later optimisation does not change the list. The duration is
  // subtracted in 64 bits so that extreme times cannot overflow an int.
  headerList << texts.pilot << texts.gliderId << texts.gliderType << texts.date
             << formatTime(std::time_t(qint64(endTime) - qint64(startTime)), false, true)
             << getTaskTypeString(false) << getTotalDistanceString(false)
             << getPointsString(false) << texts.trackSource;
}

Flight::~Flight() = default;

bool Flight::drawMapElement(QPainter *painter)
{
  if (!isDrawable())
    return false;
  // The task is painted first, so the route lies on top of it. It is also painted when there is no
  // map matrix or pen configuration for the route, which is why the answer is still true then.
  getTask(false)->drawMapElement(painter);
  if (mapMatrix == nullptr || mapConfig == nullptr)
    return true;
  const int step = mapMatrix->isSwitchScale() ? 1 : 8;
  // The end given to drawRoute is exclusive. With the animation at fix 20 and a step of 8, the
  // segments into fixes 8 and 16 are drawn; at fix 24 they are still the same two.
  const int last = animationActive ? animationIndex : int(route.size()) - 1;
  flightRect = drawRoute(painter, false, step, step, last);
  return true;
}

void Flight::printMapElement(QPainter *painter, bool isText)
{
  getTask(false)->printMapElement(painter, isText);
  if (mapMatrix == nullptr || mapConfig == nullptr)
    return;
  // The rectangle is the map's, for centring on the flight: not this page's.
  drawRoute(painter, true, 1, 1, int(route.size()));
}

// Draws only the difference between two animation states, so the widget need not repaint the whole
// route. The first segment is the first multiple of step at or after from, since a drawing up to
// from stops short of it. With step 8, from 10 and to 24, begin is (10 + 7) / 8 * 8 = 16, and only
// the segment into fix 16 is added.
QRect Flight::drawAnimationSegments(QPainter *painter, int from, int to)
{
  if (mapMatrix == nullptr || mapConfig == nullptr)
    return QRect();
  const int step = mapMatrix->isSwitchScale() ? 1 : 8;
  // A drawing up to fix n has the segments into step, 2 step, ... below n.
  const int begin = std::max(step, (std::max(from, 0) + step - 1) / step * step);
  const int end = std::min(to, int(route.size()));
  // Small moves between two drawn fixes add nothing: from 17 to 20 with step 8 gives begin 24 and
  // end 20. The drawn rectangle then stays as it was.
  if (begin >= end)
    return QRect();
  int widest = 0;
  const QRect fixes = drawRoute(painter, false, step, begin, end, &widest);
  // The drawn rectangle grows as a drawing up to `to` would have it.
  if (flightRect.isNull())
    flightRect = fixes;
  else
    flightRect = QRect(QPoint(std::min(flightRect.left(), fixes.left()), std::max(flightRect.top(), fixes.top())),
                       QPoint(std::max(flightRect.right(), fixes.right()),
                              std::min(flightRect.bottom(), fixes.bottom())));
  // Square caps reach half the width beyond the end points.
  const int margin = widest / 2 + 2;
  // The rectangle has its greatest y as top, so it must be normalized before the margin is added;
  // otherwise the margin would shrink it vertically. A widest pen of 5 pixels gives a margin of 5
  // / 2 + 2 = 4.
  return fixes.normalized().adjusted(-margin, -margin, margin, margin);
}

// Callers must make sure that mapMatrix and mapConfig exist. The method is const and only returns
// its rectangle, which lets printing use it without disturbing flightRect.
QRect Flight::drawRoute(QPainter *painter, bool onPage, int step, int begin, int end, int *widest) const
{
  // The pens take the extremes as whole metres (per second), truncated.
  const FlightPoint sink = getPoint(-4);
  const FlightPoint climb = getPoint(-3);
  const FlightPoint fastest = getPoint(-1);
  // The pens are scaled by the extremes of the whole route, not of the part being drawn. A segment
  // therefore keeps its colour whether it is drawn by the animation or in a full repaint.
  const float minVario = float(perSecond(sink.heightStep, sink.timeStep));
  const float maxVario = float(perSecond(climb.heightStep, climb.timeStep));
  const int maxAltitude = getPoint(-2).pressureAltitude;
  const float maxSpeed = float(perSecond(fastest.distanceStep, fastest.timeStep));

  const auto device = [onPage](const QPoint &mapPoint) {
    return onPage ? mapMatrix->print(mapPoint) : mapMatrix->map(mapPoint);
  };
  // The line starts at the fix one step before begin, which is why begin must be at least step.
  // That fix also counts for the rectangle, so the rectangle is valid even when the loop draws
  // nothing.
  QPoint previous = device(route.at(begin - step).mapPosition);
  int left = previous.x();
  int right = left;
  int top = previous.y();
  int bottom = top;

  RoutePainter segments(painter, !onPage);
  for (qsizetype i = begin; i < end; i += step) {
    const FlightPoint &fix = route.at(i);
    const QPoint p = device(fix.mapPosition);
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    // Top collects the greatest y and bottom the smallest, the reverse of Qt's usual sense.
    // drawAnimationSegments merges rectangles by the same rule, so both places must change
    // together.
    top = std::max(top, p.y());
    bottom = std::min(bottom, p.y());
    const MapConfig::FlightPenLook look =
      mapConfig->getFlightPenLook(fix, minVario, maxVario, maxAltitude, maxSpeed, drawType);
    if (widest != nullptr)
      *widest = std::max(*widest, look.width);
    segments.add(QLine(previous, p), look);
    previous = p;
  }
  segments.finish();
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The negative codes are resolved before the range check. An index of -1 therefore means the
// fastest fix, not "none": a caller of searchPoint must test for its -1 before passing the result
// on here.
FlightPoint Flight::getPoint(int index) const
{
  switch (index) {
  case -1:
    return route.at(maxSpeedIndex);
  case -2:
    return route.at(maxHeightIndex);
  case -3:
    return route.at(maxVarioIndex);
  case -4:
    return route.at(minVarioIndex);
  default:
    break;
  }
  if (index >= 0 && index < route.size())
    return route.at(index);
  return FlightPoint();
}

bool Flight::setOlcResult(const std::array<int, 9> &indices, double points, double distance)
{
  if (distance < 0.0)
    return false;
  // Every index is checked before anything is allocated or replaced, so a refused result leaves
  // both tasks and the optimized flag as they were.
  for (int index : indices)
    if (index < 0 || index >= route.size())
      return false;
  // QT_TR_NOOP only marks the names for the translation tools; the array is static, so the
  // translation itself happens through tr() when the points are built, in the language then in
  // use.
  static const char *const names[9] = {QT_TR_NOOP("Soaring Begin"), QT_TR_NOOP("Task Begin"),
                                       QT_TR_NOOP("OLC 1"),         QT_TR_NOOP("OLC 2"),
                                       QT_TR_NOOP("OLC 3"),         QT_TR_NOOP("OLC 4"),
                                       QT_TR_NOOP("OLC 5"),         QT_TR_NOOP("Task End"),
                                       QT_TR_NOOP("Soaring End")};
  // Takes both the position and the map position from the fix, so the point can be drawn without a
  // new projection. The caller owns the new record until the task takes the list.
  auto pointAt = [this](int index, const QString &name) {
    const FlightPoint &fix = route.at(index);
    auto *point = new Waypoint(name, fix.position);
    point->mapPosition = fix.mapPosition;
    point->fixTime = fix.time;
    return point;
  };
  // Take-off, the nine given fixes and landing make eleven points, in this order. Several indices
  // may be equal; each still gets its own record.
  QList<Waypoint *> points11;
  points11 << pointAt(0, QObject::tr("Take-Off"));
  for (size_t i = 0; i < indices.size(); ++i)
    points11 << pointAt(indices[i], QObject::tr(names[i]));
  points11 << pointAt(int(route.size()) - 1, QObject::tr("Landing"));

  // The records of the previous result come back and go here.
  optimizedTask.setWaypointList(points11);

  optimizedTask.checkWaypoints(route, texts.gliderType);
  optimizedTask.setOptimizedTask(points, distance);
  // Set last, so that getTask switches to the optimized task only once that task is complete.
  optimized = true;
  return true;
}

// The pointer leads to a member of the flight: it is never null and ends with the flight. A caller
// that holds it across an optimisation keeps the task it got, not the one now in use.
FlightTask *Flight::getTask(bool forceOriginal)
{
  if (forceOriginal || !optimized)
    return &originalTask;
  return &optimizedTask;
}

QString Flight::getTaskTypeString(bool forceOriginal)
{
  return getTask(forceOriginal)->getTaskTypeString();
}

QString Flight::getTotalDistanceString(bool forceOriginal)
{
  return getTask(forceOriginal)->getTotalDistanceString();
}

QString Flight::getTaskDistanceString(bool forceOriginal)
{
  return getTask(forceOriginal)->getTaskDistanceString();
}

QString Flight::getPointsString(bool forceOriginal)
{
  return getTask(forceOriginal)->getPointsString();
}

QRect Flight::getTaskRect()
{
  return getTask(false)->getRect();
}

QList<Waypoint *> Flight::getWPList()
{
  return getTask(false)->getWPList();
}

QList<Waypoint *> Flight::getOriginalWPList()
{
  return originalTask.getWPList();
}

// Looks only at the fixes that the current scale uses as segment ends, so with a step of 8 the
// answer is a multiple of 8. The distance is measured in widget pixels, and of equally near fixes
// the earlier one wins. When nothing is near enough, found is left untouched.
int Flight::searchPoint(const QPoint &point, FlightPoint &found)
{
  if (mapMatrix == nullptr)
    return -1;
  const qsizetype step = mapMatrix->isSwitchScale() ? 1 : 8;
  double best = 1000.0;
  int index = -1;
  for (qsizetype i = 0; i < route.size(); i += step) {
    const QPoint pixel = mapMatrix->map(route.at(i).mapPosition);
    const double d = std::hypot(double(pixel.x() - point.x()), double(pixel.y() - point.y()));
    if (d < 30.0 && d < best) {
      found = route.at(i);
      index = int(i);
      best = d;
    }
  }
  return index;
}

int Flight::searchGetPrevPoint(int index, FlightPoint &found)
{
  const int n = int(route.size());
  // Only an index from 2 up to the last fix moves back: 2 gives 1, and 1 stays 1. Index 0 or a
  // negative one gives fix 0, and one past the end gives the last fix without a further step back.
  if (index > 1 && index < n)
    --index;
  index = std::clamp(index, 0, n - 1);
  found = route.at(index);
  return index;
}

int Flight::searchGetNextPoint(int index, FlightPoint &found)
{
  const int last = int(route.size()) - 1;
  // A negative index settles on fix 0 and is not moved on from there; the last fix and anything
  // beyond it give the last fix.
  if (index >= 0 && index < last)
    ++index;
  index = std::clamp(index, 0, last);
  found = route.at(index);
  return index;
}

int Flight::searchStepNext(int index, FlightPoint &found, int step)
{
  // The sum is formed in 64 bits so that a large step cannot overflow, then cut to the last fix.
  // searchGetNextPoint moves one fix on from this target: on a long route, index 10 with step 5
  // has target 15 and settles on 16.
  const qint64 target = std::min(qint64(index) + qint64(step), qint64(route.size()) - 1);
  return searchGetNextPoint(int(std::max<qint64>(target, std::numeric_limits<int>::min())),
                            found);
}

int Flight::searchStepPrev(int index, FlightPoint &found, int step)
{
  // Mirrors searchStepNext: index 10 with step 5 has target 5 and settles on 4. A target at or
  // before the start becomes 1, which searchGetPrevPoint leaves at fix 1.
  qint64 target = qint64(index) - qint64(step);
  if (target <= 0)
    target = 1;
  return searchGetPrevPoint(int(std::min<qint64>(target, std::numeric_limits<int>::max())),
                            found);
}

// Without a map matrix the fixes keep their old map positions. The contacts are rebuilt last, from
// the route as it then stands.
void Flight::reProject()
{
  if (mapMatrix != nullptr) {
    for (FlightPoint &fix : route)
      fix.mapPosition = mapMatrix->wgsToMap(fix.position);
  }
  originalTask.reProject();
  optimizedTask.reProject();
  checkAirspaceIntersections();
}

QStringList Flight::getStatistics(int start, int end) const
{
  return FlightStatistics::statistics(route, start, end);
}

std::vector<FlightSection> Flight::getFlightSections(int start, int end) const
{
  return FlightStatistics::sections(route, start, end);
}

int Flight::searchPointByTime(int time) const
{
  return FlightStatistics::searchPointByTime(route, time);
}

FlightPoint Flight::getPointByTime(int time) const
{
  return getPoint(searchPointByTime(time));
}

int Flight::setTaskByTimes(int beginTime, int finishTime)
{
  taskBeginIndex = searchPointByTime(beginTime);
  taskEndIndex = searchPointByTime(finishTime);
  // Tells indices that were really stored from the initial zeros, which would otherwise look like
  // a task at the first fix.
  taskTimesSet = true;
  return taskEndIndex;
}

void Flight::setAnimationIndex(int index)
{
  // An index outside the route is ignored and the animation stays where it was, so animationIndex
  // is always usable as a position in the route.
  if (index >= 0 && index < route.size())
    animationIndex = index;
}

void Flight::setAnimationNextIndex()
{
  // Reaching the last fix does not yet end the animation; the next call does. From then on
  // drawMapElement no longer cuts the route at animationIndex.
  if (animationIndex + 1 < route.size()) {
    ++animationIndex;
  } else {
    animationIndex = int(route.size()) - 1;
    animationActive = false;
  }
}

bool Flight::loadQnh()
{
  const std::optional<int> stored =
    fileName.isEmpty() ? std::nullopt : FlightQnhFile::load(FlightQnhFile::pathOf(fileName));
  // Taken in both cases, so the fixes get a correction matching the QNH even when nothing was
  // stored. The contacts are not rebuilt here; the constructor does that afterwards.
  takeQnh(stored.value_or(FlightQnhFile::DefaultQnh));
  return stored.has_value();
}

void Flight::takeQnh(int value)
{
  qnh = value;
  // The altitude reference is built from the member qnh, so the new value must be stored before
  // this line. One correction holds for every fix.
  const int correction = getAltitudeReference().mslCorrection();
  for (FlightPoint &fix : route)
    fix.mslCorrection = correction;
}

// A flight without a file name has no place for a side file and is refused without a message.
// Otherwise the answer tells whether the QNH is now in the file; Replaced counts as saved although
// the user is told about dropped lines.
bool Flight::saveQnh()
{
  if (fileName.isEmpty())
    return false;
  const QString path = FlightQnhFile::pathOf(fileName);
  // The message is shown as HTML, so the path is escaped: a file name containing < or & would
  // otherwise be read as markup.
  const auto warn = [&path](const QString &title, const QString &text) {
    UserInteraction::warning(UserInteraction::parentWindow(), title,
                             QStringLiteral("<html>") + text.arg(path.toHtmlEscaped()) +
                               QStringLiteral("</html>"));
  };
  switch (FlightQnhFile::save(path, qnh)) {
  case FlightQnhFile::SaveResult::Saved:
    return true;
  case FlightQnhFile::SaveResult::Replaced:
    warn(QObject::tr("QNH saved"),
         QObject::tr("The QNH was saved to<BR><B>%1</B><BR>The lines of the old file that were no settings are "
                     "dropped."));
    return true;
  case FlightQnhFile::SaveResult::NewerVersion:
    warn(QObject::tr("File contains no flight"),
         QObject::tr("The selected file<BR><B>%1</B><BR>is empty or unsupported"));
    return false;
  case FlightQnhFile::SaveResult::NotAFile:
    warn(QObject::tr("QNH not saved"),
         QObject::tr("The QNH could not be written to<BR><B>%1</B><BR>which ") +
           RegularFile::reason(RegularFile::check(path, FlightQnhFile::MaxBytes), FlightQnhFile::MaxBytes)
             .toHtmlEscaped());
    return false;
  case FlightQnhFile::SaveResult::Failed:
    break;
  }
  warn(QObject::tr("QNH not saved"), QObject::tr("The QNH could not be written to<BR><B>%1</B>"));
  return false;
}

bool Flight::askQnh()
{
  QInputDialog dialog(UserInteraction::parentWindow());
  dialog.setWindowTitle(QStringLiteral("Tevra"));
  dialog.setLabelText(QObject::tr("Please enter the QNH of the flight (900-1100 hPa). <br>If you "
                                  "cancel, the QNH stays %1 hPa.")
                        .arg(qnh));
  dialog.setInputMode(QInputDialog::IntInput);
  dialog.setIntRange(FlightQnhFile::LowestQnh, FlightQnhFile::HighestQnh);
  dialog.setIntStep(1);
  dialog.setIntValue(qnh);
  if (UserInteraction::instance().execDialog(dialog) != QDialog::Accepted)
    return false;
  const int entered = std::clamp(dialog.intValue(), FlightQnhFile::LowestQnh, FlightQnhFile::HighestQnh);
  // Compared before takeQnh overwrites the old value. Only a real change pays for a new search of
  // the contacts.
  const bool changed = entered != qnh;
  takeQnh(entered);
  // The contacts depend on the QNH: they follow at once, not at the next run.
  if (changed)
    checkAirspaceIntersections();
  // An unchanged value is saved too, so confirming the default also writes it to the side file.
  // When saving fails, the new QNH stays in use for this flight although the answer is false.
  return saveQnh();
}

void Flight::checkAirspaceIntersections()
{
  std::vector<Airspace *> airspaces;
  // Without map contents the list stays empty, and the overload below then runs with no airspaces.
  // The pointers are only borrowed for the check.
  if (MapContents *contents = MapContents::instance()) {
    const int count = contents->getListLength(MapContents::AirspaceList);
    airspaces.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
      airspaces.push_back(contents->getAirspace(i));
  }
  checkAirspaceIntersections(airspaces);
}

void Flight::checkAirspaceIntersections(const std::vector<Airspace *> &airspaces)
{
  // Cleared first, so contacts from an earlier QNH or airspace list cannot survive an early
  // return.
  airspaceIntersections.clear();
  if (route.isEmpty())
    return;
  airspaceIntersections = AirspaceContacts(airspaces).check(route, getAltitudeReference());
}

// Nothing in the flight changes until the pilot has agreed. Too few fixes, no triangle or a
// refusal all leave an earlier optimized task and the flag in place.
bool Flight::optimizeTask()
{
  const int n = int(route.size());
  if (n <= TriangleSearch::TooFewFixes)
    return false;

  const TriangleSearch::BestList best = TriangleSearch(route).run();
  const TriangleSearch::Candidate &found = best.front();
  // Written as a negated comparison so that a score that is not a number is refused as well as
  // zero or less.
  if (!(found.score > 0.0)) {
    UserInteraction::information(UserInteraction::parentWindow(), QObject::tr("Optimizing"),
                                 QObject::tr("The flight holds no triangle: its fixes lie too "
                                             "close together. The task was left as it was."));
    return false;
  }

  const FlightPoint &a = route.at(found.first);
  const FlightPoint &b = route.at(found.second);
  const FlightPoint &c = route.at(found.third);
  const double d1 = distance(&a, &b);
  const double d2 = distance(&b, &c);
  const double d3 = distance(&a, &c);
  const double total = d3 + (d1 + d2);
  const bool fai = FlightTask::isFAI(total, d1, d2, d3);
  // Truncated to whole points. A total of 100 km gives 100 * 2.0 * 0.85 = 170 for an FAI triangle
  // and 100 * 1.75 * 0.85 = 148.75, so 148, for any other. The figure serves only the text of the
  // question and is not handed to the task.
  const int points = int(total * (fai ? 2.0 : 1.75) * 0.85);
  const QString pointsText = fai ? QString::asprintf(" %d (FAI)", points) : QString::asprintf(" %d", points);
  const QString distanceText = QString::asprintf(" %.2f km  ", total);
  const auto position = [](const FlightPoint &fix) {
    return WGSPoint::positionText(fix.position.lat(), true) + QStringLiteral(" / ") +
           WGSPoint::positionText(fix.position.lon(), false);
  };
  const QString text = QObject::tr("The task has been optimized. The best task found is:\n\n") +
                       QStringLiteral("\t1:  ") + position(a) + QStringLiteral("\n\t2:  ") +
                       position(b) + QStringLiteral("\n\t3:  ") + position(c) +
                       QStringLiteral("\n\n\t") + QObject::tr("Distance:") + distanceText +
                       QObject::tr("Points:") + pointsText + QStringLiteral("\n\n") +
                       QObject::tr("Do You want to use this task and replace the old?");
  // No is the default button, so a hasty Enter keeps the present task. The new waypoints are
  // created only after a Yes, and a refusal has nothing to free.
  if (UserInteraction::question(UserInteraction::parentWindow(), QObject::tr("Optimizing"), text,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) !=
      QMessageBox::Yes)
    return false;

  const auto point = [](const QString &name, const FlightPoint &fix) {
    auto *wp = new Waypoint;
    wp->name = name;
    wp->position = fix.position;
    wp->mapPosition = fix.mapPosition;
    wp->bisector = -100.0;
    return wp;
  };
  const FlightPoint &takeOff = route.first();
  // Seven records come from four fixes: take-off, begin, end and landing all carry the first fix,
  // which closes the task where it started. Each needs its own record because the task owns them
  // one by one.
  const QList<Waypoint *> points7{point(QObject::tr("Take-Off"), takeOff),
                                  point(QObject::tr("Begin of Task"), takeOff),
                                  point(QObject::tr("Optimize 1"), a),
                                  point(QObject::tr("Optimize 2"), b),
                                  point(QObject::tr("Optimize 3"), c),
                                  point(QObject::tr("End of Task"), takeOff),
                                  point(QObject::tr("Landing"), takeOff)};
  replaceOptimizedTask(points7);
  optimized = true;
  return true;
}

// The points must be heap records that no one else owns, since the task keeps them. The optimized
// flag is left to the caller.
void Flight::replaceOptimizedTask(const QList<Waypoint *> &points)
{
  // The records the task no longer holds come back and go here.
  optimizedTask.setWaypointList(points);
  // Has to follow setWaypointList, because the check runs the route against the points the task
  // holds at that moment.
  optimizedTask.checkWaypoints(route, texts.gliderType);
}
