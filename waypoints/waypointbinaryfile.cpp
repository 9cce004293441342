/*
 * Turns a byte stream of header and records into waypoints and back. Records follow one another
 * without a length or a mark between them, so a field read with the wrong size shifts all that
 * follows; the stream's status therefore carries damage up from readText() and readRecord() to
 * read(), which then gives up the rest of the file. A record with only its position impossible has
 * been read to its end, and reading goes on behind it. write() and readRecord() have to keep the
 * same field order.
 */
#include "waypoints/waypointbinaryfile.h"

#include "base/logcategories.h"
#include "elements/runway.h"
#include "elements/waypoint.h"
#include "waypoints/waypointcatalog.h"
#include "waypoints/waypointvaluecheck.h"

#include <QDataStream>
#include <QDebug>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <memory>

namespace {

// The count a Qt data stream stores for a null QString; writeText() writes 0 for null and empty
// texts alike.
constexpr quint32 NullText = 0xFFFFFFFF;

qint64 bytesLeft(const QDataStream &in)
{
  return in.device()->bytesAvailable();
}

// A text of the stream: a byte count (capped by what is left) and UTF-16
// big-endian. Marks the stream as cut when the count cannot be right.
QString readText(QDataStream &in)
{
  quint32 count = 0;
  in >> count;
  if (in.status() != QDataStream::Ok || count == NullText)
    return QString();
  // Two bytes make one UTF-16 unit, so an odd count is damage. The comparison with the bytes left
  // comes before the allocation, so a damaged count cannot ask for gigabytes.
  if (count % 2 != 0 || qint64(count) > bytesLeft(in)) {
    in.setStatus(QDataStream::ReadCorruptData);
    return QString();
  }
  QByteArray bytes(qsizetype(count), Qt::Uninitialized);
  if (in.readRawData(bytes.data(), int(count)) != int(count)) {
    in.setStatus(QDataStream::ReadPastEnd);
    return QString();
  }
  QString text(qsizetype(count / 2), Qt::Uninitialized);
  char16_t *out = reinterpret_cast<char16_t *>(text.data());
  for (quint32 i = 0; i < count / 2; ++i)
    out[i] = qFromBigEndian<quint16>(bytes.constData() + 2 * i);
  // A surrogate without its partner is no character: it would not survive
  // the upper-casing and cutting of names, nor a save.
  const qsizetype n = text.size();
  // A proper pair is stepped over as a whole; a lone half becomes U+FFFD, so the length stays the
  // same.
  for (qsizetype i = 0; i < n; ++i) {
    if (QChar::isHighSurrogate(out[i]) && i + 1 < n && QChar::isLowSurrogate(out[i + 1]))
      ++i;
    else if (QChar::isSurrogate(out[i]))
      out[i] = QChar::ReplacementCharacter;
  }
  return text;
}

void writeText(QDataStream &out, const QString &text)
{
  // The bytes are put in order by hand, because writeRawData() copies them as they are.
  QByteArray bytes(text.size() * 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    qToBigEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
  out << quint32(bytes.size());
  out.writeRawData(bytes.constData(), int(bytes.size()));
}

// A real read into a waypoint field: 0 unless finite and in range.
float checked(double value, bool (*inRange)(double))
{
  return inRange(value) ? float(value) : 0.0f;
}

// One record of the given version; null when the record is cut short (the
// stream tells) or its position is impossible (ok stays true).
std::unique_ptr<Waypoint> readRecord(QDataStream &in, quint16 version)
{
  auto waypoint = std::make_unique<Waypoint>();
  waypoint->name = WaypointCatalog::shortName(readText(in));
  waypoint->description = readText(in);
  waypoint->icao = readText(in);
  qint8 type = 0;
  qint32 latitude = 0;
  qint32 longitude = 0;
  in >> type >> latitude >> longitude;
  waypoint->type = type;

  double elevation = 0.0;
  double frequency = 0.0;
  // Up to version 102 the elevation is a 16-bit integer and 6 bytes of runway data follow the
  // frequency; version 103 has a double and 12 bytes, later ones have none here. The unused bytes
  // are still read, or the comment behind them would start in the wrong place.
  if (version <= 102) {
    qint16 oldElevation = 0;
    in >> oldElevation >> frequency;
    elevation = oldElevation;
    quint8 b1 = 0;
    quint16 w1 = 0;
    quint16 w2 = 0;
    quint8 b2 = 0;
    in >> b1 >> w1 >> w2 >> b2; // old runway block, not used
  } else {
    in >> elevation >> frequency;
    if (version == 103) {
      quint8 b1 = 0;
      quint16 w1 = 0;
      double d = 0.0;
      quint8 b2 = 0;
      in >> b1 >> w1 >> d >> b2; // old runway block, not used
    }
  }
  waypoint->elevation = checked(elevation, WaypointValueCheck::elevation);
  waypoint->frequency = checked(frequency, WaypointValueCheck::frequency);

  waypoint->comment = readText(in);
  quint8 importance = 0;
  in >> importance;
  waypoint->importance = importance;
  if (version >= 103)
    waypoint->country = readText(in);

  if (version >= 104) {
    quint8 runwayCount = 0;
    in >> runwayCount;
    // A runway takes 9 bytes in version 104 and 21 in 105, so 3 runways of version 105 need 63
    // bytes. The test before the loop stops a count larger than the rest of the file can hold.
    const qint64 entrySize = version == 104 ? 2 + 2 + 2 + 3 : 8 + 8 + 2 + 3;
    if (in.status() == QDataStream::Ok && runwayCount * entrySize > bytesLeft(in))
      in.setStatus(QDataStream::ReadPastEnd);
    for (int i = 0; i < runwayCount && in.status() == QDataStream::Ok; ++i) {
      double length = 0.0;
      double width = 0.0;
      if (version == 104) {
        quint16 shortLength = 0;
        quint16 shortWidth = 0;
        in >> shortLength >> shortWidth;
        length = shortLength;
        width = shortWidth;
      } else {
        in >> length >> width;
      }
      quint16 headings = 0;
      quint8 surface = 0;
      quint8 open = 0;
      quint8 bidirectional = 0;
      in >> headings >> surface >> open >> bidirectional;
      // The high byte is the first heading: 0x091B gives 9 and 27.
      waypoint->runways.append(Runway(checked(length, WaypointValueCheck::runwayLength), headings >> 8,
                                      headings & 0xFF, surface, open != 0, bidirectional != 0,
                                      checked(width, WaypointValueCheck::runwayLength)));
    }
  }

  // Comes before the position check, since after a failed read the position means nothing. Null
  // with a bad status ends the reading in read(), null with a good one drops just this record.
  if (in.status() != QDataStream::Ok)
    return nullptr;
  if (!WaypointValueCheck::latitude(latitude) || !WaypointValueCheck::longitude(longitude)) {
    qWarning().noquote() << "WaypointCatalog::readBinary:" << waypoint->name
                         << "has a position out of range, ignoring it";
    return nullptr;
  }
  waypoint->position.setPos(latitude, longitude);
  return waypoint;
}

} // namespace

bool WaypointBinaryFile::read(QIODevice &device, WaypointCatalog &catalog, WaypointCatalog::ReadReport &report)
{
  // From memory: a data stream over a file reads it a few bytes a call.
  const QByteArray bytes = device.readAll();
  QDataStream in(bytes);
  quint32 magic = 0;
  in >> magic;
  if (in.status() != QDataStream::Ok || magic != Magic) {
    qCDebug(lcFiles, "Waypoint file not recognized as Tevra file type.");
    return false;
  }
  qint8 fileType = 0;
  in >> fileType;
  if (in.status() != QDataStream::Ok || fileType != FileType) {
    qCDebug(lcFiles, "Waypoint file is a Tevra file, but not for waypoints.");
    return false;
  }
  quint16 version = 0;
  in >> version;
  if (in.status() != QDataStream::Ok || version <= 100) {
    qCDebug(lcFiles) << "Wrong waypoint file format! Read format Id" << version << ". Expecting" << 103 << ".";
    return false;
  }

  in.setFloatingPointPrecision(QDataStream::DoublePrecision);
  qint32 count = 0;
  // Version 101 has no count, so its records start right behind the version number and count stays
  // 0.
  if (version == 101) {
    in.setVersion(QDataStream::Qt_2_0);
  } else {
    in.setVersion(QDataStream::Qt_4_6);
    in >> count; // only for the report: the records go on to the end of the file
  }
  const quint16 layout = std::min(version, Version);

  report.records = true;
  // Only a header that was read whole with nothing behind it counts as empty; a cut one does not.
  report.emptyFile = in.status() == QDataStream::Ok && in.atEnd();
  qint64 records = 0;
  while (in.status() == QDataStream::Ok && !in.atEnd()) {
    std::unique_ptr<Waypoint> waypoint = readRecord(in, layout);
    if (in.status() != QDataStream::Ok) {
      qWarning("WaypointCatalog::readBinary: a record is cut short or damaged, ignoring the rest of the file");
      // The records the header promised, unless the count is damaged too.
      const qint64 missing = qint64(count) - records;
      // With a count of 10 and 7 records read, 3 are reported. When nothing is missing by the
      // count, or more than the file has bytes, the count is not believed and 1 is reported.
      report.skipped += missing > 0 && missing <= bytes.size() ? int(missing) : 1;
      break;
    }
    // Counted before the null test, so a record with an impossible position is not reported a
    // second time as missing.
    ++records;
    if (!waypoint) {
      ++report.skipped;
      continue;
    }
    if (!catalog.insertWaypoint(waypoint.release())) {
      qCDebug(lcFiles, "odd... error reading waypoints");
      break;
    }
  }
  return true;
}

bool WaypointBinaryFile::write(QIODevice &device, const QList<Waypoint *> &waypoints)
{
  QDataStream out(&device);
  out.setVersion(QDataStream::Qt_4_6);
  out.setFloatingPointPrecision(QDataStream::DoublePrecision);

  out << Magic << qint8(FileType) << Version << qint32(waypoints.size());
  for (const Waypoint *waypoint : waypoints) {
    writeText(out, WaypointCatalog::shortName(waypoint->name));
    writeText(out, waypoint->description);
    writeText(out, waypoint->icao);
    out << qint8(std::clamp(waypoint->type, -128, 127));
    out << qint32(waypoint->position.lat()) << qint32(waypoint->position.lon());
    out << WaypointValueCheck::elevationOrZero(waypoint->elevation) << double(waypoint->frequency);
    writeText(out, waypoint->comment);
    out << quint8(std::clamp(int(waypoint->importance), 0, 255));
    writeText(out, waypoint->country);

    // The count is one byte, so count and loop are capped together: 300 runways are written as
    // 255.
    const int runwayCount = int(std::min<qsizetype>(waypoint->runways.size(), 255));
    out << quint8(runwayCount);
    for (int i = 0; i < runwayCount; ++i) {
      const Runway &runway = waypoint->runways.at(i);
      out << double(runway.length) << double(runway.width);
      // 9 and 27 give 9 * 256 + 27 = 2331, the 0x091B that readRecord() takes apart.
      out << quint16((runway.heading.first & 0xFF) << 8 | (runway.heading.second & 0xFF));
      out << quint8(std::clamp(runway.surface, 0, 255));
      out << quint8(runway.isOpen ? 1 : 0);
      out << quint8(runway.heading.first != runway.heading.second ? 1 : 0);
    }
  }
  // The status keeps a failure once it is set, so one test at the end covers the whole output.
  return out.status() == QDataStream::Ok;
}
