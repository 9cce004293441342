/*
 * Takes the whole device into one byte array and hands out lines as pointers into it, so walking
 * the file copies nothing until a line is decoded.
 */
#include "flights/flightfilelines.h"

#include <QIODevice>
#include <QStringDecoder>

#include <cstring>

FlightFileLines::FlightFileLines(QIODevice &device)
  : text(device.readAll())
{
  if (text.startsWith("\xEF\xBB\xBF"))
    offset = 3;
}

bool FlightFileLines::next(const char *&line, qsizetype &length)
{
  if (offset >= text.size())
    return false;
  const char *begin = text.constData() + offset;
  const qsizetype rest = text.size() - offset;
  const void *end = std::memchr(begin, '\n', size_t(rest));
  qsizetype count = end ? static_cast<const char *>(end) - begin : rest;
  // Without a line feed the rest is the last line, so the offset lands exactly on the end.
  offset += end ? count + 1 : count;
  if (count > 0 && begin[count - 1] == '\r')
    --count;
  line = begin;
  length = count;
  ++number;
  return true;
}

QString FlightFileLines::decode(const char *line, qsizetype length)
{
  // Stateless makes a sequence cut off at the line's end count as an error.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString decoded = utf8.decode(QByteArrayView(line, length));
  if (utf8.hasError())
    return QString::fromLatin1(line, length);
  return decoded;
}
