#pragma once

#include <QString>

// The folders of the program's own data that every layer may need.
class ApplicationFolders
{
public:
  // "/Path/ApplicationDataDirectory", default the home folder + "/Tevra";
  // creates nothing.
  static QString dataDirectory();

  // "/Path/InstallRoot", which the program stores at every start; until then
  // the folder of the running program (never the file system's root).
  static QString installRoot();
};
