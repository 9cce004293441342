#pragma once

#include <QString>

// A flight declaration as the dialog hands it to a driver.
struct RecorderDeclaration
{
  QString pilotName;
  QString copilotName;
  QString gliderId;
  QString gliderType;
  QString competitionId;
  QString competitionClass;
};
