/*
 * Sorts a path into one of four outcomes by its file information alone, without opening it, and
 * turns the outcome into translated text.
 */
#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QFileInfo>

RegularFile::Problem RegularFile::check(const QString &path, qint64 maxBytes)
{
  const QFileInfo info(path);
  // QFileInfo follows links here, so a link whose target is gone counts as missing.
  if (!info.exists())
    return Problem::Missing;
  if (!info.isFile())
    return Problem::NotRegular;
  // A file of exactly maxBytes passes.
  if (info.size() > maxBytes)
    return Problem::TooLarge;
  return Problem::None;
}

QString RegularFile::reason(Problem problem, qint64 maxBytes)
{
  switch (problem) {
  case Problem::None:
    return {};
  case Problem::Missing:
    return QCoreApplication::translate("RegularFile", "does not exist.");
  case Problem::NotRegular:
    return QCoreApplication::translate("RegularFile",
                                       "is no regular file (but a folder, a device or a pipe) and is not read.");
  case Problem::TooLarge:
    // The division drops the remainder: a limit of 1572864 bytes (1.5 MiB) is told as 1 MB, while
    // 512 * 1024 bytes takes the other branch and is told as 512 KB.
    return maxBytes >= MiB
             ? QCoreApplication::translate("RegularFile", "is larger than %1 MB, more than a file of its kind can be, "
                                                          "and is not read.")
                 .arg(maxBytes / MiB)
             : QCoreApplication::translate("RegularFile", "is larger than %1 KB, more than a file of its kind can be, "
                                                          "and is not read.")
                 .arg(maxBytes / 1024);
  }
  return {};
}

QString RegularFile::refusal(const QString &path, qint64 maxBytes)
{
  return reason(check(path, maxBytes), maxBytes);
}
