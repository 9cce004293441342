/*
 * Plain value type of nine texts, which start out empty and copy independently of their source.
 */
#pragma once

#include <QString>

// The recorder's identity texts.
struct RecorderBasicData
{
  QString serialNumber;
  QString recorderType;
  QString deviceId;
  QString softwareVersion;
  QString pilotName;
  QString copilotName;
  QString gliderType;
  QString gliderId;
  QString competitionId;
};
