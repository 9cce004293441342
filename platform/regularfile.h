#pragma once

#include <QString>
#include <QtGlobal>

// The check of a file a user or a command line names, before it is read: it
// must be a regular file (a device or a FIFO would be read for ever or block
// the reader) of at most the size its format can have. Links count as what
// they point at.
class RegularFile
{
public:
  enum class Problem {
    None,
    Missing,
    NotRegular, // a folder, a device, a FIFO or a socket
    TooLarge
  };

  static Problem check(const QString &path, qint64 maxBytes);

  // Why the file is not read, as the end of a sentence that begins with the
  // file name ("is no regular file ..."); empty for Problem::None.
  static QString reason(Problem problem, qint64 maxBytes);

  // check() and reason() in one: empty when the file may be read.
  static QString refusal(const QString &path, qint64 maxBytes);

  static constexpr qint64 MiB = 1024 * 1024;
};
