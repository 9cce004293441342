#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

// The lines of a flight recorder's text file, read from a device at once
// and handed out without their line ends (LF or CR LF; a UTF-8 byte order
// mark at the start is passed over).
class FlightFileLines
{
public:
  explicit FlightFileLines(QIODevice &device);

  // The next line; false at the end of the text. The pointer stays valid
  // while this object lives.
  bool next(const char *&line, qsizetype &length);

  // Lines handed out so far, the current one included (1 for the first).
  int lineNumber() const { return number; }
  // Bytes consumed so far, line ends included.
  qint64 position() const { return qint64(offset); }
  qint64 size() const { return qint64(text.size()); }

  // A line as text: UTF-8, or Latin-1 when it is not valid UTF-8.
  static QString decode(const char *line, qsizetype length);

private:
  QByteArray text;
  qsizetype offset = 0;
  int number = 0;
};
