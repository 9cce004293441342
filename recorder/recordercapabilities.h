#pragma once

#include <cstdint>

// What a recorder and its driver can do; filled by the driver before the
// dialog's pages are enabled.
struct RecorderCapabilities
{
  std::int32_t maxTasks = 0;
  std::int32_t maxWaypoints = 0;
  std::int32_t maxWaypointsPerTask = 0;
  std::int32_t spareLimit = 0;
  std::int32_t speedMask = 0; // supported transfer speeds; 0 = every speed

  bool canReadWaypoints = false;
  bool canWriteWaypoints = false;
  bool canReadFlightList = false;
  bool spareFlag = false;
  bool canFastDownload = false;
  bool canReadTasks = false;
  bool canWriteTasks = false;
  bool canExportDeclaration = false;
  bool canWriteDeclaration = false;

  bool showPilotName = false;
  bool showCopilotName = false;
  bool showRecorderType = false;
  bool showSerialNumber = false;
  bool showDeviceId = false;
  bool showSoftwareVersion = false;
  bool showGliderId = false;
  bool showGliderType = false;
  bool showCompetitionId = false;
  bool autoSpeed = false;

  // 1 to 4: the identity texts are editable; 5 to 10: configuration values.
  bool settingFlag1 = false;
  bool settingFlag2 = false;
  bool settingFlag3 = false;
  bool settingFlag4 = false;
  bool settingFlag5 = false;
  bool settingFlag6 = false;
  bool settingFlag7 = false;
  bool settingFlag8 = false;
  bool settingFlag9 = false;
  bool settingFlag10 = false;

  bool canEditIdentity() const { return settingFlag1 || settingFlag2 || settingFlag3 || settingFlag4; }
  bool hasConfiguration() const
  {
    return settingFlag5 || settingFlag6 || settingFlag7 || settingFlag8 || settingFlag9 || settingFlag10;
  }
  // The configuration values are read when any flag but the second is set.
  bool readsConfiguration() const { return hasConfiguration() || settingFlag1 || settingFlag3 || settingFlag4; }
};
