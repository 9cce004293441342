#pragma once

// What every reader's fuzz target needs once: a quiet log, a temporary home
// for the settings and a map matrix that projects.
#include "geo/mapmatrix.h"

#include <QDir>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace FuzzSetup {

inline void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &)
{
  if (type == QtFatalMsg)
    std::abort();
}

inline std::string &configHome()
{
  static std::string home;
  return home;
}

inline void removeConfigHome()
{
  QDir(QString::fromStdString(configHome())).removeRecursively();
}

inline bool prepare(const char *name)
{
  qInstallMessageHandler(quietHandler);
  configHome() = std::string("/tmp/tevra-fuzz-") + name + "-XXXXXX";
  if (!::mkdtemp(configHome().data()))
    std::abort();
  ::setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
  ::setenv("HOME", configHome().c_str(), 1);
  std::atexit(removeConfigHome);
  globalMapMatrix = new MapMatrix;
  return true;
}

} // namespace FuzzSetup
