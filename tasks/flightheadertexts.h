#pragma once

#include <QString>
#include <QStringList>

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

  // The parts that are not empty, joined by separator: a missing part leaves
  // no separator behind.
  static QString joined(const QStringList &parts, const QString &separator)
  {
    QStringList given;
    for (const QString &part : parts)
      if (!part.trimmed().isEmpty())
        given.append(part);
    return given.join(separator);
  }

  // "pilot, date" and "type, id", without the parts a file left empty.
  QString pilotAndDate() const { return joined({pilot, date}, QStringLiteral(", ")); }
  QString glider() const { return joined({gliderType, gliderId}, QStringLiteral(", ")); }
};
