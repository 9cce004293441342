#include "waypoints/waypointtextcodec.h"

#include "mapdata/latin9codec.h"

#include <QIODevice>
#include <QStringDecoder>

namespace {

// The text of valid UTF-8 bytes; ok false for anything else.
QString fromUtf8(QByteArrayView bytes, bool &ok)
{
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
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

} // namespace

QString WaypointTextCodec::decode(QByteArrayView bytes)
{
  static const QByteArrayView utf8Mark("\xEF\xBB\xBF");
  if (bytes.startsWith(utf8Mark))
    bytes = bytes.sliced(utf8Mark.size());
  if (!hasHighBytes(bytes))
    return QString::fromLatin1(bytes);
  bool ok = false;
  QString text = fromUtf8(bytes, ok);
  return ok ? text : Latin9Codec::toUnicode(bytes);
}

QByteArray WaypointTextCodec::encode(const QString &text)
{
  bool allMapped = false;
  QByteArray latin9 = Latin9Codec::fromUnicode(text, &allMapped);
  if (allMapped && !(hasHighBytes(latin9) && isUtf8(latin9)))
    return latin9;
  return text.toUtf8();
}

QStringList WaypointTextCodec::lines(const QString &text, qsizetype maxLength)
{
  QStringList result;
  const qsizetype size = text.size();
  qsizetype start = 0;
  while (start < size) {
    qsizetype end = start;
    while (end < size && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
      ++end;
    const QStringView line = QStringView(text).mid(start, end - start);
    if (maxLength > 0 && line.size() > maxLength) {
      for (qsizetype piece = 0; piece < line.size(); piece += maxLength)
        result.append(line.mid(piece, maxLength).toString());
    } else {
      result.append(line.toString());
    }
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
  return device.write(bytes) == bytes.size();
}
