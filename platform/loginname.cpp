/*
 * Looks up the effective user id in the password database and falls back to the environment.
 */
#include "platform/loginname.h"

#include <QByteArray>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Platform {

QString loginName()
{
  passwd entry{};
  passwd *found = nullptr;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf() returns -1 when it has no limit to give; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
  // A missing entry also returns 0 but leaves found null, so both are tested. The name points into
  // buffer and must be copied before returning.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name && *found->pw_name)
    return QString::fromLocal8Bit(found->pw_name);

  for (const char *variable : {"USER", "LOGNAME"}) {
    const QByteArray value = qgetenv(variable);
    if (!value.isEmpty())
      return QString::fromLocal8Bit(value);
  }
  return QString();
}

} // namespace Platform
