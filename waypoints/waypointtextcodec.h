#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// The character encoding and the lines of the text waypoint formats. Files
// come in UTF-8 (with or without a byte-order mark), in ISO 8859-15 and in
// Windows-1252; our writers use ISO 8859-15, and UTF-8 only for text that
// ISO 8859-15 cannot hold, so that every file we write reads back as it was
// written (the SeeYou writer always writes UTF-8).
class WaypointTextCodec
{
public:
  // UTF-8 when the bytes are valid UTF-8 (a byte-order mark is dropped),
  // else Windows-1252 when a byte lies in 0x80 to 0x9F, else ISO 8859-15.
  static QString decode(QByteArrayView bytes);

  // ISO 8859-15, unless the text has characters outside it or its bytes
  // would read as UTF-8 or Windows-1252: then UTF-8.
  static QByteArray encode(const QString &text);

  // The lines of the text, at LF, CR LF or CR; no empty last line for a
  // final line end, nor for a DOS end-of-file mark (0x1A) at the end.
  // With maxLength a longer line goes on as further lines.
  static QStringList lines(const QString &text, qsizetype maxLength = 0);

  // The whole device decoded and split.
  static QStringList readLines(QIODevice &device, qsizetype maxLength = 0);

  // Encodes text and writes it all; false when the device fails.
  static bool write(QIODevice &device, const QString &text);
};
