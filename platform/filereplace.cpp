/*
 * Passes both names to the rename as UTF-16, so characters outside the local 8-bit encoding
 * survive, and turns the error code into a bool.
 */
#include "platform/filereplace.h"

#include <filesystem>
#include <system_error>

bool replaceFile(const QString &source, const QString &target, QString *error)
{
  std::error_code code;
  std::filesystem::rename(std::filesystem::path(source.toStdU16String()),
                          std::filesystem::path(target.toStdU16String()), code);
  if (code && error)
    *error = QString::fromLocal8Bit(code.message().c_str());
  return !code;
}
