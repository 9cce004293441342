/*
 * Converts between the bytes of a text waypoint file and its lines. decode() picks the encoding
 * from the bytes alone, and encode() puts its ISO 8859-15 result to the same tests, falling back
 * to UTF-8 when they would pick something else. readLines() and write() join these conversions to
 * a device.
 */
#include "waypoints/waypointtextcodec.h"

#include "mapdata/latin9codec.h"

#include <QIODevice>
#include <QStringDecoder>

namespace {

// The text of valid UTF-8 bytes; ok false for anything else.
QString fromUtf8(QByteArrayView bytes, bool &ok)
{
  // Stateless makes a sequence cut off at the end of the bytes an error; otherwise it would be
  // held back for a next call.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The call itself decodes nothing yet: the conversion to QString does, so hasError() has to be
  // asked after it.
  QString text = decoder(bytes);
  ok = !decoder.hasError();
  return text;
}

bool isUtf8(QByteArrayView bytes)
{
  bool ok = false;
  fromUtf8(bytes, ok);
  return ok;
}

bool hasHighBytes(QByteArrayView bytes)
{
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return true;
  }
  return false;
}

// Windows-1252: Latin-1 but for 0x80 to 0x9F; the five bytes it leaves
// undefined keep their Latin-1 control characters.
QString fromWindows1252(QByteArrayView bytes)
{
  static const char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  QString text(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes.at(i));
    // Byte 0x93 reads high[19], U+201C; bytes outside 0x80 to 0x9F are their own code points.
    text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte));
  }
  return text;
}

bool hasC1Bytes(QByteArrayView bytes)
{
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte < 0xA0)
      return true;
  }
  return false;
}

} // namespace

QString WaypointTextCodec::decode(QByteArrayView bytes)
{
  static const QByteArrayView utf8Mark("\xEF\xBB\xBF");
  if (bytes.startsWith(utf8Mark))
    bytes = bytes.sliced(utf8Mark.size());
  // Plain ASCII reads the same in all three encodings and needs no test.
  if (!hasHighBytes(bytes))
    return QString::fromLatin1(bytes);
  bool ok = false;
  QString text = fromUtf8(bytes, ok);
  if (ok)
    return text;
  // ISO 8859-15 has no text in 0x80 to 0x9F, where Windows-1252 has its
  // letters and signs.
  return hasC1Bytes(bytes) ? fromWindows1252(bytes) : Latin9Codec::toUnicode(bytes);
}

QByteArray WaypointTextCodec::encode(const QString &text)
{
  bool allMapped = false;
  QByteArray latin9 = Latin9Codec::fromUnicode(text, &allMapped);
  // U+00C3 U+00A9 would become the bytes C3 A9, which decode() reads as the single letter U+00E9,
  // so such text goes out as UTF-8. Plain ASCII is valid UTF-8 too but reads the same, hence the
  // test for high bytes.
  if (allMapped && !hasC1Bytes(latin9) && !(hasHighBytes(latin9) && isUtf8(latin9)))
    return latin9;
  return text.toUtf8();
}

QStringList WaypointTextCodec::lines(const QString &text, qsizetype maxLength)
{
  QStringList result;
  // A DOS end-of-file mark, alone or behind the last line's end.
  qsizetype size = text.size();
  while (size > 0 && (text.at(size - 1) == QLatin1Char('\n') || text.at(size - 1) == QLatin1Char('\r')))
    --size;
  if (size > 0 && text.at(size - 1) == QChar(0x1A))
    --size;
  else
    size = text.size();
  qsizetype start = 0;
  while (start < size) {
    qsizetype end = start;
    while (end < size && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
      ++end;
    const QStringView line = QStringView(text).mid(start, end - start);
    if (maxLength > 0 && line.size() > maxLength) {
      // With maxLength 100 a line of 250 characters becomes pieces of 100, 100 and 50.
      for (qsizetype piece = 0; piece < line.size(); piece += maxLength)
        result.append(line.mid(piece, maxLength).toString());
    } else {
      result.append(line.toString());
    }
    // CR LF is one line end; without this step it would add an empty line.
    if (end < size && text.at(end) == QLatin1Char('\r') && end + 1 < size && text.at(end + 1) == QLatin1Char('\n'))
      ++end;
    start = end + 1;
  }
  return result;
}

QStringList WaypointTextCodec::readLines(QIODevice &device, qsizetype maxLength)
{
  return lines(decode(device.readAll()), maxLength);
}

bool WaypointTextCodec::write(QIODevice &device, const QString &text)
{
  const QByteArray bytes = encode(text);
  // A short count and the -1 of an error both give false.
  return device.write(bytes) == bytes.size();
}
