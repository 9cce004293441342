#pragma once

#include "flights/airspaceintersection.h"
#include "tasks/baseflightelement.h"
#include "tasks/flightheadertexts.h"
#include "records/altitudereference.h"
#include "records/flightpoint.h"
#include "records/flightsection.h"
#include "tasks/flighttask.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class Airspace;
class FlightHeader;
class QPainter;
class Waypoint;

// One recorded flight: the fixes in time order with their derived values and
// flight states, the recorder's header texts, the declared task ("Original
// task") and the task an optimisation finds ("Optimized task"), the fixes of
// the extremes and the state of the map animation. Built complete by
// create(); owned by MapContents once appended there.
//
// Fix indices count from 0 along the route; getPoint also answers -1 (the
// fastest fix), -2 (highest), -3 (strongest climb) and -4 (strongest sink).
class Flight : public BaseFlightElement
{
public:
  // The flight of a route of at least two fixes (time order; each fix with
  // position, map position, altitudes, engine noise, terrain elevation and
  // time), analysed: the declared task checked against the route, derived
  // values, extremes and circling phases. A shorter route is refused: null,
  // with the reason in whyNot when given.
  static std::unique_ptr<Flight> create(const QString &fileName, QList<FlightPoint> route,
                                        const FlightHeader &header, QString *whyNot = nullptr);

  Flight(const Flight &) = delete;
  Flight &operator=(const Flight &) = delete;
  ~Flight() override;

  // The task in use, then the route as segments between every eighth fix
  // (every fix at and below the switch scale), each with the pen of the fix
  // it ends at; while the animation runs only up to the animated fix.
  // Records the drawn rectangle (getFlightRect).
  bool drawMapElement(QPainter *painter) override;
  // The task in use and the whole route, every fix, in page coordinates of
  // the print matrix. isText goes to the task.
  void printMapElement(QPainter *painter, bool isText) override;

  // How the route is coloured, a FlightDrawType. A new flight takes the
  // setting "/Flight/DrawType"; after that only setDrawType changes it, so
  // a colouring chosen for this flight (its airspace contacts, say) stays.
  int getDrawType() const { return drawType; }
  void setDrawType(int type) { drawType = type; }

  // A copy of the fix; for an index outside the route other than -1 to -4
  // the empty fix.
  FlightPoint getPoint(int index) const;
  int getRouteLength() const { return int(route.size()); }
  int getStartTime() const { return startTime; }
  int getEndTime() const { return endTime; }
  int getStartIndex() const { return startIndex; }
  int getEndIndex() const { return endIndex; }

  // The task in use: the optimized one once an optimisation succeeded,
  // unless the original is asked for. Owned by the flight.
  FlightTask *getTask(bool forceOriginal = false);
  QString getTaskTypeString(bool forceOriginal = false);
  QString getTotalDistanceString(bool forceOriginal = false);
  QString getTaskDistanceString(bool forceOriginal = false);
  QString getPointsString(bool forceOriginal = false);
  bool isOptimized() const { return optimized; }
  // Makes the result of an OLC optimisation the optimized task: "Take-Off"
  // at the first fix, "Soaring Begin", "Task Begin", "OLC 1" .. "OLC 5",
  // "Task End", "Soaring End" at the nine fixes of indices, "Landing" at the
  // last fix, checked against the route and marked OLC-optimized with the
  // points and distance. False, and nothing changed, for a negative
  // distance or an index outside the route.
  bool setOlcResult(const std::array<int, 9> &indices, double points, double distance);

  // Widget pixels of the route as last drawn on the map, with top the
  // greatest y and bottom the smallest; (0, 0, -1, -1) until then. Printing
  // leaves it alone.
  QRect getFlightRect() const { return flightRect; }
  QRect getTaskRect();
  // Pilot, glider id, glider type, date, duration, and the declared task's
  // type, total distance and points, track source.
  QStringList getHeader() const { return headerList; }

  // The waypoints of the task in use; they stay with the task.
  QList<Waypoint *> getWPList() override;
  QList<Waypoint *> getOriginalWPList();

  int getQnh() const { return qnh; }
  // The fixes' altitude is the GNSS one (the file has no pressure altitude):
  // above mean sea level as it stands.
  bool hasGnssAltitude() const { return !texts.altitudeSource.isEmpty(); }
  // How the fixes' altitude stands to sea level under the flight's QNH; each
  // fix carries its correction, so FlightPoint::mslAltitude is the MSL
  // altitude of every fix the flight hands out.
  AltitudeReference getAltitudeReference() const { return AltitudeReference(qnh, hasGnssAltitude()); }

  // The QNH from the flight's side file (file name + ".tvp"): 1013 unless the
  // file holds a valid one; true when it did.
  bool loadQnh();
  // Writes the QNH into the side file; a newer file or a failed write is
  // reported to the user and answered false.
  bool saveQnh();
  // Asks the pilot for the QNH (900 to 1100 hPa). Confirmed: takes it,
  // reruns the airspace contacts when it changed and saves it; true when it
  // was saved. Cancelled: nothing changes.
  bool askQnh();

  // Runs and marks of the fixes inside airspaces, for the airspaces of
  // MapContents (none without one) and the flight's QNH.
  void checkAirspaceIntersections() override;
  void checkAirspaceIntersections(const std::vector<Airspace *> &airspaces);
  const std::vector<AirspaceIntersection> &getAirspaceIntersections() const
  {
    return airspaceIntersections;
  }

  // Searches the route for its best triangle and offers it; when the pilot
  // takes it, it becomes the optimized task (take-off, begin, the three
  // corners, end, landing) and true is returned. Routes of 9 fixes or fewer
  // are not searched; a route without any triangle is reported.
  bool optimizeTask();

  // The recorder's header texts.
  const FlightHeaderTexts &getHeaderTexts() const { return texts; }

  // Point searches of the map's flight cursor; each copies the fix it
  // settles on into found and returns its index. Indices outside the route
  // are taken as the nearest end.
  // The fix nearest to a widget position (under 30 pixels), -1 when none.
  int searchPoint(const QPoint &point, FlightPoint &found) override;
  // One fix back, never below fix 1.
  int searchGetPrevPoint(int index, FlightPoint &found) override;
  // One fix on, never past the last.
  int searchGetNextPoint(int index, FlightPoint &found) override;
  int searchStepNext(int index, FlightPoint &found, int step) override;
  int searchStepPrev(int index, FlightPoint &found, int step) override;

  // Map positions of the fixes and both tasks under the current projection;
  // the airspace contacts follow.
  void reProject() override;

  // Figures over the fixes start .. end (end cut to the last fix); see
  // FlightStatistics.
  QStringList getStatistics(int start, int end) const;
  std::vector<FlightSection> getFlightSections(int start, int end) const;
  int searchPointByTime(int time) const;
  FlightPoint getPointByTime(int time) const;
  // Stores the fixes nearest to the two times as the task's begin and end;
  // returns the end index.
  int setTaskByTimes(int beginTime, int finishTime);
  int getTaskBeginIndex() const { return taskBeginIndex; }
  int getTaskEndIndex() const { return taskEndIndex; }
  bool areTaskTimesSet() const { return taskTimesSet; }

  // The map animation.
  void setAnimationIndex(int index);
  // Moves on one fix; at the last fix the animation stops there.
  void setAnimationNextIndex();
  void setAnimationActive(bool active) { animationActive = active; }
  bool isAnimationActive() const { return animationActive; }
  int getAnimationIndex() const { return animationIndex; }
  void setLastAnimationPixel(const QPoint &pixel) { lastAnimationPixel = pixel; }
  QPoint getLastAnimationPixel() const { return lastAnimationPixel; }
  // What the animation adds on the widget when it moves from fix `from` to
  // fix `to`: the segments a drawing up to `to` has beyond one up to `from`,
  // with the same pens, drawn in the same order; the flight's rectangle
  // grows with them. Returns the widget pixels they may cover, pens
  // included; null when there are none.
  QRect drawAnimationSegments(QPainter *painter, int from, int to);

private:
  Flight(const QString &fileName, QList<FlightPoint> fixes, const FlightHeader &header);

  // Takes the QNH and gives every fix its MSL correction under it.
  void takeQnh(int value);

  // Hands the points to the optimized task (which owns them from then on)
  // and checks the route against it.
  void replaceOptimizedTask(const QList<Waypoint *> &points);

  // Draws the segments into the fixes begin, begin + step, ... below end
  // (begin a multiple of step, at least step), on the widget (map matrix) or
  // the page (print matrix); returns the rectangle of the fixes met, top the
  // greatest y, and the widest pen in widest when asked.
  QRect drawRoute(QPainter *painter, bool onPage, int step, int begin, int end,
                  int *widest = nullptr) const;

  FlightHeaderTexts texts;
  int qnh = 1013; // hPa
  int maxSpeedIndex = 0;
  int maxHeightIndex = 0;
  int minVarioIndex = 0;
  int maxVarioIndex = 0;

  QList<FlightPoint> route;
  QRect flightRect; // null: left 0, top 0, right -1, bottom -1
  int startTime = 0;
  int endTime = 0;
  int startIndex = 0;
  int endIndex = 0;
  int taskBeginIndex = 0;
  int taskEndIndex = 0;
  int drawType = 0;

  FlightTask originalTask;
  FlightTask optimizedTask;
  bool optimized = false;

  int animationIndex = 0;
  bool animationActive = false;
  bool taskTimesSet = false;
  QPoint lastAnimationPixel;
  QStringList headerList;
  std::vector<AirspaceIntersection> airspaceIntersections;
};
