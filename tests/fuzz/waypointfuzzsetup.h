#pragma once

// Common set-up of the waypoint file fuzz targets: a quiet log, settings in
// a temporary home that is removed at exit, and the silent form of the user
// interaction seam (a name clash answers No).
#include "elements/waypoint.h"
#include "waypoints/waypointcatalog.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace WaypointFuzz {

inline void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &)
{
  if (type == QtFatalMsg)
    std::abort();
}

inline std::string &home()
{
  static std::string path;
  return path;
}

inline void removeHome()
{
  QDir(QString::fromStdString(home())).removeRecursively();
}

inline bool setUp()
{
  qInstallMessageHandler(quietHandler);
  home() = "/tmp/tevra-fuzz-waypoints-XXXXXX";
  if (!::mkdtemp(home().data()))
    std::abort();
  ::setenv("XDG_CONFIG_HOME", home().c_str(), 1);
  ::setenv("HOME", home().c_str(), 1);
  std::atexit(removeHome);
  return true;
}

// Read-only buffer over bytes, which must outlive it.
struct Input
{
  explicit Input(QByteArray &bytes) : buffer(&bytes) { buffer.open(QIODevice::ReadOnly); }
  QBuffer buffer;
};

// One fuzz input: its bytes, a buffer over them and an empty catalogue.
struct Case
{
  Case(const uint8_t *data, size_t size)
    : ready(setUpOnce()), bytes(reinterpret_cast<const char *>(data), qsizetype(size)), input(bytes)
  {
  }

  static bool setUpOnce()
  {
    static const bool done = setUp();
    return done;
  }

  bool ready;
  QByteArray bytes;
  Input input;
  QBuffer &buffer = input.buffer;
  WaypointCatalog catalog{QStringLiteral("/nonexistent/fuzz.tevrawp")};
};

// What a writer wrote, read back by reader into a new catalogue, must give
// the same waypoints by name and position (within tolerance units).
template <typename Write, typename Read>
void checkRoundTrip(const WaypointCatalog &catalog, Write write, Read read, int tolerance)
{
  QByteArray written;
  {
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    if (!write(out, catalog.getWaypointList()))
      std::abort();
  }
  WaypointCatalog again(QStringLiteral("/nonexistent/fuzz-again.tevrawp"));
  Input in(written);
  read(in.buffer, again);
  const QList<Waypoint *> &a = catalog.getWaypointList();
  const QList<Waypoint *> &b = again.getWaypointList();
  if (a.size() != b.size()) {
    std::fprintf(stderr, "round trip: %d waypoints read, %d after writing\n%s\n", int(a.size()), int(b.size()),
                 written.constData());
    std::abort();
  }
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (a.at(i)->name != b.at(i)->name || std::abs(a.at(i)->position.lat() - b.at(i)->position.lat()) > tolerance ||
        std::abs(a.at(i)->position.lon() - b.at(i)->position.lon()) > tolerance) {
      std::fprintf(stderr, "round trip: waypoint %d \"%s\" (%d, %d) came back as \"%s\" (%d, %d)\n", int(i),
                   qPrintable(a.at(i)->name), a.at(i)->position.lat(), a.at(i)->position.lon(),
                   qPrintable(b.at(i)->name), b.at(i)->position.lat(), b.at(i)->position.lon());
      std::abort();
    }
  }
}

} // namespace WaypointFuzz
