/*
 * Gives a test run a home folder of its own and removes it afterwards. prepare() creates the
 * folder and sets the environment before Qt can read it, init() names the application once it
 * exists, and cleanup() deletes the folder. They share tempHome, which is empty until prepare()
 * has run and which home() and writeFile() build on.
 */
#include "testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string tempHome;

// The last argument 0 lets a value already in the environment win.
void setIfUnset(const char *name, const char *value)
{
  ::setenv(name, value, 0);
}
} // namespace

namespace TestEnv {

void prepare()
{
  // mkdtemp() replaces the six X in place, so the string must be writable and holds the real
  // folder name afterwards.
  std::string pattern = "/tmp/tevra-test-XXXXXX";
  if (const char *tmp = std::getenv("TMPDIR"); tmp && *tmp)
    pattern = std::string(tmp) + "/tevra-test-XXXXXX";
  if (!::mkdtemp(pattern.data()))
    std::abort();
  tempHome = pattern;
  const std::string config = tempHome + "/.config";
  const std::string data = tempHome + "/.local/share";
  const std::string cache = tempHome + "/.cache";
  const std::string runtime = tempHome + "/.runtime";
  for (const std::string &dir : {config, data, cache, runtime})
    QDir().mkpath(QString::fromStdString(dir));
  ::chmod(runtime.c_str(), 0700);
  ::setenv("HOME", tempHome.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  // A test may be run under another zone or language on purpose (.env files).
  setIfUnset("TZ", "UTC");
  setIfUnset("LANG", "C.UTF-8");
  setIfUnset("QT_QPA_PLATFORM", "offscreen");
  // Keeps the program's timers for update checks and its welcome box off.
  ::setenv("TEVRA_TEST_RUN", "1", 1);
  ::tzset();
}

QString home()
{
  return QString::fromStdString(tempHome);
}

void init()
{
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication::setOrganizationName(QStringLiteral("Tevra"));
  QCoreApplication::setApplicationName(QStringLiteral("tevra"));
  QCoreApplication::setApplicationVersion(QStringLiteral(TEVRA_VERSION));
}

void cleanup()
{
  // The check for an empty name matters: QDir takes an empty path as the current folder, which
  // would then be deleted.
  if (!tempHome.empty() && std::getenv("TEVRA_KEEP_TEST_HOME") == nullptr)
    QDir(QString::fromStdString(tempHome)).removeRecursively();
}

QString dataPath(const QString &relative)
{
  return QStringLiteral(TEVRA_TEST_DATA_DIR) + QLatin1Char('/') + relative;
}

// An existing file of that name is overwritten; a folder in the name must exist already. Failure
// ends the whole run through qFatal().
QString writeFile(const QString &name, const QByteArray &bytes)
{
  const QString path = home() + QLatin1Char('/') + name;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
  return path;
}

} // namespace TestEnv
