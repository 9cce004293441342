#pragma once

#include "elements/runway.h"
#include "elements/singlepoint.h"

#include <QList>
#include <QString>

class QPainter;

// A place to land: airport, airfield, heliport, gliding or other special site,
// outlanding. Its icon is turned to the direction of its first runway where
// the type allows it.
//
// The readers fill the frequencies and the runway list directly.
class Airfield : public SinglePoint
{
public:
  Airfield();
  // The two flags after winch are accepted for the readers' sake and not
  // kept: nothing reads them.
  Airfield(const QString &name, const QString &icao, const QString &shortName, int typeID,
           const WGSPoint &wgsPosition, const QPoint &position, float elevation,
           float frequency, const QString &country, const QString &comment, bool winch,
           bool unusedFlag1, bool unusedFlag2, float atisFrequency);
  Airfield(const Airfield &) = default;
  Airfield &operator=(const Airfield &) = default;
  ~Airfield() override;

  // The runway at index, which the caller may change; null when there is no
  // runway at that index.
  Runway *getRunway(int index);

  // The icon, for rotatable types the frame of the runway direction.
  bool drawMapElement(QPainter *painter) override;
  // A vector symbol drawn with pens, with the name when labels is true.
  void printMapElement(QPainter *painter, bool labels) override;
  QString getInfoString() override;

  QString icao;
  float frequency = 0.0f;     // MHz, 0 or less when unknown
  float atisFrequency = 0.0f; // MHz, 0 when none
  QList<Runway> runways;      // the first one turns the icon
  bool winch = false;         // selects the winch icon of gliding sites
};
