#pragma once

#include <QString>

// The header texts of a flight recorder file, as a reader finds them and as
// the flight keeps them.
class FlightHeaderTexts
{
public:
  QString date;
  QString pilot;
  QString copilot;
  QString gliderType;
  QString gliderId;
  QString competitionClass;
  QString competitionId;
  QString manufacturer;
  QString trackSource;
  QString recorderType;
  QString gpsDatum;
  QString gpsManufacturer;
  QString firmwareVersion;
  QString hardwareVersion;
  QString pressureSensor;
  // Empty when the altitudes of the fixes are pressure altitudes; otherwise
  // says where they come from (a file without pressure altitude: GNSS).
  QString altitudeSource;
};
