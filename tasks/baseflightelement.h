#pragma once

#include "elements/basemapelement.h"

#include <QList>
#include <QPoint>
#include <QString>

class FlightPoint;
class Waypoint;

// The common base of a flight (type 52), a task (type 53) and a flight group
// (type 63). MapContents keeps all three in one list; the map, the object
// tree, the data view and the evaluation reach them through this class.
// Only a flight answers the point searches; the others keep the answers of
// this class (-1, nothing touched).
class BaseFlightElement : public BaseMapElement
{
public:
  BaseFlightElement(const QString &name, int typeID, const QString &fileName);
  ~BaseFlightElement() override;

  void printMapElement(QPainter *painter, bool isText) override = 0;

  // The waypoints of the element (task points of a flight or a task). The
  // pointers belong to the element.
  virtual QList<Waypoint *> getWPList() = 0;

  virtual QString getFileName() const;
  virtual void setFileName(const QString &newName);

  // The fix nearest to a map point; its index, or -1.
  virtual int searchPoint(const QPoint &point, FlightPoint &found);
  virtual int searchGetPrevPoint(int index, FlightPoint &found);
  virtual int searchGetNextPoint(int index, FlightPoint &found);
  virtual int searchStepNext(int index, FlightPoint &found, int step);
  virtual int searchStepPrev(int index, FlightPoint &found, int step);

  // Recomputes every projected position after the projection changed.
  virtual void reProject() = 0;

  // Recomputes the element's airspace contacts after the airspaces or the
  // projection changed. Only a flight has any.
  virtual void checkAirspaceIntersections();

  // Forgets every reference to another element that is about to be closed
  // (a group its member flight). Nothing to forget here.
  virtual void removeFlight(BaseFlightElement *element);

protected:
  QString fileName;
};
