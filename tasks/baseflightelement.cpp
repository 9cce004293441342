/*
 * Stores the file name and supplies the default answers of the flight elements. The searches
 * return -1 and leave the passed point untouched, so callers must check the index before using it.
 * The two void hooks do nothing, so subclasses override just what concerns them.
 */
#include "tasks/baseflightelement.h"

BaseFlightElement::BaseFlightElement(const QString &name, int typeID, const QString &fileName)
  : BaseMapElement(name, typeID, 0, QString())
  , fileName(fileName)
{
}

BaseFlightElement::~BaseFlightElement() = default;

QString BaseFlightElement::getFileName() const
{
  return fileName;
}

void BaseFlightElement::setFileName(const QString &newName)
{
  fileName = newName;
}

int BaseFlightElement::searchPoint(const QPoint &, FlightPoint &)
{
  return -1;
}

int BaseFlightElement::searchGetPrevPoint(int, FlightPoint &)
{
  return -1;
}

int BaseFlightElement::searchGetNextPoint(int, FlightPoint &)
{
  return -1;
}

int BaseFlightElement::searchStepNext(int, FlightPoint &, int)
{
  return -1;
}

int BaseFlightElement::searchStepPrev(int, FlightPoint &, int)
{
  return -1;
}

void BaseFlightElement::removeFlight(BaseFlightElement *)
{
}

void BaseFlightElement::checkAirspaceIntersections()
{
}
