// Fuzz target of the Welt2000 reader: one point file from memory. The first
// byte picks the filter settings (bit 0: outlandings, bit 1: a country
// filter instead of a radius that spans the earth); the rest is the file.
#include "base/globalsettings.h"
#include "elements/airfield.h"
#include "geo/mapmatrix.h"
#include "mapdata/welt2000.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

// The reader logs every bad record; keep the run quiet and fast.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &)
{
  if (type == QtFatalMsg)
    std::abort();
}

std::string configHome;

void removeConfigHome()
{
  QDir(QString::fromStdString(configHome)).removeRecursively();
}

bool setUp()
{
  qInstallMessageHandler(quietHandler);
  // The settings the target writes stay out of the user's own.
  configHome = "/tmp/tevra-fuzz-welt2000-XXXXXX";
  if (!::mkdtemp(configHome.data()))
    std::abort();
  ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
  ::setenv("HOME", configHome.c_str(), 1);
  std::atexit(removeConfigHome);
  globalMapMatrix = new MapMatrix;
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static const bool ready = setUp();
  (void)ready;
  if (size == 0)
    return 0;

  const uint8_t options = data[0];
  globalSettings->setValue(QStringLiteral("/Welt2000/LoadOutlandings"), (options & 1) != 0);
  if (options & 2) {
    globalSettings->setValue(QStringLiteral("/Welt2000/CountryFilter"), QStringLiteral("de;FR, at"));
    globalSettings->setValue(QStringLiteral("/Welt2000/HomeRadius"), 0);
  } else {
    globalSettings->setValue(QStringLiteral("/Welt2000/CountryFilter"), QString());
    globalSettings->setValue(QStringLiteral("/Welt2000/HomeRadius"), 25000);
  }

  QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QList<Airfield> airfields;
  QList<Airfield> gliderfields;
  QList<Airfield> outlandings;
  Welt2000 welt2000;
  welt2000.parse(buffer, QStringLiteral("fuzz/WELT2000.TXT"), airfields, gliderfields, outlandings);
  return 0;
}
