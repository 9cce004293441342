#pragma once

#include "elements/singlepoint.h"

#include <QString>

class QPainter;

// A radio navigation aid (VOR, VOR/DME, VORTAC, NDB, TACAN): a point with its
// radio data. Drawn as its icon, never printed.
//
// The navaid reader fills the radio fields directly.
class RadioPoint : public SinglePoint
{
public:
  RadioPoint();
  RadioPoint(const QString &name, const QString &icao, const QString &shortName, int typeID,
             const WGSPoint &wgsPosition, const QPoint &position, float frequency,
             const QString &channel, float elevation, const QString &comment, float range,
             float declination, bool alignedToTrueNorth);
  RadioPoint(const RadioPoint &) = default;
  RadioPoint &operator=(const RadioPoint &) = default;
  ~RadioPoint() override;

  // Radio points are not printed.
  void printMapElement(QPainter *painter, bool labels) override;
  QString getInfoString() override;

  // One line of the known radio data, for the comment of a waypoint made from
  // the point.
  QString getRadioDescription() const;

  // Declination value of an aid whose declination is not known.
  static constexpr float UnknownDeclination = -32768.0f;

  float frequency = 0.0f; // MHz, 0 or less when unknown
  QString channel;
  QString icao;           // identifier of the aid
  float range = 0.0f;     // metres, 0 or less when unknown
  float declination = UnknownDeclination; // degrees
  bool alignedToTrueNorth = false;
};
