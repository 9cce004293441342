#pragma once

#include <QString>

#include <ctime>

// One flight stored in the recorder. The driver creates entries, the dialog
// owns them.
struct RecorderFlightEntry
{
  QString pilotName;
  QString glider;
  QString extraText;
  QString shortFileName;
  QString longFileName;
  std::tm firstTime{};
  std::tm lastTime{};
  int duration = 0; // seconds
};
